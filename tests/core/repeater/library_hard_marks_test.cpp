/*
 * Tests how mark nodes of a library map to sentence keys and how LibraryHardMarks keeps marked
 * sentences in a file beside the library. librarySentenceKey and isMarkable decide which nodes can
 * be marked. toggle flips a mark and isMarked reads it back, while the store's queue holds each
 * mark with a due date taken from the wall clock.
 */
#include "core/repeater/library_hard_marks.h"
#include "core/repeater/library_sentence_key.h"

#include "support/file_bytes.h"
#include "support/library_shape.h"
#include "support/manual_wall_clock.h"
#include "support/recording_message_sink.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {
// Saved to a real path so the hard marks have a directory to live in and the library's bytes can
// be compared later.
TextLibrary savedLibrary(const QString &path, const QString &shape)
{
    TextLibrary library;
    library.content() = libraryOfShape(shape);
    library.setCurrentPath(path);
    library.save();
    return library;
}
} // namespace

class LibraryHardMarksTest : public QObject {
    Q_OBJECT
private slots:
    void keysOfMarkNodes_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("markable");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // Node layout: 0 A.mp3, 1 000:000, 2 000:153, 3 B.mp3, 4 001:000, and 5 is past the end. A
        // key's end is the next mark of the same lesson, empty for a lesson's last.
        QTest::newRow("a lesson node") << 0 << false << "" << "" << "";
        QTest::newRow("first mark") << 1 << true << "A.mp3" << "000:000" << "000:153";
        QTest::newRow("last mark of its lesson") << 2 << true << "A.mp3" << "000:153" << "";
        QTest::newRow("the only mark of the next lesson") << 4 << true << "B.mp3" << "001:000" << "";
        QTest::newRow("outside the library") << 5 << false << "" << "" << "";
    }
    void keysOfMarkNodes()
    {
        QFETCH(int, position);
        QFETCH(bool, markable);
        TextLibrary library;
        library.content() = libraryOfShape(u"A.mp3(000:000,000:153) B.mp3(001:000)"_qs);
        const std::optional<SentenceKey> key = librarySentenceKey(library, position);
        QCOMPARE(key.has_value(), markable);
        // isMarkable agrees with whether a key exists.
        QCOMPARE(LibraryHardMarks::isMarkable(library, position), markable);
        if (!key)
            return;
        QTEST(key->lesson, "lesson");
        QTEST(key->start, "start");
        QTEST(key->end, "end");
    }

    void marksLiveBesideTheLibraryAndFollowIt()
    {
        QTemporaryDir dir;
        const TextLibrary a = savedLibrary(dir.filePath(u"a.lrt"_qs), u"A.mp3(000:000,000:153)"_qs);
        // Same shape as a, saved under another name, to show marks belong to a library file, not
        // to its content.
        const TextLibrary b = savedLibrary(dir.filePath(u"b.lrt"_qs), u"A.mp3(000:000,000:153)"_qs);
        const QByteArray libraryBytes = fileBytes(a.currentPath());
        RecordingMessageSink sink;
        ManualWallClock clock;
        LibraryHardMarks marks(sink, clock);
        // toggle returns the new state: true when it marks, false when it unmarks or refuses.
        QVERIFY(marks.toggle(a, 2));
        QVERIFY(!marks.toggle(a, 0)); // a lesson node carries no mark
        QVERIFY(marks.isMarked(a, 2));
        QVERIFY(!marks.isMarked(b, 2)); // another library, another side file
        QVERIFY(marks.isMarked(a, 2));
        // A new mark is due on the clock's date.
        QCOMPARE(marks.store().queue().entries()[0].due, clock.time.date());
        QVERIFY(QFile::exists(dir.filePath(u"a.hard"_qs)));
        QVERIFY(!QFile::exists(dir.filePath(u"b.hard"_qs)));
        // Marking writes only the side file; the library file keeps its bytes.
        QCOMPARE(fileBytes(a.currentPath()), libraryBytes);

        LibraryHardMarks again(sink, clock); // a restart
        QVERIFY(again.isMarked(a, 2));
        // The second instance finds the mark written by the first, and toggling now removes it.
        QVERIFY(!again.toggle(a, 2));
        QVERIFY(!again.isMarked(a, 2));
        // None of these steps reported anything to the user.
        QVERIFY(sink.messages.isEmpty());
    }

    void aLibraryThatCouldNotBeReadKeepsNoMarks()
    {
        QTemporaryDir dir;
        TextLibrary unread;
        // The path is set, but no library was saved or read there.
        unread.setCurrentPath(dir.filePath(u"bad.lrt"_qs));
        RecordingMessageSink sink;
        ManualWallClock clock;
        LibraryHardMarks marks(sink, clock);
        // Toggling is refused and no bad.hard appears beside the unread library.
        QVERIFY(!marks.toggle(unread, 1));
        QVERIFY(!QFile::exists(dir.filePath(u"bad.hard"_qs)));
    }
};

QTEST_GUILESS_MAIN(LibraryHardMarksTest)
#include "library_hard_marks_test.moc"

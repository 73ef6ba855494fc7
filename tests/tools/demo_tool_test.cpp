// The demo material as the build makes it (share/lirra/demo of the build tree) and the tool that
// makes it.

#include "core/common/app_paths.h"
#include "core/common/time_caption.h"
#include "core/learner/course.h"
#include "core/learner/course_list.h"
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_list.h"
#include "core/learner/sentence_text.h"
#include "core/learner/study_plan.h"
#include "core/media/wav_header.h"
#include "core/repeater/text_library.h"
#include "core/richtext/rtf_plain_text.h"
#include "media/ffmpeg/decode_to_wav.h"
#include "support/tool_runner.h"
#include "test_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace lirra;

namespace {

// The build tree's demo folder, given by LIRRA_DEMO_DIR; every test here reads from it.
const QString DemoDir = QStringLiteral(LIRRA_DEMO_DIR);
// The rate the demo lesson sounds must decode at; peak turns milliseconds into sample indexes with
// it.
constexpr int RateHz = 22050;

// One lesson of the demo course: its name, its active sentences, and each sentence's start in
// tenths of a second, in the same order.
struct Lesson {
    QString name;
    QList<qint64> startTenths;
    QList<SentenceRow> sentences;
};

// Goes through the lessons fillLessonList finds. For each active sentence, it reads the label of
// the record at s.index - 1 as a whole number of tenths.
QList<Lesson> demoLessons(const Course &course)
{
    QList<Lesson> lessons;
    for (const LessonRow &row : fillLessonList(course.records())) {
        Lesson lesson{row.name, {}, lessonSentences(course.records(), row.index).active};
        for (const SentenceRow &s : lesson.sentences)
            lesson.startTenths.append(course.records()[s.index - 1].labelText().toLongLong());
        lessons.append(lesson);
    }
    return lessons;
}

QString demoCoursePath()
{
    // The yinfile folder must hold exactly one course file; any other count gives an empty path,
    // which the first test reports along with the folder.
    const QStringList names = courseFileNames(DemoDir + QStringLiteral("/yinfile"));
    return names.size() == 1 ? DemoDir + QStringLiteral("/yinfile/") + names.first() : QString();
}

// The loudest sample between two times of a lesson's samples.
int peak(const QList<qint16> &samples, qint64 fromMs, qint64 toMs)
{
    int loudest = 0;
    // Turns milliseconds into sample indexes, for example 1000 ms into 22050, and clamps them to
    // the samples. A window that starts before 0 or ends past the sound is cut short.
    const qint64 from = qBound<qint64>(0, fromMs * RateHz / 1000, samples.size());
    const qint64 to = qBound<qint64>(0, toMs * RateHz / 1000, samples.size());
    for (qint64 i = from; i < to; ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    return loudest;
}

} // namespace

class DemoToolTest : public QObject {
    Q_OBJECT
private slots:
    void theCourseListsItsLessonsAndSentences();
    void eachLessonSoundHasSilenceAtEveryStart();
    void theLibraryMarksTheSameSentences();
    void thePlanStartsWithTheFirstLesson();
    void aFaultySourceFailsNamingTheLine();
};

void DemoToolTest::theCourseListsItsLessonsAndSentences()
{
    const QString path = demoCoursePath();
    QVERIFY2(!path.isEmpty(), qPrintable(DemoDir));
    // The course keeps its place in the list when the repeater's export adds "media".
    QVERIFY(courseNameOfFile(QFileInfo(path).fileName()) < QStringLiteral("media"));
    Course course;
    const CourseLoadReport report = course.loadCourse(path);
    // Both flags of the load report must be set.
    QVERIFY(report.read && report.whole);
    const QList<Lesson> lessons = demoLessons(course);
    QVERIFY(lessons.size() >= 3);
    qsizetype listed = 0;
    for (const Lesson &lesson : lessons) {
        // The lesson's sound is its name plus ".mp3" in a folder named after the course, so the
        // name must have no dot of its own.
        QVERIFY(!lesson.name.contains(QLatin1Char('.')));
        QVERIFY(QFileInfo::exists(DemoDir + QLatin1Char('/') + courseNameOfFile(QFileInfo(path).fileName())
                                  + QLatin1Char('/') + lesson.name + QStringLiteral(".mp3")));
        listed += lesson.sentences.size();
        for (const SentenceRow &s : lesson.sentences) {
            QVERIFY(!s.english.isEmpty());
            QVERIFY(!s.chinese.isEmpty());
            // English text must be printable ASCII, 0x20 to 0x7e.
            for (QChar c : s.english)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(s.english));
        }
    }
    // At least 24 sentences across the lessons.
    QVERIFY(listed >= 24);
    // Every sentence record is listed: none is too short.
    qsizetype sentenceRecords = 0;
    for (const CourseRecord &r : course.records())
        sentenceRecords += r.isLessonHeader() ? 0 : 1;
    QCOMPARE(sentenceRecords, listed);
    // The demo folder must have no study plan file.
    QVERIFY(!QFileInfo::exists(DemoDir + QStringLiteral("/demo/fuduplan.ini")));
}

void DemoToolTest::eachLessonSoundHasSilenceAtEveryStart()
{
    Course course;
    QVERIFY(course.loadCourse(demoCoursePath()).read);
    const QString courseName = courseNameOfFile(QFileInfo(course.path()).fileName());
    QTemporaryDir scratch;
    for (const Lesson &lesson : demoLessons(course)) {
        const QString mp3 = DemoDir + QLatin1Char('/') + courseName + QLatin1Char('/') + lesson.name + QStringLiteral(".mp3");
        const QString wav = scratch.filePath(QStringLiteral("lesson.wav"));
        // Each lesson is decoded into the same scratch WAV, which is overwritten every time.
        const media::DecodeToWavResult decoded = media::decodeToWav(mp3, wav, {}, nullptr);
        QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
        QCOMPARE(decoded.sampleRateHz, RateHz);
        QCOMPARE(decoded.channels, 1);
        // The encoder delay and padding are undone: the sound is a whole number of tenths,
        // exactly as made.
        QCOMPARE(decoded.frameCount % (RateHz / 10), 0);
        QFile file(wav);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes after the WAV header are copied into 16-bit samples in the host's byte order.
        const QByteArray bytes = file.readAll().mid(WavHeader::SizeBytes);
        QList<qint16> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
        // For example, 220500 frames give 10000 ms.
        const qint64 lengthMs = decoded.frameCount * 1000 / RateHz;

        constexpr int Quiet = 200; // of 32767
        QVERIFY(lesson.startTenths.size() >= 3);
        for (qsizetype s = 0; s < lesson.startTenths.size(); ++s) {
            const qint64 startMs = msFromTenths(lesson.startTenths[s]);
            // The last sentence's window ends 100 ms before the end of the sound instead of at a
            // next start.
            const qint64 endMs = s + 1 < lesson.startTenths.size() ? msFromTenths(lesson.startTenths[s + 1]) : lengthMs - 100;
            // A play ends at the next start and the learner acts 50 ms before it: the speech ends
            // 300 ms before a start and begins 100 ms after it.
            QVERIFY2(peak(samples, startMs - 300, startMs + 100) < Quiet,
                     qPrintable(QStringLiteral("%1 at %2 ms").arg(lesson.name).arg(startMs)));
            // Between 100 ms after the start and 300 ms before the window's end, some sample must
            // be louder than 20 × 200 = 4000.
            QVERIFY2(peak(samples, startMs + 100, endMs - 300) > 20 * Quiet,
                     qPrintable(QStringLiteral("no speech in %1 at %2 ms").arg(lesson.name).arg(startMs)));
        }
        // The last play ends 100 ms before the end of the sound.
        QVERIFY(peak(samples, lengthMs - 400, lengthMs) < Quiet);
    }
}

void DemoToolTest::theLibraryMarksTheSameSentences()
{
    Course course;
    QVERIFY(course.loadCourse(demoCoursePath()).read);
    const QList<Lesson> lessons = demoLessons(course);
    TextLibrary library;
    // The demo's library file, which must be read without error.
    library.setCurrentPath(DemoDir + QStringLiteral("/reallrt/real.lrt"));
    QString error;
    QVERIFY2(library.load(&error), qPrintable(error));
    // Rooted at the demo folder with no cache or config folder, used only to resolve the relative
    // captions of lesson nodes.
    const AppPaths paths(DemoDir, QString(), QString());

    qsizetype lesson = -1;
    QString text;
    for (qsizetype p = 0; p < library.nodeCount(); ++p) {
        const NodeRecord &node = library.node(p);
        // A node without a parent starts the next lesson, and the lessons must follow the course's
        // order.
        if (library.parentOf(p) < 0) {
            ++lesson;
            QVERIFY(lesson < lessons.size());
            QCOMPARE(node.relation, NodeRecord::RelationSibling);
            QCOMPARE(node.relativeIndex, qint16(1));
            // The caption names the lesson's MP3 relative to the data folder.
            QVERIFY(QDir::isRelativePath(node.captionText()));
            QCOMPARE(QFileInfo(paths.resolveStoredPath(node.captionText())).completeBaseName(), lessons[lesson].name);
            text = plainTextOfRtf(node.richTextString());
            QVERIFY(text.contains(QStringLiteral("<备注>")));
            qsizetype marks = 0;
            // Counts the children that come right after the lesson node; there must be one mark
            // for each sentence start.
            for (qsizetype q = p + 1; q < library.nodeCount() && library.parentOf(q) == p; ++q)
                ++marks;
            QCOMPARE(marks, lessons[lesson].startTenths.size());
            continue;
        }
        QCOMPARE(node.relation, NodeRecord::RelationChild);
        // A child's relativeIndex is its parent's position plus one.
        QCOMPARE(library.parentOf(p), qsizetype(node.relativeIndex - 1));
        QCOMPARE(node.richTextString(), QStringLiteral(" "));
        // Marks come right after their lesson, so the node at parent + 1 is sentence 0, the next
        // one sentence 1, and so on.
        const qsizetype sentence = p - library.parentOf(p) - 1;
        QCOMPARE(tenthsFromCaption(node.captionText()), std::optional<qint64>(lessons[lesson].startTenths[sentence]));
        // Each mark stands once in its lesson text, before its sentence, before the note.
        const QString mark = markText(node.captionText());
        QCOMPARE(text.count(mark), qsizetype(1));
        QVERIFY(text.indexOf(mark) < text.indexOf(QStringLiteral("<备注>")));
        const SentenceRow &row = lessons[lesson].sentences[sentence];
        // The sentence's English text must begin 9 characters after the place where the mark
        // begins.
        QCOMPARE(text.mid(text.indexOf(mark) + 9, row.english.size()), row.english);
    }
    // Every course lesson has a lesson in the library, and no extra ones.
    QCOMPARE(lesson, lessons.size() - 1);
}

void DemoToolTest::thePlanStartsWithTheFirstLesson()
{
    Course course;
    QVERIFY(course.loadCourse(demoCoursePath()).read);
    const QList<LessonRow> rows = fillLessonList(course.records());
    QList<int> sentenceCounts;
    for (const LessonRow &row : rows)
        sentenceCounts.append(int(row.sentences));
    StudyPlan plan(int(rows.size()));
    // The plan has eight slots for each lesson.
    QCOMPARE(plan.slotCount(), int(rows.size()) * 8);
    // With nothing played yet, the plan must pick task 1 and stay at slot 0.
    QCOMPARE(plan.chooseTask(sentenceCounts, PlayCounts{}), 1);
    QCOMPARE(plan.currentSlot(), 0);
}

void DemoToolTest::aFaultySourceFailsNamingTheLine()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("course.txt"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("course demo\nlesson one\nIt\xe2\x80\x99s a fine day today. | \xe4\xbb\x8a\xe5\xa4\xa9\xe5\xa4\xa9\xe6\xb0\x94\xe5\xbe\x88\xe5\xa5\xbd\xe3\x80\x82\n");
    f.close();
    const QString out = dir.filePath(QStringLiteral("out"));
    const test::ToolRun run = test::runTool({"demo", "build", out, source});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("line 3:"), run.err.constData());
    // A failed build must not leave the output folder behind.
    QVERIFY(!QFileInfo::exists(out));
}

QTEST_GUILESS_MAIN(DemoToolTest)
#include "demo_tool_test.moc"

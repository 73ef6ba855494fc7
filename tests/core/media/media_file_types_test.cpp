/*
 * Checks the open-dialog filter string and the suffix lists behind it. The filter must split on
 * ";;" into four choices in a fixed order, and its first choice must match a set of sound and
 * video file names. The sound and video suffixes together must hold no repeat and only lower-case
 * entries.
 */
#include "core/media/media_file_types.h"

#include <QRegularExpression>
#include <QTest>

using namespace lirra;

class MediaFileTypesTest : public QObject {
    Q_OBJECT
private slots:
    // "所有媒体文件" comes first, so a dialog opens with it selected; the learner's usual files
    // are in it in either case, and the last choice shows every file.
    void theFilterOffersEveryMediaFileFirst()
    {
        const QStringList choices = mediaFileFilter().split(QStringLiteral(";;"));
        QCOMPARE(choices.size(), 4);
        QVERIFY(choices.at(0).startsWith(QStringLiteral("所有媒体文件 (")));
        QVERIFY(choices.at(1).startsWith(QStringLiteral("声音文件 (")));
        QVERIFY(choices.at(2).startsWith(QStringLiteral("视频文件 (")));
        QCOMPARE(choices.at(3), QStringLiteral("所有文件 (*)"));
        // Keeps the text after the first '(' and drops the closing ')', then splits on spaces, so
        // a choice like "X (*.a *.b)" yields the patterns "*.a" and "*.b".
        const QStringList all = choices.at(0).section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' '));
        for (const char *name : {"a.mp3", "a.wav", "a.mp4", "a.mkv", "a.webm", "a.m4a", "a.ogg", "a.flac", "a.opus",
                                 "a.rm", "a.avi", "a.mpg", "LESSON1.MP3"}) {
            const bool matched = std::any_of(all.begin(), all.end(), [&](const QString &pattern) {
                // No case-insensitive option is set, so "LESSON1.MP3" passes only if some pattern
                // matches its upper-case letters as written.
                return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                    .match(QLatin1String(name))
                    .hasMatch();
            });
            QVERIFY2(matched, name);
        }
    }

    void noTypeIsListedTwice()
    {
        const QStringList all = audioFileSuffixes() + videoFileSuffixes();
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
        for (const QString &suffix : all)
            QCOMPARE(suffix, suffix.toLower());
    }
};

QTEST_GUILESS_MAIN(MediaFileTypesTest)
#include "media_file_types_test.moc"

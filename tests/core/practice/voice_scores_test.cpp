/*
 * Tests the per-sentence record of spoken takes. VoiceScores::record keeps the best score and its
 * day, the count of takes and the last score, and proposesHard decides from those whether to
 * suggest the sentence as hard. voiceScoresFromJson reads the side file's object and accepts it
 * only when every entry is complete. VoiceScoreStore saves each take to a .scores file beside the
 * course file and reads it back when opened again.
 */
#include "core/practice/voice_score_store.h"
#include "core/practice/voice_scores.h"

#include "support/file_bytes.h"
#include "support/recording_message_sink.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace lirra;
using namespace lirra::test;

namespace {
const QDate Day0(2026, 3, 1);

// Sentences differ in start, end and text, so each n is a separate key.
SentenceKey key(int n)
{
    return {QStringLiteral("第1课"), QString::number(n * 20), QString::number(n * 20 + 20), QStringLiteral("Sentence %1.").arg(n)};
}

// Builds a complete, valid entry and then overrides one field. Passing an undefined value removes
// the field instead, which is how the data rows test missing fields.
QJsonObject entry(const char *field, const QJsonValue &value)
{
    QJsonObject o{{"lesson", "a"}, {"start", "0"}, {"end", "20"}, {"text", "t"},
                  {"best", 70},    {"bestOn", "2026-03-01"}, {"takes", 2}, {"last", 40}};
    if (value.isUndefined())
        o.remove(QString::fromLatin1(field));
    else
        o.insert(QString::fromLatin1(field), value);
    return o;
}
} // namespace

class VoiceScoresTest : public QObject {
    Q_OBJECT
private slots:
    // The best take and its day are kept; the last and the count follow every take; three weak
    // takes propose the sentence as hard, and one good take among them does not.
    void takesKeepTheBest()
    {
        VoiceScores scores;
        // A VoiceScore reads as key, best score, day of the best, number of takes, last score;
        // after the first take of 40, best and last are both 40.
        QCOMPARE(scores.record(key(1), 40, Day0), (VoiceScore{key(1), 40, Day0, 1, 40}));
        QCOMPARE(scores.record(key(1), 55, Day0.addDays(1)), (VoiceScore{key(1), 55, Day0.addDays(1), 2, 55}));
        QVERIFY(!VoiceScores::proposesHard(*scores.find(key(1))));
        // After 40, 55 and 30 the best stays 55 from day 1, the count is 3 and the last is 30;
        // this is the first point where a hard sentence is proposed.
        QCOMPARE(scores.record(key(1), 30, Day0.addDays(2)), (VoiceScore{key(1), 55, Day0.addDays(1), 3, 30}));
        QVERIFY(VoiceScores::proposesHard(*scores.find(key(1))));

        scores.record(key(2), 20, Day0);
        scores.record(key(2), 90, Day0);
        // 130 is stored as 100, so a score above 100 never becomes the best as given.
        QCOMPARE(scores.record(key(2), 130, Day0).best, 100); // clamped
        QVERIFY(!VoiceScores::proposesHard(*scores.find(key(2))));
        QCOMPARE(scores.entries().size(), 2);
    }

    void aFileEntryIsReadOnlyWhenWhole_data()
    {
        QTest::addColumn<QJsonObject>("sentence");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("whole") << entry("best", 70) << true;
        QTest::newRow("no text") << entry("text", QJsonValue::Undefined) << false;
        QTest::newRow("best above 100") << entry("best", 101) << false;
        QTest::newRow("best not whole") << entry("best", 70.5) << false;
        QTest::newRow("no takes") << entry("takes", 0) << false;
        QTest::newRow("takes as text") << entry("takes", "2") << false;
        QTest::newRow("no date") << entry("bestOn", "") << false;
        QTest::newRow("a date that is none") << entry("bestOn", "2026-02-30") << false;
    }
    void aFileEntryIsReadOnlyWhenWhole()
    {
        QFETCH(QJsonObject, sentence);
        QFETCH(bool, accepted);
        VoiceScores scores;
        // The set already holds key 9. Afterwards there is 1 entry on success and 0 on failure, so
        // reading replaces the whole set and a rejected file also leaves it empty.
        scores.record(key(9), 50, Day0);
        QString error;
        // The return value and the error text agree: true with no error text, or false with a
        // message.
        QCOMPARE(voiceScoresFromJson(QJsonObject{{"sentences", QJsonArray{sentence}}}, &scores, &error), accepted);
        QCOMPARE(scores.entries().size(), accepted ? 1 : 0);
        QCOMPARE(error.isEmpty(), accepted);
    }

    // Each take reaches the side file at once; the course file is never touched; a reopened store
    // reads what was kept.
    void takesReachTheSideFile()
    {
        QTemporaryDir dir;
        const QString course = dir.filePath("课本.yin");
        writeFileBytes(course, "course bytes");
        RecordingMessageSink messages;
        {
            VoiceScoreStore store(messages, QStringLiteral("Lirra之音"));
            store.open(course);
            store.record(key(1), 62, Day0);
            QCOMPARE(store.record(key(1), 48, Day0.addDays(1)).takes, 2);
        }
        QCOMPARE(fileBytes(course), QByteArray("course bytes"));
        VoiceScoreStore reopened(messages, QStringLiteral("Lirra之音"));
        reopened.open(course);
        // Takes of 62 on day 0 and 48 on day 1 give best 62 on day 0, two takes and a last score
        // of 48.
        QCOMPARE(*reopened.scores().find(key(1)), (VoiceScore{key(1), 62, Day0, 2, 48}));
        QVERIFY(messages.messages.isEmpty());
        QVERIFY(QFileInfo::exists(dir.filePath("课本.scores")));
    }
};

QTEST_GUILESS_MAIN(VoiceScoresTest)
#include "voice_scores_test.moc"

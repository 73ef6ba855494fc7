// lirra-tool similarity and scores: the learner's comparison of a take, and the scores it keeps.

#include "core/common/atomic_file.h"
#include "core/learner/course_codec.h"
#include "core/learner/course_sentence_key.h"
#include "core/media/wav_header.h"
#include "core/practice/voice_score_store.h"
#include "media/espeak/espeak_sentence_synthesizer.h"
#include "support/recording_message_sink.h"
#include "support/tool_runner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;

namespace {

QByteArray wavOf(const QList<qint16> &samples)
{
    WavHeader header;
    header.format = PcmFormat{16000, 1, 16};
    // The data size is two bytes per sample.
    header.dataBytes = quint32(samples.size() * 2);
    return header.toBytes() + QByteArray(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
}

QList<qint16> spoken(const QString &text, int wordsPerMinute)
{
    // 4000 zero samples, a quarter of a second at 16 kHz, go before and after the synthesised
    // speech.
    QList<qint16> samples(4000, 0);
    samples += media::EspeakSentenceSynthesizer(u"en"_qs, wordsPerMinute).synthesise(text).samples;
    samples += QList<qint16>(4000, 0);
    return samples;
}

CourseRecord record(qint32 kind, const QString &label, const QString &body = {})
{
    CourseRecord r;
    r.kind = kind;
    // The body is set only when one is given.
    r.setLabelText(label);
    if (!body.isNull())
        r.setBodyText(body);
    return r;
}

} // namespace

class SimilarityToolTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

private slots:
    void initTestCase()
    {
        // The same sentence is spoken at 160 and at 120 words per minute, so the slow take differs
        // in speed, not in words.
        QVERIFY(writeFileAtomically(path("sentence.wav"), wavOf(spoken(u"Where is the nearest post office?"_qs, 160))));
        QVERIFY(writeFileAtomically(path("slow.wav"), wavOf(spoken(u"Where is the nearest post office?"_qs, 120))));
        // 32000 zero samples make two seconds of silence.
        QVERIFY(writeFileAtomically(path("silent.wav"), wavOf(QList<qint16>(32000, 0))));
        // A .wav name whose content is text, so the file can be read but is not sound.
        QVERIFY(writeFileAtomically(path("text.wav"), "this is not a sound file at all\n"));
    }

    void comparesATakeWithItsSentence()
    {
        const test::ToolRun same = test::runTool({"similarity", path("sentence.wav"), path("sentence.wav")});
        QCOMPARE(same.exitCode, 0);
        // A file compared with itself scores exactly 100 at speed 1.00 with no weak parts. The
        // whole output line is compared, so the key order and number format are fixed.
        QCOMPARE(same.out, QByteArray("{\"similarity\": 100, \"speed\": 1.00, \"weak\": []}\n"));

        const test::ToolRun slow = test::runTool({"similarity", path("slow.wav"), path("sentence.wav")});
        QCOMPARE(slow.exitCode, 0);
        const QJsonObject result = QJsonDocument::fromJson(slow.out).object();
        // The slower take still scores at least 70 and reports a speed above 1.1. Each weak part
        // is a pair whose first number is below its second.
        QVERIFY2(result.value("similarity").toInt() >= 70, slow.out.constData());
        QVERIFY2(result.value("speed").toDouble() > 1.1, slow.out.constData());
        for (const QJsonValue weak : result.value("weak").toArray())
            QVERIFY(weak.toArray().at(0).toInt() < weak.toArray().at(1).toInt());
    }

    void refusesWhatItCannotCompare_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // A take that cannot be read exits with 2, while a silent take can be read and fails with
        // exit 1.
        QTest::newRow("a missing take") << QStringList{"similarity", "nosuch.wav", "sentence.wav"} << 2 << QByteArray("cannot read");
        QTest::newRow("not a sound") << QStringList{"similarity", "sentence.wav", "text.wav"} << 2 << QByteArray("cannot read");
        QTest::newRow("a silent take") << QStringList{"similarity", "silent.wav", "sentence.wav"} << 1 << QByteArray("silent");
        QTest::newRow("one file") << QStringList{"similarity", "sentence.wav"} << 2 << QByteArray("usage");
    }
    void refusesWhatItCannotCompare()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        // Every argument after the command name is turned into a path in the fixture folder.
        for (qsizetype i = 1; i < arguments.size(); ++i)
            arguments[i] = path(arguments[i].toUtf8().constData());
        const test::ToolRun run = test::runTool(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    void listsTheScoresOfACourse()
    {
        const QString course = path("课本.yin");
        const QList<CourseRecord> records = {record(0, u"H:\\real\\第1课.mp3"_qs),
                                             record(1, u"0"_qs, u"Good morning, sir.早上好，先生。"_qs),
                                             record(1, u"25"_qs, u"How are you today?你今天好吗？"_qs)};
        QVERIFY(writeFileAtomically(course, encodeCourse(records)));
        test::RecordingMessageSink messages;
        // The store records scores for the course and reports its messages to a recording sink
        // that the test owns.
        VoiceScoreStore store(messages, u"Lirra之音"_qs);
        store.open(course);
        // Two takes of the sentence at start 25: the best is 64 on the first day, and the last is
        // 41.
        store.record(*courseSentenceKey(records, 0, 2), 64, QDate(2026, 12, 1));
        store.record(*courseSentenceKey(records, 0, 2), 41, QDate(2026, 12, 2));
        // A score of a sentence edited since is counted, not listed.
        store.record({u"第1课"_qs, u"0"_qs, u"20"_qs, u"Good morning."_qs}, 50, QDate(2026, 12, 2));

        const test::ToolRun run = test::runTool({"scores", course});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject listing = QJsonDocument::fromJson(run.out).object();
        const QJsonArray sentences = listing.value("sentences").toArray();
        QCOMPARE(sentences.size(), 1);
        const QJsonObject s = sentences.at(0).toObject();
        QCOMPARE(s.value("text").toString(), u"How are you today?"_qs);
        QCOMPARE(s.value("best").toInt(), 64);
        QCOMPARE(s.value("bestOn").toString(), u"2026-12-01"_qs);
        QCOMPARE(s.value("takes").toInt(), 2);
        QCOMPARE(s.value("last").toInt(), 41);
        // The score for the edited sentence is counted in changed.
        QCOMPARE(listing.value("changed").toInt(), 1);

        // A scores file with the right format name and version is still refused here, and the tool
        // reports that it cannot read the scores.
        QVERIFY(writeFileAtomically(path("课本.scores"), "{\"format\": \"lirra-voice-scores\", \"version\": 1}"));
        const test::ToolRun corrupt = test::runTool({"scores", course});
        QCOMPARE(corrupt.exitCode, 1);
        QVERIFY(corrupt.err.contains("cannot read the scores"));
    }
};

QTEST_GUILESS_MAIN(SimilarityToolTest)
#include "similarity_tool_test.moc"

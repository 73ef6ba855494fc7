#pragma once
// A learner session over fakes: a temporary data folder, a course written into it, manual timers
// and clock. Timers in creation order: the loop's pause timer first, then the first-play timer.

#include "core/learner/learner_session.h"
#include "support/fakes/fake_launcher.h"
#include "support/fakes/fake_mp3_decoder.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/fakes/fake_speech_voice.h"
#include "support/fixed_time_of_day.h"
#include "support/manual_clock.h"
#include "support/manual_timer.h"
#include "support/recording_message_sink.h"
#include "support/scripted_random.h"
#include "support/temp_env.h"

#include <QtTest>

#include <memory>

namespace lirra::test {

// Lessons "第k课" whose sentences start at the given tenths.
inline QList<CourseRecord> timedCourse(const QList<QList<int>> &lessons)
{
    QList<CourseRecord> records;
    for (int k = 0; k < lessons.size(); ++k) {
        CourseRecord header;
        header.kind = CourseRecord::KindLessonHeader;
        header.setLabelText(QStringLiteral("H:\\course\\第%1课.mp3").arg(k + 1));
        records << header;
        for (int i = 0; i < lessons[k].size(); ++i) {
            CourseRecord sentence;
            sentence.setLabelText(QString::number(lessons[k][i]));
            sentence.setBodyText(QStringLiteral("Lesson %1 sentence %2.第%1课第%2句。").arg(k + 1).arg(i + 1));
            records << sentence;
        }
    }
    return records;
}

// Lessons "第k课" with the given numbers of listed sentences, 2 s apart.
inline QList<CourseRecord> courseOf(const QList<int> &sentencesPerLesson)
{
    QList<QList<int>> lessons;
    for (int count : sentencesPerLesson) {
        QList<int> starts;
        for (int i = 0; i < count; ++i)
            starts << 20 * i;
        lessons << starts;
    }
    return timedCourse(lessons);
}

struct SessionRig {
    SessionRig()
    {
        env.paths.ensureFolders();
        control.lengthMs = 60000;
        // The fake's position moves with the clock, so a play is heard for as long as it lasts.
        control.clock = &clock;
    }
    void writeCourse(const QString &name, const QList<CourseRecord> &records)
    {
        Course course;
        course.resetCourse(env.paths.courseFilePath(name), records);
        QVERIFY(course.saveCourse());
    }
    void setting(const QString &section, const QString &key, const QString &value)
    {
        settings.save(u"tavo"_qs, section, key, value);
    }
    LearnerSession &start()
    {
        session = std::make_unique<LearnerSession>(
            LearnerPorts{control, voice, timers, clock, timeOfDay, random, sink, settings, env.paths, &decoder, nullptr,
                         &launcher});
        session->load();
        return *session;
    }
    ManualTimer &pause() { return *timers.timers.at(0); }
    ManualTimer &firstPlay() { return *timers.timers.at(1); }
    void finishPlayAndPause()
    {
        control.tickToEnd();
        pause().fire();
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : sink.messages)
            texts << m.text;
        return texts;
    }
    qint32 headerLearned(int lessonRow) const
    {
        return session->course().records()[session->lessonRows()[lessonRow].index - 1].learnedCount;
    }

    TempEnv env;
    FakeMultimediaControl control;
    FakeSpeechVoice voice;
    FakeMp3Decoder decoder;
    FakeLauncher launcher;
    ManualTimerFactory timers;
    ManualClock clock;
    FixedTimeOfDay timeOfDay;
    ScriptedRandom random;
    RecordingMessageSink sink;
    SettingsStore settings{env.paths.configFolder()};
    std::unique_ptr<LearnerSession> session;
};

} // namespace lirra::test

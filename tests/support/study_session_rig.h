#pragma once
// A learner session on fakes with its study log: one course "课本" of one lesson whose three
// sentences start at 0, 2 and 4.5 s, in a sound of lengthMs; plays are logged at wallClock's time.

#include "core/learner/learner_session.h"
#include "core/learner/study_log_recorder.h"
#include "support/fakes/fake_launcher.h"
#include "support/fakes/fake_mp3_decoder.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/fakes/fake_speech_voice.h"
#include "support/file_bytes.h"
#include "support/fixed_time_of_day.h"
#include "support/manual_clock.h"
#include "support/manual_timer.h"
#include "support/manual_wall_clock.h"
#include "support/recording_message_sink.h"
#include "support/scripted_random.h"
#include "support/temp_env.h"

#include <memory>

namespace lirra::test {

struct StudySessionRig {
    static inline const QString CourseName = QStringLiteral("课本");

    explicit StudySessionRig(qint32 lengthMs = 60000)
    {
        env.paths.ensureFolders();
        control.lengthMs = lengthMs;
        // The fake's position moves with the clock, so a play is heard for as long as it lasts.
        control.clock = &clock;
        QList<CourseRecord> records;
        CourseRecord header;
        header.kind = CourseRecord::KindLessonHeader;
        header.setLabelText(QStringLiteral("H:\\course\\第1课.mp3"));
        records << header;
        for (int tenths : {0, 20, 45}) {
            CourseRecord sentence;
            sentence.setLabelText(QString::number(tenths));
            sentence.setBodyText(QStringLiteral("A sentence at %1 tenths.一句。").arg(tenths));
            records << sentence;
        }
        Course course;
        course.resetCourse(env.paths.courseFilePath(CourseName), records);
        course.saveCourse();
        session = std::make_unique<LearnerSession>(LearnerPorts{control, voice, timers, clock, timeOfDay, random, sink,
                                                                settings, env.paths, &decoder, nullptr, &launcher});
        recorder = std::make_unique<StudyLogRecorder>(*session, log, wallClock);
        session->load();
    }
    // Plays a sentence row to its end (F8 starts it, the next status tick ends it); the pause
    // after it is left pending.
    void playRow(int row)
    {
        session->loop().selectRow(row);
        session->hotKey(Qt::Key_F8);
        control.tickToEnd();
    }
    QList<QByteArray> logLines() const
    {
        QList<QByteArray> lines = fileBytes(log.path()).split('\n');
        lines.removeAll(QByteArray());
        return lines;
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
    ManualWallClock wallClock;
    StudyLog log{env.paths.studyLogPath()};
    std::unique_ptr<LearnerSession> session;
    std::unique_ptr<StudyLogRecorder> recorder;
};

} // namespace lirra::test

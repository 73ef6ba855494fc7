// Soak of the learner's sentence loop: 10 000 sentence plays through the real course, plan and
// session code on fakes and an injected clock (no sound, no waiting). At the end the learned
// counts of the course and the plan's progress must equal the plays heard exactly, and resident
// memory must stay flat (growth <= 1 MB between the first and the last thousand plays).

#include "core/learner/course.h"
#include "core/learner/learner_session.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/fakes/fake_speech_voice.h"
#include "support/fixed_time_of_day.h"
#include "support/manual_clock.h"
#include "support/manual_timer.h"
#include "support/recording_message_sink.h"
#include "support/scripted_random.h"
#include "support/temp_env.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using namespace lirra;

namespace {

constexpr int Plays = 10'000;
constexpr int Lessons = 40;
constexpr int SentencesPerLesson = 12;

long residentKb()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QList<CourseRecord> course()
{
    QList<CourseRecord> records;
    for (int k = 1; k <= Lessons; ++k) {
        CourseRecord header;
        header.kind = CourseRecord::KindLessonHeader;
        header.setLabelText(QStringLiteral("第%1课.mp3").arg(k));
        records << header;
        for (int i = 0; i < SentencesPerLesson; ++i) {
            CourseRecord sentence;
            sentence.setLabelText(QString::number(20 * i));
            sentence.setBodyText(QStringLiteral("Lesson %1, sentence number %2.第%1课第%2句。").arg(k).arg(i + 1));
            records << sentence;
        }
    }
    return records;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::TempEnv env;
    env.paths.ensureFolders();
    const QString name = QStringLiteral("课本");
    {
        Course c;
        c.resetCourse(env.paths.courseFilePath(name), course());
        if (!c.saveCourse())
            return 1;
    }
    SettingsStore settings(env.paths.configFolder());
    settings.save(QStringLiteral("tavo"), name, QStringLiteral("option11"), QStringLiteral("0")); // golden section
    test::FakeMultimediaControl control;
    test::FakeSpeechVoice voice;
    test::ManualTimerFactory timers;
    test::ManualClock clock;
    test::FixedTimeOfDay timeOfDay;
    test::ScriptedRandom random;
    test::RecordingMessageSink sink;
    control.lengthMs = SentencesPerLesson * 2000 + 1000;
    control.clock = &clock;
    LearnerSession session(LearnerPorts{control, voice, timers, clock, timeOfDay, random, sink, settings, env.paths,
                                        nullptr, nullptr, nullptr});
    session.load();
    session.press(QStringLiteral("浏览"));

    // Each round: the play ends at its end, then whichever timer the loop or the session started
    // (the pause, or the first play of a newly chosen task) starts the next one.
    int heard = 0;
    qint64 planCounted = 0;
    long firstThousandKb = 0;
    for (int round = 0; heard < Plays && round < Plays * 3; ++round) {
        const bool wasPlaying = control.mode == MultimediaControl::ModePlaying;
        const qint32 before = session.plan().isPlanOver() ? 0 : session.plan().slotProgress().value(session.plan().currentSlot());
        control.tickToEnd();
        if (wasPlaying) {
            ++heard;
            if (!session.plan().isPlanOver())
                planCounted += session.plan().slotProgress().value(session.plan().currentSlot()) - before;
        }
        for (test::ManualTimer *timer : timers.timers) {
            if (timer->isActive()) {
                timer->fire();
                break;
            }
        }
        // The fakes note every call for tests to read; those notes are the bench's, not the
        // program's memory.
        control.calls.clear();
        voice.calls.clear();
        voice.spoken.clear();
        if (heard == 1000 && firstThousandKb == 0)
            firstThousandKb = residentKb();
    }
    const long lastKb = residentKb();

    qint64 learned = 0;
    qint64 headers = 0;
    for (const CourseRecord &r : session.course().records())
        (r.isLessonHeader() ? headers : learned) += r.learnedCount;
    qint64 progress = 0;
    for (qint32 p : session.plan().slotProgress())
        progress += p;

    // Every play heard was on the plan's lesson in the golden-section mode: each is one step of
    // the plan's progress too.
    const bool countsExact = learned == heard && headers == heard && progress == heard && progress == planCounted
                             && sink.messages.isEmpty();
    std::printf("learner soak: %d plays heard (target %d)\n", heard, Plays);
    std::printf("  learned counts: sentences %lld, lesson headers %lld, plan progress %lld of %lld counted  (target: all equal "
                "to the plays heard) %s\n",
                learned, headers, progress, planCounted, countsExact ? "OK" : "WRONG");
    std::printf("  plan: day %d, lesson %d; timers made %lld\n", session.plan().planDay(), session.plan().planLesson(),
                static_cast<long long>(timers.timers.size()));
    std::printf("  resident memory: %ld kB after 1000 plays, %ld kB at the end, growth %ld kB  (target <= 1024 kB) %s\n",
                firstThousandKb, lastKb, lastKb - firstThousandKb, lastKb - firstThousandKb <= 1024 ? "OK" : "OVER");
    session.unload();
    return countsExact ? 0 : 2;
}

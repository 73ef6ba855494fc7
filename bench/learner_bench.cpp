// Figures of the learner's sentence loop on the real multimedia control (mpv):
// - first sound after a lesson row is clicked, 60-minute MP3 lesson (target <= 150 ms);
// - sound past a sentence end through the loop, ao=pcm: how far past the end the last sample
//   written lies, and whether any sample of the next sentence was written (target <= 5 ms, none);
// - longest stall of the user-interface thread while lessons open and play (target <= 50 ms).

#include "core/common/qt_timer_factory.h"
#include "core/common/std_random_source.h"
#include "core/common/system_clock.h"
#include "core/learner/course.h"
#include "core/learner/learner_session.h"
#include "media/espeak/espeak_speech_voice.h"
#include "media/media_fixture.h"
#include "media/mpv/mpv_multimedia_control.h"
#include "media/ramp_capture.h"
#include "support/fixed_time_of_day.h"
#include "support/recording_message_sink.h"
#include "support/temp_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace lirra;

namespace {

// A lesson header row whose label is the media file name of that lesson.
CourseRecord header(const QString &label)
{
    CourseRecord r;
    r.kind = CourseRecord::KindLessonHeader;
    r.setLabelText(label);
    return r;
}

// The label is the start in tenths as text; the body carries n twice.
CourseRecord sentence(int tenths, int n)
{
    CourseRecord r;
    r.setLabelText(QString::number(tenths));
    r.setBodyText(QStringLiteral("Sentence number %1 here.第%1句。").arg(n));
    return r;
}

// Runs the event loop until done() holds or timeoutMs passes; false on timeout.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Forwards to the real control and keeps the longest time one command took, by command.
class TimedControl : public MultimediaControl {
public:
    explicit TimedControl(MultimediaControl &inner) : m_inner(inner)
    {
        // Re-emits the real control's status signal, so anyone connected to the wrapper sees the
        // same status.
        connect(&m_inner, &MultimediaControl::mci_status, this, &MultimediaControl::mci_status);
    }
    void mci_notify(bool on) override { m_inner.mci_notify(on); }
    void mci_wait(bool on) override { m_inner.mci_wait(on); }
    void mci_shareable(bool on) override { m_inner.mci_shareable(on); }
    void mci_update_interval(int ms) override { m_inner.mci_update_interval(ms); }
    void mci_file_name(const QString &path) override { m_inner.mci_file_name(path); }
    bool mci_command(const QString &command) override
    {
        QElapsedTimer t;
        t.start();
        // onPlay runs before the play command is forwarded, so the time it records is when "play"
        // was sent, not when sound began.
        if (onPlay && command.compare(QLatin1String("play"), Qt::CaseInsensitive) == 0)
            onPlay();
        const bool ok = m_inner.mci_command(command);
        // Keyed by the lowercased command. operator[] inserts 0 the first time a command is seen.
        qint64 &longest = longestMs[command.toLower()];
        longest = std::max(longest, t.elapsed());
        return ok;
    }
    void mci_from(qint32 ms) override { m_inner.mci_from(ms); }
    void mci_to(qint32 ms) override { m_inner.mci_to(ms); }
    int mci_mode() const override { return m_inner.mci_mode(); }
    qint32 mci_length() const override { return m_inner.mci_length(); }
    qint32 mci_position() const override { return m_inner.mci_position(); }
    QString lastError() const override { return m_inner.lastError(); }

    QMap<QString, qint64> longestMs;
    std::function<void()> onPlay;

private:
    // Learner declares control before timed, so the wrapped control is built first and destroyed
    // last.
    MultimediaControl &m_inner;
};

struct Learner {
    // Members are built in declaration order, so session is constructed last, after every port it
    // is given.
    Learner(const test::TempEnv &env, const QMap<QString, QString> &options)
        : control(options), timed(control), settings(env.paths.configFolder()),
          session({timed, voice, timers, clock, timeOfDay, random, sink, settings, env.paths})
    {
    }
    media::MpvMultimediaControl control;
    TimedControl timed;
    media::EspeakSpeechVoice voice;
    QtTimerFactory timers;
    SystemClock clock;
    test::FixedTimeOfDay timeOfDay;
    StdRandomSource random;
    test::RecordingMessageSink sink;
    SettingsStore settings;
    LearnerSession session;
};

void firstSound()
{
    test::TempEnv env;
    env.paths.ensureFolders();
    const QString course = QStringLiteral("长课");
    QDir().mkpath(env.paths.courseMediaFolder(course));
    const QString first = env.paths.courseMediaFolder(course) + QStringLiteral("/第1课.mp3");
    test::ToneSpec tone;
    tone.sampleRateHz = 22050;
    // A one-hour tone at 22,050 Hz. The second lesson is a file copy, which saves building the
    // tone twice.
    tone.durationMs = 60 * 60 * 1000;
    QElapsedTimer making;
    making.start();
    if (!test::writeTone(first, tone)) {
        std::printf("first sound: cannot make the 60-minute lesson\n");
        return;
    }
    QFile::copy(first, env.paths.courseMediaFolder(course) + QStringLiteral("/第2课.mp3"));
    std::printf("60-minute MP3 lesson made in %lld ms\n", static_cast<long long>(making.elapsed()));
    QList<CourseRecord> records;
    for (int lesson = 1; lesson <= 2; ++lesson) {
        records << header(QStringLiteral("第%1课.mp3").arg(lesson));
        // Sentences every 5 s, the first one 30 minutes in, so the play needs a seek.
        for (int i = 0; i < 40; ++i)
            records << sentence(18000 + 50 * i, i + 1);
    }
    Course file;
    file.resetCourse(env.paths.courseFilePath(course), records);
    file.saveCourse();

    // Audio output null discards the sound; only the control's mode and position are watched.
    Learner learner(env, {{QStringLiteral("ao"), QStringLiteral("null")}});
    learner.session.load();
    // The first sentence's 18000 tenths of a second are 1,800,000 ms.
    const qint64 startMs = 18000 * 100;
    QList<qint64> figures;
    QList<qint64> playSent;
    for (int click = 0; click < 6; ++click) {
        QElapsedTimer t;
        t.start();
        qint64 playAtMs = -1;
        learner.timed.onPlay = [&] { playAtMs = t.elapsed(); };
        // Clicks alternate between rows 1 and 0, starting with 1, so each click opens a different
        // lesson from the one before.
        learner.session.clickLesson(click % 2 == 0 ? 1 : 0);
        // Counts as sounding once the control reports playing past the sentence start. After 10 s
        // without that, the click is recorded as -1.
        const bool sounded = runUntil([&] {
            return learner.control.mci_mode() == MultimediaControl::ModePlaying
                   && learner.control.mci_position() > startMs;
        }, 10000);
        // A -1 for a failed click sorts before every real time.
        figures << (sounded ? t.elapsed() : -1);
        playSent << playAtMs;
        learner.timed.onPlay = nullptr;
    }
    std::sort(figures.begin(), figures.end());
    std::sort(playSent.begin(), playSent.end());
    // With six clicks, index 3 is the upper of the two middle values.
    std::printf("  the play command was sent after: median %lld ms, worst %lld ms; the rest is the control "
                "loading and seeking\n",
                static_cast<long long>(playSent[playSent.size() / 2]), static_cast<long long>(playSent.last()));
    std::printf("first sound after a lesson row click, 60-minute MP3 (6 clicks): median %lld ms, worst %lld ms "
                "(target <= 150 ms)\n",
                static_cast<long long>(figures[figures.size() / 2]), static_cast<long long>(figures.last()));
    learner.session.unload();
}

void pastTheEnd()
{
    constexpr int RateHz = 8000;
    // Three lessons on the same ramp (sample value = its index), with different first sentences.
    const QList<QList<int>> lessons{{5, 15}, {12, 23}, {7, 31}};
    double worstMs = -1e9;
    bool anyNext = false;
    // Each pass builds a fresh environment with all three lessons. The only difference between
    // passes is the value k + 1 saved below, which goes with lessons[k], whose bounds the figures
    // use.
    for (int k = 0; k < lessons.size(); ++k) {
        test::TempEnv env;
        env.paths.ensureFolders();
        const QString course = QStringLiteral("ramp");
        QDir().mkpath(env.paths.courseMediaFolder(course));
        QList<CourseRecord> records;
        for (int lesson = 0; lesson < lessons.size(); ++lesson) {
            // Four seconds of ramp at 8000 Hz, that is 32,000 samples, all within the qint16
            // range.
            test::writeRampWav(env.paths.courseMediaFolder(course) + QStringLiteral("/L%1.mp3").arg(lesson + 1), RateHz,
                               4 * RateHz);
            records << header(QStringLiteral("L%1.mp3").arg(lesson + 1));
            for (int tenths : lessons[lesson])
                records << sentence(tenths, tenths);
        }
        Course file;
        file.resetCourse(env.paths.courseFilePath(course), records);
        file.saveCourse();
        const QString out = env.file(QStringLiteral("out.wav"));
        {
            Learner learner(env, test::pcmCaptureOptions(out, RateHz));
            // Saves k + 1 under listview1no for this course.
            learner.settings.save(QStringLiteral("tavo"), course, QStringLiteral("listview1no"), QString::number(k + 1));
            learner.session.load();
            // Waits up to 20 s for the loop to pause after its sentence.
            runUntil([&] { return learner.session.loop().state() == SentenceLoop::State::Pausing; }, 20000);
            // Unloaded, and destroyed at the end of the scope, before the captured file is read.
            learner.session.unload();
        }
        const QVector<qint16> v = test::readCapturedSamples(out);
        const qsizetype n = v.size();
        // The end in samples: for example, 15 tenths × 8000 / 10 = 12000.
        const int endSample = lessons[k][1] * RateHz / 10;
        const int last = n > 0 ? v[n - 1] : -1;
        // On the ramp a sample's value is its index, so last + 1 samples were written. For
        // example, last = 12039 against an end of 12000 gives 40 samples, or 5 ms.
        const double pastMs = (last + 1 - endSample) * 1000.0 / RateHz;
        // Any value at or above the end sample can only come from past the sentence end.
        const bool next = std::any_of(v.begin(), v.end(), [&](qint16 s) { return s >= endSample; });
        std::printf("sentence %.1f s to %.1f s: %lld samples written, last %d, %.3f ms past the end%s\n",
                    lessons[k][0] / 10.0, lessons[k][1] / 10.0, static_cast<long long>(n), last, pastMs,
                    next ? ", samples of the next sentence written" : "");
        worstMs = std::max(worstMs, pastMs);
        anyNext = anyNext || next;
    }
    std::printf("sound past a sentence end through the loop (ao=pcm): worst %.3f ms (target <= 5 ms), "
                "samples of the next sentence: %s (target: none)\n",
                worstMs, anyNext ? "yes" : "none");
}

void stalls()
{
    test::TempEnv env;
    env.paths.ensureFolders();
    const QString course = QStringLiteral("stall");
    QDir().mkpath(env.paths.courseMediaFolder(course));
    QList<CourseRecord> records;
    test::ToneSpec tone;
    tone.durationMs = 5 * 60 * 1000;
    tone.sampleRateHz = 22050;
    const QString lessonFile = env.paths.courseMediaFolder(course) + QStringLiteral("/第1课.mp3");
    // A five-minute tone is copied to four lessons, each with 30 sentences one second apart.
    test::writeTone(lessonFile, tone);
    for (int lesson = 1; lesson <= 4; ++lesson) {
        if (lesson > 1)
            QFile::copy(lessonFile, env.paths.courseMediaFolder(course) + QStringLiteral("/第%1课.mp3").arg(lesson));
        records << header(QStringLiteral("第%1课.mp3").arg(lesson));
        for (int i = 0; i < 30; ++i)
            records << sentence(10 * i, i + 1);
    }
    Course file;
    file.resetCourse(env.paths.courseFilePath(course), records);
    file.saveCourse();

    Learner learner(env, {{QStringLiteral("ao"), QStringLiteral("null")}});
    // Setting NO_SPEECH in the environment skips saving Check22 = 1 for this course.
    if (!qEnvironmentVariableIsSet("NO_SPEECH"))
        learner.settings.save(QStringLiteral("tavo"), course, QStringLiteral("Check22"), QStringLiteral("1"));
    QElapsedTimer sinceTick;
    qint64 longestMs = 0;
    QTimer probe;
    probe.setInterval(1);
    // restart() returns the time since the previous tick, so the gap is measured and the timer
    // restarted in one step.
    QObject::connect(&probe, &QTimer::timeout, [&] { longestMs = std::max(longestMs, sinceTick.restart()); });
    sinceTick.start();
    probe.start();
    // The same probe with nothing to do: what the machine's load alone costs.
    QElapsedTimer idle;
    idle.start();
    // Three idle seconds give a baseline of the machine's own stalls. The 5 s limit only bounds
    // the wait.
    runUntil([&] { return idle.elapsed() > 3000; }, 5000);
    std::printf("longest stall of an idle event loop over 3 s (the machine's own share): %lld ms\n",
                static_cast<long long>(longestMs));
    // The baseline is cleared, so the figure below covers only the lesson activity.
    longestMs = 0;
    learner.session.load();
    learner.session.press(QStringLiteral("浏览"));
    QElapsedTimer total;
    total.start();
    int opened = 0;
    QTimer clicker;
    clicker.setInterval(700);
    qint64 longestClickMs = 0;
    qint64 longestPressMs = 0;
    // Every 700 ms a lesson is opened in turn, 0 to 3. Every third opening presses 全文 and the
    // others 浏览. The two handler parts are timed separately.
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        QElapsedTimer handler;
        handler.start();
        learner.session.clickLesson(opened % 4);
        longestClickMs = std::max(longestClickMs, handler.restart());
        ++opened;
        if (opened % 3 == 0)
            learner.session.press(QStringLiteral("全文"));
        else
            learner.session.press(QStringLiteral("浏览"));
        longestPressMs = std::max(longestPressMs, handler.elapsed());
    });
    clicker.start();
    // About fourteen clicks fit into the 10 s run.
    runUntil([&] { return total.elapsed() > 10000; }, 15000);
    std::printf("longest user-interface stall while %d lessons opened and played for 10 s: %lld ms (target <= 50 ms)\n",
                opened, static_cast<long long>(longestMs));
    std::printf("  of which in the learner's own handlers: lesson click %lld ms, view button %lld ms\n",
                static_cast<long long>(longestClickMs), static_cast<long long>(longestPressMs));
    std::printf("  longest control commands:");
    for (auto it = learner.timed.longestMs.cbegin(); it != learner.timed.longestMs.cend(); ++it)
        std::printf(" %s %lld ms;", qPrintable(it.key()), static_cast<long long>(it.value()));
    std::printf("\n");
    learner.session.unload();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set for the whole process before any of the three runs starts.
    qputenv("SDL_AUDIODRIVER", "dummy");
    const QStringList args = app.arguments();
    // Without arguments all three run. Otherwise only the named ones ("end", "stall", "first")
    // run, always in that order, whatever order the arguments are given in.
    const bool all = args.size() < 2;
    if (all || args.contains(QStringLiteral("end")))
        pastTheEnd();
    if (all || args.contains(QStringLiteral("stall")))
        stalls();
    if (all || args.contains(QStringLiteral("first")))
        firstSound();
    return 0;
}

// The learner's waveform view with a long lesson: a stereo MP3 of MINUTES minutes is decoded
// into the scratch copy in the background (as opening the lesson does), then 20 sentences are
// drawn into a 1600-pixel playback view, the last of them, which runs to the end of the sound,
// being the longest. Figures:
//   peak resident memory of the whole process          target <= 150 MB
//   longest event-loop stall during the decode         target <= 50 ms
//   longest event-loop stall while drawing, the longest sentence included   target <= 50 ms
// The columns are read on the runner's thread as the window does; for comparison the longest
// sentence is also read once on the window's thread. A 1 ms timer on the window's thread sees
// the stalls.
//
// Usage: learner_wave_bench [MINUTES, 60] [MP3 to make once and reuse]

#include "core/common/twips.h"
#include "core/common/qt_timer_factory.h"
#include "core/common/thread_pool_runner.h"
#include "core/common/std_random_source.h"
#include "core/common/system_clock.h"
#include "core/learner/lesson_wave.h"
#include "core/learner/sentence_list.h"
#include "gui/learner/wave_view.h"
#include "media/ffmpeg/ffmpeg_mp3_decoder.h"
#include "media/media_fixture.h"
#include "support/fakes/fake_multimedia_control.h"
#include "support/fakes/fake_speech_voice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace lirra;

namespace {

// The longest gap between two ticks of a 1 ms timer since the last reset.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestNs = std::max(m_longestNs, now - m_lastNs);
            m_lastNs = now;
        });
        m_clock.start();
        m_timer.start();
    }
    void reset()
    {
        m_lastNs = m_clock.nsecsElapsed();
        m_longestNs = 0;
    }
    // Includes the gap up to now, so a stall just before the reading counts.
    double longestMs() const { return std::max(m_longestNs, m_clock.nsecsElapsed() - m_lastNs) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

double peakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

QList<CourseRecord> lessonOf()
{
    QList<CourseRecord> records;
    CourseRecord header;
    header.kind = CourseRecord::KindLessonHeader;
    header.setLabelText(QStringLiteral("lesson.mp3"));
    records << header;
    // 19 sentences of 30 s from the start; the 20th runs from there to the end of the sound.
    for (int i = 0; i < 20; ++i) {
        CourseRecord sentence;
        sentence.setLabelText(QString::number(i * 300));
        sentence.setBodyText(QStringLiteral("Sentence %1.第%1句。").arg(i + 1));
        records << sentence;
    }
    return records;
}

void spinUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int minutes = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    QTemporaryDir dir;
    const QString mp3 = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("lesson.mp3"));
    if (!QFile::exists(mp3)) {
        std::printf("making a %d-minute stereo MP3 at %s ...\n", minutes, qPrintable(mp3));
        std::fflush(stdout);
        test::ToneSpec tone;
        tone.channels = 2;
        tone.durationMs = minutes * 60000;
        if (!test::writeTone(mp3, tone)) {
            std::printf("cannot make the MP3\n");
            return 1;
        }
    }
    const double baseMb = peakResidentMb();

    test::FakeMultimediaControl control;
    control.opened = true;
    control.lengthMs = minutes * 60000;
    test::FakeSpeechVoice voice;
    QtTimerFactory timers;
    SystemClock clock;
    StdRandomSource random;
    SentenceLoop loop(control, voice, timers, clock, random);
    QList<CourseRecord> records = lessonOf();
    loop.setLesson(&records, 0, lessonSentences(records, 1).active);
    media::FfmpegMp3Decoder decoder;
    LessonWave wave(control, loop, &decoder, timers, dir.filePath(QStringLiteral("mp3towavfile.wav")));
    WaveView view(QStringLiteral("Picture4"), QStringLiteral("Picture5"), QStringLiteral("放音波形图"));
    view.resize(1600, 42);
    view.show();
    wave.setViewWidthTwips(toTwips(view.width()));

    StallWatch stalls;
    bool decoded = false;
    QObject::connect(&decoder, &Mp3Decoder::mp3_done, [&] { decoded = true; });
    QElapsedTimer decodeClock;
    decodeClock.start();
    stalls.reset();
    wave.decode(mp3);
    spinUntil([&] { return decoded; });
    const double decodeStallMs = stalls.longestMs();
    const double decodeMs = decodeClock.elapsed();
    if (!decoder.lastError().isEmpty() || !wave.hasSamples()) {
        std::printf("decode failed: %s\n", qPrintable(decoder.lastError()));
        return 1;
    }

    const double afterDecodeMb = peakResidentMb();
    ThreadPoolRunner runner;
    wave.setRunner(&runner);
    bool ready = false;
    QObject::connect(&wave, &LessonWave::columnsReady, &view, [&](const QList<waveform::WaveColumn> &columns) {
        view.drawColumns(columns);
        ready = true;
    });
    double drawStallMs = 0;
    double longestDrawMs = 0;
    qsizetype longestColumns = 0;
    for (int row = 0; row < 20; ++row) {
        loop.selectRow(row);
        stalls.reset();
        QElapsedTimer draw;
        draw.start();
        ready = false;
        wave.requestColumns();
        spinUntil([&] { return ready; });
        view.repaint();
        const double ms = draw.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        drawStallMs = std::max(drawStallMs, stalls.longestMs());
        if (row == 19) {
            longestDrawMs = ms;
            longestColumns = view.image().isNull() ? 0 : wave.columns().size();
            wave.releasePages();
        }
    }

    // The same sentence read on the window's thread, as before the runner.
    wave.setRunner(nullptr);
    stalls.reset();
    QElapsedTimer direct;
    direct.start();
    wave.requestColumns();
    view.repaint();
    const double directMs = direct.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    const double directStallMs = stalls.longestMs();

    const double peakMb = peakResidentMb();
    std::printf("lesson: %d min stereo, copy %.0f MB, decoded in %.1f s\n", minutes,
                wave.samples().fileBytes() / 1048576.0, decodeMs / 1000.0);
    std::printf("peak resident memory (decoded, 20 sentences drawn): %6.1f MB   target <= 150 MB  (%.1f MB before)\n",
                peakMb, baseMb);
    std::printf("  of which reached by the end of the decode:       %6.1f MB\n", afterDecodeMb);
    std::printf("longest stall during the decode:                      %6.1f ms   target <= 50 ms\n", decodeStallMs);
    std::printf("longest stall while drawing (20 sentences):           %6.1f ms   target <= 50 ms\n", drawStallMs);
    std::printf("drawing the longest sentence (%lld columns), start to picture: %6.1f ms (window free meanwhile)\n",
                qint64(longestColumns), longestDrawMs);
    std::printf("the longest sentence read on the window's thread instead: stall %6.1f ms (%.1f ms in all)\n",
                directStallMs, directMs);
    return 0;
}

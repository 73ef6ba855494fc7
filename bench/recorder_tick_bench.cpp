// The recorder's 200-ms tick while a long take records, and the slowest single volume write while
// a slider is dragged end to end.
//   recorder_tick_bench [minutes=60] [--sweep-volume]
// The tick figure feeds `minutes` of 44100 Hz 16-bit stereo sound into a programmed take through
// the command-string interpreter (as fast as a stand-in device delivers it), then times tick().
// The volume figure, only with --sweep-volume, opens the ALSA mixer and sets every speaker volume
// of a full drag, timing each write: it really moves the machine's master volume, and the mixer
// port cannot read the volume back, so the sweep ends at the middle of the range.
// Targets: tick() at most 5 ms; the longest volume write at most 50 ms.

#include "core/common/file_dialog_port.h"
#include "core/common/launcher_port.h"
#include "core/media/wave_device.h"
#include "core/recorder/input_box_port.h"
#include "core/recorder/mci_interpreter.h"
#include "core/recorder/recorder_session.h"
#include "core/common/wall_clock.h"
#include "media/alsa/alsa_mixer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace lirra;

namespace {

// Delivers whatever the benchmark pushes, as a sound card would.
class PushedWaveDevice : public WaveDevice {
public:
    bool startCapture(const PcmFormat &) override { return true; }
    bool startPlayback(const PcmFormat &) override { return true; }
    bool queue(const QByteArray &) override { return true; }
    qint64 queuedBytes() const override { return 0; }
    qint64 playedBytes() const override { return 0; }
    void stop() override {}
    QString lastError() const override { return {}; }
    void push(const QByteArray &pcm) { emit captured(pcm); }
};

class SetClock : public WallClock {
public:
    QDateTime now() const override { return time; }
    QDateTime time{QDate(2026, 3, 14), QTime(9, 0)};
};

class Quiet : public MessageSink, public FileDialogPort, public InputBoxPort, public LauncherPort {
public:
    void showMessage(const QString &text, const QString &, MessageIcon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString ask(const QString &, const QString &, const QString &) override { return {}; }
    bool openUrl(const QUrl &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
    void showManualPage(const QString &) override {}
};

void tickBench(int minutes)
{
    QTemporaryDir dir;
    PushedWaveDevice *device = nullptr;
    MciInterpreter mci({[&] {
                            auto d = std::make_unique<PushedWaveDevice>();
                            device = d.get();
                            return d;
                        },
                        nullptr},
                       dir.path());
    Quiet quiet;
    SetClock clock;
    SettingsStore settings(dir.filePath(QStringLiteral("config")));
    settings.save(QStringLiteral("AudioRecorder"), QStringLiteral("StartUp"), QStringLiteral("Rate"), QStringLiteral("44100"));
    settings.save(QStringLiteral("AudioRecorder"), QStringLiteral("StartUp"), QStringLiteral("Channels"), QStringLiteral("2"));
    RecorderSession session(mci, quiet, clock, settings, quiet, quiet, quiet, dir.filePath(QStringLiteral("data")));
    session.load();
    session.chooseProgrammedRecording();
    clock.time = session.startTime().addSecs(1);
    session.tick();
    if (!device || !session.programmedRunning()) {
        std::printf("tick: the programmed take did not start\n");
        return;
    }
    const QByteArray second(176400, '\0');
    for (int s = 0; s < minutes * 60; ++s)
        device->push(second);

    constexpr int Ticks = 200;
    double worstMs = 0, totalMs = 0;
    for (int i = 0; i < Ticks; ++i) {
        QElapsedTimer t;
        t.start();
        session.tick();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
    }
    std::printf("tick() during a %d-minute take at 44100 Hz stereo 16-bit: mean %.3f ms, worst %.3f ms "
                "(target <= 5 ms)\n",
                minutes, totalMs / Ticks, worstMs);
    std::printf("  status: %s\n", qPrintable(session.statisticsText().section(QStringLiteral("\r\n"), 0, 0)));
}

void volumeBench(bool sweep)
{
    if (!sweep) {
        std::printf("volume write while dragging: skipped (pass --sweep-volume; it moves the master volume) "
                    "(target <= 50 ms)\n");
        return;
    }
    media::AlsaMixer mixer;
    if (mixer.open() != 0) {
        std::printf("volume write while dragging: no mixer (target <= 50 ms)\n");
        return;
    }
    const auto bounds = mixer.speakerBounds();
    if (!bounds) {
        std::printf("volume write while dragging: no mixer (no speaker control) (target <= 50 ms)\n");
        return;
    }
    double worstMs = 0;
    int writes = 0;
    const int lo = std::min(bounds->min, bounds->max), hi = std::max(bounds->min, bounds->max);
    const int step = std::max(1, (hi - lo) / 200);
    for (int v = hi; v >= lo; v -= step, ++writes) {
        QElapsedTimer t;
        t.start();
        mixer.setSpeakerVolume(v);
        worstMs = std::max(worstMs, double(t.nsecsElapsed()) / 1e6);
    }
    mixer.setSpeakerVolume(lo + (hi - lo) / 2);
    std::printf("volume write while dragging (%d writes over %d..%d): worst %.3f ms (target <= 50 ms)\n", writes,
                lo, hi, worstMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int minutes = 60;
    bool sweep = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sweep-volume") == 0)
            sweep = true;
        else
            minutes = std::max(1, atoi(argv[i]));
    }
    tickBench(minutes);
    volumeBench(sweep);
    return 0;
}

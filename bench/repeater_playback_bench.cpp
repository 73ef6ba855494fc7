// The repeater window with its real player (mpv, ao=null) and decoder (FFmpeg), offscreen:
//   1. a 60-minute lesson (44.1 kHz stereo WAV made here, 635 MB) is shown: peak resident
//      memory up to the drawn strip (target <= 150 MB) and the longest time the user-interface
//      thread did not answer while it was decoded and drawn (target <= 50 ms);
//   2. one of its marks is chosen while another lesson is loaded, and again within the loaded
//      lesson: time to the player's first position report from playback (target <= 150 ms, as
//      for a 1-minute lesson, measured the same way);
//   3. a sentence of a ramp lesson (each sample's value is its index) is chosen through
//      selectNode while the lesson is paused and then played, with mpv writing what it played
//      (ao=pcm): how many samples each repeat missed the sentence's end and start by (target 0).
//
// Usage: repeater_playback_bench [MINUTES of the long lesson, 60]

#include "core/common/app_paths.h"
#include "core/common/atomic_file.h"
#include "core/common/settings_store.h"
#include "core/repeater/lesson_rtf.h"
#include "core/repeater/library_codec.h"
#include "gui/repeater/repeater_window.h"
#include "media/ffmpeg/ffmpeg_mp3_decoder.h"
#include "media/mpv/mpv_clip_player.h"
#include "media/ramp_capture.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_launcher.h"
#include "support/recording_message_sink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>

using namespace lirra;

namespace {

long statusKb(const char *field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// A 16-bit stereo WAV of `seconds` at 44.1 kHz holding a slowly swelling tone, written in chunks.
bool writeLongWav(const QString &path, int seconds)
{
    constexpr int Rate = 44100;
    const qint64 frames = qint64(seconds) * Rate;
    WavHeader header;
    header.format = PcmFormat{Rate, 2, 16};
    header.dataBytes = quint32(frames * 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header.toBytes()) != WavHeader::SizeBytes)
        return false;
    QByteArray second(Rate * 4, Qt::Uninitialized);
    for (int s = 0; s < seconds; ++s) {
        const double amplitude = 3000 + 25000 * std::abs(std::sin(s / 7.0));
        for (int i = 0; i < Rate; ++i) {
            const auto v = qint16(amplitude * std::sin(2 * M_PI * 220 * i / Rate));
            for (int c = 0; c < 2; ++c) {
                second[4 * i + 2 * c] = char(v & 0xff);
                second[4 * i + 2 * c + 1] = char((v >> 8) & 0xff);
            }
        }
        if (file.write(second) != second.size())
            return false;
    }
    return true;
}

void appendNode(LibraryContent &c, const QString &caption, qsizetype parent)
{
    NodeRecord r;
    r.setCaptionText(caption);
    r.setRichTextString(parent < 0 ? QStringLiteral("{\\rtf1 lesson}") : QStringLiteral(" "));
    if (parent >= 0) {
        r.relation = NodeRecord::RelationChild;
        r.relativeIndex = qint16(parent + 1);
    }
    c.nodes.append(r);
    c.savedTextLength.append(0);
    c.spareLong.append(0);
}

// A lesson with a mark every `everySeconds` seconds up to `seconds`; returns its position. With
// `withText` its text holds a line per sentence after its mark, as the lessons the program makes
// do (else its marks are written into the reader when it is first shown).
qsizetype appendLesson(LibraryContent &c, const QString &path, int seconds, int everySeconds, bool withText = true)
{
    const qsizetype lesson = c.nodes.size();
    appendNode(c, path, -1);
    QList<LessonSentence> sentences;
    for (int s = 0; s < seconds; s += everySeconds) {
        appendNode(c, QStringLiteral("%1:%2").arg(s / 60, 3, 10, QLatin1Char('0')).arg(s % 60 * 10, 3, 10, QLatin1Char('0')),
                   lesson);
        sentences.append({qint64(s) * 10, QStringLiteral("Sentence %1 of the lesson, read slowly.").arg(sentences.size() + 1)});
    }
    if (withText)
        c.nodes[lesson].setRichTextString(lessonTextRtf(sentences));
    return lesson;
}

struct Window {
    test::RecordingMessageSink sink;
    test::FakeFileDialogs dialogs;
    test::FakeLauncher launcher;
    std::unique_ptr<RepeaterWindow> window;
    ClipPlayer *player = nullptr;
    Mp3Decoder *decoder = nullptr;

    Window(const AppPaths &paths, const SettingsStore &settings, const QMap<QString, QString> &playerOptions)
    {
        RepeaterWindow::Ports ports;
        auto mpv = std::make_unique<media::MpvClipPlayer>(playerOptions);
        player = mpv.get();
        ports.clipPlayer = std::move(mpv);
        ports.decoder = std::make_unique<media::FfmpegMp3Decoder>();
        decoder = ports.decoder.get();
        ports.messages = &sink;
        ports.dialogs = &dialogs;
        ports.launcher = &launcher;
        window = std::make_unique<RepeaterWindow>(paths, settings, std::move(ports));
        window->resize(1600, 1000);
        window->show();
    }
    RepeaterController &c() { return window->controller(); }
    // Runs the event loop until the decoding in progress (if any) has ended.
    void waitForDecoding()
    {
        QEventLoop loop;
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        QObject::connect(&c(), &RepeaterController::decodingChanged, &loop, [&](bool on) {
            if (!on)
                loop.quit();
        });
        if (c().decoding())
            loop.exec();
    }
    // ms from the call of choose() to the first position report that playback sends (reports
    // sent inside the call, from the seek itself, do not count).
    double timeToFirstReport(const std::function<void()> &choose)
    {
        QElapsedTimer clock;
        bool inside = true;
        double ms = -1;
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        auto connection = QObject::connect(player, &ClipPlayer::clip_position_changed, &loop, [&] {
            if (inside || ms >= 0)
                return;
            ms = clock.nsecsElapsed() / 1e6;
            loop.quit();
        });
        clock.start();
        choose();
        inside = false;
        loop.exec();
        QObject::disconnect(connection);
        return ms;
    }
};

struct Boundary {
    int endError = 0;
    int startError = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int minutes = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 60;

    QTemporaryDir dir;
    const AppPaths paths(dir.filePath("data"), dir.filePath("cache"), dir.filePath("config"));
    paths.ensureFolders();
    const SettingsStore settings(paths.configFolder());
    const QString longLesson = paths.mediaFolder() + QStringLiteral("/long.wav");
    const QString shortLesson = paths.mediaFolder() + QStringLiteral("/short.wav");
    std::printf("making a %d-minute lesson ...\n", minutes);
    if (!writeLongWav(longLesson, minutes * 60) || !writeLongWav(shortLesson, 60)) {
        std::fprintf(stderr, "cannot write the lessons\n");
        return 1;
    }
    LibraryContent content;
    const qsizetype shortAt = appendLesson(content, shortLesson, 60, 5);
    const qsizetype longAt = appendLesson(content, longLesson, minutes * 60, 10);
    if (!writeFileAtomically(paths.defaultLibraryPath(), encodeLibrary(content)))
        return 1;
    // The files just written are in the page cache as a user's freshly copied lesson would not
    // be; the decoder reads them either way.

    {
        Window w(paths, settings, {{QStringLiteral("ao"), QStringLiteral("null")}});
        w.waitForDecoding();
        QCoreApplication::processEvents();
        const long rssBefore = statusKb("VmRSS");
        const long peakBefore = statusKb("VmHWM");

        // 1. The long lesson: decoding and drawing, with a 5 ms ticker on the user-interface thread.
        QElapsedTimer sinceTick;
        QElapsedTimer decoding;
        double longestGapMs = 0, longestGapEndMs = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double gapMs = sinceTick.nsecsElapsed() / 1e6;
            if (gapMs > longestGapMs) {
                longestGapMs = gapMs;
                longestGapEndMs = decoding.nsecsElapsed() / 1e6;
            }
            sinceTick.restart();
        });
        // Where the time and the memory go: the decoder's end, then the waveform's lines shown.
        double decodedAtMs = -1, drawnAtMs = -1;
        long rssAtDecodedKb = 0;
        QObject::connect(w.decoder, &Mp3Decoder::mp3_done, [&] {
            decodedAtMs = decoding.nsecsElapsed() / 1e6;
            rssAtDecodedKb = statusKb("VmRSS");
        });
        QObject::connect(&w.c(), &RepeaterController::waveformChanged, [&] {
            if (!w.c().waveform().isEmpty())
                drawnAtMs = decoding.nsecsElapsed() / 1e6;
        });
        decoding.start();
        sinceTick.start();
        ticker.start();
        w.c().selectNode(longAt + 1);
        w.waitForDecoding();
        QCoreApplication::processEvents();
        ticker.stop();
        const long peakAfter = statusKb("VmHWM");
        std::printf("\n1. %d-minute lesson decoded and drawn in %.0f ms, %lld waveform lines, %lld markers\n", minutes,
                    decoding.nsecsElapsed() / 1e6, static_cast<long long>(w.c().waveform().size()),
                    static_cast<long long>(w.c().markers().size()));
        std::printf("   resident before %.1f MB, peak before %.1f MB, peak up to the drawn strip %.1f MB  target <= 150 MB\n",
                    rssBefore / 1024.0, peakBefore / 1024.0, peakAfter / 1024.0);
        std::printf("   longest user-interface block (5 ms ticker gap) %.1f ms  target <= 50 ms  (ended at %.0f ms)\n",
                    longestGapMs, longestGapEndMs);
        std::printf("   decoded at %.0f ms (resident then %.1f MB), waveform shown at %.0f ms\n", decodedAtMs,
                    rssAtDecodedKb / 1024.0, drawnAtMs);

        // 2. First position report after choosing a mark.
        const auto markOf = [&](qsizetype lesson, int index) { return w.c().document().tree().childrenOf(lesson)[size_t(index)]; };
        const int longMarks = int(w.c().document().tree().childrenOf(longAt).size());
        const int middle = longMarks / 2;
        const int later = std::min(middle + 7, longMarks - 1); // a short "long" lesson has few marks
        double fromOtherLong = 0, withinLong = 0, fromOtherShort = 0, withinShort = 0;
        w.c().selectNode(shortAt + 1);
        w.waitForDecoding();
        fromOtherLong = w.timeToFirstReport([&] { w.c().selectNode(markOf(longAt, middle) + 1); });
        w.waitForDecoding();
        withinLong = w.timeToFirstReport([&] { w.c().selectNode(markOf(longAt, later) + 1); });
        fromOtherShort = w.timeToFirstReport([&] { w.c().selectNode(markOf(shortAt, 6) + 1); });
        w.waitForDecoding();
        withinShort = w.timeToFirstReport([&] { w.c().selectNode(markOf(shortAt, 3) + 1); });
        std::printf("\n2. first position report after choosing a mark  target <= 150 ms\n");
        std::printf("   %d-minute lesson: from another lesson %.1f ms, within the lesson %.1f ms\n", minutes,
                    fromOtherLong, withinLong);
        std::printf("   1-minute lesson:  from another lesson %.1f ms, within the lesson %.1f ms\n", fromOtherShort,
                    withinShort);
    }

    // 3. Sentence repeat through selectNode, captured sample-exact.
    constexpr int RateHz = 8000;
    constexpr int Rounds = 12;
    const QString ramp = paths.mediaFolder() + QStringLiteral("/ramp.wav");
    const QString captured = dir.filePath(QStringLiteral("captured.wav"));
    if (!test::writeRampWav(ramp, RateHz, 4 * RateHz))
        return 1;
    LibraryContent rampLibrary;
    const qsizetype rampAt = appendLesson(rampLibrary, ramp, 4, 1, false);
    if (!writeFileAtomically(paths.defaultLibraryPath(), encodeLibrary(rampLibrary)))
        return 1;
    settings.save(QStringLiteral("mirlet"), QStringLiteral("Startup"), QStringLiteral("realindex"), QStringLiteral("1"));
    QList<Boundary> boundaries;
    int firstError = 0;
    {
        QMap<QString, QString> options = test::pcmCaptureOptions(captured, RateHz);
        options.insert(QStringLiteral("ab-loop-count"), QString::number(Rounds));
        Window w(paths, settings, options);
        w.waitForDecoding();
        // The lesson's first show plays it from its start, and ao=pcm writes as fast as it can: by
        // now it may still be opening, be playing past the sentence, or have run to its end and be
        // parking again. The mark is chosen once the lesson is open and paused and the player has
        // reported nothing for 300 ms, so the sentence is chosen within a loaded, quiet lesson
        // whatever the timing.
        {
            QEventLoop loop;
            QTimer::singleShot(20000, &loop, &QEventLoop::quit);
            QTimer quiet;
            quiet.setSingleShot(true);
            quiet.setInterval(300);
            const auto settle = [&] {
                if (w.player->clip_get_length() > 0 && w.player->clip_get_state() == ClipPlayer::Playing)
                    w.player->clip_pause();
                quiet.start();
            };
            QObject::connect(&quiet, &QTimer::timeout, &loop, [&] {
                if (w.player->clip_get_length() > 0 && w.player->clip_get_state() == ClipPlayer::Paused)
                    loop.quit();
                else
                    settle();
            });
            QObject::connect(w.player, &ClipPlayer::clip_state_changed, &loop, settle);
            QObject::connect(w.player, &ClipPlayer::clip_position_changed, &loop, settle);
            settle();
            loop.exec();
        }
        std::printf("\n3. the ramp lesson when the mark is chosen: state %d (4 paused), length %d ms, position %d ms\n",
                    w.player->clip_get_state(), w.player->clip_get_length(), w.player->clip_get_position());
        // The sentence from 1 s to 2 s: the lesson's second mark. Choosing it in a paused lesson
        // seeks to it and sets its repeat; then "播放" plays it, as for a user. Its play ends with
        // the player stopping at the clip's end once its own loop has run out; a stop reported
        // before the sentence played does not count.
        const qsizetype mark = w.c().document().tree().childrenOf(rampAt)[1];
        QEventLoop loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        bool played = false;
        QObject::connect(w.player, &ClipPlayer::clip_state_changed, &loop, [&](int, int now) {
            if (now == ClipPlayer::Playing)
                played = true;
            else if (now == ClipPlayer::Stopped && played)
                loop.quit();
        });
        w.c().selectNode(mark + 1);
        w.player->clip_play();
        loop.exec();
        w.window.reset(); // the player's output is closed and complete
    }
    const QVector<qint16> v = test::readCapturedSamples(captured);
    constexpr int StartSample = RateHz, EndSample = 2 * RateHz;
    // The capture holds what the lesson played from its start before it was paused (a ramp from 0
    // that may run through the sentence), then the sentence's repeats. The first repeat begins
    // where a jump lands near the sentence's start; the lesson's own play runs into it sample by
    // sample. Only when no jump lands there (the lesson was paused just before the sentence's
    // first sample) is that sample itself taken.
    const auto nearStart = [&](qsizetype i) { return qAbs(v[i] - StartSample) <= 2; };
    qsizetype i = 0;
    while (i < v.size() && !(nearStart(i) && (i == 0 || v[i - 1] != v[i] - 1)))
        ++i;
    if (i == v.size()) {
        i = 0;
        while (i < v.size() && v[i] != StartSample)
            ++i;
    }
    const int lessonPlayedTo = i > 0 && i < v.size() ? v[i - 1] : -1;
    if (i < v.size())
        firstError = v[i] - StartSample;
    qint16 runEnd = -1;
    for (; i < v.size(); ++i) {
        if (runEnd >= 0 && v[i] == runEnd + 1) {
            runEnd = v[i];
            continue;
        }
        if (v[i] == 0)
            continue;
        if (runEnd >= 0 && v[i] < runEnd)
            boundaries.append({runEnd + 1 - EndSample, v[i] - StartSample});
        runEnd = v[i];
    }
    // The player's own loop ends after Rounds repeats; what follows is no sentence repeat.
    boundaries = boundaries.mid(0, Rounds);
    int worst = 0;
    for (const Boundary &b : boundaries)
        worst = std::max({worst, std::abs(b.endError), std::abs(b.startError)});
    std::printf("   sentence 000:010 to 000:020 of a ramp lesson chosen through selectNode, ao=pcm; %lld samples "
                "captured, the last before its first sample: %d\n",
                static_cast<long long>(v.size()), lessonPlayedTo);
    std::printf("   first sample %+d from the sentence's start; %lld repeats, largest boundary error %d samples  target 0\n",
                firstError, static_cast<long long>(boundaries.size()), worst);
    return 0;
}

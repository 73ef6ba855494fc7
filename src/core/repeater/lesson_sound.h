#pragma once
// The loaded lesson's sound as the strip and the breakpoints use it: its decoded copy (one scratch
// WAV file), the waveform read from it, and its pauses. One phase at a time:
//
//   None ──prepare──▶ Decoding ──mp3_done──▶ Reading ──waveform and pauses there──▶ Ready
//     ▲                  │                                                           │
//     └──── cancel, a failed decoding, an address (a stream is never decoded) ◀──────┘
//
// decoding() is true in Decoding and Reading: the window then takes no input but the wait window,
// whose 取消 (and a close of the window) ends it at once through cancel().
// The decoded copy is kept for the file it came from: preparing the same file again (same path,
// size and modification time) reuses the copy, its waveform and its pauses without decoding.
// Threads: the decoder works on its own thread and reports here; the waveform and the pauses are
// read on the media runner; every field below is touched on the user-interface thread only.

#include "core/common/app_paths.h"
#include "core/common/background_runner.h"
#include "core/media/mp3_decoder.h"
#include "core/media/silence_finder.h"
#include "core/repeater/waveform_lines.h"

#include <QDateTime>
#include <QObject>

#include <atomic>
#include <memory>

namespace lirra {

class LessonSound : public QObject {
    Q_OBJECT
public:
    enum class Phase { None, Decoding, Reading, Ready };

    LessonSound(const AppPaths &paths, Mp3Decoder *decoder, QObject *parent = nullptr);

    // Where the waveform and the pauses are read and old copies deleted; without one (the
    // default) that happens within the calls. The runner must outlive this object or be
    // destroyed with its work done.
    void setRunner(BackgroundRunner *runner) { m_runner = runner; }

    Phase phase() const { return m_phase; }
    bool decoding() const { return m_phase == Phase::Decoding || m_phase == Phase::Reading; }
    const QList<WaveformLine> &waveform() const { return m_waveform; }
    // The pauses of the decoded copy; null until they are known.
    const SilenceReport *pauses() const { return m_pausesReady ? &m_pauses : nullptr; }

    // The sound of `source` (a path, or an address that is never decoded).
    void prepare(const QString &source);
    // Ends a decoding at once: no waveform and no pauses for this lesson. Nothing when none runs.
    void cancel();
    // The strip's width: the waveform is read again for it.
    void setStripWidth(int widthTwips);

signals:
    void decodingChanged(bool decoding);
    void decodeProgress(double fraction);
    void waveformChanged();

private:
    // What the decoded copy was made from.
    struct Source {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Source &) const = default;
    };
    static Source sourceOf(const QString &path);
    void forget();
    void enter(Phase phase);
    void onDecoded();
    void readWaveform();
    void analysePauses();
    void finishReadingWhenDone();
    void removeScratchWav();

    const AppPaths &m_paths;
    Mp3Decoder *m_decoder = nullptr;
    BackgroundRunner *m_runner = nullptr;
    Phase m_phase = Phase::None;
    Source m_decoded;            // the file the scratch copy holds, valid in Reading and Ready
    int m_stripWidthTwips = 0;
    QList<WaveformLine> m_waveform;
    bool m_waveformPending = false;
    SilenceReport m_pauses;
    bool m_pausesReady = false;
    bool m_pausesPending = false;
    // Count readings and analyses: a result whose number is no longer the latest is dropped (and
    // a reading stops reading samples).
    std::shared_ptr<std::atomic<quint64>> m_waveformReading = std::make_shared<std::atomic<quint64>>(0);
    std::shared_ptr<std::atomic<quint64>> m_pauseAnalysis = std::make_shared<std::atomic<quint64>>(0);
    quint64 m_scratchSerial = 0;
    bool m_oldCopiesSwept = false;
};

} // namespace lirra

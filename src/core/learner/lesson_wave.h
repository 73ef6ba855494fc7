#pragma once
// The playback view of the learner: the WAV copy of the open lesson's sound, the current
// sentence's columns, the play cursor and the loop end mark.
//
// Opening a lesson deletes the scratch copy and decodes the lesson's sound into it in the
// background; when the decode is done the copy is mapped (never read whole: a long stereo copy
// is hundreds of megabytes) and the current sentence is drawn, with no play started. An 8-bit
// copy is not drawn from. The mapping is released before the copy is deleted.
//
// The sentence spans from its start to the start of the sentence record after it, or to the end
// of the lesson sound when none follows. A click plays from the clicked point to that end as the
// loop's current play, after which the loop carries on; a right click stops the sound (the loop
// rests until the next click or play) and sets the loop end mark. The cursor follows
// the player on a 10 ms timer that runs while the player plays; when the cursor passes the mark
// the timer plays again from the loop start, so the stretch repeats (an end at the mark would
// stop the player and with it the timer).
//
// Reading a long sentence's columns touches a page of the copy per column, which costs a page
// fault each: with a runner the columns are read on another thread and delivered by
// columnsReady, so the window never waits for the disk. A newer request, a new decode or close()
// supersede a read in progress; the mapping is released only once no read is using it.

#include "core/common/background_runner.h"
#include "core/common/timer_factory.h"
#include "core/learner/sentence_loop.h"
#include "core/learner/waveform_view.h"
#include "core/media/mp3_decoder.h"
#include "core/media/multimedia_control.h"
#include "core/media/wav_sample_view.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lirra {

class LessonWave : public QObject {
    Q_OBJECT
public:
    static constexpr int CursorIntervalMs = 10;

    // decoder may be null: no copy is made and nothing is drawn.
    LessonWave(MultimediaControl &control, SentenceLoop &loop, Mp3Decoder *decoder, TimerFactory &timers,
               QString scratchPath, QObject *parent = nullptr);
    ~LessonWave() override;

    // A lesson was opened: the old copy goes, the sound at sourcePath is decoded into a new one.
    void decode(const QString &sourcePath);
    // The window closes: the decode is cancelled and the mapping released.
    void close();

    // "放音波形图": sentences are drawn only while it is on.
    void setDrawing(bool on) { m_drawing = on; }
    bool drawing() const { return m_drawing; }
    void setViewWidthTwips(int widthTwips) { m_widthTwips = widthTwips; }
    int viewWidthTwips() const { return m_widthTwips; }

    bool hasSamples() const { return m_samples.isOpen() && m_samples.sampleCount() > 0; }
    const WavSampleView &samples() const { return m_samples; }
    // The selected sentence's span in ms; nullopt without a selection or a known end.
    std::optional<std::pair<qint64, qint64>> sentenceSpanMs() const;
    // The selected sentence's columns for the view's width; empty without samples.
    QList<waveform::WaveColumn> columns() const;
    // Where requestColumns reads; null reads at once on the calling thread.
    void setRunner(BackgroundRunner *runner) { m_runner = runner; }
    // The selected sentence's columns, delivered by columnsReady: at once without a runner or
    // without anything to read, else when the runner has read them (superseded requests deliver
    // nothing). The copy's pages are let go after the reading.
    void requestColumns();
    // Drops the copy's pages from memory after a drawing.
    void releasePages() const { m_samples.releasePages(); }

    const waveform::WaveMarks &marks() const { return m_marks; }
    void click(bool rightButton, int xTwips);
    void doubleClick();
    bool isCursorTimerActive() const { return m_cursorTimer->isActive(); }

signals:
    void redrawRequested(); // draw the sentence again (columns())
    void marksChanged();    // move the cursor and the mark
    void columnsReady(const QList<lirra::waveform::WaveColumn> &columns);

private:
    void onDecoded();
    void onSentenceStarted();
    void onPlayingChanged(bool playing);
    void onCursorTimer();
    void play(qint64 fromMs, qint64 toMs);
    // Stops every read of the mapping and returns once none is running.
    void stopReads();
    // What a read of the current sentence needs, taken on this thread; nullopt when there is
    // nothing to read.
    struct ColumnRead {
        waveform::SampleClock clock;
        qint64 startMs = 0;
        qint64 endMs = 0;
        int widthTwips = 0;
    };
    std::optional<ColumnRead> columnRead() const;
    static QList<waveform::WaveColumn> readColumns(const ColumnRead &read, const WavSampleView &samples,
                                                   const std::function<bool()> &cancelled);

    struct ReadGate;

    MultimediaControl &m_control;
    SentenceLoop &m_loop;
    Mp3Decoder *m_decoder;
    std::unique_ptr<Timer> m_cursorTimer; // Timer2
    QString m_scratchPath;
    WavSampleView m_samples;
    waveform::WaveMarks m_marks;
    int m_widthTwips = 0;
    bool m_drawing = true;
    BackgroundRunner *m_runner = nullptr;
    std::shared_ptr<ReadGate> m_gate;
};

} // namespace lirra

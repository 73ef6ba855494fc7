#pragma once
// The learner's own-voice recording, shown in the recording view: "录音机" down records into the
// recording file (first replaced by the 2-second template) through a second multimedia control;
// up stops, saves and reads the take for drawing. "放音" plays the take; the control's status
// ticks keep the button and the cursor timer in step with the control's real mode, so the
// button comes up by itself at the end of the take.
//
// States: idle → (startRecording) → recording: the seconds timer counts "已录音：n 秒", view clicks
// are ignored, "放音" is up and disabled → (stopRecording) → idle: saved, read, "放音" enabled.
// Each command's own failure is ignored (no message): a take that cannot be read draws nothing.
//
// Timers (one-shot, re-armed while they run): the cursor timer every 10 ms while the take
// plays, the seconds timer every 1000 ms while recording.

#include "core/common/timer_factory.h"
#include "core/learner/waveform_view.h"
#include "core/media/multimedia_control.h"
#include "core/media/wav_sample_view.h"

#include <QObject>
#include <QString>

#include <memory>

namespace lirra {

class OwnVoice : public QObject {
    Q_OBJECT
public:
    static constexpr int CursorIntervalMs = 10;
    static constexpr int SecondsIntervalMs = 1000;

    OwnVoice(MultimediaControl &control, TimerFactory &timers, QString recordingPath, QObject *parent = nullptr);
    ~OwnVoice() override;

    void startRecording(); // "录音机" goes down
    void stopRecording();  // "录音机" comes up
    void play();           // "放音" goes down
    void stopPlayback();   // "放音" comes up

    // Clicks on the recording view, x and width in twips; ignored while recording.
    void clickView(bool rightButton, int xTwips);
    void doubleClickView();
    void setViewWidthTwips(int widthTwips) { m_widthTwips = widthTwips; }
    int viewWidthTwips() const { return m_widthTwips; }

    bool isRecording() const { return m_recording; }
    const QString &label() const { return m_label; } // Label9
    bool playButtonDown() const { return m_playDown; }
    bool playButtonEnabled() const { return m_playEnabled; }
    int secondsRecorded() const { return m_seconds; }
    const waveform::WaveMarks &marks() const { return m_marks; }
    // The columns of the whole take for the view's width; empty before a take was read.
    QList<waveform::WaveColumn> columns() const;
    qint64 sampleCount() const { return m_samples.sampleCount(); }
    // Drops the take's pages from memory after a drawing.
    void releasePages() const { m_samples.releasePages(); }

signals:
    void labelChanged();
    void playButtonChanged();
    void marksChanged();
    void takeReady(); // a take was saved and read: draw it

private:
    void onStatus();
    void onCursorTimer();
    void onSecondsTimer();
    void prepareControl();

    MultimediaControl &m_control;
    std::unique_ptr<Timer> m_cursorTimer;  // Timer3
    std::unique_ptr<Timer> m_secondsTimer; // Timer4
    QString m_path;
    WavSampleView m_samples;
    waveform::WaveMarks m_marks;
    int m_widthTwips = 0;
    bool m_recording = false;
    bool m_playDown = false;
    bool m_playEnabled = true;
    int m_seconds = 0;
    QString m_label;
};

} // namespace lirra

#pragma once
// The learner's sentence playback loop. It plays the selected sentence of the open lesson from
// its start to its end (the start of the record that follows it, or 100 ms before the end of the
// lesson sound for the last sentence), repeats it R times with a pause between plays, then moves
// to the next sentence in sequential or random order, and goes on until it is stopped. Around
// each play it counts the play, shows the English and Chinese lines, and can read the Chinese
// line aloud before or after the English sound.
//
// States: idle → (playSentence) → playing, or speaking first when the Chinese line is read
// first → (speech end) → playing → (end of the play) → pausing, or speaking after when the
// Chinese line is read after the sound → (speech end) → pausing → (pause timer) → playSentence.
// Entering idle and every playSentence stop the pause timer, so a pending pause never restarts
// the sound. The end of a play is acted on once: only the playing state looks at the position.
//
// A play is counted (the learned counts of the sentence and its lesson, then the host's plan) once
// it has been heard to its end, never before. A play whose sound does not start, or that stops in
// less than half the time its stretch takes, failed: the loop rests, nothing is counted and the
// host is told once.
//
// Every play carries its end, so no sound of the next sentence is heard. While the length of the
// lesson sound is not yet known, the last sentence plays without an end and its end is taken when
// the control stops or, once the length is known, 150 ms before the length. A sentence whose end
// is not after its start plays nothing and the loop goes on at the next status tick.

#include "core/common/clock.h"
#include "core/common/random_source.h"
#include "core/common/timer_factory.h"
#include "core/learner/course_record.h"
#include "core/learner/learner_view.h"
#include "core/learner/sentence_list.h"
#include "core/learner/sentence_loop_host.h"
#include "core/media/multimedia_control.h"
#include "core/media/speech_voice.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace lirra {

struct LoopOptions {
    int playsPerSentence = 1; // R
    bool showEnglish = true;
    bool showChinese = true;
    bool speakChinese = false;
    bool chineseFirst = false;
    bool randomOrder = false;
};

struct SentenceLines {
    QString english = QStringLiteral("英文原文");
    QString chinese = QStringLiteral("中文译文");
    bool englishVisible = true;
    bool chineseVisible = true;
    int englishPointSize = 48;
    friend bool operator==(const SentenceLines &, const SentenceLines &) = default;
};

class SentenceLoop : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Playing, SpeakingFirst, SpeakingAfter, Pausing };

    // The records are those of the course in use; they must outlive the loop's use of them.
    SentenceLoop(MultimediaControl &control, SpeechVoice &voice, TimerFactory &timers, Clock &clock,
                 RandomSource &random, QObject *parent = nullptr);
    ~SentenceLoop() override;

    void setHost(SentenceLoopHost *host) { m_host = host; }

    // A lesson was opened: its header's index in records and its listed sentences; the first row
    // is selected and the loop is idle.
    void setLesson(QList<CourseRecord> *records, qsizetype headerRecordIndex, QList<SentenceRow> rows);
    const QList<SentenceRow> &rows() const { return m_rows; }
    // The open lesson's lists were rebuilt after an edit: new rows, the given row selected
    // (clamped to the list). The loop goes on in its state with the new rows.
    void replaceRows(QList<SentenceRow> rows, int selected);
    int selectedRow() const { return m_selected; } // from 0, -1 when the list is empty
    // Selects a row (clamped to the list) without playing it.
    void selectRow(int row);
    int previousRow() const; // wraps from the first row to the last
    int nextRow() const;     // wraps from the last row to the first

    const LoopOptions &options() const { return m_options; }
    void setOptions(const LoopOptions &options) { m_options = options; }
    // The pause timer's interval becomes round(seconds × 1000 + 10) ms.
    void setPauseSeconds(double seconds);
    int pauseIntervalMs() const;

    LearnerView view() const { return m_view; }
    void setView(LearnerView view) { m_view = view; }
    bool singlePlay() const { return m_singlePlay; }
    void setSinglePlay(bool on) { m_singlePlay = on; }

    State state() const { return m_state; }
    int repeatCount() const { return m_repeatCount; }
    void resetRepeatCount() { m_repeatCount = 0; }
    qint64 sentenceStartMs() const { return m_sentenceStartMs; }
    bool isPauseTimerActive() const;

    // Start and end of a row's play in ms; the end is nullopt while the sound's length is not
    // known for the last row. Labels that are not decimal text read as their leading digits.
    qint64 startMsOf(int row) const;
    std::optional<qint64> endMsOf(int row) const;
    // The end of a row as the waveform view spans it: the start of the record after the row's
    // own one when that is a sentence record, else the sound's length (nullopt while unknown).
    std::optional<qint64> viewEndMsOf(int row) const;

    const SentenceLines &lines() const { return m_lines; }
    // A view shows or hides the lines until the next play.
    void setLinesVisible(bool english, bool chinese);
    void toggleEnglishLine();
    void toggleChineseLine();
    // In dictation the English line is hidden at every play, unless the learner asked to see the
    // answer ("答案"): then it stays shown at the plays until this is cleared.
    void setEnglishRevealed(bool revealed) { m_englishRevealed = revealed; }
    bool englishRevealed() const { return m_englishRevealed; }
    const QString &speechText() const { return m_speechText; }

    // One play of the selected sentence with display and speech; it is counted at its end.
    void playSentence();
    // A click on a sentence row: plays that row once from its start, single play set.
    void playRowOnce(int row);
    // A click on the waveform: the selected sentence plays from fromMs to toMs as the loop's
    // current play, so that the loop carries on from its end as after any play (a pause, the
    // next play, or a stop under single play). A stretch is not counted.
    void playStretch(qint64 fromMs, qint64 toMs);
    // Reads speechText aloud (without its speaker tag) with the first "Simplified" voice.
    void speakChinese();

    // Stop the sound (F8 on a playing control): idle.
    void stopSound();
    // Silence the speech with a new voice object: idle.
    void silenceSpeech();
    // Stop sound and speech (the lists, options and exercise views, a lesson change): idle.
    void stopAll();

signals:
    void linesChanged();
    // The learned count of a sentence row (and of its lesson header) went up.
    void learnedChanged(int row);
    void selectionChanged(int row);
    // After each status tick: whether the control plays.
    void playingChanged(bool playing);
    // A sentence was started (its lines shown, its sound started unless single play holds), or a
    // row was chosen to be played once: the waveform view draws it.
    void playStarted();

private:
    void onStatusTick();
    void onSpeechEnd(int streamNumber);
    void speechEnded();
    void endOfPlay();
    void advance();
    void startSound();
    void startPlayCommand(qint64 fromMs, std::optional<qint64> toMs);
    void countPlay();
    bool playSounded() const;
    void failPlay();
    void startPause();
    bool playEnded() const;
    qint64 labelMsAt(qsizetype recordIndex) const;
    enum class EndUse { Play, View };
    std::optional<qint64> endOf(int row, EndUse use) const;

    MultimediaControl &m_control;
    SpeechVoice &m_voice;
    std::unique_ptr<Timer> m_pauseTimer;
    Clock &m_clock;
    RandomSource &m_random;
    SentenceLoopHost *m_host = nullptr;

    QList<CourseRecord> *m_records = nullptr;
    qsizetype m_headerIndex = -1;
    QList<SentenceRow> m_rows;
    int m_selected = -1;

    LoopOptions m_options;
    LearnerView m_view = LearnerView::Lists;
    bool m_singlePlay = false;
    bool m_englishRevealed = false;
    bool m_seeded = false;

    State m_state = State::Idle;
    int m_repeatCount = 0;
    qint64 m_sentenceStartMs = 0;
    int m_playRow = -1; // the row the latest play started with; the selection may move meanwhile
    bool m_stretchPlay = false; // the latest play is a clicked stretch
    qint64 m_soundStartedAtMs = 0;   // clock time of the latest "play"
    qint64 m_soundExpectedMs = 0;    // wall time that play takes at the control's speed
    int m_speechStream = 0;
    std::optional<QString> m_chineseVoiceId; // "" when no voice is "Simplified"
    SentenceLines m_lines;
    QString m_speechText;
};

} // namespace lirra

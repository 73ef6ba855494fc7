/*
 * Drives repeated playback of one lesson's sentences on the multimedia control and the speech
 * voice. setLesson takes a pointer to the records, which must outlive the loop, along with the
 * header's index and the rows. playSentence shows the row's lines, then either speaks the Chinese
 * first (SpeakingFirst, and its end starts the sound) or starts the sound at once. The control's
 * status ticks detect the end of a sound and count it. endOfPlay then advances after
 * playsPerSentence plays, and either speaks the Chinese (SpeakingAfter) or arms the pause timer,
 * whose timeout calls playSentence again. playRowOnce and playStretch play without counting.
 */
#include "core/learner/sentence_loop.h"

#include "core/learner/learner_text.h"
#include "core/learner/sentence_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lirra {

namespace {
// A play without a known end (the last sentence before the sound's length is known) that stops
// within half of this was never heard.
constexpr qint64 MinimumUnknownPlayMs = 200;

// Saturates at the qint32 maximum instead of overflowing.
void addOne(qint32 &count)
{
    if (count < std::numeric_limits<qint32>::max())
        ++count;
}
} // namespace

SentenceLoop::SentenceLoop(MultimediaControl &control, SpeechVoice &voice, TimerFactory &timers,
                           Clock &clock, RandomSource &random, QObject *parent)
    : QObject(parent), m_control(control), m_voice(voice), m_pauseTimer(timers.createTimer()),
      m_clock(clock), m_random(random)
{
    // Matches the 10 ms that setPauseSeconds adds to a zero pause, until a pause is set.
    m_pauseTimer->setInterval(10);
    // Each pause's timeout starts the next play; this is what keeps the loop running.
    connect(m_pauseTimer.get(), &Timer::timeout, this, [this] { playSentence(); });
    connect(&m_control, &MultimediaControl::mci_status, this, &SentenceLoop::onStatusTick);
    connect(&m_voice, &SpeechVoice::tts_end_stream, this,
            [this](int stream, qint64) { onSpeechEnd(stream); });
}

SentenceLoop::~SentenceLoop() = default;

void SentenceLoop::setLesson(QList<CourseRecord> *records, qsizetype headerRecordIndex, QList<SentenceRow> rows)
{
    // A pending pause would otherwise play a row of the new lesson.
    m_pauseTimer->stop();
    m_state = State::Idle;
    m_records = records;
    m_headerIndex = headerRecordIndex;
    m_rows = std::move(rows);
    m_selected = m_rows.isEmpty() ? -1 : 0;
    m_playRow = -1;
}

void SentenceLoop::replaceRows(QList<SentenceRow> rows, int selected)
{
    m_rows = std::move(rows);
    m_playRow = -1; // a play under way is not counted against a row that may now be another
    selectRow(selected);
}

void SentenceLoop::selectRow(int row)
{
    // Out-of-range rows are pulled in: with 5 rows, 7 becomes 4 and −3 becomes 0.
    m_selected = m_rows.isEmpty() ? -1 : std::clamp(row, 0, int(m_rows.size()) - 1);
}

int SentenceLoop::previousRow() const
{
    if (m_rows.isEmpty())
        return -1;
    // Wraps around: from row 0, or with nothing selected, the previous row is the last one.
    return m_selected <= 0 ? int(m_rows.size()) - 1 : m_selected - 1;
}

int SentenceLoop::nextRow() const
{
    if (m_rows.isEmpty())
        return -1;
    // Wraps around: from the last row, the next is row 0.
    return m_selected + 1 >= m_rows.size() ? 0 : m_selected + 1;
}

void SentenceLoop::setPauseSeconds(double seconds)
{
    // For example, 1.5 s gives 1510 ms, and a negative value gives 10 ms. The 1e6 cap keeps the
    // result within int.
    const double ms = std::clamp(seconds, 0.0, 1e6) * 1000.0 + 10.0;
    m_pauseTimer->setInterval(int(std::lround(ms)));
}

int SentenceLoop::pauseIntervalMs() const { return m_pauseTimer->interval(); }
bool SentenceLoop::isPauseTimerActive() const { return m_pauseTimer->isActive(); }

qint64 SentenceLoop::labelMsAt(qsizetype recordIndex) const
{
    // The label's tenths times 100 give milliseconds. The caller must have checked m_records and
    // the index.
    return labelTenths((*m_records)[recordIndex].labelText()) * 100;
}

qint64 SentenceLoop::startMsOf(int row) const
{
    if (!m_records || row < 0 || row >= m_rows.size())
        return 0;
    // The row's index is a record number, one above the array index.
    const qsizetype index = m_rows[row].index - 1;
    return index >= 0 && index < m_records->size() ? labelMsAt(index) : 0;
}

std::optional<qint64> SentenceLoop::endMsOf(int row) const
{
    return endOf(row, EndUse::Play);
}

std::optional<qint64> SentenceLoop::viewEndMsOf(int row) const
{
    return endOf(row, EndUse::View);
}

std::optional<qint64> SentenceLoop::endOf(int row, EndUse use) const
{
    if (!m_records || row < 0 || row >= m_rows.size())
        return std::nullopt;
    // The record after the sentence's own one is at index 索引. A play of the last row stops at
    // the next lesson's header only when that is no header; the view never spans a header.
    const qsizetype next = m_rows[row].index;
    if (next >= 0 && next < m_records->size()) {
        const bool followedByHeader = (*m_records)[next].isLessonHeader();
        const bool lastRow = row == m_rows.size() - 1;
        // A following record that is not a header gives the end by its label. A following header
        // gives the end only for a play of a row that is not the last; otherwise the end comes
        // from the sound length below.
        if (!followedByHeader || (use == EndUse::Play && !lastRow))
            return labelMsAt(next);
    }
    // A length of zero or less means the sound's length is not yet known, so there is no end.
    const qint32 lengthMs = m_control.mci_length();
    if (lengthMs <= 0)
        return std::nullopt;
    // A play stops 100 ms before the sound's end, while the view shows all of it: for example, a
    // length of 60000 gives 59900 for a play.
    return use == EndUse::Play ? qint64(lengthMs) - 100 : qint64(lengthMs);
}

void SentenceLoop::setLinesVisible(bool english, bool chinese)
{
    m_lines.englishVisible = english;
    m_lines.chineseVisible = chinese;
    emit linesChanged();
}

void SentenceLoop::toggleEnglishLine()
{
    m_lines.englishVisible = !m_lines.englishVisible;
    emit linesChanged();
}

void SentenceLoop::toggleChineseLine()
{
    m_lines.chineseVisible = !m_lines.chineseVisible;
    emit linesChanged();
}

void SentenceLoop::playSentence()
{
    // Stops the pause timer so that this play is not restarted by a timeout still pending.
    m_pauseTimer->stop();
    if (m_selected < 0 || m_selected >= m_rows.size() || !m_records) {
        m_state = State::Idle;
        return;
    }
    if (m_host)
        m_host->beginPlay();
    m_sentenceStartMs = startMsOf(m_selected);
    m_playRow = m_selected;
    m_stretchPlay = false;

    // beginPlay has already been called and the play row recorded, even when the host takes over
    // here.
    if (m_host && !m_host->showCaption())
        return; // the next task has been chosen instead (another lesson may be open now)

    const SentenceRow &row = m_rows[m_selected];
    m_lines.english = row.english;
    // In dictation, the English line shows only once it has been revealed, whatever the
    // showEnglish option says.
    m_lines.englishVisible = m_view == LearnerView::Dictation ? m_englishRevealed : m_options.showEnglish;
    m_lines.chinese = row.chinese;
    m_lines.chineseVisible = m_options.showChinese;
    m_lines.englishPointSize = englishFontPointSize(row.english);
    // Kept separately from the lines, so the Chinese spoken after the play is this row's even when
    // advance has moved the selection on.
    m_speechText = row.chinese;
    emit linesChanged();

    // While m_singlePlay is set, only the lines are shown here; no sound or speech starts.
    if (!m_singlePlay) {
        if (m_view != LearnerView::Dictation && m_options.chineseFirst) {
            // Stops the control so that no earlier sound runs on under the speech.
            m_control.mci_command(QStringLiteral("stop"));
            m_state = State::SpeakingFirst;
            speakChinese();
        } else {
            m_voice.tts_create();
            startSound();
        }
    }
    emit playStarted();
}

void SentenceLoop::playRowOnce(int row)
{
    selectRow(row);
    if (m_selected < 0)
        return;
    m_pauseTimer->stop();
    m_voice.tts_create();
    // Marks the play so onStatusTick does not count it and endOfPlay stops instead of pausing.
    m_singlePlay = true;
    m_sentenceStartMs = startMsOf(m_selected);
    m_playRow = m_selected;
    m_stretchPlay = false;
    startSound();
    emit playStarted();
}

void SentenceLoop::startSound()
{
    const std::optional<qint64> end = endMsOf(m_selected);
    m_state = State::Playing;
    m_soundStartedAtMs = m_clock.nowMs();
    m_soundExpectedMs = 0;
    // An empty or reversed span sends no command. On the next tick playEnded is true, and with an
    // expected time of 0 the play counts as sounded.
    if (end && *end <= m_sentenceStartMs)
        return; // nothing to play; the next status tick ends the play
    startPlayCommand(m_sentenceStartMs, end);
}

void SentenceLoop::startPlayCommand(qint64 fromMs, std::optional<qint64> toMs)
{
    m_control.mci_from(toControlMs(fromMs));
    if (toMs)
        m_control.mci_to(toControlMs(*toMs));
    // Without a known end the play must at least outlast the first status tick.
    const double speed = std::max(0.1, m_control.mci_get_speed());
    m_soundStartedAtMs = m_clock.nowMs();
    // The stretch as the control plays it: both ends inside the control's range.
    m_soundExpectedMs = toMs ? qint64(double(std::max<qint64>(0, toControlMs(*toMs) - toControlMs(fromMs))) / speed)
                             : MinimumUnknownPlayMs;
    // A failed play command ends everything at once through failPlay.
    if (!m_control.mci_command(QStringLiteral("play")))
        failPlay(); // no sound (a missing lesson file)
}

void SentenceLoop::playStretch(qint64 fromMs, qint64 toMs)
{
    if (m_selected < 0 || m_selected >= m_rows.size() || !m_records)
        return;
    m_pauseTimer->stop();
    m_voice.tts_create();
    m_playRow = m_selected;
    // A stretch play is neither counted nor advanced past by the loop.
    m_stretchPlay = true;
    m_state = State::Playing;
    startPlayCommand(fromMs, toMs);
}

bool SentenceLoop::playSounded() const
{
    if (m_control.mci_mode() == MultimediaControl::ModePlaying)
        return true; // ended by its position
    // A play is heard once half its expected time has passed: with 2000 ms expected, a stop after
    // 900 ms gives 1800 < 2000, so it was not heard.
    return (m_clock.nowMs() - m_soundStartedAtMs) * 2 >= m_soundExpectedMs;
}

void SentenceLoop::countPlay()
{
    if (!m_records || m_playRow < 0 || m_playRow >= m_rows.size())
        return;
    const qsizetype recordIndex = m_rows[m_playRow].index - 1;
    if (recordIndex >= 0 && recordIndex < m_records->size()) {
        // Both the row and its record get the new count, so the list shows it without a reload.
        addOne((*m_records)[recordIndex].learnedCount);
        m_rows[m_playRow].learned = (*m_records)[recordIndex].learnedCount;
    }
    // The header's count also rises, giving a running total for the whole lesson.
    if (m_headerIndex >= 0 && m_headerIndex < m_records->size())
        addOne((*m_records)[m_headerIndex].learnedCount);
    emit learnedChanged(m_playRow);
    if (m_host)
        m_host->playCounted();
}

void SentenceLoop::failPlay()
{
    m_pauseTimer->stop();
    // Stops the sound, the speech and the pause together, so no state is left to resume.
    m_control.mci_command(QStringLiteral("stop"));
    m_voice.tts_create();
    m_state = State::Idle;
    emit playingChanged(false);
    if (m_host)
        m_host->playFailed();
}

void SentenceLoop::speakChinese()
{
    m_voice.tts_create();
    // The installed voices do not change while the program runs: they are listed once, since
    // listing them waits for any speech being synthesised.
    if (!m_chineseVoiceId) {
        // An engaged but empty optional records that the voices were searched, so the list is not
        // read again when no voice matches.
        m_chineseVoiceId = QString();
        const QList<VoiceInfo> voices = m_voice.tts_voices();
        for (const VoiceInfo &voice : voices) {
            // The first voice whose description contains "Simplified" is taken.
            if (voice.description.contains(QLatin1String("Simplified"))) {
                m_chineseVoiceId = voice.id;
                break;
            }
        }
    }
    // With no matching voice, the voice already selected speaks.
    if (!m_chineseVoiceId->isEmpty())
        m_voice.tts_select_voice(*m_chineseVoiceId);
    m_speechText = withoutSpeakerTag(m_speechText);
    m_speechStream = m_voice.tts_speak(m_speechText, 1);
    // Nothing spoken (an empty line) sends no end: go on at once.
    if (m_speechStream == 0)
        speechEnded();
}

void SentenceLoop::onSpeechEnd(int streamNumber)
{
    // Ends of earlier streams, and stream 0, are ignored, so a stale end cannot move the loop on.
    if (streamNumber != m_speechStream || streamNumber == 0)
        return;
    speechEnded();
}

void SentenceLoop::speechEnded()
{
    // Speech in any other state, for example after stopAll set Idle, leads nowhere.
    if (m_state == State::SpeakingFirst)
        startSound();
    else if (m_state == State::SpeakingAfter)
        startPause();
}

bool SentenceLoop::playEnded() const
{
    const std::optional<qint64> end = endMsOf(m_selected);
    // Nothing to play counts as ended at once.
    if (end && *end <= m_sentenceStartMs)
        return true;
    if (m_control.mci_mode() != MultimediaControl::ModePlaying)
        return true; // stopped at the play's end (or at the end of the sound)
    // The end is also reached 50 ms before the end time. With no known end, the play only ends
    // when the control stops.
    return end && m_control.mci_position() > *end - 50;
}

void SentenceLoop::onStatusTick()
{
    // Ticks are handled only while a sound plays; during speech or a pause they just report the
    // mode.
    if (m_state == State::Playing && playEnded()) {
        if (!playSounded()) {
            failPlay();
            return;
        }
        if (!m_singlePlay && !m_stretchPlay)
            countPlay();
        endOfPlay();
    }
    // Reported on every tick, whether or not a play ended.
    emit playingChanged(m_control.mci_mode() == MultimediaControl::ModePlaying);
}

void SentenceLoop::endOfPlay()
{
    if (m_singlePlay) {
        m_control.mci_command(QStringLiteral("stop"));
        m_state = State::Idle;
        return;
    }
    // A play normally adds one repeat. When the pause timer is already running, the count stays as
    // it is.
    if (!m_pauseTimer->isActive())
        ++m_repeatCount;
    // Dictation never advances by itself. Otherwise, with playsPerSentence 3, the selection moves
    // on after the third play and the count restarts at 0.
    if (m_view != LearnerView::Dictation && m_repeatCount >= m_options.playsPerSentence) {
        m_repeatCount = 0;
        advance();
    }
    m_control.mci_command(QStringLiteral("stop"));
    // Pauses directly in dictation, when speaking is off, or when the Chinese was already spoken
    // before the sound.
    if (m_view == LearnerView::Dictation || !m_options.speakChinese || m_options.chineseFirst) {
        startPause();
    } else {
        m_state = State::SpeakingAfter;
        speakChinese();
    }
}

void SentenceLoop::advance()
{
    if (m_rows.isEmpty())
        return;
    if (!m_options.randomOrder) {
        m_selected = nextRow();
    } else {
        // Seeded once: seeds taken from one clock reading would repeat the same pick.
        if (!m_seeded) {
            // The seed comes from the clock on the first random pick only.
            m_random.seed(quint64(m_clock.nowMs()));
            m_seeded = true;
        }
        const int remembered = m_selected;
        const int count = int(m_rows.size());
        // Up to three picks try to avoid replaying the same row; the third pick stands even if it
        // repeats. With one row, the pick is always 0.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The clamp keeps a draw of exactly 1.0 inside the rows.
            const int pick = std::clamp(int(std::floor(count * m_random.nextUniform())), 0, count - 1);
            m_selected = pick;
            if (pick != remembered)
                break;
        }
    }
    // The host hears of the new row before the signal goes out.
    if (m_host)
        m_host->sentenceAdvanced(m_selected);
    emit selectionChanged(m_selected);
}

void SentenceLoop::startPause()
{
    m_state = State::Pausing;
    // Its timeout calls playSentence, which stops the timer again.
    m_pauseTimer->start();
}

void SentenceLoop::stopSound()
{
    // Stops the sound and any pause but leaves speech running; silenceSpeech does the reverse for
    // speech, and stopAll does both.
    m_pauseTimer->stop();
    m_control.mci_command(QStringLiteral("stop"));
    m_state = State::Idle;
}

void SentenceLoop::silenceSpeech()
{
    m_pauseTimer->stop();
    m_voice.tts_create();
    m_state = State::Idle;
}

void SentenceLoop::stopAll()
{
    m_pauseTimer->stop();
    m_control.mci_command(QStringLiteral("stop"));
    m_voice.tts_create();
    m_state = State::Idle;
}

} // namespace lirra

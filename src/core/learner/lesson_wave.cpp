#include "core/learner/lesson_wave.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace lirra {

namespace {
constexpr int ReleaseEveryReads = 128;

qint32 toControlMs(qint64 ms) { return qint32(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max())); }
} // namespace

LessonWave::LessonWave(MultimediaControl &control, SentenceLoop &loop, Mp3Decoder *decoder, TimerFactory &timers,
                       QString scratchPath, QObject *parent)
    : QObject(parent), m_control(control), m_loop(loop), m_decoder(decoder), m_cursorTimer(timers.createTimer()),
      m_scratchPath(std::move(scratchPath))
{
    m_cursorTimer->setInterval(CursorIntervalMs);
    connect(m_cursorTimer.get(), &Timer::timeout, this, &LessonWave::onCursorTimer);
    connect(&m_loop, &SentenceLoop::playStarted, this, &LessonWave::onSentenceStarted);
    connect(&m_loop, &SentenceLoop::playingChanged, this, &LessonWave::onPlayingChanged);
    if (m_decoder)
        connect(m_decoder, &Mp3Decoder::mp3_done, this, &LessonWave::onDecoded);
}

LessonWave::~LessonWave() = default;

void LessonWave::decode(const QString &sourcePath)
{
    m_samples.close();
    QFile::remove(m_scratchPath);
    if (!m_decoder)
        return;
    m_decoder->mp3_close();
    m_decoder->mp3_open(sourcePath, m_scratchPath);
    m_decoder->mp3_start();
    m_decoder->mp3_set_mode(1);
}

void LessonWave::close()
{
    if (m_decoder)
        m_decoder->mp3_close();
    m_cursorTimer->stop();
    m_samples.close();
}

void LessonWave::onDecoded()
{
    // A failed decode leaves no copy; the view stays empty.
    if (!m_decoder->lastError().isEmpty() || !m_samples.open(m_scratchPath))
        return;
    if (m_samples.bitsPerSample() == 8) {
        m_samples.close();
        return;
    }
    if (m_drawing)
        emit redrawRequested();
}

std::optional<std::pair<qint64, qint64>> LessonWave::sentenceSpanMs() const
{
    const int row = m_loop.selectedRow();
    if (row < 0)
        return std::nullopt;
    const std::optional<qint64> end = m_loop.viewEndMsOf(row);
    if (!end)
        return std::nullopt;
    return std::make_pair(m_loop.startMsOf(row), *end);
}

QList<waveform::WaveColumn> LessonWave::columns() const
{
    const auto span = sentenceSpanMs();
    if (!span || !hasSamples())
        return {};
    waveform::SampleClock clock;
    clock.sampleCount = m_samples.sampleCount();
    clock.lengthMs = m_control.mci_length();
    if (const auto &header = m_samples.header()) {
        clock.sampleRateHz = header->format.sampleRateHz;
        clock.channels = header->format.channels;
    }
    // Each read maps the pages around it too: pages are let go every so many columns, so a
    // long sentence never holds much of the copy in memory.
    int reads = 0;
    return waveform::sentenceColumns(clock, span->first, span->second, m_widthTwips, [this, &reads](qint64 i) {
        if (++reads % ReleaseEveryReads == 0)
            m_samples.releasePages();
        return m_samples.sampleAt(i);
    });
}

void LessonWave::onSentenceStarted()
{
    waveform::sentenceStarted(m_marks);
    emit marksChanged();
    if (m_drawing)
        emit redrawRequested();
}

void LessonWave::onPlayingChanged(bool playing)
{
    if (!playing)
        m_cursorTimer->stop();
    else if (!m_cursorTimer->isActive())
        m_cursorTimer->start();
}

void LessonWave::play(qint64 fromMs, qint64 toMs)
{
    m_control.mci_from(toControlMs(fromMs));
    m_control.mci_to(toControlMs(toMs));
    m_control.mci_command(QStringLiteral("play"));
}

void LessonWave::onCursorTimer()
{
    // Nothing here may stop the loop: a failing step is skipped.
    if (const auto span = sentenceSpanMs()) {
        const std::optional<qint64> again =
            waveform::cursorStep(m_marks, m_control.mci_position(), m_widthTwips, span->first, span->second);
        if (again)
            play(*again, span->second);
        emit marksChanged();
    }
    if (m_control.mci_mode() == MultimediaControl::ModePlaying)
        m_cursorTimer->start();
}

void LessonWave::click(bool rightButton, int xTwips)
{
    const auto span = sentenceSpanMs();
    if (!span)
        return;
    const waveform::ClickAction action =
        waveform::click(m_marks, waveform::ViewKind::Playback, rightButton, xTwips, m_widthTwips, span->first, span->second);
    if (action.stop)
        m_loop.stopSound(); // no sound starts from a right click, and the loop rests
    if (action.playFromMs) {
        // A click plays to the sentence's end; a loop that was not playing this sentence rests
        // (its pause would restart the sentence from its start).
        if (m_loop.state() != SentenceLoop::State::Playing)
            m_loop.stopSound();
        play(*action.playFromMs, span->second);
        if (!m_cursorTimer->isActive())
            m_cursorTimer->start();
    }
    emit marksChanged();
}

void LessonWave::doubleClick()
{
    waveform::doubleClick(m_marks);
    emit marksChanged();
}

} // namespace lirra

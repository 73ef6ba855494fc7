#include "core/learner/lesson_wave.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>

namespace lirra {

namespace {
constexpr int ReleaseEveryReads = 128;
} // namespace

// Reads of the mapping on other threads. A read belongs to the serial it was started under; any
// later serial (a newer request, a decode, close) cancels it. A read that has not begun when it
// is cancelled never touches the mapping.
struct LessonWave::ReadGate {
    std::mutex mutex;
    std::condition_variable idle;
    int readers = 0;
    std::atomic<quint64> serial{0};

    bool enter(quint64 ownSerial)
    {
        const std::lock_guard lock(mutex);
        if (serial.load() != ownSerial)
            return false;
        ++readers;
        return true;
    }
    void leave()
    {
        const std::lock_guard lock(mutex);
        if (--readers == 0)
            idle.notify_all();
    }
    // Cancels every read and waits until none is running.
    void cancelAndWait()
    {
        std::unique_lock lock(mutex);
        ++serial;
        idle.wait(lock, [this] { return readers == 0; });
    }
};

LessonWave::LessonWave(MultimediaControl &control, SentenceLoop &loop, Mp3Decoder *decoder, TimerFactory &timers,
                       QString scratchPath, QObject *parent)
    : QObject(parent), m_control(control), m_loop(loop), m_decoder(decoder), m_cursorTimer(timers.createTimer()),
      m_scratchPath(std::move(scratchPath)), m_gate(std::make_shared<ReadGate>())
{
    m_cursorTimer->setInterval(CursorIntervalMs);
    connect(m_cursorTimer.get(), &Timer::timeout, this, &LessonWave::onCursorTimer);
    connect(&m_loop, &SentenceLoop::playStarted, this, &LessonWave::onSentenceStarted);
    connect(&m_loop, &SentenceLoop::playingChanged, this, &LessonWave::onPlayingChanged);
    if (m_decoder)
        connect(m_decoder, &Mp3Decoder::mp3_done, this, &LessonWave::onDecoded);
}

LessonWave::~LessonWave()
{
    stopReads();
}

void LessonWave::stopReads()
{
    m_gate->cancelAndWait();
}

void LessonWave::decode(const QString &sourcePath)
{
    stopReads();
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
    stopReads();
    m_samples.close();
}

void LessonWave::onDecoded()
{
    stopReads();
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

std::optional<LessonWave::ColumnRead> LessonWave::columnRead() const
{
    const auto span = sentenceSpanMs();
    if (!span || !hasSamples())
        return std::nullopt;
    ColumnRead read;
    read.clock.sampleCount = m_samples.sampleCount();
    read.clock.lengthMs = m_control.mci_length();
    if (const auto &header = m_samples.header()) {
        read.clock.sampleRateHz = header->format.sampleRateHz;
        read.clock.channels = header->format.channels;
    }
    read.startMs = span->first;
    read.endMs = span->second;
    read.widthTwips = m_widthTwips;
    return read;
}

QList<waveform::WaveColumn> LessonWave::readColumns(const ColumnRead &read, const WavSampleView &samples,
                                                    const std::function<bool()> &cancelled)
{
    // Each read maps the pages around it too: pages are let go every so many columns, so a
    // long sentence never holds much of the copy in memory. A cancelled read reads no further.
    int reads = 0;
    return waveform::sentenceColumns(read.clock, read.startMs, read.endMs, read.widthTwips,
                                     [&samples, &reads, &cancelled](qint64 i) -> qint16 {
                                         if (cancelled())
                                             return 0;
                                         if (++reads % ReleaseEveryReads == 0)
                                             samples.releasePages();
                                         return samples.sampleAt(i);
                                     });
}

QList<waveform::WaveColumn> LessonWave::columns() const
{
    const std::optional<ColumnRead> read = columnRead();
    return read ? readColumns(*read, m_samples, [] { return false; }) : QList<waveform::WaveColumn>{};
}

void LessonWave::requestColumns()
{
    const std::optional<ColumnRead> read = columnRead();
    const quint64 serial = ++m_gate->serial; // supersedes any read still under way
    if (!m_runner || !read) {
        emit columnsReady(columns());
        releasePages();
        return;
    }
    // The read touches only the mapping on the other thread; stopReads() waits for it before
    // the mapping goes.
    const std::shared_ptr<ReadGate> gate = m_gate;
    auto result = std::make_shared<QList<waveform::WaveColumn>>();
    const WavSampleView *samples = &m_samples;
    auto work = [gate, serial, result, read = *read, samples] {
        if (!gate->enter(serial))
            return;
        *result = readColumns(read, *samples,
                              [&gate, serial] { return gate->serial.load(std::memory_order_relaxed) != serial; });
        samples->releasePages();
        gate->leave();
    };
    QPointer<LessonWave> self(this);
    auto done = [self, gate, serial, result] {
        if (self && gate->serial.load() == serial)
            emit self->columnsReady(*result);
    };
    m_runner->run(std::move(work), std::move(done));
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
        // A click plays to the sentence's end as the loop's play: the loop carries on from there.
        m_loop.playStretch(*action.playFromMs, span->second);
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

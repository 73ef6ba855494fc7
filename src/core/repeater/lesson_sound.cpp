#include "core/repeater/lesson_sound.h"

#include "core/media/wav_sample_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace lirra {

LessonSound::LessonSound(const AppPaths &paths, Mp3Decoder *decoder, QObject *parent)
    : QObject(parent), m_paths(paths), m_decoder(decoder)
{
    if (!m_decoder)
        return;
    connect(m_decoder, &Mp3Decoder::mp3_done, this, &LessonSound::onDecoded);
    connect(m_decoder, &Mp3Decoder::mp3_progress, this, [this](double fraction) {
        if (m_phase == Phase::Decoding)
            emit decodeProgress(fraction);
    });
}

LessonSound::Source LessonSound::sourceOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {path, -1, {}};
    return {info.absoluteFilePath(), info.size(), info.lastModified()};
}

void LessonSound::enter(Phase phase)
{
    const bool was = decoding();
    m_phase = phase;
    if (was != decoding())
        emit decodingChanged(decoding());
}

void LessonSound::prepare(const QString &source)
{
    const Source wanted = sourceOf(source);
    const bool decoded = m_phase == Phase::Reading || m_phase == Phase::Ready;
    if (decoded && wanted.size >= 0 && wanted == m_decoded && QFile::exists(m_paths.repeaterScratchWav()))
        return;
    forget();
    // An address (a stream may never end) or a file that is not there: played without a
    // waveform.
    if (wanted.size < 0 || !m_decoder) {
        enter(Phase::None);
        return;
    }
    m_decoded = wanted;
    m_decoder->mp3_open(source, m_paths.repeaterScratchWav());
    enter(Phase::Decoding);
    m_decoder->mp3_start();
    m_decoder->mp3_set_mode(1);
}

void LessonSound::cancel()
{
    if (!decoding())
        return;
    forget();
    enter(Phase::None);
}

// The decoder lets go of the file before it is deleted; a reading or an analysis still running is
// dropped; the strip stays empty until the next copy is read.
void LessonSound::forget()
{
    if (m_decoder)
        m_decoder->mp3_close();
    ++*m_waveformReading;
    ++*m_pauseAnalysis;
    m_decoded = {};
    m_waveformPending = false;
    m_pauses = {};
    m_pausesReady = false;
    m_pausesPending = false;
    removeScratchWav();
    m_waveform.clear();
    emit waveformChanged();
}

void LessonSound::onDecoded()
{
    if (m_phase != Phase::Decoding)
        return;
    if (!m_decoder->lastError().isEmpty()) {
        m_decoded = {};
        enter(Phase::None);
        return;
    }
    // Still behind the wait window: the pauses are known before the first breakpoint is set.
    enter(Phase::Reading);
    m_waveformPending = true;
    analysePauses();
    readWaveform();
}

void LessonSound::setStripWidth(int widthTwips)
{
    if (widthTwips == m_stripWidthTwips)
        return;
    m_stripWidthTwips = widthTwips;
    if (m_phase == Phase::Reading || m_phase == Phase::Ready)
        readWaveform();
}

void LessonSound::readWaveform()
{
    const quint64 reading = ++*m_waveformReading;
    const auto show = [this](QList<WaveformLine> lines) {
        m_waveform = std::move(lines);
        emit waveformChanged();
        m_waveformPending = false;
        finishReadingWhenDone();
    };
    // 8-bit sound and a copy that cannot be read are not drawn.
    const QString path = m_paths.repeaterScratchWav();
    const int width = m_stripWidthTwips;
    if (width <= 0) {
        show({});
        return;
    }
    if (!m_runner) {
        show(wavWaveformLines(path, width));
        return;
    }
    // Read on the runner's thread; a reading overtaken by a newer one (another lesson, another
    // width) stops reading and is dropped.
    auto latest = m_waveformReading;
    auto lines = std::make_shared<QList<WaveformLine>>();
    QPointer<LessonSound> self(this);
    m_runner->run([path, width, latest, reading,
                   lines] { *lines = wavWaveformLines(path, width, [&] { return latest->load() != reading; }); },
                  [self, latest, reading, lines, show] {
                      if (self && latest->load() == reading)
                          show(std::move(*lines));
                  });
}

void LessonSound::analysePauses()
{
    const quint64 analysis = ++*m_pauseAnalysis;
    // The scan maps the copy, reads it frame by frame and lets go of its pages as it goes. A copy
    // that cannot be mapped leaves no pauses (snapping and the auto-cut then do nothing).
    const QString path = m_paths.repeaterScratchWav();
    const auto scan = [path] {
        WavSampleView view;
        if (!view.open(path))
            return std::optional<SilenceReport>();
        std::optional<SilenceReport> report = findSilences(view);
        view.close();
        return report;
    };
    const auto take = [this](const std::optional<SilenceReport> &report) {
        m_pausesPending = false;
        if (report) {
            m_pauses = *report;
            m_pausesReady = m_pauses.error.isEmpty();
        }
        finishReadingWhenDone();
    };
    m_pausesPending = true;
    if (!m_runner) {
        take(scan());
        return;
    }
    auto latest = m_pauseAnalysis;
    auto result = std::make_shared<std::optional<SilenceReport>>();
    QPointer<LessonSound> self(this);
    m_runner->run([scan, result] { *result = scan(); },
                  [self, latest, analysis, result, take] {
                      if (self && latest->load() == analysis)
                          take(*result);
                  });
}

void LessonSound::finishReadingWhenDone()
{
    if (m_phase == Phase::Reading && !m_waveformPending && !m_pausesPending)
        enter(Phase::Ready);
}

void LessonSound::removeScratchWav()
{
    const QString scratch = m_paths.repeaterScratchWav();
    if (!m_runner || !QFile::exists(scratch)) {
        QFile::remove(scratch);
        return;
    }
    // Freeing a long lesson's copy keeps the file system busy for most of a second: the copy is
    // renamed out of the decoder's way at once and deleted on the runner's thread (a reading
    // that still has it mapped keeps it until it is done).
    QStringList doomed;
    // Copies moved aside by an earlier run that ended before deleting them go too, once.
    if (!m_oldCopiesSwept) {
        m_oldCopiesSwept = true;
        const QFileInfo info(scratch);
        const QDir folder = info.dir();
        for (const QString &name : folder.entryList({info.fileName() + QStringLiteral(".old*")}, QDir::Files))
            doomed << folder.filePath(name);
    }
    QString moved;
    do
        moved = scratch + QStringLiteral(".old%1").arg(++m_scratchSerial);
    while (QFile::exists(moved));
    if (!QFile::rename(scratch, moved)) {
        QFile::remove(scratch);
        moved.clear();
    }
    if (!moved.isEmpty())
        doomed << moved;
    if (!doomed.isEmpty())
        m_runner->run([doomed] { for (const QString &path : doomed) QFile::remove(path); }, [] {});
}

} // namespace lirra

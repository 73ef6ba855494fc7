/*
 * Keeps a take on disk and moves it between a WaveDevice and a scratch file. Recording writes the
 * device's captured sound at the position. Playback copies the file in chunks into the device's
 * queue, keeps it about half a second ahead, and refills it on each progress or drain signal. The
 * position, the length and m_fedBytes stay on whole frames, and seek, record and play stop the
 * current mode before they start. save streams the scratch file behind a WAV header into a
 * QSaveFile.
 */
#include "core/recorder/wave_audio_device.h"

#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "core/media/wave_device.h"

#include <QDir>
#include <QSaveFile>

namespace lirra {

namespace {
constexpr qint64 CopyChunkBytes = 1 << 20;
// Playback keeps about this much sound queued ahead of the ear.
constexpr int QueueAheadMs = 500;
} // namespace

WaveAudioDevice::WaveAudioDevice(std::unique_ptr<WaveDevice> device, QString scratchFolder)
    : m_device(std::move(device)), m_scratchFolder(std::move(scratchFolder))
{
    WaveDevice *d = m_device.get();
    // The device is the connections' context, so they end when m_device is destroyed along with
    // this object.
    QObject::connect(d, &WaveDevice::captured, d,
                     [this](const QByteArray &pcm) { appendCaptured(pcm); });
    QObject::connect(d, &WaveDevice::playbackProgressed, d, [this] { feedPlayback(); });
    // A drain after the last byte was queued ends playback; a drain before it is an underrun and
    // is refilled.
    QObject::connect(d, &WaveDevice::drained, d, [this] {
        if (m_mode == Mode::Playing && m_fedBytes >= m_lengthBytes)
            finishPlayback();
        else
            feedPlayback();
    });
}

WaveAudioDevice::~WaveAudioDevice()
{
    if (m_mode != Mode::Stopped)
        m_device->stop();
}

MciError WaveAudioDevice::setFormat(const PcmFormat &format)
{
    if (m_mode != Mode::Stopped)
        return MciError::DeviceNotReady;
    if (!format.isValid())
        return MciError::OutOfRange;
    if (m_lengthBytes > 0 && !(format == m_format))
        return MciError::UnsupportedFunction;
    m_format = format;
    return MciError::None;
}

qint64 WaveAudioDevice::positionBytes() const
{
    // The start plus what the device played, in whole frames and never past what was queued or the
    // take's end: with 4-byte frames, a start of 1000 and 10 bytes played give 1008.
    if (m_mode == Mode::Playing)
        return qMin(m_lengthBytes,
                    m_playStartBytes + alignDown(qMin(m_device->playedBytes(),
                                                      m_fedBytes - m_playStartBytes)));
    return m_positionBytes;
}

MciError WaveAudioDevice::seekBytes(qint64 bytes)
{
    stop();
    if (bytes < 0 || bytes > m_lengthBytes)
        return MciError::OutOfRange;
    m_positionBytes = alignDown(bytes);
    return MciError::None;
}

bool WaveAudioDevice::ensureScratchFile()
{
    if (m_take)
        return true;
    QDir().mkpath(m_scratchFolder);
    auto take = std::make_unique<QTemporaryFile>(
        QDir(m_scratchFolder).filePath(QStringLiteral("lirra-take-XXXXXX.pcm")));
    if (!take->open())
        return false;
    m_take = std::move(take);
    return true;
}

MciError WaveAudioDevice::record()
{
    stop();
    // Cutting the scratch file at the position drops what followed it, so the take's length
    // becomes the position.
    if (!ensureScratchFile() || !m_take->resize(m_positionBytes))
        return MciError::DeviceNotReady;
    m_lengthBytes = m_positionBytes;
    if (!m_device->startCapture(m_format))
        return MciError::DeviceNotReady;
    m_mode = Mode::Recording;
    return MciError::None;
}

void WaveAudioDevice::appendCaptured(const QByteArray &pcm)
{
    if (m_mode != Mode::Recording || pcm.isEmpty())
        return;
    // The take never grows past the largest size a WAV header can state: with 100 bytes of room
    // and 4096 captured, 100 are written and the recording ends below.
    const qint64 room = alignDown(MaxTakeBytes) - m_positionBytes;
    const qint64 bytes = qMin<qint64>(pcm.size(), room);
    qint64 written = 0;
    if (bytes > 0 && m_take->seek(m_positionBytes))
        written = qMax<qint64>(0, m_take->write(pcm.constData(), bytes));
    // Only whole frames advance the position; a frame cut by a short write is dropped by the
    // resize below.
    m_positionBytes += alignDown(written);
    m_lengthBytes = m_positionBytes;
    // A full take or a full disk ends the recording; what was written is kept.
    if (written < pcm.size()) {
        m_mode = Mode::Stopped;
        m_device->stop();
        m_take->resize(m_lengthBytes);
    }
}

MciError WaveAudioDevice::play(qint64 fromBytes)
{
    stop();
    if (fromBytes < 0 || fromBytes > m_lengthBytes)
        return MciError::OutOfRange;
    m_positionBytes = alignDown(fromBytes);
    if (m_positionBytes == m_lengthBytes)
        return MciError::None; // nothing to play: stopped at the end at once
    if (!m_device->startPlayback(m_format))
        return MciError::DeviceNotReady;
    m_mode = Mode::Playing;
    m_playStartBytes = m_positionBytes;
    m_fedBytes = m_positionBytes;
    feedPlayback();
    return MciError::None;
}

void WaveAudioDevice::feedPlayback()
{
    if (m_mode != Mode::Playing)
        return;
    // For 44100 Hz 16-bit stereo, 176400 bytes per second give 88200 bytes ahead; low rates still
    // keep at least 4096 bytes queued.
    const qint64 aheadBytes =
        qMax<qint64>(alignDown(qint64(m_format.bytesPerSecond()) * QueueAheadMs / 1000), 4096);
    while (m_fedBytes < m_lengthBytes && m_device->queuedBytes() < aheadBytes) {
        // Chunks of 65536 bytes, rounded down to a frame, or the rest of the take.
        const qint64 bytes = qMin(alignDown(CopyChunkBytes / 16), m_lengthBytes - m_fedBytes);
        QByteArray chunk;
        if (m_take->seek(m_fedBytes))
            chunk = m_take->read(bytes);
        if (chunk.size() != bytes || !m_device->queue(chunk)) {
            // The rest of the take cannot be read: end where the sound ends.
            m_lengthBytes = m_fedBytes;
            break;
        }
        m_fedBytes += bytes;
    }
}

void WaveAudioDevice::finishPlayback()
{
    m_device->stop();
    m_mode = Mode::Stopped;
    m_positionBytes = m_lengthBytes;
}

MciError WaveAudioDevice::stop()
{
    switch (m_mode) {
    case Mode::Stopped:
        break;
    case Mode::Recording:
        m_device->stop(); // delivers the last captured sound while still recording
        m_mode = Mode::Stopped;
        break;
    case Mode::Playing:
        // The position is read before the device stops, while its played count still belongs to
        // this playback.
        m_positionBytes = positionBytes();
        m_device->stop();
        m_mode = Mode::Stopped;
        break;
    }
    return MciError::None;
}

MciError WaveAudioDevice::save(const QString &path)
{
    // A NUL would cut the name short on its way to the file system; a device or FIFO is never
    // replaced by a regular file.
    if (path.isEmpty() || path.contains(QChar(0)) || !saveTargetProblem(path).isEmpty())
        return MciError::FileNotSaved;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return MciError::FileNotSaved;
    WavHeader header;
    header.format = m_format;
    header.dataBytes = quint32(m_lengthBytes);
    bool ok = out.write(header.toBytes()) == WavHeader::SizeBytes;
    // An empty take is saved as a header alone, without a scratch file.
    if (ok && m_lengthBytes > 0)
        ok = m_take && m_take->seek(0);
    for (qint64 done = 0; ok && done < m_lengthBytes;) {
        const QByteArray chunk = m_take->read(qMin(CopyChunkBytes, m_lengthBytes - done));
        // An empty read ends the copy as a failure, so a short scratch file cannot loop forever.
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        done += chunk.size();
    }
    if (!ok) {
        // Cancelling before commit discards the temporary file, so nothing appears at path or
        // replaces it.
        out.cancelWriting();
        out.commit();
        return MciError::FileNotSaved;
    }
    return out.commit() ? MciError::None : MciError::FileNotSaved;
}

} // namespace lirra

/*
 * This file maps a whole WAV file read-only and serves single 16-bit values from it on demand.
 * open maps the file and records the counts, the bits field and the parsed header. close undoes
 * all of that, and both the destructor and open call it. releasePages lets a long scan give back
 * the resident pages it has touched. sampleAt returns 0 for an index out of range or a closed
 * view.
 */
#include "core/media/wav_sample_view.h"

#include <QFileInfo>
#include <QtEndian>

#include <sys/mman.h>

namespace lirra {

WavSampleView::~WavSampleView()
{
    close();
}

bool WavSampleView::open(const QString &path, QString *error)
{
    // Reopening releases the previous file and mapping before any check runs, so a failed open
    // leaves the view closed.
    close();
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        // fail closes the view again, so a file that was opened but then proved too short or
        // unmappable does not stay open.
        close();
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("%1 does not exist").arg(path));
    if (!info.isFile())
        return fail(QStringLiteral("%1 is not a regular file").arg(path));
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, m_file.errorString()));
    const qint64 lengthBytes = m_file.size();
    if (lengthBytes < WavHeader::SizeBytes)
        return fail(QStringLiteral("%1 is shorter than a WAV header").arg(path));
    uchar *bytes = m_file.map(0, lengthBytes);
    if (!bytes)
        return fail(QStringLiteral("cannot map %1: %2").arg(path, m_file.errorString()));
    // Samples are read sparsely (a column here and there): read-ahead would pull whole runs of
    // pages into memory for nothing.
    ::madvise(bytes, static_cast<size_t>(lengthBytes), MADV_RANDOM);

    m_bytes = bytes;
    m_fileBytes = lengthBytes;
    // (lengthBytes − 44) / 2 drops an odd trailing byte. A file of 44 or 45 bytes opens with 0
    // samples.
    m_sampleCount = (lengthBytes - WavHeader::SizeBytes) / 2;
    m_bitsPerSample = qFromLittleEndian<quint16>(bytes + 34);
    // fromRawData makes no copy, so parse reads the mapped bytes directly. A nullopt header does
    // not make the open fail.
    m_header = WavHeader::parse(
        QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), WavHeader::SizeBytes));
    return true;
}

void WavSampleView::close()
{
    // The mapping is released before the file is closed, and every field returns to its closed
    // value.
    if (m_bytes)
        m_file.unmap(const_cast<uchar *>(m_bytes));
    m_bytes = nullptr;
    m_file.close();
    m_fileBytes = 0;
    m_sampleCount = 0;
    m_bitsPerSample = 0;
    m_header.reset();
}

qint16 WavSampleView::sampleAt(qint64 index) const
{
    // Checking against m_sampleCount keeps reads inside the mapping. Any value outside the range
    // reads as silence.
    if (!m_bytes || index < 0 || index >= m_sampleCount)
        return 0;
    return qFromLittleEndian<qint16>(m_bytes + WavHeader::SizeBytes + 2 * index);
}

void WavSampleView::releasePages() const
{
    if (m_bytes)
        ::madvise(const_cast<uchar *>(m_bytes), static_cast<size_t>(m_fileBytes), MADV_DONTNEED);
}

} // namespace lirra

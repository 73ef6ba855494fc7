/*
 * A producer fills chunks from takeChunk and hands them to write; one worker thread, run, pops
 * them in order, pwrites them at a running offset and returns each to the free pool. The queue,
 * the pool, the writing flag, the error and the stop flag are guarded by one mutex, and every
 * change to them notifies one condition variable. finish waits for an empty queue and an idle
 * worker; the destructor stops the worker without draining the queue.
 */
#include "media/ffmpeg/background_file_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lirra::media {

BackgroundFileWriter::BackgroundFileWriter(int fd, qint64 startOffsetBytes, qsizetype chunkBytes, int chunkCount)
    : m_fd(fd), m_offsetBytes(startOffsetBytes)
{
    for (int i = 0; i < chunkCount; ++i)
        m_free.push_back(Chunk{QByteArray(chunkBytes, Qt::Uninitialized), 0});
    // Started last, once the pool is built, since run uses the members at once.
    m_thread = std::thread([this] { run(); });
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

BackgroundFileWriter::Chunk BackgroundFileWriter::takeChunk()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_free.empty(); });
    Chunk chunk = std::move(m_free.back());
    m_free.pop_back();
    chunk.usedBytes = 0;
    return chunk;
}

QString BackgroundFileWriter::write(Chunk chunk)
{
    m_queuedBytes += chunk.usedBytes;
    std::lock_guard lock(m_mutex);
    m_queue.push_back(std::move(chunk));
    m_changed.notify_all();
    return m_error;
}

QString BackgroundFileWriter::finish()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_writing; });
    return m_error;
}

void BackgroundFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Checked before the queue, so chunks still queued when the writer is destroyed are
        // dropped.
        if (m_stopping)
            return;
        Chunk chunk = std::move(m_queue.front());
        m_queue.pop_front();
        // Lets finish() tell an empty queue from a chunk still being written while the lock is
        // released.
        m_writing = true;
        const bool failed = !m_error.isEmpty();
        lock.unlock();

        QString error;
        // After the first error the chunk is not written but still goes back to the pool, so
        // takeChunk does not wait for ever.
        if (!failed) {
            const char *data = chunk.bytes.constData();
            qsizetype left = chunk.usedBytes;
            qint64 offset = m_offsetBytes;
            // pwrite does not move the file position: a 1 MiB chunk written at offset 44 leaves
            // the next one at 1048620.
            while (left > 0) {
                const ssize_t written = ::pwrite(m_fd, data, size_t(left), offset);
                if (written < 0 && errno == EINTR)
                    continue;
                // Zero bytes written counts as a failure, since retrying it could loop without
                // end.
                if (written <= 0) {
                    error = written < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                        : QStringLiteral("nothing could be written");
                    break;
                }
                data += written;
                left -= written;
                offset += written;
            }
#ifdef Q_OS_LINUX
            // Does not wait; a failure only costs the overlap with the producer.
            if (error.isEmpty())
                ::sync_file_range(m_fd, m_offsetBytes, chunk.usedBytes, SYNC_FILE_RANGE_WRITE);
#endif
            m_offsetBytes = offset;
        }

        lock.lock();
        if (!error.isEmpty() && m_error.isEmpty())
            m_error = error;
        m_writing = false;
        m_free.push_back(std::move(chunk));
        m_changed.notify_all();
    }
}

} // namespace lirra::media

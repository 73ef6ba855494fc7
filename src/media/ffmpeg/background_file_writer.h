#pragma once
// Writes chunks of bytes to an open file on a thread of its own, so that the thread producing them
// (a decoder) never waits for write() or for the disk. A fixed pool of chunks circulates between
// the two threads: memory stays at chunkCount chunks, and the producer waits in takeChunk() only
// when every chunk is still queued for writing.

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace lirra::media {

class BackgroundFileWriter {
public:
    struct Chunk {
        QByteArray bytes; // its size is the chunk's capacity
        qsizetype usedBytes = 0; // the first usedBytes of bytes are written
    };

    // Writes to fd from startOffsetBytes on, one chunk after another. On Linux each written chunk
    // is handed to the disk at once (without waiting), so that a final sync only waits for the
    // last few. The caller keeps fd open until finish() has returned or this writer is destroyed.
    BackgroundFileWriter(int fd, qint64 startOffsetBytes, qsizetype chunkBytes, int chunkCount = 4);
    // Stops the thread; chunks not yet written are dropped.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter &) = delete;
    BackgroundFileWriter &operator=(const BackgroundFileWriter &) = delete;

    // An empty chunk of at least chunkBytes capacity, to be filled and given to write().
    Chunk takeChunk();
    // Queues the chunk's used bytes for writing after those queued before. Returns the first
    // write error so far (empty while all went well); after an error nothing more is written.
    QString write(Chunk chunk);
    // Waits until everything queued is written; returns the first write error, or empty.
    QString finish();
    // Bytes of the file written or queued so far, from the start offset.
    qint64 queuedBytes() const { return m_queuedBytes; }

private:
    void run();

    const int m_fd;
    qint64 m_offsetBytes; // where the next chunk goes; the writer thread's
    qint64 m_queuedBytes = 0; // the producer's
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Chunk> m_queue; // to be written, in order
    std::vector<Chunk> m_free; // written, ready to be filled again
    bool m_writing = false; // the thread holds a chunk taken from m_queue
    bool m_stopping = false;
    QString m_error;
    std::thread m_thread;
};

} // namespace lirra::media

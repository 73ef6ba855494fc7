#include "media/ffmpeg/background_file_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using lirra::media::BackgroundFileWriter;

namespace {

// A file descriptor closed when the test ends.
struct Fd {
    int fd;
    ~Fd() { ::close(fd); }
};

} // namespace

class BackgroundFileWriterTest : public QObject {
    Q_OBJECT
private slots:
    void chunksLandInOrderAfterTheStart();
    void aWriteErrorIsReportedAndNothingWaitsForEver();
    void stoppingWithChunksQueuedEnds();
};

void BackgroundFileWriterTest::chunksLandInOrderAfterTheStart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    const Fd file{::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600)};
    QVERIFY(file.fd >= 0);
    QByteArray expected(4, 'H'); // the start offset is left for a header
    {
        // Two chunks in the pool and 40 written: the pool is reused, never grown.
        BackgroundFileWriter writer(file.fd, 4, 16, 2);
        for (int i = 0; i < 40; ++i) {
            BackgroundFileWriter::Chunk chunk = writer.takeChunk();
            QCOMPARE(chunk.usedBytes, 0);
            QCOMPARE(chunk.bytes.size(), 16);
            const int used = 1 + i % 16; // chunks are written as far as they are filled
            for (int b = 0; b < used; ++b)
                chunk.bytes[b] = char('a' + (i + b) % 26);
            chunk.usedBytes = used;
            expected += chunk.bytes.left(used);
            QCOMPARE(writer.write(std::move(chunk)), QString());
        }
        QCOMPARE(writer.finish(), QString());
        QCOMPARE(writer.queuedBytes(), expected.size() - 4);
    }
    QCOMPARE(::pwrite(file.fd, "HHHH", 4, 0), 4);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), expected);
}

void BackgroundFileWriterTest::aWriteErrorIsReportedAndNothingWaitsForEver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("read-only.bin"));
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    const Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY)}; // every write fails
    QVERIFY(file.fd >= 0);
    BackgroundFileWriter writer(file.fd, 0, 8, 2);
    // More chunks than the pool holds: after the failure, chunks still come back to be filled.
    for (int i = 0; i < 10; ++i) {
        BackgroundFileWriter::Chunk chunk = writer.takeChunk();
        chunk.usedBytes = 8;
        writer.write(std::move(chunk));
    }
    const QString error = writer.finish();
    QVERIFY2(!error.isEmpty(), "a failed write is reported");
    BackgroundFileWriter::Chunk chunk = writer.takeChunk();
    chunk.usedBytes = 8;
    QCOMPARE(writer.write(std::move(chunk)), error);
    QCOMPARE(QFileInfo(path).size(), 0);
}

void BackgroundFileWriterTest::stoppingWithChunksQueuedEnds()
{
    QTemporaryDir dir;
    const Fd file{::open(QFile::encodeName(dir.filePath(QStringLiteral("out.bin"))).constData(),
                         O_WRONLY | O_CREAT, 0600)};
    QVERIFY(file.fd >= 0);
    auto writer = std::make_unique<BackgroundFileWriter>(file.fd, 0, 1 << 20, 3);
    for (int i = 0; i < 3; ++i) {
        BackgroundFileWriter::Chunk chunk = writer->takeChunk();
        chunk.usedBytes = chunk.bytes.size();
        writer->write(std::move(chunk));
    }
    writer.reset(); // returns: what was not written yet is dropped
}

QTEST_GUILESS_MAIN(BackgroundFileWriterTest)
#include "background_file_writer_test.moc"

#include "media/ffmpeg/ffmpeg_mp3_decoder.h"

#include "media/ffmpeg/decode_job.h"
#include "media/ffmpeg/decode_to_wav.h"

#include <QFile>

namespace lirra::media {

FfmpegMp3Decoder::FfmpegMp3Decoder(QObject *parent)
    : FfmpegMp3Decoder(
          [](const QString &source, const QString &target, const std::function<void(double)> &progress,
             CancelToken *cancel) { return decodeToWav(source, target, progress, cancel); },
          parent)
{
}

FfmpegMp3Decoder::FfmpegMp3Decoder(DecodeJob::DecodeFunction decode, QObject *parent)
    : Mp3Decoder(parent), m_decode(std::move(decode))
{
    silenceFfmpegLog();
}

// Jobs are children: QObject deletes them, and ~DecodeJob cancels and waits.
FfmpegMp3Decoder::~FfmpegMp3Decoder() = default;

void FfmpegMp3Decoder::mp3_close()
{
    if (!m_job)
        return;
    // The job is left to end on its own thread and deletes itself; cancel() guarantees that it
    // will not put its target in place any more.
    DecodeJob *job = m_job;
    m_job = nullptr;
    job->disconnect(this);
    job->cancel();
    connect(job, &QThread::finished, job, &QObject::deleteLater);
    if (job->isFinished())
        job->deleteLater();
}

void FfmpegMp3Decoder::mp3_open(const QString &sourcePath, const QString &targetPath)
{
    m_source = sourcePath;
    m_target = targetPath;
}

void FfmpegMp3Decoder::mp3_start()
{
    mp3_close();
    m_lastError.clear();
    auto *job = new DecodeJob(m_source, m_target, m_decode, this);
    m_job = job;
    connect(job, &DecodeJob::progressed, this, &Mp3Decoder::mp3_progress);
    connect(job, &DecodeJob::ended, this, [this, job](const QString &error) { onEnded(job, error); });
    job->start();
}

void FfmpegMp3Decoder::mp3_set_mode(int) {}

void FfmpegMp3Decoder::onEnded(DecodeJob *job, const QString &error)
{
    if (job != m_job)
        return;
    m_job = nullptr;
    job->wait();
    job->deleteLater();
    m_lastError = error;
    emit mp3_done();
}

} // namespace lirra::media

#include "media/ffmpeg/decode_job.h"

#include "media/ffmpeg/decode_to_wav.h"

namespace lirra::media {

DecodeJob::DecodeJob(QString sourcePath, QString targetPath, QObject *parent)
    : QThread(parent), m_source(std::move(sourcePath)), m_target(std::move(targetPath))
{
}

DecodeJob::~DecodeJob()
{
    m_cancel.cancel();
    wait();
}

void DecodeJob::run()
{
    const DecodeToWavResult result = decodeToWav(
        m_source, m_target, [this](double fraction) { emit progressed(fraction); }, &m_cancel);
    emit ended(result.error);
}

} // namespace lirra::media

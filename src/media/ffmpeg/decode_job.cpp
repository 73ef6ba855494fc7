/*
 * Runs the given decode function on the job's own thread, relaying its progress and final error as
 * signals.
 */
#include "media/ffmpeg/decode_job.h"

namespace lirra::media {

DecodeJob::DecodeJob(QString sourcePath, QString targetPath, DecodeFunction decode, QObject *parent)
    : QThread(parent), m_source(std::move(sourcePath)), m_target(std::move(targetPath)), m_decode(std::move(decode))
{
}

DecodeJob::~DecodeJob()
{
    // Cancelled first so the decode ends soon, then waited for, so the thread never outlives the
    // members it uses.
    m_cancel.cancel();
    wait();
}

void DecodeJob::run()
{
    const DecodeToWavResult result = m_decode(
        m_source, m_target, [this](double fraction) { emit progressed(fraction); }, &m_cancel);
    emit ended(result.error);
}

} // namespace lirra::media

#pragma once
// The decoder role over the FFmpeg libraries; each job runs on its own thread.

#include "core/media/mp3_decoder.h"
#include "media/ffmpeg/decode_job.h"

namespace lirra::media {

class FfmpegMp3Decoder : public Mp3Decoder {
    Q_OBJECT
public:
    explicit FfmpegMp3Decoder(QObject *parent = nullptr);
    // Each job runs decode (decodeToWav, or a wrapper around it, e.g. one that holds the job).
    explicit FfmpegMp3Decoder(DecodeJob::DecodeFunction decode, QObject *parent = nullptr);
    ~FfmpegMp3Decoder() override;

    void mp3_close() override;
    void mp3_open(const QString &sourcePath, const QString &targetPath) override;
    void mp3_start() override;
    void mp3_set_mode(int mode) override;
    bool isRunning() const override { return m_job != nullptr; }
    QString lastError() const override { return m_lastError; }

private:
    void onEnded(DecodeJob *job, const QString &error);

    QString m_source;
    QString m_target;
    QString m_lastError;
    DecodeJob::DecodeFunction m_decode;
    DecodeJob *m_job = nullptr;
};

} // namespace lirra::media

#pragma once
// Any sound or video file the FFmpeg libraries read, as a PcmStream: its sound mixed to mono and
// converted to 16 bits at MfccAnalyzer::SampleRateHz while it is read, a packet at a time.

#include "core/speech/pcm_stream.h"

#include <memory>

namespace lirra::media {

class FfmpegPcmStream : public PcmStream {
public:
    FfmpegPcmStream();
    ~FfmpegPcmStream() override;

    // False with error() set when the file cannot be opened or holds no sound.
    bool open(const QString &path);

    qint64 expectedSamples() const override;
    qsizetype read(qint16 *buffer, qsizetype maxSamples) override;
    QString error() const override { return m_error; }

private:
    struct Decoder;
    std::unique_ptr<Decoder> m_decoder;
    QString m_error;
};

} // namespace lirra::media

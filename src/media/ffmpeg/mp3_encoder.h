#pragma once
// Encodes PCM into an MP3 file through libavcodec's mp3lame encoder and the mp3 muxer. The file is
// written to a temporary file beside the target (seekable, so the muxer can fill in the header
// that records the encoder delay and padding: a decoder then gives back exactly the samples that
// went in) and renamed into place when complete.

#include <QByteArray>
#include <QString>

namespace lirra::media {

// pcm: signed 16-bit mono samples at sampleRateHz. Returns false with the reason in *error.
bool encodeMp3File(const QByteArray &pcm, int sampleRateHz, int bitRate, const QString &path,
                   QString *error = nullptr);

} // namespace lirra::media

#pragma once
// Decodes any source the FFmpeg libraries read into a canonical 16-bit PCM WAV (44-byte header,
// the source's rate, mono or stereo as the source; more channels are mixed down to stereo).
// Decodes on the calling thread while a thread of its own writes the samples; a long MP3 source
// is decoded in two halves at once on a machine with a second processor, giving the very samples
// one decoder gives. The target is written through a temporary file, synced to disk and renamed
// into place only when complete, so it is either absent, unchanged or complete, even after a
// power cut. On Linux the file is put on disk while it is decoded, so the final sync only waits
// for the last chunks.

#include "media/ffmpeg/cancel_token.h"

#include <QString>
#include <functional>

namespace lirra::media {

struct DecodeToWavResult {
    QString error; // empty on success
    qint64 frameCount = 0; // sample frames written
    int channels = 0;
    int sampleRateHz = 0;
    // Of the whole call, the time spent at the end waiting for the samples to reach the disk
    // (fsync) and renaming the target into place.
    qint64 commitMs = 0;
    // An MP3 source of some length was decoded in two halves at once (the samples are the same).
    bool halves = false;
};

struct DecodeOptions {
    // An MP3 file of at least this many bytes (about two minutes at 128 kbit/s) is decoded in two
    // halves at once when the machine has a second processor; a shorter one saves less than it
    // costs. Negative: always with one decoder.
    qint64 minHalvesSourceBytes = qint64(2) << 20;
};

// progress(fraction) is called from the calling thread, at most once per percent. A cancelled
// job ends with the error "cancelled" and leaves no file.
DecodeToWavResult decodeToWav(const QString &sourcePath, const QString &targetPath,
                              const std::function<void(double)> &progress, CancelToken *cancel,
                              const DecodeOptions &options = {});

// Keeps the libraries' own diagnostics off stderr; failures reach the caller as error texts.
void silenceFfmpegLog();

} // namespace lirra::media

#pragma once
// A sound read once from its start in pieces: 16-bit mono PCM at MfccAnalyzer::SampleRateHz. The
// aligner reads a recording this way, so that an hour of sound never sits in memory whole.

#include <QString>
#include <QtGlobal>

namespace lirra {

class PcmStream {
public:
    virtual ~PcmStream() = default;
    // How many samples the stream is expected to give, for progress; -1 when unknown.
    virtual qint64 expectedSamples() const = 0;
    // Fills up to maxSamples; the count given, 0 at the end, -1 on an error (error() says which).
    virtual qsizetype read(qint16 *buffer, qsizetype maxSamples) = 0;
    virtual QString error() const = 0;
};

} // namespace lirra

/*
 * Builds the own-voice template in memory: a mono 44 100 Hz 16-bit PCM header whose data size
 * fills the template length, followed by that many zero bytes.
 */
#include "core/learner/own_voice_template.h"

#include "core/media/wav_header.h"

namespace lirra {

QByteArray ownVoiceTemplate()
{
    WavHeader header;
    header.format = PcmFormat{44100, 1, 16};
    header.dataBytes = quint32(OwnVoiceTemplateBytes - WavHeader::SizeBytes);
    return header.toBytes() + QByteArray(qsizetype(header.dataBytes), '\0');
}

} // namespace lirra

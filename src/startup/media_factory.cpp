/*
 * Binds each media role to one backend. Clips, multimedia control and video go to mpv, voices to
 * eSpeak, wave devices to SDL and MIDI to FluidSynth. The mixer goes to ALSA, PCM reading to
 * FFmpeg and spectra to FFTW. Each create call returns a new instance owned by the caller. MP3
 * decoding goes through DecoderFactory, so decode-only programs get the same backend.
 */
#include "startup/media_factory.h"

#include "core/recorder/mci_interpreter.h"
#include "media/alsa/alsa_mixer.h"
#include "media/espeak/espeak_sentence_synthesizer.h"
#include "media/espeak/espeak_speech_voice.h"
#include "media/ffmpeg/ffmpeg_pcm_stream.h"
#include "media/fftw/fftw_real_spectrum.h"
#include "media/fluidsynth/fluidsynth_sequencer.h"
#include "media/mpv/mpv_clip_player.h"
#include "media/mpv/mpv_multimedia_control.h"
#include "media/mpv/mpv_video_surface.h"
#include "media/sdl/sdl_wave_device.h"
#include "startup/decoder_factory.h"

namespace lirra {

std::unique_ptr<ClipPlayer> MediaFactory::createClipPlayer() const
{
    return std::make_unique<media::MpvClipPlayer>();
}

std::unique_ptr<Mp3Decoder> MediaFactory::createMp3Decoder() const
{
    // A temporary DecoderFactory suffices: it has no state.
    return DecoderFactory().createMp3Decoder();
}

std::unique_ptr<MultimediaControl> MediaFactory::createMultimediaControl() const
{
    return std::make_unique<media::MpvMultimediaControl>();
}

std::unique_ptr<SpeechVoice> MediaFactory::createSpeechVoice() const
{
    return std::make_unique<media::EspeakSpeechVoice>();
}

std::unique_ptr<WaveDevice> MediaFactory::createWaveDevice() const
{
    return std::make_unique<media::SdlWaveDevice>();
}

std::unique_ptr<Sequencer> MediaFactory::createSequencer() const
{
    return std::make_unique<media::FluidSynthSequencer>();
}

std::unique_ptr<Mixer> MediaFactory::createMixer() const
{
    return std::make_unique<media::AlsaMixer>();
}

std::unique_ptr<CommandStringPort> MediaFactory::createCommandInterpreter(const QString &scratchFolder) const
{
    // The interpreter gets callbacks rather than devices, so it makes a wave device or sequencer
    // when it needs one. The lambdas capture this, so the factory must outlive the interpreter.
    return std::make_unique<MciInterpreter>(
        MciInterpreter::Backends{[this] { return createWaveDevice(); }, [this] { return createSequencer(); }},
        scratchFolder);
}

QWidget *MediaFactory::createVideoSurface(ClipPlayer &player, QWidget *parent) const
{
    // Only an mpv player has a session a surface can attach to; any other ClipPlayer, failing the
    // qobject_cast, gets nullptr.
    auto *mpvPlayer = qobject_cast<media::MpvClipPlayer *>(&player);
    return mpvPlayer ? new media::MpvVideoSurface(mpvPlayer->session(), parent) : nullptr;
}

std::unique_ptr<SentenceSynthesizer> MediaFactory::createSentenceSynthesizer() const
{
    return std::make_unique<media::EspeakSentenceSynthesizer>();
}

std::unique_ptr<PcmStream> MediaFactory::openPcmStream(const QString &path, QString *error) const
{
    auto stream = std::make_unique<media::FfmpegPcmStream>();
    // On a failed open, the stream's error text is copied out before the stream is destroyed and
    // nullptr returned.
    if (!stream->open(path)) {
        *error = stream->error();
        return nullptr;
    }
    return stream;
}

RealSpectrumFactory MediaFactory::spectrumFactory() const
{
    return media::fftwSpectrumFactory();
}

} // namespace lirra

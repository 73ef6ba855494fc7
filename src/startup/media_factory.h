#pragma once
// The one place that picks the media backends: windows ask this factory for their own instances
// of the media roles and never name a backend.

#include "core/media/clip_player.h"
#include "core/media/mixer.h"
#include "core/media/mp3_decoder.h"
#include "core/media/multimedia_control.h"
#include "core/media/sequencer.h"
#include "core/media/speech_voice.h"
#include "core/media/wave_device.h"
#include "core/recorder/command_string_port.h"
#include "core/speech/pcm_stream.h"
#include "core/speech/real_spectrum.h"
#include "core/speech/sentence_synthesizer.h"

#include <memory>

class QWidget;

namespace lirra {

class MediaFactory {
public:
    virtual ~MediaFactory() = default;
    virtual std::unique_ptr<ClipPlayer> createClipPlayer() const;
    virtual std::unique_ptr<Mp3Decoder> createMp3Decoder() const;
    virtual std::unique_ptr<MultimediaControl> createMultimediaControl() const;
    virtual std::unique_ptr<SpeechVoice> createSpeechVoice() const;
    // The sound card for wave capture and playback, and the MIDI sequencer, as the command-string
    // interpreter drives them.
    virtual std::unique_ptr<WaveDevice> createWaveDevice() const;
    virtual std::unique_ptr<Sequencer> createSequencer() const;
    // The mixer of the first sound card.
    virtual std::unique_ptr<Mixer> createMixer() const;
    // The command-string interpreter for wave capture (SDL2 audio) and MIDI playback
    // (FluidSynth); takes are kept in scratchFolder while their device is open.
    virtual std::unique_ptr<CommandStringPort> createCommandInterpreter(const QString &scratchFolder) const;
    // A widget that shows the pictures of `player` (one of this factory's players) while it is
    // shown; the player plays sound only before and after. nullptr for a player without pictures.
    // The widget may outlive the player (it then stays black).
    virtual QWidget *createVideoSurface(ClipPlayer &player, QWidget *parent) const;
    // The speech analysis of 自动对时: a reference voice, a reader of any sound or video file as
    // 16 kHz mono PCM (nullptr with *error set when it cannot be opened), and the transform of
    // the speech features.
    virtual std::unique_ptr<SentenceSynthesizer> createSentenceSynthesizer() const;
    virtual std::unique_ptr<PcmStream> openPcmStream(const QString &path, QString *error) const;
    virtual RealSpectrumFactory spectrumFactory() const;
};

} // namespace lirra

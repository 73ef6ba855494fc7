#pragma once
// The sequencer over FluidSynth: the MIDI file is rendered with a General MIDI SoundFont at
// 44100 samples per second, 16-bit stereo, a little ahead of the ear, and played through the SDL
// audio output.

#include "core/media/sequencer.h"
#include "media/sdl/sdl_audio_output.h"

#include <memory>

namespace lirra::media {

class FluidSynthSequencer : public Sequencer {
    Q_OBJECT
public:
    // soundFontPath empty: defaultSoundFont().
    explicit FluidSynthSequencer(QString soundFontPath = {}, QObject *parent = nullptr);
    ~FluidSynthSequencer() override;

    // FluidR3_GM.sf2 when installed, else TimGM6mb.sf2; empty when neither is.
    static QString defaultSoundFont();

    bool open(const QString &path) override;
    bool play() override;
    void stop() override;
    void close() override;
    QString lastError() const override { return m_error; }

private:
    struct Engine;

    bool startPlayer();
    void render();

    QString m_soundFontPath;
    QString m_midiPath;
    std::unique_ptr<Engine> m_engine;
    SdlAudioOutput m_output;
    bool m_playing = false;
    bool m_rendered = false; // the player reached the end; the output plays the rest
    QString m_error;
};

} // namespace lirra::media

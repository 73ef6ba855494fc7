/*
 * Plays a MIDI file through FluidSynth into an SdlAudioOutput. open() builds the Engine: settings,
 * a synth with the SoundFont loaded, and a player. play() opens the output and renders the first
 * blocks, and each progressed signal from the output calls render() again to keep about 300 ms
 * queued. Once the player is done, half a second more is rendered and m_rendered is set; the next
 * drained signal then ends playback with finished(). A later play() builds a new player that
 * starts from the beginning.
 */
#include "media/fluidsynth/fluidsynth_sequencer.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <fluidsynth.h>

namespace lirra::media {

namespace {

constexpr int RateHz = 44100;
constexpr int BlockFrames = 1024;
// 44100 frames × 4 bytes × 0.3 = 52920 bytes, about 13 blocks of 1024 frames.
constexpr qint64 QueueAheadBytes = RateHz * 4 * 3 / 10; // 300 ms of 16-bit stereo
// Rendered after the last event so that released notes fade out.
constexpr int TailFrames = RateHz / 2;

// Searched in this order for each default SoundFont name.
const char *const SoundFontFolders[] = {"/usr/share/sounds/sf2", "/usr/share/soundfonts",
                                        "/usr/share/sounds/sf3"};

} // namespace

struct FluidSynthSequencer::Engine {
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;
    // Counted down by whole blocks after the player is done: 22050 frames take 22 blocks, ending
    // 478 frames below zero.
    int tailFramesLeft = TailFrames;

    ~Engine()
    {
        // Deleted in reverse order of creation: the player was made on the synth, and the synth
        // from the settings.
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

FluidSynthSequencer::FluidSynthSequencer(QString soundFontPath, QObject *parent)
    : Sequencer(parent), m_soundFontPath(std::move(soundFontPath))
{
    connect(&m_output, &SdlAudioOutput::progressed, this, &FluidSynthSequencer::render);
    connect(&m_output, &SdlAudioOutput::drained, this, [this] {
        if (!m_playing)
            return;
        if (!m_rendered) {
            render(); // the output ran dry before the renderer caught up
            return;
        }
        // Only once rendering has finished does a drained output mean the end of the piece.
        m_playing = false;
        m_output.stop();
        emit finished();
    });
}

FluidSynthSequencer::~FluidSynthSequencer()
{
    // Stops the output before the Engine, which render() draws on, is destroyed with the members.
    m_output.stop();
}

QString FluidSynthSequencer::defaultSoundFont()
{
    // The names form the outer loop, so FluidR3_GM.sf2 in any folder is chosen over TimGM6mb.sf2.
    for (const char *name : {"FluidR3_GM.sf2", "TimGM6mb.sf2"}) {
        for (const char *folder : SoundFontFolders) {
            const QString path = QString::fromLatin1(folder) + u'/' + QLatin1String(name);
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

bool FluidSynthSequencer::open(const QString &path)
{
    close();
    const QByteArray encoded = QFile::encodeName(path);
    // Requires both an existing regular file and FluidSynth's own MIDI file test to pass.
    if (!QFileInfo(path).isFile() || !fluid_is_midifile(encoded.constData())) {
        m_error = QStringLiteral("not a MIDI file: ") + path;
        return false;
    }
    const QString soundFont = m_soundFontPath.isEmpty() ? defaultSoundFont() : m_soundFontPath;
    if (soundFont.isEmpty() || !QFileInfo(soundFont).isFile()) {
        m_error = QStringLiteral("no General MIDI SoundFont is installed");
        return false;
    }
    // Until it is moved into m_engine, the unique_ptr frees a half-built Engine on each early
    // return.
    auto engine = std::make_unique<Engine>();
    engine->settings = new_fluid_settings();
    if (!engine->settings) {
        m_error = QStringLiteral("FluidSynth cannot start");
        return false;
    }
    fluid_settings_setnum(engine->settings, "synth.sample-rate", RateHz);
    // The player advances with the rendered samples, not with the wall clock.
    fluid_settings_setstr(engine->settings, "player.timing-source", "sample");
    engine->synth = new_fluid_synth(engine->settings);
    if (!engine->synth
        || fluid_synth_sfload(engine->synth, QFile::encodeName(soundFont).constData(), 1)
               == FLUID_FAILED) {
        m_error = QStringLiteral("cannot load the SoundFont ") + soundFont;
        return false;
    }
    m_engine = std::move(engine);
    m_midiPath = path;
    if (!startPlayer()) {
        m_engine.reset();
        return false;
    }
    return true;
}

bool FluidSynthSequencer::startPlayer()
{
    // Any previous player is replaced, so each start plays the file from its beginning with a
    // fresh tail count.
    if (m_engine->player) {
        delete_fluid_player(m_engine->player);
        m_engine->player = nullptr;
    }
    m_engine->player = new_fluid_player(m_engine->synth);
    if (!m_engine->player
        || fluid_player_add(m_engine->player, QFile::encodeName(m_midiPath).constData())
               != FLUID_OK) {
        m_error = QStringLiteral("cannot read the MIDI file ") + m_midiPath;
        return false;
    }
    m_engine->tailFramesLeft = TailFrames;
    m_rendered = false;
    return true;
}

bool FluidSynthSequencer::play()
{
    if (!m_engine) {
        m_error = QStringLiteral("no MIDI file is open");
        return false;
    }
    if (m_playing)
        return true;
    // Only a run rendered to its end needs a new player; after a stop() before that point, the
    // same player is played again.
    if (m_rendered && !startPlayer())
        return false;
    if (!m_output.open(PcmFormat{RateHz, 2, 16})) {
        m_error = m_output.error();
        return false;
    }
    if (fluid_player_play(m_engine->player) != FLUID_OK) {
        m_output.stop();
        m_error = QStringLiteral("the MIDI player cannot start");
        return false;
    }
    m_playing = true;
    // Fills the queue at once instead of waiting for the first progressed signal.
    render();
    return true;
}

void FluidSynthSequencer::render()
{
    if (!m_playing || !m_engine)
        return;
    QVector<qint16> block(BlockFrames * 2);
    // Stops when the queue holds about 300 ms or the tail is done; the next progressed signal
    // resumes rendering.
    while (!m_rendered && m_output.queuedBytes() < QueueAheadBytes) {
        // Writes interleaved stereo: left samples go to the even indices (offset 0, step 2) and
        // right samples to the odd ones (offset 1, step 2) of the same block.
        if (fluid_synth_write_s16(m_engine->synth, BlockFrames, block.data(), 0, 2, block.data(),
                                  1, 2)
            != FLUID_OK)
            break;
        m_output.queue(QByteArray(reinterpret_cast<const char *>(block.constData()),
                                  block.size() * qsizetype(sizeof(qint16))));
        // Every block rendered after the player is done counts toward the tail, so released notes
        // keep sounding into it.
        if (fluid_player_get_status(m_engine->player) == FLUID_PLAYER_DONE) {
            m_engine->tailFramesLeft -= BlockFrames;
            m_rendered = m_engine->tailFramesLeft <= 0;
        }
    }
}

void FluidSynthSequencer::stop()
{
    if (!m_playing)
        return;
    m_playing = false;
    m_output.stop();
    if (m_engine) {
        fluid_player_stop(m_engine->player);
        // Channel -1 means every channel, so all notes still sounding are cut.
        fluid_synth_all_sounds_off(m_engine->synth, -1);
    }
}

void FluidSynthSequencer::close()
{
    stop();
    // Dropping the Engine frees the player, synth and settings; open() calls close() first, so
    // only one Engine exists at a time.
    m_engine.reset();
    m_midiPath.clear();
}

} // namespace lirra::media

#pragma once
// The command-string interface for wave capture and MIDI playback: named wave-audio devices
// ("open new type waveaudio alias A") that record, play, report and save a take, and sequencer
// devices ("open FILE type sequencer alias A") that play a MIDI file. Keywords are not case
// sensitive; a file name in double quotes may hold spaces. Commands run synchronously; the
// devices go on recording or playing through events on the caller's thread.

#include "core/recorder/command_string_port.h"
#include "core/recorder/mci_error.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace lirra {

class Sequencer;
class WaveAudioDevice;
class WaveDevice;

class MciInterpreter : public CommandStringPort {
public:
    struct Backends {
        std::function<std::unique_ptr<WaveDevice>()> makeWaveDevice;
        std::function<std::unique_ptr<Sequencer>()> makeSequencer;
    };

    // The sample rates a wave-audio device records at; "set" refuses any other.
    static constexpr int MinRateHz = 6000;
    static constexpr int MaxRateHz = 44100;

    // Takes are kept in scratchFolder while their device is open.
    MciInterpreter(Backends backends, QString scratchFolder);
    ~MciInterpreter() override;

    quint32 mciSendString(const QString &command, QString *returnText) override;
    MciError send(const QString &command, QString *returnText);

private:
    struct SequencerDevice;
    enum class TimeFormat { Milliseconds, Bytes, Samples };
    struct WaveEntry;

    MciError open(const QStringList &words);
    MciError close(const QStringList &words);
    MciError set(WaveEntry &wave, const QStringList &words);
    MciError status(WaveEntry &wave, const QStringList &words, QString *returnText);
    MciError seek(WaveEntry &wave, const QStringList &words);
    MciError play(WaveEntry &wave, const QStringList &words);
    MciError sequencerCommand(SequencerDevice &sequencer, const QString &verb,
                              const QStringList &words, QString *returnText);
    bool aliasInUse(const QString &alias) const;

    Backends m_backends;
    QString m_scratchFolder;
    // Keyed by the alias in lower case.
    std::map<QString, std::unique_ptr<WaveEntry>> m_waves;
    std::map<QString, std::unique_ptr<SequencerDevice>> m_sequencers;
};

} // namespace lirra

#pragma once
// The recorder's device routines: each operation sends its command strings in a fixed order to
// the command-string interface, shows a fixed message for every command that fails and goes on
// with the next one. Holds the recording settings shared with the settings dialog and the texts
// shown in the recorder window.

#include "core/common/message_sink.h"
#include "core/recorder/command_string_port.h"

#include <QString>

namespace lirra {

class modWave {
public:
    modWave(CommandStringPort &commands, MessageSink &messages);

    // Recording settings.
    int captureRate() const { return m_captureRate; }
    void setCaptureRate(int samplesPerSecond) { m_captureRate = samplesPerSecond; }
    int captureChannels() const { return m_captureChannels; }
    void setCaptureChannels(int channels) { m_captureChannels = channels; }
    int captureBits() const { return m_captureBits; }
    void setCaptureBits(int bits) { m_captureBits = bits; }
    bool manualRecording() const { return m_manualRecording; }
    void setManualRecording(bool manual) { m_manualRecording = manual; }
    // The MIDI file played while recording; empty = none.
    const QString &midiFile() const { return m_midiFile; }
    void setMidiFile(const QString &path) { m_midiFile = path; }
    const QString &captionPrefix() const { return m_captionPrefix; }
    void setCaptionPrefix(const QString &prefix) { m_captionPrefix = prefix; }

    const QString &modeText() const { return m_modeText; }
    const QString &statusText() const { return m_statusText; }
    bool pendingRename() const { return m_pendingRename; }
    const QString &shortName() const { return m_shortName; }
    const QString &longName() const { return m_longName; }

    // Block alignment: channels × bits / 8, rounded to a whole number.
    int blockAlignBytes() const;

    void openCapture();
    void applyCaptureFormat();
    void startCapture();
    void stopCapture();
    void playCaptureFrom(qint64 positionMs);
    // The position in ms; 0 when it cannot be read.
    qint64 capturePosition();
    // Reads the device mode into modeText (captionPrefix + the mode word) and returns it.
    QString captureMode();
    // Builds statusText: length in seconds and bytes, channels, bits and rate.
    QString captureStatistics();
    // Saves the take as fileName, deleting an existing file of that name first. Refuses (with the
    // failure message, deleting nothing) a name that is the chosen MIDI file. True on success.
    bool saveCapture(const QString &fileName);
    void closeCapture();
    // Gives a take saved under a short name its long name.
    void finishRename();

    // The short form of a path. This platform has no short names: the path itself.
    static QString shortPathOf(const QString &path);
    static bool fileExists(const QString &path);

private:
    // Sends command; on failure shows each of failureMessages in turn. True on success.
    bool send(const QString &command, std::initializer_list<QString> failureMessages,
              QString *returnText = nullptr);
    static QString signedNumber(double value);

    CommandStringPort &m_commands;
    MessageSink &m_messages;
    int m_captureRate = 11025;
    int m_captureChannels = 1;
    int m_captureBits = 16;
    bool m_manualRecording = true;
    QString m_midiFile;
    QString m_captionPrefix;
    QString m_modeText;
    QString m_statusText;
    bool m_pendingRename = false;
    QString m_shortName;
    QString m_longName;
};

} // namespace lirra

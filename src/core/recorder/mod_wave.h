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
    // Saves the take as fileName. The device writes the whole file beside the target and only
    // then puts it in the place of an existing file, so a failed save leaves that file as it was.
    // File names travel in double quotes: this platform has no short names to fall back on.
    // Refuses (with the failure message) a name that is the chosen MIDI file. True on success.
    bool saveCapture(const QString &fileName);
    void closeCapture();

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
};

} // namespace lirra

#pragma once
// Pure functions of the recorder: the date-and-time text, the two names a take is saved under,
// and the recorder settings read with their bounds.

#include <QDateTime>
#include <QString>
#include <optional>

namespace lirra {

// The one date-and-time text of the recorder: "yyyy-MM-dd HH:mm:ss". It holds no "/", so the
// generated names need no replacement for it.
QString recorderTimeText(const QDateTime &time);

// Parses recorderTimeText's form back, the seconds optional, blanks around allowed. An invalid
// QDateTime for anything else (impossible dates, "25:00", overlong text).
QDateTime parseRecorderTime(const QString &text);

// The name proposed when the user saves a take. With a MIDI file: that file with its extension
// (any case) replaced by ".wav" (never the MIDI file itself). Otherwise
// "Radio_from_<start>_to_<stop>.wav" with ":" and "/" as "-" and " " as "_".
QString manualSaveProposal(const QString &midiFile, const QDateTime &start, const QDateTime &stop);

// A take is a WAV file: a name that does not end in ".wav" (any case) gets it appended, so
// "lesson 1.2" becomes "lesson 1.2.wav" and never loses a part of its name.
QString withWaveExtension(const QString &fileName);

// The file name of an automatically saved programmed take: "Radio_from_<start>_to_<stop>.wav"
// with ":" as "." and " " as "_".
QString automaticSaveName(const QDateTime &start, const QDateTime &stop);

// The recorder's status text (the device layer's "Length recording  12.5 s ( 275625 bytes)",
// "Mono -  16 bits -  22050 samples per second", the programmed-recording line and the times) as
// the window shows it, in Chinese: "录音长度 12.5 秒（275625 字节）", "单声道 - 16 位 - 22050 Hz",
// "定时录音（自动保存）", "开始时间：…". Line breaks stay; text of another form stays as it is.
QString recorderStatusInChinese(const QString &statusText);

// Settings values as the capture device accepts them; nullopt for any other text, which the
// caller replaces by its default.
std::optional<int> parseCaptureRate(const QString &text);     // a whole number of samples per
                                                              // second the interpreter records
std::optional<int> parseCaptureChannels(const QString &text); // 1 or 2
std::optional<int> parseCaptureBits(const QString &text);     // 8 or 16
bool parseAutomaticSave(const QString &text);                 // "False" in any case, else true

} // namespace lirra

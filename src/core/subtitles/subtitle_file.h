#pragma once
// Reading and writing LRC and SRT files as people find them: UTF-8 with or without a BOM, else
// GB18030; CR LF or LF. Every refusal names the line it concerns, in Chinese, for the user.

#include "core/subtitles/subtitle_cue.h"

#include <QByteArray>
#include <optional>

namespace lirra {

// Far beyond any real subtitle file (a feature film's SRT is about 100 KB).
inline constexpr qint64 MaxSubtitleFileBytes = qint64(16) << 20;

// The format named by the file's extension (.lrc, .srt, any case); nullopt for any other.
std::optional<SubtitleFormat> subtitleFormatOfPath(const QString &path);

// The text of a file's bytes: UTF-8 (a BOM is dropped), else GB18030. Refused, with the line,
// when the bytes are neither, or hold control characters other than tab, CR, LF and form feed
// (a binary file).
std::optional<QString> decodeSubtitleText(const QByteArray &bytes, QString *error);

// Cues of a text in the format, sorted by start (cues of the same start keep the file's order).
// Refused when nothing in it is a cue, or a time cannot mean anything; error names the line.
std::optional<QList<SubtitleCue>> parseSubtitles(const QString &text, SubtitleFormat format, QString *error);

// Reads path (at most MaxSubtitleFileBytes) and parses it in the format of its extension.
std::optional<QList<SubtitleCue>> readSubtitleFile(const QString &path, QString *error);

// The bytes of a file: UTF-8 with a BOM, CR LF line ends. SRT cues without an end get one at
// their start; LRC writes starts in hundredths and a multi-line text's further lines unstamped.
QByteArray writeSubtitles(const QList<SubtitleCue> &cues, SubtitleFormat format);

} // namespace lirra

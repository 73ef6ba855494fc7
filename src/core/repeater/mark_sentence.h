#pragma once
// The sentence of a time mark in a lesson's plain text, as the dictation and the course export
// cut it.

#include <QString>

#include <optional>

namespace lirra {

// A lesson text's note starts here; the note is no sentence.
inline const QString LessonNoteMarker = QStringLiteral("<备注>");

// The text before the note marker (the whole text when it has none).
QStringView withoutLessonNote(QStringView lessonText);

// The sentence of the mark "【caption】": from after the mark up to and including the character
// before the next "【"; without a next "【" the text's last character is left out. A sentence of
// at most shortestExcluded characters is empty. nullopt when the mark is not in the text.
std::optional<QStringView> cutMarkSentence(QStringView lessonText, const QString &caption,
                                           qsizetype shortestExcluded);

} // namespace lirra

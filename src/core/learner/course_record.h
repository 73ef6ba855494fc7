#pragma once
// One record of a course file: a lesson header or a sentence. The two texts are kept as the raw
// UTF-16LE bytes of the file, and a text that was never set (stored with dimension count 0) stays
// distinct from a set but empty one, so an unedited course is written back byte for byte.
//
// Lesson header: label = path or file name of the lesson's source sound, body = the lesson's
// exercise text (RTF). Sentence: label = start time in tenths of a second as decimal text,
// body = the English sentence followed by its Chinese translation.

#include <QByteArray>
#include <QString>

#include <optional>

namespace lirra {

struct CourseRecord {
    static constexpr qint32 KindLessonHeader = 0;
    static constexpr qint32 KindSentence = 1;   // any nonzero kind is a sentence
    static constexpr qint32 StateDeleted = 0;
    static constexpr qint32 StateActive = 1;
    static constexpr qint32 ExportedHeaderState = 13189; // written by the export, never read

    qint32 kind = KindSentence;
    qint32 learnedCount = 0; // plays; a header holds the total of its lesson's sentence plays
    qint32 state = StateActive;
    std::optional<QByteArray> label; // nullopt: never set
    std::optional<QByteArray> body;

    bool isLessonHeader() const { return kind == KindLessonHeader; }
    // The texts; a text that was never set reads as "".
    QString labelText() const;
    QString bodyText() const;
    void setLabelText(const QString &text);
    void setBodyText(const QString &text);

    friend bool operator==(const CourseRecord &, const CourseRecord &) = default;
};

} // namespace lirra

#pragma once
// A lesson text in the look of the lessons the program makes: each sentence on its own line after
// its blue 9-point mark "【mmm:sst】", further lines of a sentence as lines of their own, then an
// empty line, "<备注>" and the note, in 12-point 宋体.

#include <QList>
#include <QString>

namespace lirra {

struct LessonSentence {
    qint64 tenths = 0;
    QString text; // lines joined by "\n"
    friend bool operator==(const LessonSentence &, const LessonSentence &) = default;
};

QString lessonTextRtf(const QList<LessonSentence> &sentences, const QString &note = {});

} // namespace lirra

#pragma once
// The demo course source: a UTF-8 text, one item a line (blank lines and lines starting with "#"
// are skipped):
//   course NAME        the course name (ASCII letters and digits, sorting before "media", so
//                      the course keeps its place in the learner's course list when the
//                      repeater's export adds media.yin)
//   lesson NAME        starts a lesson; NAME names its MP3 file, so it holds no "." (the lesson
//                      name is its file name up to the first "."), "/" or "\"
//   note TEXT          the lesson's note
//   ENGLISH | CHINESE  one sentence of the current lesson
// English is printable ASCII only: a curly quote or any other character that takes two bytes in
// code page 936 would start the Chinese part early, and a '"' at its end would be dropped. The
// Chinese part starts with a two-byte character. The sentence text (English, then Chinese) must
// be longer than ten characters without its outer spaces, or the learner would not list it.

#include <QList>
#include <QString>

namespace lirra {

struct DemoSentence {
    QString english;
    QString chinese;
    int line = 0; // 1-based line of the source
    QString text() const { return english + chinese; } // the stored sentence text
};

struct DemoLesson {
    QString name;
    QString note;
    QList<DemoSentence> sentences;
};

struct DemoSource {
    QString courseName;
    QList<DemoLesson> lessons;
    qsizetype sentenceCount() const;
};

// Parses and checks the whole source. On the first fault returns false with
// "line N: what is wrong" in *error.
bool parseDemoSource(const QString &text, DemoSource *out, QString *error);

} // namespace lirra

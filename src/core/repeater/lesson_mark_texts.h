#pragma once
// The time marks in the lesson texts ("【mmm:sst】", blue, 9 points): written where a new mark's
// sentence begins, renamed when a mark moves, taken out with its node, brought in line with the
// lesson's marks when the lesson is shown, highlighted for the selected mark and found under the
// pointer or the caret. Every change of a lesson's text goes through LessonTexts, so it reaches
// the lesson it belongs to and no other.

#include "core/repeater/lesson_text_port.h"
#include "core/repeater/lesson_texts.h"
#include "core/repeater/library_document.h"

#include <QStringList>

namespace lirra {

class LessonMarkTexts {
public:
    // Where a new mark is written: the box on screen (whose text then becomes the lesson's), or
    // both boxes (the editor's text then becomes the lesson's).
    enum class Target { ShownBox, BothBoxes };
    // What the pointer over a text box shows after a hover step.
    enum class Pointer { Unchanged, Default, OverMark };

    LessonMarkTexts(const LibraryDocument &document, LessonTexts &texts, LessonTextPort &port);

    // The mark of `caption` into `lesson`'s text where its sentence begins (newMarkPosition;
    // `caret` is the caret of the box on screen, -1 for none).
    void insert(qsizetype lesson, const QString &caption, Target target, int caret);
    // The mark of `oldCaption` gets `newCaption`, in the record (when found there) and on screen.
    void retime(qsizetype lesson, const QString &oldCaption, const QString &newCaption);
    // The marks of `oldCaptions` leave `lesson`'s record; the marks of `newCaptions` go to its top,
    // in their order. The reader follows when the lesson is shown again.
    void replaceAll(qsizetype lesson, const QStringList &oldCaptions, const QStringList &newCaptions);
    // The mark of `caption` leaves the record and the reader.
    void remove(qsizetype lesson, const QString &caption);
    // Gives the reader's text a mark for each of `captions` it lacks: an old six-character mark is
    // completed in place, the others go to the top in the order given. The change reaches the
    // lesson at its next commit. Nothing in edit mode, where the editor's text is the lesson's.
    void reconcile(const QStringList &captions);
    // Selects the mark of `caption` (the first "【" + caption) in the reader.
    void highlight(const QString &caption);
    // A mouse move over the reader (or the editor, in edit mode) with no button held;
    // `characterPosition` is the plain-text position under the pointer, -1 for none. Over a mark
    // with "00" inside, the reader takes the focus and the mark is selected (and made blue unless
    // it is `selectedCaption`, the selected mark's). The first step after a key in the editor does
    // nothing.
    Pointer hover(int characterPosition, const QString &selectedCaption);
    void editorKeyPressed() { m_hoverSkip = true; }
    // The caption of the mark a click in the reader finds at its caret; empty for none.
    QString captionAtCaret() const;

private:
    using Box = LessonTextPort::Box;
    void replace(Box box, const QString &oldCaption, const QString &newCaption);
    void writeMarks(Box box, int at, const QString &marks);

    const LibraryDocument &m_document;
    LessonTexts &m_texts;
    LessonTextPort &m_port;
    bool m_hoverSkip = false;
};

} // namespace lirra

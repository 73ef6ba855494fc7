#pragma once
// Small text libraries written as shapes (see library_shape.h) whose lessons hold their marks in
// their texts, as the repeater reads them.

#include "core/repeater/library_tree.h"
#include "support/fakes/fake_lesson_text.h"
#include "support/library_shape.h"

namespace lirra::test {

// The library of `shape`; lesson X's text is "X" followed by one line per mark: "【caption】" and
// then `sentence`, in which every "%1" stands for the mark's caption.
inline LibraryContent libraryWithMarkTexts(const QString &shape, const QString &sentence)
{
    LibraryContent c = libraryOfShape(shape);
    const LibraryTree tree(c);
    for (qsizetype lesson : tree.childrenOf(-1)) {
        QStringList lines{c.nodes.at(lesson).captionText()};
        for (qsizetype mark : tree.childrenOf(lesson)) {
            const QString caption = c.nodes.at(mark).captionText();
            lines << QStringLiteral("【") + caption + QStringLiteral("】") + QString(sentence).replace(QStringLiteral("%1"), caption);
        }
        FakeLessonText text;
        text.editor.text = lines.join(QStringLiteral("\r\n"));
        c.nodes[lesson].setRichTextString(text.rtf(LessonTextPort::Box::Editor));
    }
    return c;
}

} // namespace lirra::test

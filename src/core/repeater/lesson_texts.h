#pragma once
// Which lesson each of the repeater's two text boxes shows, and the only way their text reaches
// a lesson's record.
//
// Invariant owned here: a box is committed only into the lesson it was filled from, and the box
// on screen is committed before it shows another lesson (or nothing). A box filled from no lesson
// (empty, or a text the caller wrote itself) is never committed. The box on screen is the editor
// in edit mode, else the reader; the hidden one may be stale and is refilled from the record when
// it is shown or needed.
//
// Lessons are record positions, which a structural edit changes: when the library's structure is
// about to be replaced the box on screen is committed (into the records as they still are) and
// both boxes then count as showing no lesson; a box still holding exactly the bytes of the lesson
// it is next asked to show takes that lesson again without a refill. A caller that copies the
// records to edit them commits first (commit()), so that the copy holds the text on screen.

#include "core/repeater/lesson_text_port.h"
#include "core/repeater/library_document.h"

#include <QByteArray>
#include <QMetaObject>

namespace lirra {

class LessonTexts {
public:
    using Box = LessonTextPort::Box;

    LessonTexts(LibraryDocument &document, LessonTextPort &port);
    ~LessonTexts();
    LessonTexts(const LessonTexts &) = delete;
    LessonTexts &operator=(const LessonTexts &) = delete;

    bool editMode() const { return m_editMode; }
    Box shownBox() const { return m_editMode ? LessonTextPort::Editor : LessonTextPort::Reader; }
    // The lesson the box on screen was filled from; -1 for none.
    qsizetype shownLesson() const { return cache(shownBox()).lesson; }

    // Commits the box on screen, then fills it with `lesson`'s text unless it shows that text
    // already (typing and the caret then stay).
    void show(qsizetype lesson);
    // Commits the box on screen, then empties both boxes.
    void showNothing();
    // Copies the box on screen into the lesson it shows when it changed since it was filled or
    // committed. A box whose record was rewritten meanwhile without the box changing keeps the
    // newer record.
    void commit();
    // Edit mode on: the editor shows what the reader showed; off: the reader shows the editor's.
    // The box leaving the screen is committed first.
    void setEditMode(bool on);

    // For edits of a lesson's text that the caller then stores (storeEditor): `box` is filled with
    // `lesson`'s record unless it shows it unchanged; the box on screen is committed before it
    // leaves its lesson.
    void fill(Box box, qsizetype lesson);
    // The editor's text becomes `lesson`'s record. Refused (false) unless the editor was filled
    // from that lesson.
    bool storeEditor(qsizetype lesson);
    // The RTF the editor writes for `plainText` (CR LF starts a paragraph); the editor is left
    // showing no lesson. For a new lesson's first text.
    QString rtfOfPlainText(const QString &plainText);
    // The box shows `lesson`'s record as it is, unchanged.
    bool boxShows(Box box, qsizetype lesson) const;
    // The box was filled from `lesson` (it may have changed since).
    bool holds(Box box, qsizetype lesson) const { return cache(box).lesson == lesson; }

private:
    struct Cache {
        qsizetype lesson = -1;
        QByteArray richText; // the record bytes the box was last filled from or stored into
    };
    Cache &cache(Box box) { return box == LessonTextPort::Editor ? m_editor : m_reader; }
    const Cache &cache(Box box) const { return box == LessonTextPort::Editor ? m_editor : m_reader; }
    bool isLesson(qsizetype position) const;
    void forgetLessons();

    LibraryDocument &m_document;
    LessonTextPort &m_port;
    bool m_editMode = false;
    Cache m_editor;
    Cache m_reader;
    QMetaObject::Connection m_structureWatch;
};

} // namespace lirra

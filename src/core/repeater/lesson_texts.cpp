#include "core/repeater/lesson_texts.h"

namespace lirra {

LessonTexts::LessonTexts(LibraryDocument &document, LessonTextPort &port) : m_document(document), m_port(port)
{
    // Positions are about to change: what is on screen goes into the records as they still are.
    m_structureWatch = QObject::connect(&m_document, &LibraryDocument::aboutToReplaceStructure, [this] {
        commit();
        m_editor.lesson = -1;
        m_reader.lesson = -1;
    });
}

LessonTexts::~LessonTexts()
{
    QObject::disconnect(m_structureWatch);
}

bool LessonTexts::isLesson(qsizetype position) const
{
    const LibraryTree &tree = m_document.tree();
    return tree.contains(position) && tree.isTopLevel(position);
}

bool LessonTexts::boxShows(Box box, qsizetype lesson) const
{
    const Cache &c = cache(box);
    return c.lesson == lesson && isLesson(lesson) && !m_port.isModified(box)
           && c.richText == m_document.content().nodes.at(lesson).richText;
}

void LessonTexts::show(qsizetype lesson)
{
    fill(shownBox(), lesson);
}

void LessonTexts::showNothing()
{
    commit();
    m_port.setText(LessonTextPort::Editor, QString());
    m_port.setText(LessonTextPort::Reader, QString());
    m_editor = {};
    m_reader = {};
}

void LessonTexts::commit()
{
    const Box box = shownBox();
    const qsizetype lesson = cache(box).lesson;
    if (!isLesson(lesson) || !m_port.isModified(box))
        return;
    // The record takes the editor's form of the text, also when the reader is on screen.
    if (box == LessonTextPort::Reader) {
        m_port.setRtf(LessonTextPort::Editor, m_port.rtf(LessonTextPort::Reader));
        m_editor.lesson = lesson;
    }
    storeEditor(lesson);
    if (box == LessonTextPort::Reader) {
        m_port.setModified(LessonTextPort::Reader, false);
        m_reader = m_editor;
    }
}

void LessonTexts::setEditMode(bool on)
{
    if (on == m_editMode)
        return;
    commit();
    const qsizetype lesson = shownLesson();
    const Box from = shownBox();
    m_editMode = on;
    const Box to = shownBox();
    if (isLesson(lesson)) {
        fill(to, lesson);
        return;
    }
    // No lesson on screen (an unreadable library): the text moves across as it is.
    m_port.setRtf(to, m_port.rtf(from));
    cache(to) = {};
}

void LessonTexts::fill(Box box, qsizetype lesson)
{
    if (box == shownBox())
        commit();
    if (boxShows(box, lesson) || !isLesson(lesson))
        return;
    const NodeRecord &record = m_document.content().nodes.at(lesson);
    // A box left without its lesson by a structural edit, still holding exactly this record's
    // text, takes it as its lesson without being filled again (long texts, the caret).
    Cache &c = cache(box);
    if (c.lesson < 0 && !c.richText.isNull() && !m_port.isModified(box) && c.richText == record.richText) {
        c.lesson = lesson;
        return;
    }
    m_port.setRtf(box, record.richTextString());
    c = {lesson, record.richText};
}

bool LessonTexts::storeEditor(qsizetype lesson)
{
    if (m_editor.lesson != lesson || !isLesson(lesson))
        return false;
    m_document.setRichText(lesson, m_port.rtf(LessonTextPort::Editor));
    m_port.setModified(LessonTextPort::Editor, false);
    m_editor.richText = m_document.content().nodes.at(lesson).richText;
    return true;
}

QString LessonTexts::rtfOfPlainText(const QString &plainText)
{
    if (shownBox() == LessonTextPort::Editor)
        commit();
    m_port.setText(LessonTextPort::Editor, plainText);
    m_editor = {};
    return m_port.rtf(LessonTextPort::Editor);
}

} // namespace lirra

/*
 * Turns each key press and each input-method commit into one character code and passes it to
 * onAnswerKey. The TypingAction it returns decides the outcome: the character goes into the box as
 * typed, replaces the next character or is inserted, checkRequested is emitted, or the character
 * is dropped. m_backspaceHeld is set on a Backspace press and cleared on the next release that is
 * not an auto-repeat, and each TypingInput carries it. applyCheck later colours the text by an
 * AnswerCheck and inserts red "#" marks where the check put them.
 */
#include "gui/widgets/answer_box.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>

namespace lirra::gui {

AnswerBox::AnswerBox(TypingVariant variant, QWidget *parent) : RichTextBox(parent), m_variant(variant)
{
    setUndoRedoEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptRichText(false);
}

void AnswerBox::keyPressEvent(QKeyEvent *event)
{
    // Set before the rules test, so the held state is tracked even while the rules are off.
    if (event->key() == Qt::Key_Backspace)
        m_backspaceHeld = true;
    if (!m_rulesOn || isReadOnly()) {
        RichTextBox::keyPressEvent(event);
        return;
    }
    // Code 0 means the key makes no character; Ctrl+letter maps to 1 to 26, so Ctrl+A gives 1.
    char16_t code = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        code = EnterKey;
    else if (event->key() == Qt::Key_Backspace)
        code = BackspaceKey;
    else if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        code = char16_t(event->key() - Qt::Key_A + 1); // a control character, as Ctrl+V types 22
    else if (!event->text().isEmpty())
        code = event->text().front().unicode();
    if (code == 0) {
        // Keys without a character: moving and Delete work as in any box.
        RichTextBox::keyPressEvent(event);
        return;
    }
    if (code == BackspaceKey || (m_backspaceHeld && code != EnterKey)) {
        // A passing key is handled by the box itself.
        TypingInput in;
        in.backspaceHeld = m_backspaceHeld;
        in.key = code;
        if (onAnswerKey(in).kind == TypingAction::Pass) {
            RichTextBox::keyPressEvent(event);
            return;
        }
    }
    // Accepted here because typeCharacter edits the text itself, or deliberately leaves it alone.
    event->accept();
    typeCharacter(code);
}

void AnswerBox::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases keep the flag set, so a Backspace held down counts as held the whole
    // time.
    if (!event->isAutoRepeat())
        m_backspaceHeld = false;
    RichTextBox::keyReleaseEvent(event);
}

void AnswerBox::inputMethodEvent(QInputMethodEvent *event)
{
    // Events with only pre-edit text pass to the box unchanged.
    if (!m_rulesOn || isReadOnly() || event->commitString().isEmpty()) {
        RichTextBox::inputMethodEvent(event);
        return;
    }
    const QString commit = event->commitString();
    // Rebuilt without the commit string, so the box still shows the pre-edit text while each
    // committed character goes through the rules one at a time.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    RichTextBox::inputMethodEvent(&rest);
    for (QChar c : commit)
        typeCharacter(c.unicode());
    event->accept();
}

void AnswerBox::mousePressEvent(QMouseEvent *event)
{
    RichTextBox::mousePressEvent(event);
    emit mousePressed();
}

void AnswerBox::mouseMoveEvent(QMouseEvent *event)
{
    RichTextBox::mouseMoveEvent(event);
    emit mouseMoved();
}

void AnswerBox::mouseReleaseEvent(QMouseEvent *event)
{
    RichTextBox::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), event->globalPosition().toPoint());
}

void AnswerBox::focusInEvent(QFocusEvent *event)
{
    RichTextBox::focusInEvent(event);
    emit focusGained();
}

void AnswerBox::typeCharacter(char16_t code)
{
    const QString plain = text();
    TypingInput in;
    in.text = plain;
    in.caret = selectionStart();
    in.key = code;
    // Without a callback the reference length is 0.
    in.referenceLength = m_referenceLength ? m_referenceLength() : 0;
    in.variant = m_variant;
    in.backspaceHeld = m_backspaceHeld;
    // For Enter, this is the callback's answer, or true when no callback is set; for every other
    // key it is false.
    in.enterChecks = code == EnterKey && m_enterChecks ? m_enterChecks() : code == EnterKey;
    const TypingAction action = onAnswerKey(in);
    switch (action.kind) {
    case TypingAction::Pass:
        // Pass returns early, so the caret stays where replaceSelection left it rather than moving
        // to action.caret.
        replaceSelection(QString(QChar(code)));
        return;
    case TypingAction::ReplaceNext:
        // Selects one character at the caret so that the typed one overwrites it.
        select(in.caret, 1);
        replaceSelection(QString(QChar(code)));
        break;
    case TypingAction::Insert:
        select(in.caret, 0);
        replaceSelection(QString(QChar(code)));
        break;
    case TypingAction::CheckThenDrop:
        emit checkRequested();
        break;
    case TypingAction::Drop:
        break;
    }
    // Every kind except Pass places the caret where the rules say.
    setSelectionStart(action.caret);
}

void AnswerBox::applyCheck(const AnswerCheck &check)
{
    QTextCursor cursor(document());
    // One edit block makes the inserts and colouring a single document change.
    cursor.beginEditBlock();
    // Walk the result: inserted "#" go into the box, runs of equal marks are coloured at once.
    int position = 0;
    int inserted = 0;
    const int length = int(check.text.size());
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    QTextCharFormat blue;
    blue.setForeground(QColor(0, 0, 255));
    while (position < length) {
        if (inserted < check.inserted.size() && check.inserted[inserted] == position) {
            cursor.setPosition(toDocumentPosition(position));
            cursor.insertText(QStringLiteral("#"), red);
            ++inserted;
            ++position;
            continue;
        }
        const QChar mark = check.marks[position];
        int end = position + 1;
        const int nextInsert = inserted < check.inserted.size() ? check.inserted[inserted] : length;
        // A run stops at the next insertion, so a "#" never falls inside a coloured run; for
        // example, marks "BBR-" give blue on 0 to 2, red on 2 to 3, and nothing on 3.
        while (end < nextInsert && check.marks[end] == mark)
            ++end;
        // "-" leaves the characters as they were, "B" colours them blue, and any other mark
        // colours them red.
        if (mark != QLatin1Char('-')) {
            cursor.setPosition(toDocumentPosition(position));
            cursor.setPosition(toDocumentPosition(end), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(mark == QLatin1Char('B') ? blue : red);
        }
        position = end;
    }
    cursor.endEditBlock();
    setSelectionStart(0);
}

} // namespace lirra::gui

#pragma once
// A rich-text box that takes typed characters only under the answer typing rules (see
// core/practice/answer_typing.h): keys, input-method commits and Enter all go through them.
// Keys without a character (arrows, Home, End, Delete) move and delete as usual.
//
// The box has no undo of its own and no default context menu; Enter emits checkRequested(), and
// the owner checks and calls applyCheck() before the caret is placed.

#include "core/practice/answer_check.h"
#include "core/practice/answer_typing.h"
#include "gui/widgets/rich_text_box.h"

#include <functional>

namespace lirra::gui {

class AnswerBox : public RichTextBox {
    Q_OBJECT
public:
    explicit AnswerBox(TypingVariant variant, QWidget *parent = nullptr);

    // The reference answer's length in characters (the caret's limit); asked on every key.
    void setReferenceLength(std::function<int()> length) { m_referenceLength = std::move(length); }
    // Whether Enter checks (else it is one more non-letter key); asked on every Enter.
    void setEnterChecks(std::function<bool()> checks) { m_enterChecks = std::move(checks); }
    // Off: the box takes keys as a plain rich-text box does.
    void setTypingRulesOn(bool on) { m_rulesOn = on; }
    bool typingRulesOn() const { return m_rulesOn; }
    bool backspaceHeld() const { return m_backspaceHeld; }

    // Colours the text by a check of it: right blue, wrong red, the inserted "#" red; untouched
    // characters keep their colour. Then the caret goes to 0 with an empty selection.
    void applyCheck(const AnswerCheck &check);

    // One typed character through the rules (what a key press or an input-method commit does).
    void typeCharacter(char16_t code);

signals:
    void checkRequested();
    // Mouse and focus events, each after the box's own handling of it.
    void mousePressed();
    void mouseMoved();
    void mouseReleased(Qt::MouseButton button, const QPoint &globalPosition);
    void focusGained();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    TypingVariant m_variant;
    std::function<int()> m_referenceLength;
    std::function<bool()> m_enterChecks;
    bool m_rulesOn = true;
    bool m_backspaceHeld = false;
};

} // namespace lirra::gui

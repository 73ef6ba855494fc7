#pragma once
// The repeater's dictation panel (Picture8): the answer line (hidden while the learner types),
// the hint line, the one-line typing box and the button "答案". The prompt comes from the lesson
// text on screen and the selected mark's caption; Enter in the typing box checks skipping the
// answer's letter at a typed space, "答案" shows or hides the answer line and checks skipping the
// typed space.

#include "core/practice/answer_check.h"
#include "core/repeater/dictation_prompt.h"

#include <QObject>

class QFrame;
class QLabel;
class QPushButton;

namespace lirra::gui {

class AnswerBox;

class DictationPanel : public QObject {
    Q_OBJECT
public:
    // Builds the panel's controls inside frame (the white Picture8).
    explicit DictationPanel(QFrame *frame);

    // Cuts and splits the mark's sentence, fills the panel and builds the template; the caret
    // goes to 0 and the typing box takes the focus. Until the learner types, the caret stays at
    // 0 however the box gets the focus back (a click into it included), so the first letter
    // always fills the first blank.
    void startDictation(QStringView lessonText, const QString &caption);
    // The check: "答案" (SkipTyped) first toggles the answer line and checks only a text of at
    // least 3 characters.
    void checkDictation(CheckRule rule);
    // Places the controls inside the frame, centred as the panel's width asks.
    void layoutControls();

    const DictationPrompt &prompt() const { return m_prompt; }
    AnswerBox *typingBox() const { return m_typing; }
    QLabel *answerLine() const { return m_answer; }
    QLabel *hintLine() const { return m_hint; }
    QPushButton *answerButton() const { return m_button; }

private:
    void keepCaretOnUntouchedTemplate();

    QFrame *m_frame;
    QLabel *m_answer;
    QLabel *m_hint;
    AnswerBox *m_typing;
    QPushButton *m_button;
    QFrame *m_line;
    DictationPrompt m_prompt;
};

} // namespace lirra::gui

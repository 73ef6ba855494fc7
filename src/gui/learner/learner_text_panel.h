#pragma once
// The learner's text panel ("Picture2"): the English and Chinese lines, the answer box in its
// dictation, exercise and full-text uses, the thin line, "答案" and "Lirra朗读". It shows the
// session's lines and text panel state; where each control stands comes from the window's
// layout, asked for through the given function whenever the panel or its content changes size.

#include "core/learner/learner_layout.h"

#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;

namespace lirra {

class LearnerSession;

namespace gui {
class AnswerBox;
class LearnerAnswerBox;
}

class LearnerTextPanel : public QWidget {
    Q_OBJECT
public:
    LearnerTextPanel(LearnerSession &session, std::function<learner_layout::Layout()> layout,
                     QWidget *parent = nullptr);

    gui::AnswerBox *answerBox() const { return m_answerBox; }
    // The exercise the learner edited, none when it is not shown or was not edited.
    std::optional<QString> editedExercise() const;

    // The session's text panel state: what is shown, read-only or hidden.
    void refreshState();
    void refreshLines();
    void layOut();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshAnswer();

    LearnerSession &m_session;
    std::function<learner_layout::Layout()> m_layout;
    QLabel *m_englishLine = nullptr;        // Label1
    QLabel *m_chineseLine = nullptr;        // Label2
    gui::AnswerBox *m_answerBox = nullptr;  // RichTextBox1
    gui::LearnerAnswerBox *m_answer = nullptr;
    QFrame *m_thinLine = nullptr;           // Line1
    QPushButton *m_answerButton = nullptr;  // Command2
    QPushButton *m_readAloudButton = nullptr; // Command6
};

} // namespace lirra

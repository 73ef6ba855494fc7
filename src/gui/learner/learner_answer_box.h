#pragma once
// The learner's answer box (RichTextBox1) in its three uses: the dictation line checked by Enter
// and by "答案" (Command2), the exercise text with its menu "习题格式" and ten-step undo, and the
// full text for reading, whose selections stay short. In every use a selection of more than one
// character enables "Lirra朗读" (Command6).

#include "core/learner/learner_view.h"
#include "core/practice/answer_check.h"

#include <QObject>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;

namespace lirra::gui {

class AnswerBox;
class RichTextUndo;

class LearnerAnswerBox : public QObject {
    Q_OBJECT
public:
    // The reference of the check is the English line's text; view() tells the window's view.
    LearnerAnswerBox(AnswerBox *box, QLabel *englishLine, QPushButton *answerButton, QPushButton *readAloudButton,
                     std::function<LearnerView()> view);

    // "答案": focus to the box, the English line shown or hidden (answerShown), and a check by the
    // button's rule when the answer has at least 3 characters.
    void showAnswer();
    void checkAnswer(CheckRule rule);
    // The box shows the exercise text; the undo restarts from it.
    void beginExercise(const QString &rtf);
    // Exercise mode: the undo restarts from what the box shows now, and every change is a step.
    void restartExercise();
    // The box shows something else: changes are no steps.
    void endExercise();

    // The menu "习题格式" by item index (0 to 17); the colour and size sub-menus by theirs.
    void onExerciseMenu(int index);
    void onExerciseColour(int index);
    void onExerciseSize(int index);

    QMenu *exerciseMenu() const { return m_menu; }
    RichTextUndo *undo() const { return m_undo; }
    // Enables the menu's items as the ring and the selection allow (done before it opens).
    void prepareMenu();

signals:
    void answerShown(bool shown);

private:
    void onTextChanged();
    void selectionChanged();
    void mouseReleased(Qt::MouseButton button, const QPoint &globalPosition);
    void buildMenu();

    AnswerBox *m_box;
    QLabel *m_englishLine;
    QPushButton *m_answerButton;
    QPushButton *m_readAloudButton;
    std::function<LearnerView()> m_view;
    RichTextUndo *m_undo;
    QMenu *m_menu = nullptr;
};

} // namespace lirra::gui

#pragma once
// The sentence edit controls of the learner's lists panel, bound to the session: the edit
// buttons Command1(0..4) "↓删除" "↑恢复" "保存修改" "拆分" "合并", the arrow buttons
// Command7(0..3) (start earlier, start later, end earlier, end later by 0.2 s) and the shift
// labels Label8(0) and Label8(1). The sentence text box gives the text "保存修改" stores; a click
// in the deleted-sentence list chooses the row "↑恢复" restores. The controls are children of the
// given parent; where they stand is the window's layout.

#include <QObject>

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace lirra {

class LearnerSession;

class SentenceEditControls : public QObject {
    Q_OBJECT
public:
    SentenceEditControls(LearnerSession &session, QPlainTextEdit *sentenceText, QTreeWidget *deletedList,
                         QWidget *parent);

    QPushButton *editButton(int index) const { return m_edit.at(index); }
    QPushButton *arrowButton(int index) const { return m_arrows.at(index); }
    QLabel *shiftLabel(int index) const { return m_shift.at(index); }

private:
    void refreshShift();

    LearnerSession &m_session;
    QPlainTextEdit *m_sentenceText;
    std::array<QPushButton *, 5> m_edit{};
    std::array<QPushButton *, 4> m_arrows{};
    std::array<QLabel *, 2> m_shift{};
};

} // namespace lirra

#pragma once
// The learner window's hard-sentence controls, bound to LearnerHardSentences: the toolbar buttons
// "难句" (F6; pressed while the selected sentence is marked), "难句复习" (a view button) and
// "又错了" (F7; only in the review), and the review panel: the sentence's English and Chinese
// lines as the browse view shows them, the review's status line and the list of the course's
// hard sentences with their next review ("今天", a date, or "已掌握").

#include <QObject>

class QAction;
class QActionGroup;
class QLabel;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace lirra {

class LearnerHardSentences;
class LearnerSession;

class HardSentenceControls : public QObject {
    Q_OBJECT
public:
    // Appends the three buttons to the toolbar ("难句复习" joins the view buttons' group).
    HardSentenceControls(LearnerHardSentences &hard, LearnerSession &session, QToolBar *toolbar,
                         QActionGroup *viewGroup, QObject *parent = nullptr);

    QWidget *panel() const { return m_panel; } // the review panel, for the window's panel stack
    QAction *reviewAction() const { return m_review; }

private:
    void refreshButtons();
    void refreshLines();
    void refreshList();

    LearnerHardSentences &m_hard;
    LearnerSession &m_session;
    QAction *m_mark = nullptr;
    QAction *m_review = nullptr;
    QAction *m_failed = nullptr;
    QWidget *m_panel = nullptr;
    QLabel *m_english = nullptr;
    QLabel *m_chinese = nullptr;
    QLabel *m_status = nullptr;
    QTreeWidget *m_list = nullptr;
};

} // namespace lirra

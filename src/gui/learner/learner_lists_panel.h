#pragma once
// The learner's lists panel ("Picture1"): the course list, the lesson list, the sentence list with
// the sentence's text and its edit controls, the deleted sentences, and the splitter between the
// lesson list and the sentence lists. It shows the session's lists and selection; the current row
// of the sentence list, however it was reached (a click, the arrow keys), is the session's
// selected sentence, and a click also plays it once. Where each control stands is the window's
// layout (layOut).

#include "core/learner/learner_layout.h"

#include <QWidget>

class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

namespace lirra {

class LearnerSession;
class SentenceEditControls;

namespace gui {
class SplitterBar;
}

class LearnerListsPanel : public QWidget {
    Q_OBJECT
public:
    explicit LearnerListsPanel(LearnerSession &session, QWidget *parent = nullptr);

    // The course files, the one in use current.
    void refreshCourses();
    void layOut(const learner_layout::Layout &layout);

signals:
    // The splitter was dragged: where the learner wants its left edge, before clamping.
    void splitterDragged(int wantedLeftTwips);

private:
    void refreshLessonList();
    void refreshSentenceLists();
    void selectSentenceRow(int row);
    void updateLearned(int lessonRow, int sentenceRow);

    LearnerSession &m_session;
    QListWidget *m_courseList = nullptr;   // File1
    QTreeWidget *m_lessonList = nullptr;   // ListView1
    QTreeWidget *m_sentenceList = nullptr; // ListView2
    QTreeWidget *m_deletedList = nullptr;  // ListView3
    QPlainTextEdit *m_sentenceText = nullptr; // Text5
    gui::SplitterBar *m_splitter = nullptr;   // picSplit
    SentenceEditControls *m_editControls = nullptr; // Command1(0..4), Command7(0..3), Label8(0..1)
};

} // namespace lirra

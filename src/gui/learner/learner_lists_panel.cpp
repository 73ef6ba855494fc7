/*
 * Builds the lists panel's child widgets, places them by twips from the window layout, and mirrors
 * LearnerSession into them. User actions go one way: clicking a course, a lesson or a sentence, or
 * moving the current sentence row, calls into the session by row index. The session's signals come
 * back to the refresh methods, which rebuild or update the lists under QSignalBlockers, so showing
 * the session's state does not call the session again. The sentence text box and the deleted list
 * are shared with SentenceEditControls, whose buttons and labels layOut positions.
 */
#include "gui/learner/learner_lists_panel.h"

#include "core/learner/learner_session.h"
#include "gui/common/named_widget.h"
#include "gui/common/splitter_bar.h"
#include "gui/learner/sentence_edit_controls.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace lirra {

namespace {

using gui::named;

// Builds a flat, single-selection list in which every column but the last sizes to its contents
// and the last column stretches. For example, with five columns, columns 0 to 3 fit their text and
// column 4 takes the rest.
QTreeWidget *makeList(const QString &objectName, const QString &accessibleName, const QStringList &columns)
{
    auto *list = named(new QTreeWidget, objectName, accessibleName);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
    // The number columns take what their texts need; the texts get the rest.
    for (int column = 0; column + 1 < columns.size(); ++column)
        list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    return list;
}

// The column order matches the five columns that the sentence and deleted lists get from makeList.
QTreeWidgetItem *sentenceItem(const SentenceRow &row)
{
    return new QTreeWidgetItem(QStringList{QString::number(row.number), QString::number(row.index),
                                           QString::number(row.learned), row.english, row.chinese});
}

} // namespace

LearnerListsPanel::LearnerListsPanel(LearnerSession &session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    named(this, QStringLiteral("Picture1"), QStringLiteral("列表面板"));
    m_courseList = named(new QListWidget(this), QStringLiteral("File1"), QStringLiteral("课本列表"));
    m_lessonList = makeList(QStringLiteral("ListView1"), QStringLiteral("课程列表"),
                            {QStringLiteral("序号"), QStringLiteral("索引"), QStringLiteral("已学"),
                             QStringLiteral("句子"), QStringLiteral("课程")});
    const QStringList sentenceColumns{QStringLiteral("序号"), QStringLiteral("索引"), QStringLiteral("已学"),
                                      QStringLiteral("原文"), QStringLiteral("译文")};
    m_sentenceList = makeList(QStringLiteral("ListView2"), QStringLiteral("句子列表"), sentenceColumns);
    m_deletedList = makeList(QStringLiteral("ListView3"), QStringLiteral("已删除的句子"), sentenceColumns);
    m_sentenceText = named(new QPlainTextEdit, QStringLiteral("Text5"), QStringLiteral("句子文本"));
    m_sentenceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A sentence text has no tabs: Tab and Shift+Tab move the focus, as everywhere else.
    m_sentenceText->setTabChangesFocus(true);
    // makeList and the text box create their widgets without a parent; this loop makes them
    // children of the panel, which places them with layOut.
    for (QWidget *child : {static_cast<QWidget *>(m_lessonList), static_cast<QWidget *>(m_sentenceList),
                           static_cast<QWidget *>(m_sentenceText), static_cast<QWidget *>(m_deletedList)})
        child->setParent(this);
    // Column 3 becomes resizable and the last column stops stretching, so both text columns keep
    // the widths that layOut gives them.
    for (QTreeWidget *list : {m_sentenceList, m_deletedList}) {
        // "原文" and "译文" take their widths from the layout.
        list->header()->setSectionResizeMode(3, QHeaderView::Interactive);
        list->header()->setStretchLastSection(false);
    }
    m_splitter = named(new gui::SplitterBar(this), QStringLiteral("picSplit"), QStringLiteral("分隔条"));
    m_splitter->setToolTip(QStringLiteral("拖动调整列表宽度"));
    // The wanted left edge is the bar's own left edge in twips plus the drag offset; for example,
    // 3000 + 45 gives 3045. Clamping is left to the receiver.
    connect(m_splitter, &gui::SplitterBar::dragged, this,
            [this](int mouseXTwips) { emit splitterDragged(toTwips(m_splitter->x()) + mouseXTwips); });
    m_editControls = new SentenceEditControls(m_session, m_sentenceText, m_deletedList, this);

    // Each list click passes only a row index; the session decides what the click means.
    connect(m_courseList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_session.chooseCourse(m_courseList->row(item)); });
    connect(m_lessonList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { m_session.clickLesson(m_lessonList->indexOfTopLevelItem(item)); });
    // currentItemChanged also fires on arrow keys, so keyboard moves select a sentence too. A null
    // item selects nothing.
    connect(m_sentenceList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_session.selectSentence(m_sentenceList->indexOfTopLevelItem(item));
    });
    // A click is reported apart from the current-row change, so clicking the row that is already
    // current still reaches the session.
    connect(m_sentenceList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { m_session.clickSentence(m_sentenceList->indexOfTopLevelItem(item)); });

    connect(&m_session, &LearnerSession::courseOpened, this, &LearnerListsPanel::refreshCourses);
    connect(&m_session, &LearnerSession::lessonListChanged, this, &LearnerListsPanel::refreshLessonList);
    connect(&m_session, &LearnerSession::sentenceListsChanged, this, &LearnerListsPanel::refreshSentenceLists);
    connect(&m_session, &LearnerSession::sentenceSelected, this, &LearnerListsPanel::selectSentenceRow);
    connect(&m_session, &LearnerSession::learnedChanged, this, &LearnerListsPanel::updateLearned);
}

void LearnerListsPanel::refreshCourses()
{
    // The blocker keeps the refill quiet; a negative course position leaves no current row.
    const QSignalBlocker block(m_courseList);
    m_courseList->clear();
    m_courseList->addItems(m_session.courseFiles());
    if (m_session.coursePosition() >= 0)
        m_courseList->setCurrentRow(m_session.coursePosition());
}

void LearnerListsPanel::refreshLessonList()
{
    // Only the rows are rebuilt here; the lesson list's current row is set in
    // refreshSentenceLists.
    m_lessonList->clear();
    for (const LessonRow &row : m_session.lessonRows())
        m_lessonList->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString::number(row.number), QString::number(row.index), QString::number(row.learned),
                        QString::number(row.sentences), row.name}));
}

void LearnerListsPanel::refreshSentenceLists()
{
    // Filling the lists moves their current rows; the session's selection is shown, not changed.
    const QSignalBlocker blockSentences(m_sentenceList);
    const QSignalBlocker blockDeleted(m_deletedList);
    m_sentenceList->clear();
    m_deletedList->clear();
    QList<QTreeWidgetItem *> items;
    for (const SentenceRow &row : m_session.sentenceRows())
        items << sentenceItem(row);
    m_sentenceList->addTopLevelItems(items);
    items.clear();
    for (const SentenceRow &row : m_session.deletedRows())
        items << sentenceItem(row);
    m_deletedList->addTopLevelItems(items);
    // topLevelItem returns null for an out-of-range row, such as -1, so the list's current row
    // then stays as it was.
    if (QTreeWidgetItem *lesson = m_lessonList->topLevelItem(m_session.selectedLessonRow()))
        m_lessonList->setCurrentItem(lesson);
    if (QTreeWidgetItem *deleted = m_deletedList->topLevelItem(m_session.selectedDeletedRow()))
        m_deletedList->setCurrentItem(deleted);
    // Shows the selected sentence and its text by the same path that the sentenceSelected signal
    // uses.
    selectSentenceRow(m_session.selectedSentenceRow());
}

void LearnerListsPanel::selectSentenceRow(int row)
{
    // The blocker stops the row change from reaching the session. The text is set even when the
    // row has no item, so the box always shows the session's sentence text.
    const QSignalBlocker block(m_sentenceList);
    if (QTreeWidgetItem *item = m_sentenceList->topLevelItem(row)) {
        m_sentenceList->setCurrentItem(item);
        m_sentenceList->scrollToItem(item);
    }
    m_sentenceText->setPlainText(m_session.sentenceText());
}

void LearnerListsPanel::updateLearned(int lessonRow, int sentenceRow)
{
    // Only the learned column, column 2, of the two given rows is rewritten. topLevelItem guards
    // the item lookups, and value() yields a default row for an index that is out of range.
    if (QTreeWidgetItem *lesson = m_lessonList->topLevelItem(lessonRow))
        lesson->setText(2, QString::number(m_session.lessonRows().value(lessonRow).learned));
    if (QTreeWidgetItem *sentence = m_sentenceList->topLevelItem(sentenceRow))
        sentence->setText(2, QString::number(m_session.sentenceRows().value(sentenceRow).learned));
}

void LearnerListsPanel::layOut(const learner_layout::Layout &l)
{
    // Every rectangle comes from the layout in twips and is converted to pixels here.
    m_lessonList->setGeometry(toPixels(l.listView1));
    m_courseList->setGeometry(toPixels(l.file1));
    m_splitter->setGeometry(toPixels(l.picSplit));
    m_sentenceList->setGeometry(toPixels(l.listView2));
    m_deletedList->setGeometry(toPixels(l.listView3));
    m_sentenceText->setGeometry(toPixels(l.text5));
    for (QTreeWidget *list : {m_sentenceList, m_deletedList}) {
        // Both text columns get the same width; because the last section does not stretch, any
        // spare width is left empty.
        list->setColumnWidth(3, toPixels(l.sentenceTextColumnTwips));
        list->setColumnWidth(4, toPixels(l.sentenceTextColumnTwips));
    }
    // Only as many edit buttons, arrow buttons and labels are placed as the layout has rectangles
    // for, and the edit controls must provide each of those indexes.
    for (int i = 0; i < int(l.command1.size()); ++i)
        m_editControls->editButton(i)->setGeometry(toPixels(l.command1[i]));
    for (int i = 0; i < int(l.command7.size()); ++i)
        m_editControls->arrowButton(i)->setGeometry(toPixels(l.command7[i]));
    for (int i = 0; i < int(l.label8.size()); ++i)
        m_editControls->shiftLabel(i)->setGeometry(toPixels(l.label8[i]));
}

} // namespace lirra

/*
 * Builds the hard-sentence toolbar actions and the review panel, and keeps both in step with
 * LearnerHardSentences and LearnerSession through signals. Button presses go straight to the
 * hard-sentence object. Its changed signal, and the session's state, selection, list and line
 * signals, come back as calls to refreshButtons, refreshList and refreshLines, which only read the
 * two objects. Both objects are held by reference, so they must outlive this one.
 */
#include "gui/learner/hard_sentence_controls.h"

#include "core/learner/learner_hard_sentences.h"
#include "core/learner/learner_text.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lirra {

namespace {
// The one name string serves as the label's starting text, its object name and its accessible
// name. The colour is set through the palette's WindowText role, which is the role a QLabel draws
// its text with.
QLabel *lineLabel(const QString &name, RgbColor color, QWidget *parent)
{
    auto *label = new QLabel(name, parent);
    label->setObjectName(name);
    label->setAccessibleName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(color.red, color.green, color.blue));
    label->setPalette(palette);
    return label;
}

// Bold font in the 宋体 family; setPointSizeF keeps fractional sizes such as 14.25 instead of
// rounding them to whole points.
QFont lineFont(double pointSize)
{
    QFont font(QStringLiteral("宋体"));
    font.setBold(true);
    font.setPointSizeF(pointSize);
    return font;
}
} // namespace

HardSentenceControls::HardSentenceControls(LearnerHardSentences &hard, LearnerSession &session, QToolBar *toolbar,
                                           QActionGroup *viewGroup, QObject *parent)
    : QObject(parent), m_hard(hard), m_session(session)
{
    // The click toggles the check mark, but refreshButtons later overwrites it from
    // isSelectedMarked, so the button ends up showing the model's state rather than its own
    // toggle.
    m_mark = toolbar->addAction(QStringLiteral("难句"));
    m_mark->setObjectName(QStringLiteral("难句"));
    m_mark->setCheckable(true);
    m_mark->setShortcut(Qt::Key_F6);
    m_mark->setToolTip(QStringLiteral("把这一句标为难句，再按一次取消 (F6)"));
    m_review = toolbar->addAction(QStringLiteral("难句复习"));
    m_review->setObjectName(QStringLiteral("难句复习"));
    m_review->setCheckable(true);
    m_review->setToolTip(QStringLiteral("播放今天该复习的难句"));
    // In the window's view group the review button is checked and unchecked by that group's rules.
    // refreshButtons checks it while a review runs but never unchecks it.
    viewGroup->addAction(m_review);
    m_failed = toolbar->addAction(QStringLiteral("又错了"));
    m_failed->setObjectName(QStringLiteral("又错了"));
    m_failed->setShortcut(Qt::Key_F7);
    m_failed->setToolTip(QStringLiteral("这一句又没听懂：从头开始复习 (F7)"));
    // The lambdas ignore the checked argument of triggered; the hard-sentence object decides the
    // outcome and reports it through changed.
    connect(m_mark, &QAction::triggered, this, [this] { m_hard.toggleSelected(); });
    connect(m_review, &QAction::triggered, this, [this] { m_hard.startReview(); });
    connect(m_failed, &QAction::triggered, this, [this] { m_hard.failSelected(); });

    // Created without a parent; the owner gets it through panel() and places it in the window's
    // panel stack.
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("难句面板"));
    m_panel->setAccessibleName(QStringLiteral("难句复习"));
    m_english = lineLabel(QStringLiteral("英文原文"), EnglishLineColor, m_panel);
    m_chinese = lineLabel(QStringLiteral("中文译文"), ChineseLineColor, m_panel);
    // Only the Chinese line gets a fixed font here; the English line's font size comes with the
    // session's lines in refreshLines.
    m_chinese->setFont(lineFont(14.25));
    m_status = new QLabel(m_panel);
    m_status->setObjectName(QStringLiteral("难句状态"));
    m_status->setAccessibleName(QStringLiteral("复习进度"));
    m_list = new QTreeWidget(m_panel);
    m_list->setObjectName(QStringLiteral("难句列表"));
    m_list->setAccessibleName(QStringLiteral("难句列表"));
    // The column order must match the order of the texts each item gets in refreshList: lesson,
    // English, Chinese, next review.
    m_list->setHeaderLabels({QStringLiteral("课程"), QStringLiteral("原文"), QStringLiteral("译文"), QStringLiteral("下次复习")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    // The list is only for viewing, so clicks select no row.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // Because the last section does not stretch, the two text columns share the spare width and
    // the date column keeps its contents width.
    m_list->header()->setStretchLastSection(false);
    auto *layout = new QVBoxLayout(m_panel);
    layout->addWidget(m_english, 2);
    layout->addWidget(m_chinese, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_list, 3);

    // A hard-sentence change can affect both the buttons and the list; the lines are refreshed
    // only by the session's linesChanged.
    connect(&m_hard, &LearnerHardSentences::changed, this, [this] {
        refreshButtons();
        refreshList();
    });
    connect(&m_session, &LearnerSession::stateChanged, this, &HardSentenceControls::refreshButtons);
    connect(&m_session, &LearnerSession::sentenceSelected, this, &HardSentenceControls::refreshButtons);
    connect(&m_session, &LearnerSession::sentenceListsChanged, this, &HardSentenceControls::refreshButtons);
    connect(&m_session, &LearnerSession::linesChanged, this, [this] {
        refreshButtons();
        refreshLines();
    });
    // Sets the buttons' starting state; the list and the lines stay empty until the first changed
    // or linesChanged signal arrives.
    refreshButtons();
}

void HardSentenceControls::refreshButtons()
{
    m_mark->setChecked(m_hard.isSelectedMarked());
    m_mark->setEnabled(m_hard.selectedKey().has_value());
    // "又错了" needs a running review and a selected row; a negative row means no sentence is
    // selected.
    m_failed->setEnabled(m_hard.reviewing() && m_session.selectedSentenceRow() >= 0);
    // Shows the review button as pressed when a review was started some other way than by the
    // button.
    if (m_hard.reviewing() && !m_review->isChecked())
        m_review->setChecked(true);
    m_status->setText(m_hard.status());
}

void HardSentenceControls::refreshLines()
{
    const SentenceLines &lines = m_session.lines();
    m_english->setText(lines.english);
    // The English font is rebuilt on every refresh because its point size arrives with the lines;
    // a hidden line keeps its text.
    m_english->setFont(lineFont(lines.englishPointSize));
    m_english->setVisible(lines.englishVisible);
    m_chinese->setText(lines.chinese);
    m_chinese->setVisible(lines.chineseVisible);
}

// Rebuilds the whole list from listed() each time. The items are gathered first and then added in
// one call.
void HardSentenceControls::refreshList()
{
    m_list->clear();
    const QList<ListedHardSentence> listed = m_hard.listed();
    QList<QTreeWidgetItem *> items;
    items.reserve(listed.size());
    for (const ListedHardSentence &s : listed) {
        auto *item = new QTreeWidgetItem(QStringList{s.lesson, s.english, s.chinese, s.next});
        // Sentences due for review get their next-review column, column 3, in bold.
        if (s.due) {
            QFont bold = item->font(3);
            bold.setBold(true);
            item->setFont(3, bold);
        }
        items << item;
    }
    m_list->addTopLevelItems(items);
}

} // namespace lirra

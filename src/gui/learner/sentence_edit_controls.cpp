/*
 * Creates the sentence edit buttons, boundary arrows and shift labels under the given parent and
 * forwards each click to the session by its index. The session answers boundaryShiftChanged by
 * having refreshShift redraw both shift labels, and a change of the current row in the deleted
 * list chooses the sentence to restore.
 */
#include "gui/learner/sentence_edit_controls.h"

#include "core/learner/learner_session.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace lirra {

namespace {
// One tooltip and one accessible description shared by all four arrow buttons.
const QString ArrowToolTip = QStringLiteral("调整当前句子的声音位置，按一次调整0.2秒!");
} // namespace

SentenceEditControls::SentenceEditControls(LearnerSession &session, QPlainTextEdit *sentenceText,
                                           QTreeWidget *deletedList, QWidget *parent)
    : QObject(parent), m_session(session), m_sentenceText(sentenceText)
{
    // The array position is the index passed to editSentence and shown in the object name, e.g.
    // "拆分" is Command1(3).
    const QString editCaptions[] = {QStringLiteral("↓删除"), QStringLiteral("↑恢复"), QStringLiteral("保存修改"),
                                    QStringLiteral("拆分"), QStringLiteral("合并")};
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(editCaptions[i], parent);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        button->setAccessibleName(editCaptions[i]);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Only "保存修改" hands over the text, and it does so before editSentence(2) so the
            // session stores the current text.
            if (i == 2) {
                // The text box's text as the user sees it, with the line ends of the course files.
                QString text = m_sentenceText->toPlainText();
                // QPlainTextEdit returns bare newlines; for example "a\nb" becomes "a\r\nb".
                text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
                m_session.setSentenceText(text);
            }
            m_session.editSentence(i);
        });
        m_edit[i] = button;
    }
    // An arrow alone says little to a screen reader: each tells which end it moves and where.
    const QString arrowNames[] = {QStringLiteral("句首提前"), QStringLiteral("句首推后"), QStringLiteral("句尾提前"),
                                  QStringLiteral("句尾推后")};
    for (int i = 0; i < 4; ++i) {
        // Even indices are left arrows and odd indices right arrows; the index goes to
        // moveBoundary as given.
        auto *button = new QPushButton(i % 2 == 0 ? QStringLiteral("←") : QStringLiteral("→"), parent);
        button->setObjectName(QStringLiteral("Command7(%1)").arg(i));
        button->setToolTip(ArrowToolTip);
        button->setAccessibleName(arrowNames[i]);
        button->setAccessibleDescription(ArrowToolTip);
        connect(button, &QPushButton::clicked, this, [this, i] { m_session.moveBoundary(i); });
        m_arrows[i] = button;
    }
    const QString shiftNames[] = {QStringLiteral("句首累计调整（0.1秒）"), QStringLiteral("句尾累计调整（0.1秒）")};
    for (int i = 0; i < 2; ++i) {
        // The labels show "0" until the first boundaryShiftChanged.
        auto *label = new QLabel(QStringLiteral("0"), parent);
        label->setObjectName(QStringLiteral("Label8(%1)").arg(i));
        label->setAccessibleName(shiftNames[i]);
        label->setToolTip(shiftNames[i]);
        label->setAlignment(Qt::AlignCenter);
        m_shift[i] = label;
    }
    // The current row, however it was reached, is the one "↑恢复" restores.
    connect(deletedList, &QTreeWidget::currentItemChanged, this, [this, deletedList](QTreeWidgetItem *item) {
        if (item)
            m_session.chooseDeletedSentence(deletedList->indexOfTopLevelItem(item));
    });
    connect(&m_session, &LearnerSession::boundaryShiftChanged, this, &SentenceEditControls::refreshShift);
}

void SentenceEditControls::refreshShift()
{
    // Both labels show the session's accumulated shifts in tenths.
    m_shift[0]->setText(QString::number(m_session.startShiftTenths()));
    m_shift[1]->setText(QString::number(m_session.endShiftTenths()));
}

} // namespace lirra

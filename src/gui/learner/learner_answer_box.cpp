/*
 * Wires an AnswerBox to the English line, the "答案" button and the read-aloud button, and changes
 * the box's behaviour by the view that the view callback returns, asked afresh at each event. In
 * dictation, Enter checks the typed text against the English line. In the exercise view, a
 * right-button release opens "习题格式", and its edits run inside RichTextUndo groups, so each edit is
 * one undo step. In the full-text view, selections are cut to 100 characters. Undo recording stays
 * off until beginExercise or restartExercise turns it on, and endExercise turns it off again.
 */
#include "gui/learner/learner_answer_box.h"

#include "core/practice/text_style_tables.h"
#include "gui/widgets/answer_box.h"
#include "gui/widgets/rich_text_undo.h"
#include "gui/widgets/text_style_commands.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace lirra::gui {

namespace {

// Selections in the full text are cut to this many characters.
constexpr int LongestFullTextSelection = 100;

// Item indexes of "习题格式".
enum MenuItem {
    // These values are positions in buildMenu's caption list, separators included. Inserting a
    // caption there shifts every later index, and the enum must shift with it.
    Copy = 0, Paste = 1, NewWord = 3, WrongWord = 4, Note = 5, Text = 6,
    Bold = 8, Italic = 9, Underline = 10, Strikethrough = 11, Colours = 13, Sizes = 14, Undo = 16, Redo = 17,
};

} // namespace

LearnerAnswerBox::LearnerAnswerBox(AnswerBox *box, QLabel *englishLine, QPushButton *answerButton,
                                   QPushButton *readAloudButton, std::function<LearnerView()> view)
    : QObject(box), m_box(box), m_englishLine(englishLine), m_answerButton(answerButton),
      m_readAloudButton(readAloudButton), m_view(std::move(view)), m_undo(new RichTextUndo(box, this))
{
    // With recording off from the start, text loaded for dictation or reading creates no undo
    // steps.
    m_undo->setRecording(false);
    // The reference length is read from the English line at each call, so it follows the line as
    // it changes.
    m_box->setReferenceLength([this] { return int(m_englishLine->text().size()); });
    // Enter asks for a check only while the window is in the dictation view.
    m_box->setEnterChecks([this] { return m_view() == LearnerView::Dictation; });
    // A check started from the box uses SkipAnswer; the "答案" button uses SkipTyped.
    connect(m_box, &AnswerBox::checkRequested, this, [this] { checkAnswer(CheckRule::SkipAnswer); });
    connect(m_answerButton, &QPushButton::clicked, this, &LearnerAnswerBox::showAnswer);
    m_answerButton->setEnabled(true);
    connect(m_box->document(), &QTextDocument::contentsChanged, this, &LearnerAnswerBox::onTextChanged);
    connect(m_box, &QTextEdit::selectionChanged, this, &LearnerAnswerBox::selectionChanged);
    connect(m_box, &AnswerBox::mousePressed, this, [this] {
        if (m_view() == LearnerView::FullText)
            m_box->setSelectionStart(m_box->selectionStart());
    });
    connect(m_box, &AnswerBox::focusGained, this, [this] {
        if (m_view() == LearnerView::FullText)
            m_box->setSelectionStart(m_box->selectionStart());
    });
    // While the mouse drags in the full text, the selection is trimmed back, so a 130-character
    // drag ends as 100 characters.
    connect(m_box, &AnswerBox::mouseMoved, this, [this] {
        if (m_view() == LearnerView::FullText && m_box->selectionLength() > LongestFullTextSelection)
            m_box->setSelectionLength(LongestFullTextSelection);
    });
    connect(m_box, &AnswerBox::mouseReleased, this, &LearnerAnswerBox::mouseReleased);
    // Qt's own context menu is off; the exercise menu is opened from mouseReleased instead.
    m_box->setContextMenuPolicy(Qt::NoContextMenu);
    buildMenu();
    // Sets the read-aloud button's starting state from the current selection.
    selectionChanged();
}

void LearnerAnswerBox::buildMenu()
{
    m_menu = new QMenu(m_box);
    m_menu->setObjectName(QStringLiteral("习题格式"));
    m_menu->setTitle(QStringLiteral("习题格式"));
    // A "-" caption becomes a separator. The captions at indexes 3 to 6 are exerciseStyles() rows
    // 0 to 3, in table order.
    const QStringList captions = {QStringLiteral("复制"), QStringLiteral("粘贴"), QStringLiteral("-"),
                                  exerciseStyles()[0].caption, exerciseStyles()[1].caption,
                                  exerciseStyles()[2].caption, exerciseStyles()[3].caption, QStringLiteral("-"),
                                  QStringLiteral("粗体"), QStringLiteral("斜体"), QStringLiteral("下划线"),
                                  QStringLiteral("删除线　　　"), QStringLiteral("-"), QStringLiteral("颜色"),
                                  QStringLiteral("大小"), QStringLiteral("-"), QStringLiteral("撤消"), QStringLiteral("恢复")};
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i] == QStringLiteral("-")) {
            m_menu->addSeparator();
            continue;
        }
        // The colour and size entries become sub-menus, with one action per table row. Each action
        // passes its row index k to onExerciseColour or onExerciseSize.
        if (i == Colours || i == Sizes) {
            QMenu *sub = m_menu->addMenu(captions[i]);
            sub->setObjectName(captions[i]);
            const bool colours = i == Colours;
            const int count = colours ? int(exerciseColors().size()) : int(exerciseFontSizes().size());
            for (int k = 0; k < count; ++k) {
                QAction *a = sub->addAction(colours ? exerciseColors()[k].caption : exerciseFontSizes()[k].text);
                a->setObjectName(a->text().trimmed());
                connect(a, &QAction::triggered, this, [this, colours, k] {
                    if (colours)
                        onExerciseColour(k);
                    else
                        onExerciseSize(k);
                });
            }
            continue;
        }
        QAction *a = m_menu->addAction(captions[i]);
        a->setObjectName(captions[i].trimmed());
        // Each plain item passes its caption index, which onExerciseMenu reads through MenuItem.
        connect(a, &QAction::triggered, this, [this, i] { onExerciseMenu(i); });
    }
}

void LearnerAnswerBox::prepareMenu()
{
    // Runs just before the popup, so undo and redo are enabled by RichTextUndo's state at that
    // moment.
    m_menu->findChild<QAction *>(QStringLiteral("撤消"))->setEnabled(m_undo->undoEnabled());
    m_menu->findChild<QAction *>(QStringLiteral("恢复"))->setEnabled(m_undo->redoEnabled());
}

void LearnerAnswerBox::mouseReleased(Qt::MouseButton button, const QPoint &globalPosition)
{
    const LearnerView view = m_view();
    // In the full text, a release of any button passes the focus to the box's parent, if it has
    // one.
    if (view == LearnerView::FullText) {
        if (QWidget *panel = m_box->parentWidget())
            panel->setFocus();
    } else if (view == LearnerView::Exercise && button == Qt::RightButton) {
        prepareMenu();
        m_menu->popup(globalPosition);
    }
}

void LearnerAnswerBox::showAnswer()
{
    m_box->setFocus();
    // Each press flips the English line: the first press shows it and the next hides it.
    m_englishLine->setVisible(!m_englishLine->isVisible());
    emit answerShown(m_englishLine->isVisible());
    // Answers shorter than 3 characters only toggle the line; for example, "ab" is not checked.
    if (m_box->text().size() < 3)
        return;
    checkAnswer(CheckRule::SkipTyped);
}

void LearnerAnswerBox::checkAnswer(CheckRule rule)
{
    // Running the check's markings inside one group makes the whole check a single undo step.
    const AnswerCheck check = lirra::checkAnswer(m_box->text(), m_englishLine->text(), rule);
    // A check is one change of the exercise text.
    m_undo->group([&] { m_box->applyCheck(check); });
}

void LearnerAnswerBox::beginExercise(const QString &rtf)
{
    // Loading quietly keeps the exercise text from becoming an undo step; restartExercise then
    // makes it the starting point.
    m_undo->quietly([&] { m_box->setTextRtf(rtf); });
    // The typing rules fill in an exercise's blanks; a lesson without an exercise text gets a free
    // box the learner can write in.
    m_box->setTypingRulesOn(!m_box->text().isEmpty());
    restartExercise();
}

void LearnerAnswerBox::restartExercise()
{
    // Recording goes on before the reset, so the step ring starts empty at the text the box holds
    // now.
    m_undo->setRecording(true);
    m_undo->reset();
}

void LearnerAnswerBox::endExercise()
{
    m_undo->setRecording(false);
    // Turns the typing rules back on for the other views, whatever beginExercise chose.
    m_box->setTypingRulesOn(true);
}

void LearnerAnswerBox::onTextChanged()
{
    // When the box holds fewer than 2 characters, black is merged into the current format, so the
    // next typed text starts black.
    if (m_box->text().size() < 2) {
        QTextCharFormat black;
        black.setForeground(QColor(0, 0, 0));
        m_box->mergeCurrentCharFormat(black);
    }
}

void LearnerAnswerBox::selectionChanged()
{
    // Read-aloud needs at least 2 selected characters; a selection of one character or none
    // disables it.
    m_readAloudButton->setEnabled(m_box->selectionLength() > 1);
}

void LearnerAnswerBox::onExerciseMenu(int index)
{
    AnswerBox *b = m_box;
    switch (index) {
    case Copy: copyPlainText(b); break;
    // Paste is grouped so that its insertion undoes in one step. Copy changes nothing, so it is
    // not grouped.
    case Paste: m_undo->group([b] { pastePlainText(b); }); break;
    case NewWord:
    case WrongWord:
    case Note:
    case Text: {
        // Subtracting NewWord maps the four style items to exerciseStyles() rows 0 to 3; for
        // example, Note (5) gives row 2.
        const TextStyle style = exerciseStyles()[index - NewWord];
        m_undo->group([b, style] { applyTextStyle(b, style); });
        break;
    }
    case Bold: m_undo->group([b] { toggleAttribute(b, TextAttribute::Bold); }); break;
    case Italic: m_undo->group([b] { toggleAttribute(b, TextAttribute::Italic); }); break;
    case Underline: m_undo->group([b] { toggleAttribute(b, TextAttribute::Underline); }); break;
    case Strikethrough: m_undo->group([b] { toggleAttribute(b, TextAttribute::Strikethrough); }); break;
    // Undo and redo walk RichTextUndo's own steps. Colours and Sizes reach the default case
    // because their sub-menus handle them.
    case Undo: m_undo->undo(); break;
    case Redo: m_undo->redo(); break;
    default: break;
    }
}

void LearnerAnswerBox::onExerciseColour(int index)
{
    // An index outside the table is ignored. A valid colour is applied to the selection as one
    // undo step.
    if (index < 0 || index >= exerciseColors().size())
        return;
    const QColor color = qColorOf(exerciseColors()[index].color);
    m_undo->group([&] { m_box->setSelectionColor(color); });
}

void LearnerAnswerBox::onExerciseSize(int index)
{
    // An index outside the table is ignored. A valid size is applied to the selection in points as
    // one undo step.
    if (index < 0 || index >= exerciseFontSizes().size())
        return;
    const int points = exerciseFontSizes()[index].points;
    m_undo->group([&] { m_box->setSelectionFontSize(points); });
}

} // namespace lirra::gui

/*
 * Shows the session's sentence lines and answer box inside the text panel, reading everything from
 * LearnerSession. refreshLines() reads lines(), refreshState() reads textPanel(), and
 * refreshAnswer() rebuilds the answer box on the session's answerChanged signal. Placement comes
 * from the layout callback given at construction: layOut() asks it for a fresh Layout each time
 * and runs after each refresh and on each resize. Exercise handling goes through a
 * LearnerAnswerBox helper that wraps the answer box, the English line and both buttons, and
 * reports whether the answer is shown.
 */
#include "gui/learner/learner_text_panel.h"

#include "core/common/song_ti.h"
#include "core/learner/learner_session.h"
#include "gui/common/named_widget.h"
#include "gui/learner/learner_answer_box.h"
#include "gui/widgets/answer_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

namespace lirra {

namespace {

using gui::named;

// Builds an opaque QColor from the three channels.
QColor toQColor(RgbColor c) { return QColor(c.red, c.green, c.blue); }

} // namespace

LearnerTextPanel::LearnerTextPanel(LearnerSession &session, std::function<learner_layout::Layout()> layout,
                                   QWidget *parent)
    : QWidget(parent), m_session(session), m_layout(std::move(layout))
{
    named(this, QStringLiteral("Picture2"), QStringLiteral("文本面板"));
    m_englishLine = named(new QLabel(QStringLiteral("英文原文"), this), QStringLiteral("Label1"), QStringLiteral("英文原文"));
    m_chineseLine = named(new QLabel(QStringLiteral("中文译文"), this), QStringLiteral("Label2"), QStringLiteral("中文译文"));
    for (QLabel *line : {m_englishLine, m_chineseLine}) {
        line->setWordWrap(true);
        // Plain text format keeps a sentence containing angle brackets or tags from being rendered
        // as rich text.
        line->setTextFormat(Qt::PlainText);
    }
    QPalette english = m_englishLine->palette();
    english.setColor(QPalette::WindowText, toQColor(EnglishLineColor));
    m_englishLine->setPalette(english);
    QPalette chinese = m_chineseLine->palette();
    chinese.setColor(QPalette::WindowText, toQColor(ChineseLineColor));
    m_chineseLine->setPalette(chinese);
    // The Chinese font is fixed here. The English font is rebuilt in refreshLines() because its
    // point size comes from the session.
    QFont chineseFont(SongTi);
    chineseFont.setPointSizeF(14.25);
    chineseFont.setBold(true);
    m_chineseLine->setFont(chineseFont);

    m_answerBox = named(new gui::AnswerBox(TypingVariant::Learner, this), QStringLiteral("RichTextBox1"), QStringLiteral("答案框"));
    m_thinLine = named(new QFrame(this), QStringLiteral("Line1"), QStringLiteral("分隔线"));
    m_thinLine->setFrameShape(QFrame::HLine);
    m_answerButton = named(new QPushButton(QStringLiteral("答案"), this), QStringLiteral("Command2"), QStringLiteral("答案"));
    m_readAloudButton = named(new QPushButton(QStringLiteral("Lirra朗读"), this), QStringLiteral("Command6"),
                              QStringLiteral("Lirra朗读"));
    m_readAloudButton->setToolTip(QStringLiteral("须先运行《英语Lirra》软件才能朗读！"));
    // Sends the answer box's current selection, which may be empty, to readAloud.
    connect(m_readAloudButton, &QPushButton::clicked, this,
            [this] { m_session.readAloud(m_answerBox->selectedText()); });
    // The helper gets the session's view through a callback, so it reads the current view each
    // time rather than a value taken now.
    m_answer = new gui::LearnerAnswerBox(m_answerBox, m_englishLine, m_answerButton, m_readAloudButton,
                                         [this] { return m_session.view(); });
    connect(m_answer, &gui::LearnerAnswerBox::answerShown, this, [this](bool shown) { m_session.showDictationAnswer(shown); });

    connect(&m_session, &LearnerSession::linesChanged, this, &LearnerTextPanel::refreshLines);
    connect(&m_session, &LearnerSession::answerChanged, this, &LearnerTextPanel::refreshAnswer);
    // The selection arrives as a start and a length in the answer box's text.
    connect(&m_session, &LearnerSession::fullTextSelection, this,
            [this](int start, int length) { m_answerBox->select(start, length); });
}

// Returns the RTF only when the session shows an exercise and the document changed since
// refreshAnswer() last cleared its modified flag. For example, an exercise opened and not touched
// yields nullopt.
std::optional<QString> LearnerTextPanel::editedExercise() const
{
    if (m_session.textPanel().content != AnswerContent::Exercise || !m_answerBox->document()->isModified())
        return std::nullopt;
    return m_answerBox->textRtf();
}

void LearnerTextPanel::refreshState()
{
    const TextPanelState &t = m_session.textPanel();
    // Only the Hidden placement hides the box; every other placement shows it.
    m_answerBox->setVisible(t.answer != AnswerPlacement::Hidden);
    m_answerBox->setToolTip(t.answerToolTip);
    m_answerBox->setLocked(t.answerReadOnly);
    m_thinLine->setVisible(t.thinLineVisible);
    m_answerButton->setVisible(t.answerButtonVisible);
    m_readAloudButton->setVisible(t.readAloudVisible);
    // Layout runs after the visibility changes because layOut() skips placing a hidden answer box.
    layOut();
}

void LearnerTextPanel::refreshLines()
{
    const SentenceLines &lines = m_session.lines();
    m_englishLine->setText(lines.english);
    m_chineseLine->setText(lines.chinese);
    QFont englishFont(SongTi);
    englishFont.setBold(true);
    // The size comes from the session as an integer point size; the Chinese line keeps its fixed
    // 14.25 point font.
    englishFont.setPointSize(lines.englishPointSize);
    m_englishLine->setFont(englishFont);
    m_englishLine->setVisible(lines.englishVisible);
    m_chineseLine->setVisible(lines.chineseVisible);
    layOut();
}

void LearnerTextPanel::layOut()
{
    // Both lines share one alignment: centred or left horizontally, always centred vertically.
    const Qt::Alignment align = (m_session.textPanel().linesCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    m_englishLine->setAlignment(align);
    m_chineseLine->setAlignment(align);
    const learner_layout::Layout l = m_layout();
    // The panel area is the list panel's rectangle; the text panel stands in it at its own offset.
    const QPoint offset = toPixels(l.picture2).topLeft() - toPixels(l.picture1).topLeft();
    auto place = [offset](QWidget *w, const QRect &twips) { w->setGeometry(toPixels(twips).translated(offset)); };
    place(m_englishLine, l.label1);
    place(m_chineseLine, l.label2);
    const AnswerPlacement answer = m_session.textPanel().answer;
    // A hidden answer box keeps whatever geometry it last had.
    if (answer != AnswerPlacement::Hidden)
        place(m_answerBox, l.answerBox);
    // The dictation line holds one line: a scroll bar would only cover its text.
    m_answerBox->setVerticalScrollBarPolicy(answer == AnswerPlacement::Dictation ? Qt::ScrollBarAlwaysOff
                                                                                 : Qt::ScrollBarAsNeeded);
    place(m_thinLine, l.line1);
    place(m_answerButton, l.command2);
    place(m_readAloudButton, l.command6);
}

// Layout repeats on each resize so the children follow the panel's size.
void LearnerTextPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void LearnerTextPanel::refreshAnswer()
{
    const TextPanelState &t = m_session.textPanel();
    // Unlocking first lets the content below be replaced even if the box was read-only; the
    // session's lock is applied again after loading.
    m_answerBox->setLocked(false);
    if (t.content != AnswerContent::Exercise)
        m_answer->endExercise();
    switch (t.content) {
    case AnswerContent::Empty:
    case AnswerContent::Mask:
        // Plain text in the box's own font: nothing of an exercise or the full text shown before
        // lingers in the mask's format, so the typed letters look like the mask they fill in.
        m_answerBox->clear();
        m_answerBox->setCurrentCharFormat(QTextCharFormat());
        m_answerBox->setText(m_session.answerText());
        break;
    // Each run is inserted at the cursor with its own foreground colour. Windows line ends in the
    // run text are reduced to a single newline before insertion.
    case AnswerContent::FullText: {
        m_answerBox->clear();
        QTextCursor cursor(m_answerBox->document());
        for (const FullTextRun &run : m_session.fullText().runs) {
            QTextCharFormat format;
            format.setForeground(toQColor(run.color));
            QString text = run.text;
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            cursor.insertText(text, format);
        }
        break;
    }
    case AnswerContent::Exercise:
        m_answer->beginExercise(m_session.exerciseRtf());
        break;
    }
    // Clearing the modified flag after loading makes editedExercise() report only the learner's
    // own edits.
    m_answerBox->document()->setModified(false);
    m_answerBox->setLocked(t.answerReadOnly);
    m_answerBox->setSelectionStart(0);
    // Focus moves to the box only when it is placed and the panel is visible.
    if (t.answer != AnswerPlacement::Hidden && isVisible())
        m_answerBox->setFocus();
}

} // namespace lirra

/*
 * Builds the dictation controls inside a given white frame and runs one dictation at a time from a
 * prompt made by dictationPrompt. startDictation stores the prompt, fills the answer and hint
 * labels, loads the template into the typing box and lays everything out. Enter in the box and the
 * answer button both end in checkDictation, which passes the typed text and the stored answer to
 * checkAnswer and hands the result to the box. m_prompt is the state that all these steps share,
 * and the box's reference length also reads it.
 */
#include "gui/repeater/dictation_panel.h"

#include "core/common/song_ti.h"
#include "core/common/twips.h"
#include "core/repeater/repeater_layout.h"
#include "gui/widgets/answer_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace lirra::gui {

namespace {

// The prompt lines' width; the separator under them runs as far.
constexpr int PromptWidthTwips = 11000;

// Replaces each CR LF pair with a space and trims both ends. For example, "a\r\nb\r\n" becomes "a
// b".
QString shownLine(const QString &text)
{
    // The lines keep their CR LF in the prompt; a label shows one line.
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return line.trimmed();
}

} // namespace

DictationPanel::DictationPanel(QFrame *frame) : QObject(frame), m_frame(frame)
{
    m_frame->setAutoFillBackground(true);
    QPalette white = m_frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_frame->setPalette(white);

    // The answer is green, and the hint is dark red, bold SongTi 14.25 pt.
    m_answer = new QLabel(frame);
    m_answer->setObjectName(QStringLiteral("answerLine"));
    m_answer->setAccessibleName(QStringLiteral("答案行"));
    QPalette green = m_answer->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    m_answer->setPalette(green);

    m_hint = new QLabel(frame);
    m_hint->setObjectName(QStringLiteral("hintLine"));
    m_hint->setAccessibleName(QStringLiteral("提示行"));
    QPalette darkRed = m_hint->palette();
    darkRed.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_hint->setPalette(darkRed);
    QFont hintFont(SongTi);
    hintFont.setPointSizeF(14.25);
    hintFont.setBold(true);
    m_hint->setFont(hintFont);

    m_typing = new AnswerBox(TypingVariant::Repeater, frame);
    m_typing->setObjectName(QStringLiteral("typingBox"));
    m_typing->setAccessibleName(QStringLiteral("听写输入"));
    m_typing->setToolTip(QStringLiteral("按回车检查对错！"));
    m_typing->setLineWrapMode(QTextEdit::NoWrap);
    m_typing->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_typing->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont typingFont(SongTi);
    typingFont.setPointSize(14);
    m_typing->document()->setDefaultFont(typingFont);
    // The box reads the length through this lambda, so it follows each new prompt without being
    // set again.
    m_typing->setReferenceLength([this] { return int(m_prompt.answer.size()); });
    connect(m_typing, &AnswerBox::checkRequested, this, [this] { checkDictation(CheckRule::SkipAnswer); });
    // A gained focus and a mouse press both move the caret back to 0 while the template is still
    // untouched.
    connect(m_typing, &AnswerBox::focusGained, this, &DictationPanel::keepCaretOnUntouchedTemplate);
    connect(m_typing, &AnswerBox::mousePressed, this, &DictationPanel::keepCaretOnUntouchedTemplate);

    m_button = new QPushButton(QStringLiteral("答案"), frame);
    m_button->setObjectName(QStringLiteral("answerButton"));
    m_button->setAccessibleName(QStringLiteral("答案"));
    connect(m_button, &QPushButton::clicked, this, [this] { checkDictation(CheckRule::SkipTyped); });

    m_line = new QFrame(frame);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    // The answer starts hidden, and each new dictation hides it again.
    m_answer->hide();
}

void DictationPanel::startDictation(QStringView lessonText, const QString &caption)
{
    m_prompt = dictationPrompt(lessonText, caption);
    m_answer->setText(shownLine(m_prompt.answer));
    QFont answerFont = m_answer->font();
    answerFont.setPointSize(m_prompt.answerPoints);
    m_answer->setFont(answerFont);
    m_hint->setText(shownLine(m_prompt.hint));
    m_typing->clear();
    // Drops any character format the cursor still held from the previous round before the template
    // goes in.
    m_typing->setCurrentCharFormat(QTextCharFormat());
    m_answer->hide();
    m_typing->setText(m_prompt.templateText);
    m_typing->setSelectionStart(0);
    m_typing->setFocus();
    layoutControls();
}

void DictationPanel::keepCaretOnUntouchedTemplate()
{
    // Only a non-empty, unchanged template is guarded. Once the text differs, the caret stays
    // where the learner put it.
    if (!m_prompt.templateText.isEmpty() && m_typing->text() == m_prompt.templateText)
        m_typing->setSelectionStart(0);
}

void DictationPanel::checkDictation(CheckRule rule)
{
    if (rule == CheckRule::SkipTyped) {
        // The toggle comes before the length test. With fewer than 3 characters the button still
        // shows or hides the answer but runs no check.
        m_answer->setVisible(!m_answer->isVisible());
        m_typing->setFocus();
        if (m_typing->text().size() < 3)
            return;
    }
    m_typing->applyCheck(checkAnswer(m_typing->text(), m_prompt.answer, rule));
}

void DictationPanel::layoutControls()
{
    const int width = m_frame->width();
    // The prompt width is 11000 twips in pixels, capped at the frame width less 120 twips and
    // never below 0. left centres that width and shifts it 60 twips to the right.
    const int promptWidth = std::min(toPixels(PromptWidthTwips), std::max(0, width - toPixels(120)));
    const int left = std::max(0, (width - promptWidth) / 2 + toPixels(60));
    // Both labels are at least 24 px high, even when they are empty.
    const int answerHeight = std::max(m_answer->sizeHint().height(), 24);
    const int hintHeight = std::max(m_hint->sizeHint().height(), 24);
    // The height is one line of the default font plus 12 px, because the box neither wraps nor
    // scrolls.
    const int typingHeight = QFontMetrics(m_typing->document()->defaultFont()).height() + 12;
    int y = 12;
    m_answer->setGeometry(left, y, promptWidth, answerHeight);
    y += answerHeight + 6;
    m_hint->setGeometry(left, y, promptWidth, hintHeight);
    y += hintHeight + 6;
    // The separator always uses the full PromptWidthTwips rather than promptWidth, so in a narrow
    // frame it runs wider than the prompt lines.
    m_line->setGeometry(left, y, toPixels(PromptWidthTwips), 2);
    y += 8;
    m_typing->setGeometry(left, y, promptWidth, typingHeight);
    y += typingHeight + 8;
    const QSize button = m_button->sizeHint().expandedTo(QSize(80, 26));
    // The button's left edge aims at 600 twips before the prompt's right edge. It is pulled left
    // to keep 4 px inside the frame and clamped at x = 0.
    m_button->setGeometry(std::max(0, std::min(left + promptWidth - toPixels(600), width - button.width() - 4)), y,
                          button.width(), button.height());
}

} // namespace lirra::gui

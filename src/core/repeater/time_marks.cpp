#include "core/repeater/time_marks.h"

#include "core/common/time_caption.h"
#include "core/repeater/mark_sentence.h"

namespace lirra {

namespace {

const QChar Open(u'【');
const QChar Close(u'】');

} // namespace

std::optional<qsizetype> markCovering(QStringView text, qsizetype position)
{
    if (position < 0 || position >= text.size())
        return std::nullopt;
    const qsizetype open = text.lastIndexOf(Open, position);
    if (open < 0)
        return std::nullopt;
    const qsizetype close = text.indexOf(Close, open + 1);
    if (close != open + MarkLength - 1 || close < position)
        return std::nullopt;
    return open;
}

std::optional<qsizetype> markAfterCaret(QStringView text, qsizetype caret)
{
    return markCovering(text, caret + 1);
}

qsizetype newMarkPosition(QStringView lessonText, qint64 tenths, qsizetype caret)
{
    // The note is no sentence: marks and sentences end where it starts.
    const QStringView text = withoutLessonNote(lessonText);
    struct Found {
        qsizetype at;
        qint64 tenths;
    };
    QList<Found> marks;
    for (qsizetype at = text.indexOf(Open); at >= 0; at = text.indexOf(Open, at + 1)) {
        if (markCovering(text, at) != at)
            continue;
        if (const std::optional<qint64> t = tenthsFromCaption(markCaptionAt(text, at)))
            marks.append({at, *t});
    }
    if (marks.isEmpty())
        return 0;
    // The latest earlier mark by time; the text may hold its marks out of order.
    qsizetype previous = -1;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks.at(i).tenths < tenths && (previous < 0 || marks.at(i).tenths >= marks.at(previous).tenths))
            previous = i;
    }
    if (previous < 0)
        return marks.first().at;
    const qsizetype textStart = marks.at(previous).at + MarkLength;
    const qsizetype textEnd = previous + 1 < marks.size() ? marks.at(previous + 1).at : text.size();
    if (caret > textStart && caret < textEnd)
        return caret;
    // At the end of that text, before the line break that ends it, so that the new mark starts
    // the next line as the marks the program writes do.
    qsizetype end = textEnd;
    while (end > textStart && (text.at(end - 1) == QLatin1Char('\n') || text.at(end - 1) == QLatin1Char('\r')))
        --end;
    return end;
}

MarkReconciliation reconcileMarkText(const QString &text, const QStringList &captions)
{
    MarkReconciliation result;
    QString current = text;
    for (const QString &caption : captions) {
        const QString mark = Open + caption + Close;
        if (current.contains(mark) || result.missing.contains(mark))
            continue;
        // Old files wrote whole seconds; their captions became mmm:ss + "0".
        if (caption.size() == 7 && caption.endsWith(QLatin1Char('0'))) {
            const QString old = Open + caption.left(6) + Close;
            const qsizetype at = current.indexOf(old);
            if (at >= 0) {
                const qsizetype zero = at + old.size() - 1;
                current.insert(zero, QLatin1Char('0'));
                result.zeroAt << zero;
                continue;
            }
        }
        result.missing += mark;
    }
    return result;
}

} // namespace lirra

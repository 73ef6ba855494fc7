#include "core/repeater/time_marks.h"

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

/*
 * Splits a command string into words and quotes a word so it splits back whole. splitMciCommand
 * scans once, left to right, skipping spaces, tabs, CR and LF between words. quoteMciWord produces
 * what that scanner's quoted branch reads back.
 */
#include "core/recorder/mci_tokens.h"

namespace lirra {

std::optional<QStringList> splitMciCommand(const QString &command)
{
    QStringList words;
    const qsizetype n = command.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = command.at(i);
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        QString word;
        // A quoted word may be empty: "" yields one empty word. A closing quote ends the word even
        // if text follows it directly, so "a"b gives the words a and b.
        if (c == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (command.at(i) == u'"') {
                    if (i + 1 < n && command.at(i + 1) == u'"') {
                        word += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                word += command.at(i++);
            }
            if (!closed)
                return std::nullopt;
        } else {
            // Outside quotes a quote character is kept literally as part of the word.
            while (i < n && command.at(i) != u' ' && command.at(i) != u'\t'
                   && command.at(i) != u'\r' && command.at(i) != u'\n')
                word += command.at(i++);
        }
        words << word;
    }
    return words;
}

QString quoteMciWord(const QString &word)
{
    QString quoted = word;
    // Example: a"b becomes "a""b", which the splitter reads back as a"b.
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace lirra

/*
 * Parses the demo source text line by line into a DemoSource. The keywords course, lesson and note
 * set the course name, start a lesson or set its note, and any other line must be a sentence of
 * the last lesson. Each item is checked as it is read, and the first fault stops parsing with its
 * 1-based line number. Whole-source checks (a course name, at least one lesson, no lesson without
 * sentences) run after the last line, and *out is written only when all pass.
 */
#include "core/demo/demo_source.h"

#include "core/common/code_page.h"
#include "core/learner/sentence_text.h"

#include <QStringList>

namespace lirra {

namespace {

bool isCourseName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        // Only ASCII letters and digits are accepted; a space, an underscore or any non-ASCII
        // character rejects the name.
        if (!(c.unicode() < 0x80 && c.isLetterOrNumber()))
            return false;
    }
    // QString's operator< compares UTF-16 code units, so upper case sorts before lower case. For
    // example, "English" and "Words" pass, but "news" fails.
    return name < QStringLiteral("media");
}

bool isLessonFileName(const QString &name)
{
    // The dot is forbidden along with the listed path and shell characters; control characters are
    // rejected separately below.
    static const QString forbidden = QStringLiteral("./\\:*?\"<>|");
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Why the sentence cannot be used, or "".
QString sentenceFault(const QString &english, const QString &chinese)
{
    if (english.isEmpty())
        return QStringLiteral("the English part is empty");
    for (QChar c : english) {
        // Only printable ASCII, U+0020 to U+007E, is accepted; a tab already fails.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return QStringLiteral("the English part holds a character that is not plain ASCII (U+%1)")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    if (english.endsWith(QLatin1Char('"')))
        return QStringLiteral("the English part ends with '\"', which the learner would drop");
    if (chinese.isEmpty())
        return QStringLiteral("the Chinese translation is missing");
    if (!isDoubleByte(chinese.front()))
        return QStringLiteral("the Chinese translation does not start with a Chinese character");
    if (chinese.contains(QChar(0x3010)) || chinese.contains(QChar(0x3011)))
        return QStringLiteral("the Chinese translation holds a mark bracket");
    // The length in the message is that of the trimmed English and Chinese text together, the same
    // text that is stored.
    if (!isListedText(english + chinese))
        return QStringLiteral("the sentence is %1 characters long; it must be longer than %2")
            .arg(trimmedSpaces(QString(english + chinese)).size())
            .arg(ShortestUnlistedLength);
    return {};
}

} // namespace

qsizetype DemoSource::sentenceCount() const
{
    qsizetype n = 0;
    for (const DemoLesson &lesson : lessons)
        n += lesson.sentences.size();
    return n;
}

bool parseDemoSource(const QString &text, DemoSource *out, QString *error)
{
    DemoSource source;
    // Splits on '\n' alone; a '\r' left by CRLF line endings is removed per line below.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // i is the 0-based index into lines, so the reported line number is i + 1.
    auto fail = [&](qsizetype index, const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(index + 1).arg(why);
        return false;
    };
    // A keyword counts only at the very start of the line and followed by a space. "course" with
    // nothing after it, or an indented keyword, falls through to the sentence branch.
    auto keyword = [](const QString &line, const char *word, QString *rest) {
        const QString prefix = QLatin1String(word) + QLatin1Char(' ');
        if (!line.startsWith(prefix))
            return false;
        *rest = line.mid(prefix.size()).trimmed();
        return true;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // '#' marks a comment only in the first column.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString rest;
        if (keyword(line, "course", &rest)) {
            if (!source.courseName.isEmpty())
                return fail(i, QStringLiteral("a second course name"));
            if (!isCourseName(rest))
                return fail(i, QStringLiteral("the course name must be ASCII letters and digits sorting before \"media\""));
            source.courseName = rest;
        } else if (keyword(line, "lesson", &rest)) {
            if (!isLessonFileName(rest))
                return fail(i, QStringLiteral("the lesson name must be a file name without \".\""));
            for (const DemoLesson &l : source.lessons) {
                // The name comparison is case-sensitive, so "Unit1" and "unit1" are two lessons.
                if (l.name == rest)
                    return fail(i, QStringLiteral("a second lesson named \"%1\"").arg(rest));
            }
            source.lessons.append(DemoLesson{rest, {}, {}});
        } else if (keyword(line, "note", &rest)) {
            if (source.lessons.isEmpty())
                return fail(i, QStringLiteral("a note before the first lesson"));
            // A second note for the same lesson replaces the first.
            source.lessons.last().note = rest;
        } else {
            // Only the first '|' splits the line, so any later one stays in the Chinese part.
            const qsizetype bar = line.indexOf(QLatin1Char('|'));
            if (bar < 0)
                return fail(i, QStringLiteral("neither a keyword nor \"ENGLISH | CHINESE\" (the Chinese translation is missing)"));
            if (source.lessons.isEmpty())
                return fail(i, QStringLiteral("a sentence before the first lesson"));
            const QString english = line.left(bar).trimmed();
            const QString chinese = line.mid(bar + 1).trimmed();
            const QString fault = sentenceFault(english, chinese);
            if (!fault.isEmpty())
                return fail(i, fault);
            source.lessons.last().sentences.append(DemoSentence{english, chinese, int(i + 1)});
        }
    }
    if (source.courseName.isEmpty())
        return fail(lines.size() - 1, QStringLiteral("no course name"));
    if (source.lessons.isEmpty())
        return fail(lines.size() - 1, QStringLiteral("no lesson"));
    for (const DemoLesson &l : source.lessons) {
        // This fault names the lesson instead of a line number.
        if (l.sentences.isEmpty()) {
            if (error)
                *error = QStringLiteral("lesson \"%1\" has no sentence").arg(l.name);
            return false;
        }
    }
    *out = std::move(source);
    return true;
}

} // namespace lirra

/*
 * Implements the "dictation" command. "prompt" loads a text library, picks a time mark by its
 * 1-based index, takes the plain text of the mark's parent lesson and builds a DictationPrompt
 * from it and the mark's caption. "check" compares typed text with a reference under the enter or
 * button rule. Both print one JSON object. Bad verbs, bad argument counts or a non-numeric NODE
 * exit with 2, and an unreadable library or a wrong node exits with 1.
 */
#include "json_writer.h"
#include "tool_commands.h"

#include "core/practice/answer_check.h"
#include "core/repeater/dictation_prompt.h"
#include "core/repeater/text_library.h"
#include "core/richtext/rtf_plain_text.h"

namespace lirra::tool {

namespace {

const QString Usage = QStringLiteral(
    "usage: lirra-tool dictation prompt LIBRARY.lrt NODE | dictation check enter|button TYPED REFERENCE\n");

int usage()
{
    printError(Usage);
    return 2;
}

// NODE is the 1-based index of a mark node; its lesson is its parent.
int prompt(const QString &path, const QString &nodeArgument)
{
    bool ok = false;
    // A NODE that is not a number is a usage error (2), not a library error.
    const qsizetype index = nodeArgument.toLongLong(&ok);
    if (!ok)
        return usage();
    TextLibrary library;
    library.setCurrentPath(path);
    QString error;
    if (!library.load(&error)) {
        printError(QStringLiteral("%1: cannot read text library: %2\n").arg(path, error));
        return 1;
    }
    // Valid indices run from 1 to nodeCount: a library of 6 nodes accepts 1 to 6.
    if (index < 1 || index > library.nodeCount()) {
        printError(QStringLiteral("%1: no node %2 (the library has %3)\n").arg(path).arg(index).arg(library.nodeCount()));
        return 1;
    }
    // parentOf takes the 0-based index. A negative result means the node sits at the top level,
    // which makes it a lesson.
    const qsizetype lesson = library.parentOf(index - 1);
    if (lesson < 0) {
        printError(QStringLiteral("%1: node %2 is a lesson, not a time mark\n").arg(path).arg(index));
        return 1;
    }
    const QString text = plainTextOfRtf(library.node(lesson).richTextString());
    // The mark's caption, such as "000:012", picks the part of the lesson text that is dictated.
    const DictationPrompt p = dictationPrompt(text, library.node(index - 1).captionText());
    printOut(JsonObject()
                 .addString(QStringLiteral("answer"), p.answer)
                 .addString(QStringLiteral("hint"), p.hint)
                 .addString(QStringLiteral("template"), p.templateText)
                 .add(QStringLiteral("answerPoints"), p.answerPoints)
                 .render() +
             QLatin1Char('\n'));
    return 0;
}

int check(const QString &rule, const QString &typed, const QString &reference)
{
    CheckRule checkRule;
    // "enter" maps to CheckRule::SkipAnswer and "button" to CheckRule::SkipTyped. Any other word
    // is a usage error.
    if (rule == QLatin1String("enter"))
        checkRule = CheckRule::SkipAnswer;
    else if (rule == QLatin1String("button"))
        checkRule = CheckRule::SkipTyped;
    else
        return usage();
    const AnswerCheck result = checkAnswer(typed, reference, checkRule);
    printOut(JsonObject()
                 .addString(QStringLiteral("text"), result.text)
                 .addString(QStringLiteral("marks"), result.marks)
                 .render() +
             QLatin1Char('\n'));
    return 0;
}

} // namespace

int runDictation(const QStringList &arguments)
{
    // value(0) returns an empty string when there are no arguments, so that case also ends in
    // usage.
    const QString verb = arguments.value(0);
    if (verb == QLatin1String("prompt") && arguments.size() == 3)
        return prompt(arguments[1], arguments[2]);
    if (verb == QLatin1String("check") && arguments.size() == 4)
        return check(arguments[1], arguments[2], arguments[3]);
    return usage();
}

} // namespace lirra::tool

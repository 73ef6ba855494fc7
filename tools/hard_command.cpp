/*
 * Lists, as one JSON object on standard output, the entries of the hard-sentence side file beside
 * a course or text library, joined with that file's sentences. Each entry is looked up by its
 * sentence key in the table that listSentences fills. Entries whose sentence is no longer there
 * are not listed and only add to the "changed" count.
 */
#include "json_writer.h"
#include "listed_sentences.h"
#include "tool_commands.h"

#include "core/practice/hard_queue_file.h"
#include "core/practice/side_file.h"

#include <QDate>
#include <QFileInfo>

namespace lirra::tool {

int runHard(const QStringList &arguments)
{
    // A leading dash is refused, so an option is not taken for a file name.
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1Char('-'))) {
        printError(QStringLiteral("usage: lirra-tool hard COURSE.yin|LIBRARY.lrt\n"));
        return 2;
    }
    const QString path = arguments[0];
    QHash<SentenceKey, ListedSentence> sentences;
    if (!listSentences(path, &sentences))
        return 1;
    const SideFile file(sideFilePath(path, HardFileSuffix), HardFileFormat, QStringLiteral("难句记录"));
    HardQueue queue;
    QString reason;
    const SideFile::Status status =
        file.inspect([&](const QJsonObject &o, QString *e) { return hardQueueFromJson(o, &queue, e); }, &reason);
    // Only an unreadable or corrupt side file fails; with any other status the command lists
    // whatever the queue holds.
    if (status == SideFile::Status::Unreadable || status == SideFile::Status::Corrupt) {
        printError(QStringLiteral("%1: cannot read hard sentences: %2\n").arg(file.path(), reason));
        return 1;
    }
    const QDate today = QDate::currentDate();
    QStringList items;
    qint64 changed = 0;
    for (const HardEntry &entry : queue.entries()) {
        const auto it = sentences.constFind(entry.key);
        if (it == sentences.cend()) {
            // An entry whose key matches no sentence is left out of the list and counted instead.
            ++changed;
            continue;
        }
        // next is written as JSON null when nextReviewDay gives an invalid date.
        const QDate next = HardQueue::nextReviewDay(entry);
        items << JsonObject()
                     .addString(QStringLiteral("lesson"), it->lesson)
                     .addString(QStringLiteral("start"), entry.key.start)
                     .addString(QStringLiteral("text"), it->text)
                     .add(QStringLiteral("step"), entry.step)
                     .add(QStringLiteral("next"), next.isValid() ? jsonString(next.toString(Qt::ISODate)) : QStringLiteral("null"))
                     .add(QStringLiteral("due"), HardQueue::isDue(entry, today) ? QStringLiteral("true") : QStringLiteral("false"))
                     .add(QStringLiteral("mastered"), entry.mastered ? QStringLiteral("true") : QStringLiteral("false"))
                     .render();
    }
    printOut(JsonObject()
                 .addString(QStringLiteral("file"), file.path())
                 .add(QStringLiteral("sentences"), jsonArray(items))
                 .add(QStringLiteral("changed"), changed)
                 .render()
             + QLatin1Char('\n'));
    return 0;
}

} // namespace lirra::tool

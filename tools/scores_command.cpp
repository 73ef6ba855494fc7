// lirra-tool scores: the own-voice scores kept beside a course.

#include "json_writer.h"
#include "listed_sentences.h"
#include "tool_commands.h"

#include "core/practice/side_file.h"
#include "core/practice/voice_scores.h"

namespace lirra::tool {

int runScores(const QStringList &arguments)
{
    // One course path; a leading dash is refused so that an option is never mistaken for it.
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1Char('-'))) {
        printError(QStringLiteral("usage: lirra-tool scores COURSE.yin\n"));
        return 2;
    }
    const QString path = arguments[0];
    QHash<SentenceKey, ListedSentence> sentences;
    // On failure this exits 1 without printing a further message here.
    if (!listSentences(path, &sentences))
        return 1;
    // The scores live in a side file whose path is made from the course path and ScoresFileSuffix.
    const SideFile file(sideFilePath(path, ScoresFileSuffix), ScoresFileFormat, QStringLiteral("跟读成绩"));
    VoiceScores scores;
    QString reason;
    const SideFile::Status status =
        file.inspect([&](const QJsonObject &o, QString *e) { return voiceScoresFromJson(o, &scores, e); }, &reason);
    // Only an unreadable or corrupt side file stops the command; any other status goes on with
    // whatever scores were loaded.
    if (status == SideFile::Status::Unreadable || status == SideFile::Status::Corrupt) {
        printError(QStringLiteral("%1: cannot read the scores: %2\n").arg(file.path(), reason));
        return 1;
    }
    QStringList items;
    qint64 changed = 0;
    for (const VoiceScore &score : scores.entries()) {
        const auto it = sentences.constFind(score.key);
        // A score whose key matches no sentence of the course is counted under "changed" rather
        // than listed.
        if (it == sentences.cend()) {
            ++changed;
            continue;
        }
        // bestOn is written as an ISO date string.
        items << JsonObject()
                     .addString(QStringLiteral("lesson"), it->lesson)
                     .addString(QStringLiteral("start"), score.key.start)
                     .addString(QStringLiteral("text"), it->text)
                     .add(QStringLiteral("best"), qint64(score.best))
                     .addString(QStringLiteral("bestOn"), score.bestOn.toString(Qt::ISODate))
                     .add(QStringLiteral("takes"), qint64(score.takes))
                     .add(QStringLiteral("last"), qint64(score.last))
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

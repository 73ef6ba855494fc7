/*
 * Moves subtitle cues into a lesson of the text library and gets cues back out of one. Cues become
 * sentences keyed by tenths of a second; these give the lesson's rich text and one caption for
 * each sentence after the first. Going back, each direct child of the lesson gives a start through
 * its caption, and markSentence takes the matching text from the lesson's plain text by its mark.
 */
#include "core/subtitles/subtitle_lesson.h"

#include "core/common/time_caption.h"
#include "core/repeater/tree_operations.h"
#include "core/richtext/rtf_plain_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace lirra {

namespace {

// Text from this marker on is left out of the search for marks.
const QString NoteMarker = QStringLiteral("<备注>");

void appendLines(QString *text, const QString &more)
{
    if (more.isEmpty())
        return;
    if (!text->isEmpty())
        *text += QLatin1Char('\n');
    *text += more;
}

} // namespace

QList<LessonSentence> sentencesFromCues(QList<SubtitleCue> cues)
{
    std::stable_sort(cues.begin(), cues.end(),
                     [](const SubtitleCue &a, const SubtitleCue &b) { return a.startMs < b.startMs; });
    QList<LessonSentence> sentences;
    for (const SubtitleCue &cue : cues) {
        // Negative starts become 0 before conversion; cues whose starts give the same tenths value
        // are merged into one sentence, their texts joined line by line.
        const qint64 tenths = tenthsFromMs(std::max<qint64>(0, cue.startMs));
        if (sentences.isEmpty() || sentences.last().tenths != tenths)
            sentences.append({tenths, cue.text});
        else
            appendLines(&sentences.last().text, cue.text);
    }
    // An empty sentence at 0 is added when no cue starts there, so the sentences always begin at
    // 0.
    if (sentences.isEmpty() || sentences.first().tenths != 0)
        sentences.prepend({0, QString()});
    return sentences;
}

std::optional<qsizetype> appendSubtitleLesson(LibraryContent &content, const QString &mediaPath,
                                              const QList<SubtitleCue> &cues)
{
    const QList<LessonSentence> sentences = sentencesFromCues(cues);
    QStringList laterMarks;
    // The first sentence, always at 0, gets no mark, so there is one caption for each later
    // sentence.
    for (qsizetype s = 1; s < sentences.size(); ++s)
        laterMarks.append(captionFromTenths(sentences[s].tenths));
    return appendLesson(content, mediaPath, lessonTextRtf(sentences), laterMarks);
}

QString markSentence(const QString &plainText, const QString &caption)
{
    // The next sentence's mark is taken to be any 【】 pair enclosing seven other characters, and
    // the sentence ends where it starts.
    static const QRegularExpression nextMark(QStringLiteral("【[^【】]{7}】"));
    QStringView text(plainText);
    if (const qsizetype note = text.indexOf(NoteMarker); note >= 0)
        text = text.left(note);
    const QString mark = markText(caption);
    // A caption whose mark is not in the text gives an empty string, and its cue then has no text.
    const qsizetype at = text.indexOf(mark);
    if (at < 0)
        return {};
    QStringView sentence = text.mid(at + mark.size());
    if (const auto next = nextMark.match(sentence); next.hasMatch())
        sentence = sentence.left(next.capturedStart());
    QString lines;
    // Lines are split at CR LF, CR, LF or vertical tab, trimmed, and empty ones dropped.
    for (QStringView line : sentence.split(QRegularExpression(QStringLiteral("\r\n|[\r\n\v]")))) {
        line = line.trimmed();
        if (!line.isEmpty())
            appendLines(&lines, line.toString());
    }
    return lines;
}

QList<SubtitleCue> cuesOfLesson(const TextLibrary &library, qsizetype lessonPosition, qint64 mediaLengthMs)
{
    if (lessonPosition < 0 || lessonPosition >= library.nodeCount())
        return {};
    // A position inside a lesson is walked up to the top node, so any node of the lesson gives the
    // same cues.
    while (library.parentOf(lessonPosition) >= 0)
        lessonPosition = library.parentOf(lessonPosition);
    const QString plainText = plainTextOfRtf(library.node(lessonPosition).richTextString());
    QList<SubtitleCue> cues;
    // The lesson's nodes follow it as one run with parents; only direct children become cues, and
    // a child whose caption is not a time is skipped.
    for (qsizetype p = lessonPosition + 1; p < library.nodeCount() && library.parentOf(p) >= 0; ++p) {
        if (library.parentOf(p) != lessonPosition)
            continue;
        const QString caption = library.node(p).captionText();
        const std::optional<qint64> startMs = msFromCaption(caption);
        if (!startMs)
            continue;
        // Each cue ends where the next one starts, never before its own start.
        if (!cues.isEmpty())
            cues.last().endMs = std::max(cues.last().startMs, *startMs);
        cues.append({*startMs, -1, markSentence(plainText, caption), 0});
    }
    if (!cues.isEmpty()) {
        SubtitleCue &last = cues.last();
        // The last cue runs to mediaLengthMs when that is later than its start, otherwise it lasts
        // LastCueWithoutLengthMs.
        last.endMs = mediaLengthMs > last.startMs ? mediaLengthMs : last.startMs + LastCueWithoutLengthMs;
        // A first cue at 0 without text is dropped, so an empty start of the lesson adds no cue;
        // its end has already been set.
        if (cues.first().startMs == 0 && cues.first().text.isEmpty())
            cues.removeFirst();
    }
    return cues;
}

} // namespace lirra

/*
 * Turns a text library into course records and writes them as a course file. exportCourseRecords
 * walks the nodes in order and keeps the plain text of the latest top-level node, so each
 * following mark node can cut its sentence from it. exportCourse encodes the records and writes
 * them atomically. exportCourseAndTell reports the outcome through the message sink.
 */
#include "core/learner/course_export.h"

#include "core/common/atomic_file.h"
#include "core/common/code_page.h"
#include "core/common/message_sink.h"
#include "core/common/time_caption.h"
#include "core/learner/course_codec.h"
#include "core/learner/sentence_text.h"
#include "core/repeater/mark_sentence.h"
#include "core/richtext/rtf_plain_text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lirra {

namespace {

constexpr qsizetype ShortestExportedText = 5; // a sentence needs more characters than this

// Tenths × 238 / 239, rounded to the nearest whole number (the product never falls on a half).
qint64 exportedTenths(qint64 tenths)
{
    // Doubling both parts lets integer division round: the value is (tenths × 238 + 119.5) / 239.
    // For 1000 tenths, 476239 / 478 gives 996, the nearest whole number to 995.82.
    return (tenths * 476 + 239) / 478;
}

std::optional<QByteArray> sentenceOf(const QString &lessonText, const QString &caption)
{
    // An empty or unfound stretch gives no body. A found one is trimmed of spaces and stored as
    // UTF-16LE bytes.
    const std::optional<QStringView> sentence = cutMarkSentence(lessonText, caption, ShortestExportedText);
    if (!sentence || sentence->isEmpty())
        return std::nullopt;
    return toUtf16Le(trimmedSpaces(*sentence));
}

} // namespace

QList<CourseRecord> exportCourseRecords(const TextLibrary &library)
{
    QList<CourseRecord> records;
    records.reserve(library.nodeCount());
    // Shared across iterations: it is set at each top-level node and read by the mark nodes that
    // follow. A mark that comes before any top-level node searches empty text.
    QString lessonText;
    for (qsizetype p = 0; p < library.nodeCount(); ++p) {
        const NodeRecord &node = library.node(p);
        CourseRecord record;
        if (library.parentOf(p) < 0) {
            record.kind = CourseRecord::KindLessonHeader;
            record.state = CourseRecord::ExportedHeaderState;
            record.label = node.caption;
            lessonText = plainTextOfRtf(node.richTextString());
            const qsizetype note = lessonText.indexOf(LessonNoteMarker);
            if (note >= 0) {
                // The note becomes the body, and the lesson text is cut at the marker, so marks
                // are searched only in the text before the note.
                record.body = toUtf16Le(QStringView(lessonText).mid(note + LessonNoteMarker.size()));
                lessonText.truncate(note);
            }
        } else {
            record.kind = CourseRecord::KindSentence;
            record.state = CourseRecord::StateActive;
            const QString caption = node.captionText();
            // Without a time caption the label stays never set rather than empty.
            if (const auto tenths = tenthsFromCaption(caption))
                record.setLabelText(QString::number(exportedTenths(*tenths)));
            record.body = sentenceOf(lessonText, caption);
        }
        records.append(std::move(record));
    }
    return records;
}

bool exportCourse(const TextLibrary &library, const QString &coursePath, QString *error, qsizetype *sentenceCount)
{
    QDir().mkpath(QFileInfo(coursePath).absolutePath());
    const QList<CourseRecord> records = exportCourseRecords(library);
    // Every non-header record is counted, including sentences whose body is absent.
    if (sentenceCount)
        *sentenceCount = std::count_if(records.begin(), records.end(),
                                       [](const CourseRecord &r) { return r.kind != CourseRecord::KindLessonHeader; });
    return writeFileAtomically(coursePath, encodeCourse(records), error);
}

bool exportCourseAndTell(const TextLibrary &library, const QString &coursePath, MessageSink &messages)
{
    QString reason;
    qsizetype sentences = 0;
    if (!exportCourse(library, coursePath, &reason, &sentences)) {
        messages.showMessage(QStringLiteral("无法写入句库文件“%1”：%2。").arg(coursePath, reason), QString(),
                             MessageIcon::Warning);
        return false;
    }
    messages.showMessage(QStringLiteral("句库已导出为课程“%1”，共 %2 个句子。")
                             .arg(QFileInfo(coursePath).completeBaseName())
                             .arg(sentences),
                         QString(), MessageIcon::Information);
    return true;
}

} // namespace lirra

#include "core/learner/course_export.h"

#include "core/common/atomic_file.h"
#include "core/common/code_page.h"
#include "core/common/time_caption.h"
#include "core/learner/course_codec.h"
#include "core/learner/sentence_text.h"
#include "core/richtext/rtf_plain_text.h"

#include <QDir>
#include <QFileInfo>

namespace lirra {

namespace {

const QString NoteMarker = QStringLiteral("<备注>");
constexpr qsizetype MarkLength = 9;           // "【mmm:sst】"
constexpr qsizetype ShortestExportedText = 5; // a sentence needs more characters than this

// Tenths × 238 / 239, rounded to the nearest whole number (the product never falls on a half).
qint64 exportedTenths(qint64 tenths)
{
    return (tenths * 476 + 239) / 478;
}

std::optional<QByteArray> sentenceOf(const QString &lessonText, const QString &caption)
{
    const qsizetype mark = lessonText.indexOf(markText(caption));
    if (mark < 0)
        return std::nullopt;
    // The next "【" is searched from the fifth character after the mark's own.
    const qsizetype next = lessonText.indexOf(QStringLiteral("【"), mark + 5);
    const qsizetype end = next < 0 ? lessonText.size() - 1 : next;
    const qsizetype length = end - mark - MarkLength;
    if (length <= ShortestExportedText)
        return std::nullopt;
    return toUtf16Le(trimmedSpaces(QStringView(lessonText).mid(mark + MarkLength, length)));
}

} // namespace

QList<CourseRecord> exportCourseRecords(const TextLibrary &library)
{
    QList<CourseRecord> records;
    records.reserve(library.nodeCount());
    QString lessonText;
    for (qsizetype p = 0; p < library.nodeCount(); ++p) {
        const NodeRecord &node = library.node(p);
        CourseRecord record;
        if (library.parentOf(p) < 0) {
            record.kind = CourseRecord::KindLessonHeader;
            record.state = CourseRecord::ExportedHeaderState;
            record.label = node.caption;
            lessonText = plainTextOfRtf(node.richTextString());
            const qsizetype note = lessonText.indexOf(NoteMarker);
            if (note >= 0) {
                record.body = toUtf16Le(QStringView(lessonText).mid(note + NoteMarker.size()));
                lessonText.truncate(note);
            }
        } else {
            record.kind = CourseRecord::KindSentence;
            record.state = CourseRecord::StateActive;
            const QString caption = node.captionText();
            if (const auto tenths = tenthsFromCaption(caption))
                record.setLabelText(QString::number(exportedTenths(*tenths)));
            record.body = sentenceOf(lessonText, caption);
        }
        records.append(std::move(record));
    }
    return records;
}

bool exportCourse(const TextLibrary &library, const QString &coursePath, QString *error)
{
    QDir().mkpath(QFileInfo(coursePath).absolutePath());
    return writeFileAtomically(coursePath, encodeCourse(exportCourseRecords(library)), error);
}

} // namespace lirra

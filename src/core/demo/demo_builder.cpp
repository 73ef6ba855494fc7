/*
 * Turns a parsed demo source into the files of a data folder. For each lesson, every sentence is
 * spoken, the speech is laid out by layoutLessonAudio and encoded to MP3, and each sentence's
 * start in tenths is collected. Those starts then feed demoCourseRecords and demoLibrary, whose
 * encoded results are written with writeFileAtomically. All writing goes to a staging folder, the
 * target path plus ".new", which takes the target's place only after every file is in it. Speech
 * and MP3 encoding are passed-in callables, and a false return from either stops the build with
 * its message.
 */
#include "core/demo/demo_builder.h"

#include "core/common/atomic_file.h"
#include "core/common/time_caption.h"
#include "core/learner/course_codec.h"
#include "core/repeater/lesson_rtf.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace lirra {

namespace {

void appendSilence(QByteArray *pcm, qint64 samples)
{
    // Two zero bytes per sample, because the PCM is 16-bit.
    pcm->append(QByteArray(samples * 2, '\0'));
}

QString lessonFileName(const DemoLesson &lesson)
{
    return lesson.name + QStringLiteral(".mp3");
}

bool fail(QString *error, const QString &why)
{
    // The error text is optional: a null pointer only gives the false result.
    if (error)
        *error = why;
    return false;
}

} // namespace

LessonAudio layoutLessonAudio(const QList<QByteArray> &speech, int sampleRateHz, const DemoTiming &timing)
{
    LessonAudio audio;
    // Relies on sampleRateHz being a multiple of 10, so a tenth is a whole number of samples. For
    // example, 22050 Hz gives 2205 samples per tenth and a 200 ms lead of 4410 samples.
    const qint64 perTenth = sampleRateHz / 10;
    const qint64 lead = qint64(sampleRateHz) * timing.leadMs / 1000;
    const qint64 trail = qint64(sampleRateHz) * timing.trailMs / 1000;
    for (const QByteArray &s : speech) {
        // The position in samples, which is bytes / 2. Earlier segments were padded to whole
        // tenths, so this is a multiple of perTenth and the division below is exact.
        const qint64 start = audio.pcm.size() / 2;
        audio.startTenths.append(start / perTenth);
        appendSilence(&audio.pcm, lead);
        // Drops an odd final byte, so every later sample stays on a two-byte boundary.
        audio.pcm.append(s.left(s.size() & ~qsizetype(1)));
        // used counts lead, speech and trail. The padding rounds it up to a whole tenth. With 4410
        // lead, 10000 speech and 8820 trail samples, used is 23230, and 23230 % 2205 is 1180. The
        // padding is then 1025, giving 24255 samples, exactly 11 tenths.
        const qint64 used = audio.pcm.size() / 2 - start + trail;
        appendSilence(&audio.pcm, trail + (perTenth - used % perTenth) % perTenth);
    }
    return audio;
}

QList<CourseRecord> demoCourseRecords(const DemoSource &source, const QList<QList<qint64>> &startTenths)
{
    QList<CourseRecord> records;
    for (qsizetype l = 0; l < source.lessons.size(); ++l) {
        const DemoLesson &lesson = source.lessons[l];
        CourseRecord header;
        header.kind = CourseRecord::KindLessonHeader;
        header.state = CourseRecord::ExportedHeaderState;
        header.setLabelText(lessonFileName(lesson));
        records.append(header);
        for (qsizetype s = 0; s < lesson.sentences.size(); ++s) {
            CourseRecord sentence;
            sentence.kind = CourseRecord::KindSentence;
            sentence.state = CourseRecord::StateActive;
            // The label is the start as a decimal number of tenths, so startTenths must hold one
            // entry per sentence of each lesson in source order.
            sentence.setLabelText(QString::number(startTenths[l][s]));
            sentence.setBodyText(lesson.sentences[s].text());
            records.append(sentence);
        }
    }
    return records;
}

QString demoLessonRtf(const DemoLesson &lesson, const QList<qint64> &startTenths)
{
    QList<LessonSentence> sentences;
    for (qsizetype s = 0; s < lesson.sentences.size(); ++s)
        sentences.append({startTenths[s], lesson.sentences[s].text()});
    return lessonTextRtf(sentences, lesson.note);
}

LibraryContent demoLibrary(const DemoSource &source, const QList<QList<qint64>> &startTenths)
{
    LibraryContent content;
    for (qsizetype l = 0; l < source.lessons.size(); ++l) {
        const DemoLesson &lesson = source.lessons[l];
        NodeRecord node;
        node.expanded = 1;
        node.relativeIndex = 1;
        node.relation = NodeRecord::RelationSibling;
        node.setCaptionText(source.courseName + QLatin1Char('/') + lessonFileName(lesson));
        node.setRichTextString(demoLessonRtf(lesson, startTenths[l]));
        content.nodes.append(node);
        // The 1-based position of the lesson node just appended, which its mark nodes name as
        // their parent. For example, if lesson one has three marks, lesson two's node is node 5.
        const qint16 lessonIndex = qint16(content.nodes.size());
        for (qint64 tenths : startTenths[l]) {
            NodeRecord mark;
            mark.relativeIndex = lessonIndex;
            mark.relation = NodeRecord::RelationChild;
            mark.setCaptionText(captionFromTenths(tenths));
            mark.setRichTextString(QStringLiteral(" "));
            content.nodes.append(mark);
        }
    }
    // One zero entry per node, so these lists stay parallel to nodes.
    content.savedTextLength = QList<qint32>(content.nodes.size(), 0);
    content.spareLong = QList<qint32>(content.nodes.size(), 0);
    return content;
}

bool buildDemo(const DemoSource &source, const QString &outDir, const SpeechSynthesis &speak,
               const Mp3Writer &writeMp3, QString *error, DemoReport *report)
{
    // The staging folder sits beside the cleaned absolute target. The rename at the end therefore
    // stays within one parent folder.
    const QString target = QDir::cleanPath(QDir(outDir).absolutePath());
    const QString staging = target + QStringLiteral(".new");
    // Clears what an earlier failed build may have left, so no stale files reach the result.
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging + QLatin1Char('/') + source.courseName) || !QDir().mkpath(staging + QStringLiteral("/yinfile"))
        || !QDir().mkpath(staging + QStringLiteral("/reallrt")))
        return fail(error, QStringLiteral("%1: cannot make the folder").arg(staging));

    QList<QList<qint64>> starts;
    double soundSeconds = 0;
    for (const DemoLesson &lesson : source.lessons) {
        QList<QByteArray> speech;
        int rateHz = 0;
        for (const DemoSentence &sentence : lesson.sentences) {
            QByteArray pcm;
            int sentenceRateHz = 0;
            QString why;
            if (!speak(sentence.english, &pcm, &sentenceRateHz, &why))
                return fail(error, QStringLiteral("line %1: cannot speak the sentence: %2").arg(sentence.line).arg(why));
            // The rate must be positive, divisible into tenths, and the same for every sentence of
            // one lesson. rateHz restarts at zero for each lesson, so lessons may differ.
            if (sentenceRateHz <= 0 || sentenceRateHz % 10 != 0 || (rateHz && sentenceRateHz != rateHz))
                return fail(error, QStringLiteral("line %1: speech at %2 Hz cannot be cut into tenths").arg(sentence.line).arg(sentenceRateHz));
            rateHz = sentenceRateHz;
            speech.append(pcm);
        }
        // Uses the default DemoTiming: a 200 ms lead and a 400 ms trail.
        const LessonAudio audio = layoutLessonAudio(speech, rateHz);
        // Samples divided by the rate, which is this lesson's length in seconds.
        soundSeconds += double(audio.pcm.size() / 2) / rateHz;
        const QString mp3 = staging + QLatin1Char('/') + source.courseName + QLatin1Char('/') + lessonFileName(lesson);
        QString why;
        if (!writeMp3(audio.pcm, rateHz, mp3, &why))
            return fail(error, QStringLiteral("%1: cannot encode: %2").arg(mp3, why));
        starts.append(audio.startTenths);
    }

    QString why;
    const QString course = staging + QStringLiteral("/yinfile/") + source.courseName + QStringLiteral(".yin");
    if (!writeFileAtomically(course, encodeCourse(demoCourseRecords(source, starts)), &why))
        return fail(error, QStringLiteral("%1: %2").arg(course, why));
    const QString library = staging + QStringLiteral("/reallrt/real.lrt");
    if (!writeFileAtomically(library, encodeLibrary(demoLibrary(source, starts)), &why))
        return fail(error, QStringLiteral("%1: %2").arg(library, why));

    // The old target is removed only after every file of the new material has been written.
    if (QFileInfo::exists(target) && !QDir(target).removeRecursively())
        return fail(error, QStringLiteral("%1: cannot replace the old folder").arg(target));
    if (!QDir().rename(staging, target))
        return fail(error, QStringLiteral("%1: cannot move the new folder into place").arg(target));

    if (report) {
        report->soundSeconds = soundSeconds;
        report->totalBytes = 0;
        // The size is counted from the folder in its final place, so it covers every file written,
        // MP3s included.
        QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            report->totalBytes += QFileInfo(it.next()).size();
    }
    return true;
}

} // namespace lirra

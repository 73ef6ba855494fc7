// lirra-tool align: time marks for a lesson's sentences, computed from its text and its recording.

#include "media_module.h"
#include "tool_output.h"

#include "core/common/atomic_file.h"
#include "core/common/time_caption.h"
#include "core/repeater/aligned_lesson.h"
#include "core/repeater/lesson_rtf.h"
#include "core/repeater/mark_sentence.h"
#include "core/repeater/script_sentences.h"
#include "core/repeater/text_library.h"
#include "core/richtext/rich_document.h"
#include "core/richtext/rtf_reader.h"
#include "core/speech/sentence_aligner.h"
#include "core/subtitles/subtitle_file.h"
#include "json_writer.h"
#include "media/espeak/espeak_sentence_synthesizer.h"
#include "media/ffmpeg/decode_to_wav.h"
#include "media/ffmpeg/ffmpeg_pcm_stream.h"
#include "media/fftw/fftw_real_spectrum.h"

#include <QFileInfo>

namespace lirra::tool {

namespace {

// Printed by usage() after any specific complaint, so every usage error ends with the same line.
const char *const Usage =
    "usage: lirra-tool align MEDIA TEXTFILE [--format text|lrc|srt|json] [--library FILE.lrt --lesson NODE]\n";

// Every argument error ends here with status 2; an empty reason prints only the usage line.
int usage(const QString &why = {})
{
    if (!why.isEmpty())
        printError(why + QLatin1Char('\n'));
    printError(QString::fromUtf8(Usage));
    return 2;
}

// Prints one line and returns the given status, which lets each caller choose between 1 and 2.
int refuse(const QString &message, int code)
{
    printError(message + QLatin1Char('\n'));
    return code;
}

// A script's plain text: the plain text of an RTF file, else the text of a UTF-8 or GB18030 file.
std::optional<QString> readScript(const QString &path, QString *error)
{
    // The size limit for subtitle files also caps the script, so an oversized text fails the read.
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, error, MaxSubtitleFileBytes))
        return std::nullopt;
    // RTF is recognised only by its opening bytes; Latin-1 maps each byte to one character, so the
    // RTF reader sees the raw bytes unchanged.
    if (bytes.startsWith("{\\rtf"))
        return readRtf(QString::fromLatin1(bytes)).plainText();
    return decodeSubtitleText(bytes, error);
}

// Formats minutes:seconds.milliseconds with no hour field: for example 83456 ms gives 01:23.456,
// and 3723000 ms gives 62:03.000.
QString clock(qint64 ms)
{
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QStringList textsOf(const QList<ScriptSentence> &sentences)
{
    QStringList texts;
    for (const ScriptSentence &s : sentences)
        texts << s.text;
    return texts;
}

} // namespace

int runAlign(const QStringList &arguments)
{
    QStringList positional;
    QString format = QStringLiteral("text");
    QString libraryPath;
    qint64 node = 0;
    // Anything not starting with -- is positional; every option takes the next argument as its
    // value, so an option in the last position is a usage error.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        if (i + 1 >= arguments.size())
            return usage(QStringLiteral("%1 needs a value").arg(a));
        const QString value = arguments[++i];
        if (a == QLatin1String("--format")) {
            format = value;
            if (!QStringList{u"text"_qs, u"lrc"_qs, u"srt"_qs, u"json"_qs}.contains(format))
                return usage(QStringLiteral("unknown format: %1").arg(value));
        } else if (a == QLatin1String("--library")) {
            libraryPath = value;
        } else if (a == QLatin1String("--lesson")) {
            bool ok = false;
            node = value.toLongLong(&ok);
            // Node numbers are 1-based; zero is kept to mean that no --lesson was given, which the
            // pairing check below relies on.
            if (!ok || node < 1)
                return usage(QStringLiteral("--lesson takes a node number from 1 up"));
        } else {
            return usage(QStringLiteral("unknown option: %1").arg(a));
        }
    }
    if (positional.size() != 2)
        return usage();
    // Giving only one of the two is refused; giving neither means plain output with no library.
    if (libraryPath.isEmpty() != (node == 0))
        return usage(QStringLiteral("--library and --lesson go together"));
    const QString &mediaPath = positional[0];
    const QString &scriptPath = positional[1];

    QString error;
    const std::optional<QString> script = readScript(scriptPath, &error);
    if (!script)
        return refuse(QStringLiteral("%1: cannot read the text: %2").arg(scriptPath, error), 2);
    const QList<ScriptSentence> scriptSentences = cutScriptSentences(*script);

    // With a library: the lesson whose text receives the marks. It is the script already, or it
    // has no sentences yet and the script becomes its text; any other text is refused.
    TextLibrary library;
    qsizetype lesson = -1;
    QString lessonRtf;
    QList<ScriptSentence> sentences = scriptSentences;
    if (!libraryPath.isEmpty()) {
        library.setCurrentPath(libraryPath);
        if (!library.load(&error))
            return refuse(QStringLiteral("%1: cannot read the text library: %2").arg(libraryPath, error), 2);
        // node is 1-based, so node equal to nodeCount names the last node, and node - 1 below is
        // its index.
        if (node > library.nodeCount())
            return refuse(QStringLiteral("%1 has no node %2").arg(libraryPath).arg(node), 2);
        // Any node may be named; lessonOf maps it to the lesson that holds it, and that lesson's
        // text is checked and written.
        lesson = LibraryTree(library.content()).lessonOf(node - 1);
        lessonRtf = library.node(lesson).richTextString();
        const QString lessonText = readRtf(lessonRtf).plainText();
        sentences = cutScriptSentences(lessonText);
        if (sentences.isEmpty()) {
            // A note after LessonNoteMarker in the old text is kept and carried into the new
            // lesson text.
            const QString note = lessonText.contains(LessonNoteMarker)
                                     ? lessonText.mid(lessonText.indexOf(LessonNoteMarker) + LessonNoteMarker.size()).trimmed()
                                     : QString();
            QString lines = script->trimmed();
            lines.replace(u"\r\n"_qs, u"\n"_qs);
            // The whole trimmed script, with CRLF line ends turned into LF, goes in as one lesson
            // sentence; the sentences are then cut again from the rendered RTF so they match what
            // the library will hold.
            lessonRtf = lessonTextRtf({LessonSentence{0, lines}}, note);
            sentences = cutScriptSentences(readRtf(lessonRtf).plainText());
        } else if (textsOf(sentences) != textsOf(scriptSentences)) {
            return refuse(QStringLiteral("the text of node %1 in %2 is not the text of %3; nothing was written")
                              .arg(node).arg(libraryPath, scriptPath), 1);
        }
    }
    // Reached when neither the lesson nor the script yields a sentence.
    if (sentences.isEmpty()) {
        AlignmentResult none;
        none.problem = AlignmentProblem::NoSentences;
        return refuse(QStringLiteral("%1: %2").arg(scriptPath, alignmentProblemText(none)), 2);
    }

    media::silenceFfmpegLog();
    media::FfmpegPcmStream recording;
    // The isFile test comes first, so a missing path reports "no such file" instead of the
    // decoder's error.
    if (!QFileInfo(mediaPath).isFile() || !recording.open(mediaPath))
        return refuse(QStringLiteral("%1: cannot read the recording: %2")
                          .arg(mediaPath, QFileInfo(mediaPath).isFile() ? recording.error() : u"no such file"_qs), 2);
    media::EspeakSentenceSynthesizer voice;
    SentenceAligner aligner(voice, media::fftwSpectrumFactory());
    const AlignmentResult result = aligner.align(textsOf(sentences), recording);
    // An unreadable recording is status 2, like the other input errors; any other alignment
    // problem is status 1.
    if (result.problem == AlignmentProblem::UnreadableRecording)
        return refuse(QStringLiteral("%1: %2").arg(mediaPath, alignmentProblemText(result)), 2);
    if (result.problem != AlignmentProblem::None)
        return refuse(QStringLiteral("%1: %2").arg(mediaPath, alignmentProblemText(result)), 1);

    // The library is touched only after a successful alignment, so a failed run writes nothing to
    // it.
    if (lesson >= 0) {
        const AlignedLessonText text = alignedLessonText(lessonRtf, sentences, result.sentences);
        // When applyAlignedLesson returns false, save is never called, so the file on disk keeps
        // its old content.
        if (!applyAlignedLesson(library.content(), lesson, text))
            return refuse(QStringLiteral("%1: the text library has no room for the marks; nothing was written")
                              .arg(libraryPath), 1);
        if (!library.save(&error))
            return refuse(QStringLiteral("%1: cannot save: %2").arg(libraryPath, error), 1);
    }

    if (format == QLatin1String("lrc") || format == QLatin1String("srt")) {
        QList<SubtitleCue> cues;
        for (qsizetype i = 0; i < sentences.size(); ++i)
            cues.append({result.sentences[i].startMs, result.sentences[i].endMs, sentences[i].text, 0});
        writeOut(writeSubtitles(cues, format == QLatin1String("lrc") ? SubtitleFormat::Lrc : SubtitleFormat::Srt));
    } else if (format == QLatin1String("json")) {
        QStringList items;
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            const AlignedSentence &s = result.sentences[i];
            JsonObject item;
            item.add(QStringLiteral("start_ms"), s.startMs);
            item.add(QStringLiteral("end_ms"), s.endMs);
            // Confidence goes in as a rendered value with two decimals, so 0.8 is written as the
            // JSON number 0.80.
            item.add(QStringLiteral("confidence"), QString::number(s.confidence, 'f', 2));
            // The literals true and false are passed as rendered values, so they stay JSON
            // booleans.
            item.add(QStringLiteral("low_confidence"), s.lowConfidence ? u"true"_qs : u"false"_qs);
            item.addString(QStringLiteral("text"), sentences[i].text);
            items << item.render();
        }
        printOut(jsonArray(items) + QLatin1Char('\n'));
    } else {
        QString out;
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            const AlignedSentence &s = result.sentences[i];
            // Tab-separated fields: start, end, confidence followed by " low" when doubtful, then
            // the sentence.
            out += QStringLiteral("%1\t%2\t%3%4\t%5\n")
                       .arg(clock(s.startMs), clock(s.endMs), QString::number(s.confidence, 'f', 2),
                            s.lowConfidence ? u" low"_qs : QString(), sentences[i].text);
        }
        printOut(out);
    }
    return 0;
}

} // namespace lirra::tool

/*
 * Runs sentence alignment for the open lesson on the runner's worker and writes the result as time
 * marks, with one step of undo. start puts the lesson text, sentences and sound source into a
 * shared Job and hands the work to the runner. The worker reports progress through queued calls
 * and checks the Job's cancel flag. finish accepts only the current Job, checks that the lesson
 * did not change, applies the marks and keeps the content from before and after. canUndo and undo
 * compare against that kept content.
 */
#include "core/repeater/auto_timing.h"

#include "core/repeater/aligned_lesson.h"
#include "core/repeater/repeater_controller.h"
#include "core/repeater/script_sentences.h"
#include "core/richtext/rtf_reader.h"
#include "core/speech/sentence_aligner.h"

#include <QPointer>

#include <atomic>

namespace lirra {

namespace {

const QString LessonStartCaption = QStringLiteral("000:000");

} // namespace

// What the worker and the user-interface thread share about one run.
struct AutoTiming::Job {
    qsizetype lesson = -1;
    QString lessonRtf;
    QList<ScriptSentence> sentences;
    QString source;
    std::atomic<bool> cancelled{false};
    // The last progress in thousandths that was posted; -1 makes sure the first report is posted.
    std::atomic<int> shownPermille{-1};
    AlignmentResult result; // written by the worker, read after it is done
};

AutoTiming::AutoTiming(RepeaterController &controller, MessageSink &messages, BackgroundRunner &runner,
                       VoiceFactory voice, RecordingOpener recording, RealSpectrumFactory spectrum, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_messages(messages)
    , m_runner(runner)
    , m_voice(std::move(voice))
    , m_recording(std::move(recording))
    , m_spectrum(std::move(spectrum))
{
}

AutoTiming::~AutoTiming()
{
    // A worker still running sees the flag at its next progress call and is told to stop.
    if (m_job)
        m_job->cancelled = true;
}

bool AutoTiming::canStart() const
{
    return !m_job && m_controller.lessonForTiming() >= 0;
}

bool AutoTiming::canUndo() const
{
    // Any edit after the marks makes the content differ from m_after and closes undo.
    return !m_job && m_before && m_controller.document().content() == m_after;
}

void AutoTiming::start()
{
    if (m_job)
        return;
    const qsizetype lesson = m_controller.lessonForTiming();
    if (lesson < 0) {
        m_messages.showMessage(QStringLiteral("本课的声音还没有打开，不能自动对时。"), QString(), MessageIcon::Information);
        return;
    }
    // Committing first makes the snapshot include text still being typed.
    m_controller.commitLessonText();
    const LibraryContent &content = m_controller.document().content();
    auto job = std::make_shared<Job>();
    job->lesson = lesson;
    job->lessonRtf = content.nodes.at(lesson).richTextString();
    job->sentences = cutScriptSentences(readRtf(job->lessonRtf).plainText());
    job->source = m_controller.loadedSource();
    if (job->sentences.isEmpty()) {
        AlignmentResult none;
        none.problem = AlignmentProblem::NoSentences;
        m_messages.showMessage(alignmentProblemText(none), QString(), MessageIcon::Information);
        return;
    }
    bool hasMarks = false;
    for (qsizetype mark : m_controller.document().tree().childrenOf(lesson))
        hasMarks = hasMarks || content.nodes.at(mark).captionText() != LessonStartCaption;
    if (hasMarks && !m_messages.askYesNo(QStringLiteral("本课已有时间标记，要用自动对时的结果替换它们吗？")))
        return;

    m_job = job;
    emit runningChanged(true);
    emit progressed(0);
    // The worker's progress and the completion call reach this object only through self, so
    // nothing reaches an AutoTiming destroyed meanwhile.
    QPointer<AutoTiming> self(this);
    QStringList texts;
    for (const ScriptSentence &s : job->sentences)
        texts << s.text;
    m_runner.run(
        [self, job, texts, voiceFactory = m_voice, opener = m_recording, spectrum = m_spectrum] {
            QString error;
            std::unique_ptr<PcmStream> recording = opener(job->source, &error);
            if (!recording) {
                job->result.problem = AlignmentProblem::UnreadableRecording;
                job->result.detail = error;
                return;
            }
            std::unique_ptr<SentenceSynthesizer> voice = voiceFactory();
            SentenceAligner aligner(*voice, spectrum);
            job->result = aligner.align(texts, *recording, [self, job](double fraction) {
                const int permille = int(fraction * 1000);
                // The bar moves by tenths of a percent: no flood of events into the window.
                if (permille != job->shownPermille.exchange(permille)) {
                    QMetaObject::invokeMethod(
                        self.data(), [self, fraction] { if (self) emit self->progressed(fraction); }, Qt::QueuedConnection);
                }
                // Returning false asks the aligner to stop once cancel() or the destructor has set
                // the flag.
                return !job->cancelled.load();
            });
        },
        [self, job] {
            if (self)
                self->finish(job);
        });
}

void AutoTiming::cancel()
{
    if (m_job)
        m_job->cancelled = true;
}

void AutoTiming::finish(const std::shared_ptr<Job> &job)
{
    // A Job that is no longer current is ignored.
    if (job != m_job)
        return;
    m_job.reset();
    emit runningChanged(false);
    const AlignmentResult &result = job->result;
    // A cancelled run ends silently, whatever the worker returned.
    if (job->cancelled || result.problem == AlignmentProblem::Cancelled)
        return;
    if (result.problem != AlignmentProblem::None) {
        m_messages.showMessage(alignmentProblemText(result), QString(), MessageIcon::Information);
        return;
    }
    // The wait window kept the learner out meanwhile; should the lesson have changed anyway, the
    // marks would no longer fit its text.
    const LibraryContent &now = m_controller.document().content();
    if (job->lesson >= now.nodeCount() || now.nodes.at(job->lesson).richTextString() != job->lessonRtf) {
        m_messages.showMessage(QStringLiteral("课文在对时期间改变了，没有写入时间标记。"), QString(), MessageIcon::Information);
        return;
    }
    const AlignedLessonText text = alignedLessonText(job->lessonRtf, job->sentences, result.sentences);
    LibraryContent changed = now;
    if (!applyAlignedLesson(changed, job->lesson, text)) {
        m_messages.showMessage(QStringLiteral("听写库的节点太多，不能再添加断点。"), QString(), MessageIcon::Information);
        return;
    }
    // m_after is read back from the document after the replace, so canUndo compares against what
    // the controller actually holds.
    m_before = now;
    m_undoLesson = job->lesson;
    m_controller.replaceLessonContent(std::move(changed), job->lesson);
    m_after = m_controller.document().content();

    // Marked sentences are all sentences minus the unmarked ones: 12 sentences with 2 unmarked
    // report 10.
    QString message = QStringLiteral("自动对时完成：%1 句已标上时间。").arg(job->sentences.size() - text.unmarked.size());
    QStringList doubtful;
    for (qsizetype i = 0; i < result.sentences.size(); ++i) {
        // Numbered from 1 for the reader; a sentence is listed once even when it is both low in
        // confidence and unmarked.
        if (result.sentences[i].lowConfidence || text.unmarked.contains(i))
            doubtful << QStringLiteral("第%1句：%2").arg(i + 1).arg(job->sentences[i].text);
    }
    if (!doubtful.isEmpty())
        message += QStringLiteral("\n以下句子的时间可能不准（录音里没有、读法不同，或与上一句太近），请核对：\n")
                   + doubtful.join(u'\n');
    m_messages.showMessage(message, QString(), MessageIcon::Information);
}

void AutoTiming::undo()
{
    if (!canUndo())
        return;
    // m_before is emptied, so a second undo does nothing.
    LibraryContent before = std::move(*m_before);
    m_before.reset();
    m_controller.replaceLessonContent(std::move(before), m_undoLesson);
}

} // namespace lirra

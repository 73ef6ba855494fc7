#pragma once
// "自动对时": a time mark before each sentence of the shown lesson's text, computed from the text
// and the lesson's sound (SentenceAligner), on a worker thread. The marks go into the text and
// the tree in one change, which undo() takes back whole. A lesson that has marks already (other
// than its start, 000:000) is only changed when the learner agrees; a cancelled, failed or
// refused run leaves the lesson, the tree and the library file exactly as they were.
//
// The repeater's controller keeps the lesson and the library; this class asks it for the lesson
// and hands it the changed library (RepeaterController::replaceLessonContent).

#include "core/common/background_runner.h"
#include "core/common/message_sink.h"
#include "core/repeater/library_codec.h"
#include "core/speech/pcm_stream.h"
#include "core/speech/real_spectrum.h"
#include "core/speech/sentence_synthesizer.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace lirra {

class RepeaterController;

class AutoTiming : public QObject {
    Q_OBJECT
public:
    using VoiceFactory = std::function<std::unique_ptr<SentenceSynthesizer>()>;
    // Opens a lesson's sound for reading; nullptr with *error set when it cannot.
    using RecordingOpener = std::function<std::unique_ptr<PcmStream>(const QString &source, QString *error)>;

    AutoTiming(RepeaterController &controller, MessageSink &messages, BackgroundRunner &runner, VoiceFactory voice,
               RecordingOpener recording, RealSpectrumFactory spectrum, QObject *parent = nullptr);
    ~AutoTiming() override;

    // A lesson whose sound is loaded is shown and no run is going on.
    bool canStart() const;
    bool running() const { return m_job != nullptr; }
    // The last run's marks are still as it left them.
    bool canUndo() const;

    void start();
    // The wait window's cancel button: the run ends soon, changing nothing.
    void cancel();
    void undo();

signals:
    void runningChanged(bool running);
    void progressed(double fraction);

private:
    struct Job;
    void finish(const std::shared_ptr<Job> &job);

    RepeaterController &m_controller;
    MessageSink &m_messages;
    BackgroundRunner &m_runner;
    VoiceFactory m_voice;
    RecordingOpener m_recording;
    RealSpectrumFactory m_spectrum;
    std::shared_ptr<Job> m_job;
    // The undo step: the library before and after the last run.
    std::optional<LibraryContent> m_before;
    LibraryContent m_after;
    qsizetype m_undoLesson = -1;
};

} // namespace lirra

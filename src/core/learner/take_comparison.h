#pragma once
// The comparison of an own-voice take with its sentence, away from the window's thread: the take
// and the sentence's stretch of the lesson's sound are read as PCM at the analysis rate (through
// the opener port, which decodes any sound file), compared (compareVoices) and the result kept
// in the course's scores (VoiceScoreStore). A newer request supersedes one in progress: the older
// result is dropped, never shown against the wrong sentence.

#include "core/common/background_runner.h"
#include "core/practice/voice_score_store.h"
#include "core/speech/pcm_stream.h"
#include "core/speech/voice_similarity.h"

#include <QDate>
#include <QObject>

#include <functional>
#include <memory>

namespace lirra {

class TakeComparison : public QObject {
    Q_OBJECT
public:
    using SoundOpener = std::function<std::unique_ptr<PcmStream>(const QString &path, QString *error)>;
    // A take longer than this is not a take of one sentence; it is compared up to here.
    static constexpr qint64 LongestTakeMs = 60'000;

    struct Request {
        QString takePath;
        QString lessonSoundPath;
        qint64 startMs = 0; // the sentence's stretch of the lesson's sound
        qint64 endMs = 0;
        SentenceKey key;
        QDate today;
    };

    TakeComparison(BackgroundRunner &runner, SoundOpener opener, RealSpectrumFactory spectrum, VoiceScoreStore &scores,
                   QObject *parent = nullptr);
    ~TakeComparison() override;

    void compare(const Request &request);
    // Drops the result of a comparison in progress (another sentence is shown, the window goes).
    void cancel();
    bool busy() const { return m_pending > 0; }

signals:
    // The score after this take (its takes 0 when the course keeps no scores).
    void compared(const lirra::VoiceSimilarity &result, const lirra::VoiceScore &score);
    // Nothing could be compared: the reason, in Chinese, for the learner.
    void failed(const QString &message);

private:
    struct Job;
    void finish(const std::shared_ptr<Job> &job);

    BackgroundRunner &m_runner;
    SoundOpener m_opener;
    RealSpectrumFactory m_spectrum;
    VoiceScoreStore &m_scores;
    quint64 m_generation = 0;
    int m_pending = 0;
};

} // namespace lirra

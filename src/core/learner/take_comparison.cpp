/*
 * Runs each comparison of a take with its sentence on the background runner. The worker reads the
 * take's first LongestTakeMs and the sentence's sample range, compares them and leaves the outcome
 * in a shared Job. The finish callback drops jobs whose generation is no longer current; otherwise
 * it emits failed with a read or similarity problem, or records the score and emits compared.
 * compare and cancel both advance the generation, and m_pending counts the jobs whose finish has
 * not yet run.
 */
#include "core/learner/take_comparison.h"

#include "core/speech/mfcc_analyzer.h"

#include <QFileInfo>
#include <QPointer>

namespace lirra {

namespace {

// Millisecond positions become sample positions as ms × RateHz / 1000.
constexpr qint64 RateHz = MfccAnalyzer::SampleRateHz;

// Reads [fromSample, toSample) of the sound at path; false with *error set when it cannot be read.
bool readStretch(const TakeComparison::SoundOpener &opener, const QString &path, qint64 fromSample, qint64 toSample,
                 QList<qint16> *samples, QString *error)
{
    // When the opener returns no stream, it is the opener that fills *error.
    std::unique_ptr<PcmStream> stream = opener(path, error);
    if (!stream)
        return false;
    qint16 buffer[8192];
    qint64 at = 0;
    while (at < toSample) {
        const qsizetype got = stream->read(buffer, std::size(buffer));
        if (got < 0) {
            *error = stream->error();
            return false;
        }
        // The stream ended: whatever was gathered is returned as success, so a short file yields
        // fewer samples instead of an error.
        if (got == 0)
            break;
        // With at = 8192, got = 8192 and the range [10000, 12000), from is 1808 and to is 3808, so
        // 2000 samples are copied. A chunk that lies wholly outside the range gives from ≥ to and
        // is skipped.
        const qint64 from = std::max(at, fromSample) - at;
        const qint64 to = std::min(at + got, toSample) - at;
        if (from < to)
            samples->append(QList<qint16>(buffer + from, buffer + to));
        at += got;
    }
    return true;
}

} // namespace

struct TakeComparison::Job {
    Request request;
    quint64 generation = 0;
    VoiceSimilarity result;
    QString problem; // set by the worker when a sound could not be read
};

TakeComparison::TakeComparison(BackgroundRunner &runner, SoundOpener opener, RealSpectrumFactory spectrum,
                               VoiceScoreStore &scores, QObject *parent)
    : QObject(parent), m_runner(runner), m_opener(std::move(opener)), m_spectrum(std::move(spectrum)), m_scores(scores)
{
}

TakeComparison::~TakeComparison() = default;

void TakeComparison::compare(const Request &request)
{
    // Both lambdas share the job, so the worker's result reaches finish.
    auto job = std::make_shared<Job>();
    job->request = request;
    job->generation = ++m_generation;
    ++m_pending;
    // The QPointer skips finish once this object is destroyed.
    QPointer<TakeComparison> self(this);
    m_runner.run(
        [job, opener = m_opener, spectrum = m_spectrum] {
            const Request &r = job->request;
            QList<qint16> take, sentence;
            QString error;
            if (!readStretch(opener, r.takePath, 0, LongestTakeMs * RateHz / 1000, &take, &error)) {
                job->problem = QStringLiteral("录音文件读不出来，无法比较：%1（%2）").arg(QFileInfo(r.takePath).fileName(), error);
                return;
            }
            if (!readStretch(opener, r.lessonSoundPath, r.startMs * RateHz / 1000, r.endMs * RateHz / 1000, &sentence,
                             &error)) {
                job->problem =
                    QStringLiteral("课文的声音读不出来，无法比较：%1（%2）").arg(QFileInfo(r.lessonSoundPath).fileName(), error);
                return;
            }
            job->result = compareVoices(take.constData(), take.size(), sentence.constData(), sentence.size(), spectrum);
        },
        [self, job] {
            if (self)
                self->finish(job);
        });
}

void TakeComparison::cancel()
{
    ++m_generation;
}

void TakeComparison::finish(const std::shared_ptr<Job> &job)
{
    // Stale jobs are counted down too, so busy() covers all work still in flight.
    --m_pending;
    if (job->generation != m_generation)
        return;
    if (!job->problem.isEmpty()) {
        emit failed(job->problem);
        return;
    }
    if (job->result.problem != SimilarityProblem::None) {
        emit failed(similarityProblemText(job->result.problem));
        return;
    }
    // A score is recorded only for the current request and only when both reads and the similarity
    // succeeded.
    const VoiceScore score = m_scores.record(job->request.key, job->result.similarity, job->request.today);
    emit compared(job->result, score);
}

} // namespace lirra

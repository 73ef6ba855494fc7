/*
 * Wraps the process-wide espeak-ng library behind one mutex: each public function takes
 * libraryMutex before ensureLibrary starts the library on first use. Synthesis runs in synchronous
 * mode, so espeak_Synth calls synthCallback on the calling thread before it returns, and the
 * callback appends each block of samples to the SynthJob passed as user data. holdSpeechLibrary
 * hands out the same lock, so a caller can keep other threads out across several steps.
 */
#include "media/espeak/espeak_synthesis.h"

#include <espeak-ng/speak_lib.h>

namespace lirra::media {

namespace {

// A function-local static, so the mutex exists before any caller first locks it.
std::mutex &libraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Lives on the synthesising thread's stack for one espeak_Synth call; shouldStop points at the
// caller's function, which may be empty.
struct SynthJob {
    QByteArray pcm;
    const std::function<bool()> *shouldStop = nullptr;
};

// Returning 1 tells the library to stop the synthesis, 0 to go on; samples already appended stay
// in pcm.
int synthCallback(short *wav, int sampleCount, espeak_EVENT *events)
{
    auto *job = events ? static_cast<SynthJob *>(events->user_data) : nullptr;
    if (!job)
        return 0;
    // The middle test skips an empty std::function, which would throw if called.
    if (job->shouldStop && *job->shouldStop && (*job->shouldStop)())
        return 1;
    if (wav && sampleCount > 0)
        job->pcm.append(reinterpret_cast<const char *>(wav), qsizetype(sampleCount) * 2);
    return 0;
}

// Initialises the library once (under the lock); its sample rate, or a value ≤ 0 when it failed.
int ensureLibrary()
{
    // The lambda runs once only; a failed start is kept too, so later calls return the same value
    // ≤ 0 without trying again.
    static int rateHz = [] {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (rate > 0)
            espeak_SetSynthCallback(synthCallback);
        return rate;
    }();
    return rateHz;
}

} // namespace

std::unique_lock<std::mutex> holdSpeechLibrary()
{
    return std::unique_lock(libraryMutex());
}

int speechSampleRateHz()
{
    std::lock_guard lock(libraryMutex());
    // qMax turns a failed start (any value ≤ 0) into 0.
    return qMax(0, ensureLibrary());
}

QList<QPair<QString, QString>> listSpeechVoices()
{
    QList<QPair<QString, QString>> voices;
    std::lock_guard lock(libraryMutex());
    if (ensureLibrary() <= 0)
        return voices;
    const espeak_VOICE **list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        const espeak_VOICE *v = list[i];
        // languages: a priority byte, then the language name, repeated; the first one names it.
        const QString id = v->languages && v->languages[0] ? QString::fromUtf8(v->languages + 1) : QString();
        if (!id.isEmpty())
            voices.append({id, QString::fromUtf8(v->name ? v->name : "")});
    }
    return voices;
}

SpeechPcm synthesiseSpeech(const QString &text, const QString &voiceId, int wordsPerMinute,
                           const std::function<bool()> &shouldStop)
{
    SpeechPcm result;
    SynthJob job;
    // The pointer stays valid because shouldStop outlives the synchronous espeak_Synth call below.
    job.shouldStop = &shouldStop;
    // Held over the whole synthesis, since the voice and rate set below belong to the whole
    // library and another thread must not change them in between.
    std::lock_guard lock(libraryMutex());
    result.sampleRateHz = ensureLibrary();
    if (result.sampleRateHz <= 0) {
        result.sampleRateHz = 0;
        result.error = QStringLiteral("the espeak-ng library could not start");
        return result;
    }
    const QByteArray name = voiceId.isEmpty() ? QByteArrayLiteral("en") : voiceId.toUtf8();
    if (espeak_SetVoiceByName(name.constData()) != EE_OK) {
        result.error = QStringLiteral("voice \"%1\" cannot be used").arg(voiceId);
        return result;
    }
    // The rate is a setting of the whole library: set it for every synthesis.
    espeak_SetParameter(espeakRATE, wordsPerMinute > 0 ? wordsPerMinute : espeakRATE_NORMAL, 0);
    const QByteArray utf8 = text.toUtf8();
    // The length counts the terminating NUL; &job reaches synthCallback as events->user_data.
    if (espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, &job) != EE_OK)
        result.error = QStringLiteral("the text could not be synthesised");
    // What was collected is returned even when an error was set.
    result.samples = job.pcm;
    return result;
}

} // namespace lirra::media

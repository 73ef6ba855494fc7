#include "media/espeak/espeak_speech_voice.h"

#include "media/sdl/sdl_audio_output.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <espeak-ng/speak_lib.h>
#include <mutex>

namespace lirra::media {

namespace {

// The library is one per process and not thread-safe: every use holds this lock.
std::mutex &libraryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Raised to make a running synthesis stop early.
std::atomic<int> abortGeneration{0};

struct SynthJob {
    QByteArray pcm;
    int generation = 0;
};

int synthCallback(short *wav, int sampleCount, espeak_EVENT *events)
{
    auto *job = events ? static_cast<SynthJob *>(events->user_data) : nullptr;
    if (!job)
        return 0;
    if (job->generation != abortGeneration.load())
        return 1;
    if (wav && sampleCount > 0)
        job->pcm.append(reinterpret_cast<const char *>(wav), qsizetype(sampleCount) * 2);
    return 0;
}

// Initialises the library once; returns its sample rate, or a negative value when it failed.
int ensureLibrary()
{
    static int rateHz = [] {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (rate > 0)
            espeak_SetSynthCallback(synthCallback);
        return rate;
    }();
    return rateHz;
}

// What the program is told about a voice: the Mandarin voice is the Simplified Chinese one.
QString describe(const QString &id, const QString &name)
{
    if (id == QLatin1String("cmn"))
        return QStringLiteral("Chinese (Simplified, Mandarin) - %1").arg(name);
    return name;
}

} // namespace

EspeakSpeechVoice::EspeakSpeechVoice(QObject *parent) : SpeechVoice(parent)
{
    std::lock_guard lock(libraryMutex());
    if (ensureLibrary() <= 0)
        m_lastError = QStringLiteral("the espeak-ng library could not start");
}

EspeakSpeechVoice::~EspeakSpeechVoice()
{
    silence();
}

void EspeakSpeechVoice::silence()
{
    ++abortGeneration;
    m_speakingStream = 0;
    if (m_output)
        m_output->stop();
}

void EspeakSpeechVoice::tts_create()
{
    silence();
    m_voiceId.clear();
    m_lastError.clear();
}

QList<VoiceInfo> EspeakSpeechVoice::tts_voices() const
{
    QList<VoiceInfo> voices;
    std::lock_guard lock(libraryMutex());
    if (ensureLibrary() <= 0)
        return voices;
    const espeak_VOICE **list = espeak_ListVoices(nullptr);
    for (int i = 0; list && list[i]; ++i) {
        const espeak_VOICE *v = list[i];
        // languages: a priority byte, then the language name, repeated; the first one names it.
        const QString id = v->languages && v->languages[0] ? QString::fromUtf8(v->languages + 1) : QString();
        if (id.isEmpty())
            continue;
        voices.append({id, describe(id, QString::fromUtf8(v->name ? v->name : ""))});
    }
    return voices;
}

bool EspeakSpeechVoice::tts_select_voice(const QString &id)
{
    for (const VoiceInfo &v : tts_voices()) {
        if (v.id == id) {
            m_voiceId = id;
            return true;
        }
    }
    m_lastError = QStringLiteral("no voice \"%1\"").arg(id);
    return false;
}

int EspeakSpeechVoice::tts_speak(const QString &text, int)
{
    silence();
    const int stream = ++m_nextStream;
    m_speakingStream = stream;
    m_streamBytes = 0;
    const int generation = abortGeneration.load();
    const QString voice = m_voiceId;
    QPointer<EspeakSpeechVoice> self(this);
    QThread *worker = QThread::create([self, stream, generation, voice, text] {
        SynthJob job;
        job.generation = generation;
        QString error;
        int rateHz = 0;
        {
            std::lock_guard lock(libraryMutex());
            rateHz = ensureLibrary();
            if (rateHz <= 0) {
                error = QStringLiteral("the espeak-ng library could not start");
            } else if (generation == abortGeneration.load()) {
                const QByteArray name = voice.isEmpty() ? QByteArrayLiteral("en") : voice.toUtf8();
                if (espeak_SetVoiceByName(name.constData()) != EE_OK)
                    error = QStringLiteral("voice \"%1\" cannot be used").arg(voice);
                const QByteArray utf8 = text.toUtf8();
                if (error.isEmpty()
                    && espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                    espeakCHARS_UTF8, nullptr, &job) != EE_OK)
                    error = QStringLiteral("the text could not be synthesised");
            }
        }
        // The voice may be gone by now: the result goes to the application's thread, which
        // looks whether the voice still exists.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, stream, job, rateHz, error] {
            if (self)
                self->onSynthesised(stream, job.pcm, rateHz, error);
        }, Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return stream;
}

void EspeakSpeechVoice::onSynthesised(int stream, const QByteArray &pcm, int sampleRateHz, const QString &error)
{
    if (stream != m_speakingStream)
        return; // silenced meanwhile
    if (!error.isEmpty())
        m_lastError = error;
    if (pcm.isEmpty() || sampleRateHz <= 0) {
        finish(stream, 0);
        return;
    }
    if (!m_output) {
        m_output = new SdlAudioOutput(this);
        connect(m_output, &SdlAudioOutput::drained, this, [this] { finish(m_speakingStream, m_streamBytes); });
    }
    m_streamBytes = pcm.size();
    if (!m_output->open(PcmFormat{sampleRateHz, 1, 16}) || !m_output->queue(pcm)) {
        // No sound device: the speech is silent, but it still ends.
        m_lastError = QStringLiteral("cannot play speech: %1").arg(m_output->error());
        finish(stream, m_streamBytes);
    }
}

void EspeakSpeechVoice::finish(int stream, qint64 bytes)
{
    if (stream == 0 || stream != m_speakingStream)
        return;
    m_speakingStream = 0;
    emit tts_end_stream(stream, bytes);
}

} // namespace lirra::media

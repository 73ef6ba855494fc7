/*
 * A SpeechVoice on espeak-ng. tts_speak synthesises on a worker thread and hands the PCM back on
 * the application's thread to onSynthesised, which plays it through a SdlAudioOutput created on
 * first use. finish emits tts_end_stream at most once per stream. Two values drive cancellation:
 * abortGeneration, shared by every instance, makes a running synthesis abort once it changes, and
 * m_speakingStream names the one stream whose result and end are still accepted. silence changes
 * the first and zeroes the second.
 */
#include "media/espeak/espeak_speech_voice.h"

#include "media/espeak/espeak_synthesis.h"
#include "media/sdl/sdl_audio_output.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace lirra::media {

namespace {

// Raised to make a running synthesis stop early.
std::atomic<int> abortGeneration{0};

// What the program is told about a voice: the Mandarin voice is the Simplified Chinese one.
QString describe(const QString &id, const QString &name)
{
    // Only the "cmn" id gets the added description; every other voice keeps its library name.
    if (id == QLatin1String("cmn"))
        return QStringLiteral("Chinese (Simplified, Mandarin) - %1").arg(name);
    return name;
}

} // namespace

EspeakSpeechVoice::EspeakSpeechVoice(QObject *parent) : SpeechVoice(parent)
{
    // A non-positive rate is taken to mean the library did not start; only the error is recorded,
    // and the voice is still built.
    if (speechSampleRateHz() <= 0)
        m_lastError = QStringLiteral("the espeak-ng library could not start");
}

EspeakSpeechVoice::~EspeakSpeechVoice()
{
    silence();
}

void EspeakSpeechVoice::silence()
{
    // Any synthesis still running sees a new generation and stops, and zeroing m_speakingStream
    // makes its late result and any drained signal be ignored.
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
    for (const auto &[id, name] : listSpeechVoices())
        voices.append({id, describe(id, name)});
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
    // Stream ids start at 1, so 0 can mean no stream. The second argument is unused, and synthesis
    // runs at pace 0.
    const int stream = ++m_nextStream;
    m_speakingStream = stream;
    m_streamBytes = 0;
    // The worker's abort callback compares against this value, so any later silence, including the
    // next tts_speak, ends this synthesis early.
    const int generation = abortGeneration.load();
    const QString voice = m_voiceId;
    // The QPointer is tested only on the application's thread, where the voice can be deleted.
    QPointer<EspeakSpeechVoice> self(this);
    QThread *worker = QThread::create([self, stream, generation, voice, text] {
        const SpeechPcm speech = synthesiseSpeech(text, voice, 0, [generation] {
            return generation != abortGeneration.load();
        });
        const QByteArray pcm = speech.samples;
        const int rateHz = speech.sampleRateHz;
        const QString error = speech.error;
        // The voice may be gone by now: the result goes to the application's thread, which
        // looks whether the voice still exists.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, stream, pcm, rateHz, error] {
            if (self)
                self->onSynthesised(stream, pcm, rateHz, error);
        }, Qt::QueuedConnection);
    });
    // The thread deletes itself once its function returns.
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
        // Connected once, when the output is created. Drained ends whichever stream is current at
        // that moment, with its byte count.
        connect(m_output, &SdlAudioOutput::drained, this, [this] { finish(m_speakingStream, m_streamBytes); });
    }
    // Recorded before playback, so both the drained and the failure paths report the full byte
    // count.
    m_streamBytes = pcm.size();
    if (!m_output->open(PcmFormat{sampleRateHz, 1, 16}) || !m_output->queue(pcm)) {
        // No sound device: the speech is silent, but it still ends.
        m_lastError = QStringLiteral("cannot play speech: %1").arg(m_output->error());
        finish(stream, m_streamBytes);
    }
}

void EspeakSpeechVoice::finish(int stream, qint64 bytes)
{
    // Stream 0 and stale ids are ignored, so each stream ends at most once and a drained signal
    // after silence does nothing.
    if (stream == 0 || stream != m_speakingStream)
        return;
    m_speakingStream = 0;
    emit tts_end_stream(stream, bytes);
}

} // namespace lirra::media

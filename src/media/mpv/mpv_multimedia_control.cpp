/*
 * Drives one mpv session as a command-driven audio device. mci_command turns a text command into
 * open, play, stop, close, record or save, and each failure is recorded through fail for
 * lastError. Playback position, length and end are kept in members that onEvent updates from
 * observed mpv properties and from the seek outcomes of the shared MpvSeekTracker. Recording does
 * not use mpv: an SdlAudioCapture appends PCM to m_take, and save writes that take over the opened
 * file. "open" must succeed before play, record or save, and a status timer calls mci_status while
 * a file is open and the interval is positive.
 */
#include "media/mpv/mpv_multimedia_control.h"

#include "core/common/atomic_file.h"
#include "core/media/wav_header.h"
#include "media/mpv/mpv_seek_tracker.h"
#include "media/mpv/mpv_session.h"
#include "media/sdl/sdl_audio_capture.h"

#include <QFile>
#include <QFileInfo>
#include <mpv/client.h>

namespace lirra::media {

namespace {
// The ids are passed as reply_userdata when observing, so onEvent can tell which property changed.
enum Property : quint64 { PropTimePos = 1, PropDuration, PropEofReached };

// The format of a take when the opened file has no usable WAV header.
const PcmFormat DefaultRecordFormat{11025, 1, 16};
} // namespace

MpvMultimediaControl::MpvMultimediaControl(const QMap<QString, QString> &extraOptions, QObject *parent)
    : MultimediaControl(parent)
{
    // Video is turned off, since this control only plays sound.
    const QMap<QString, QString> options =
        MpvSession::playerOptions({{QStringLiteral("vid"), QStringLiteral("no")}}, extraOptions);
    m_session = new MpvSession(options, [this](const mpv_event &e) { onEvent(e); }, this);
    // The tracker's predicate says whether playback should be running; here it is true exactly
    // while a play is under way.
    m_seek = std::make_unique<MpvSeekTracker>(*m_session, [this] { return m_playing; });
    m_lastError = m_session->error();
    m_session->observeDouble("time-pos", PropTimePos);
    m_session->observeDouble("duration", PropDuration);
    m_session->observeFlag("eof-reached", PropEofReached);
    // Each timeout calls mci_status directly; updateStatusTimer alone decides when the timer runs.
    connect(&m_status, &QTimer::timeout, this, &MultimediaControl::mci_status);
}

MpvMultimediaControl::~MpvMultimediaControl() = default;

void MpvMultimediaControl::mci_update_interval(int intervalMs)
{
    // A negative interval becomes 0, which stops status reports.
    m_intervalMs = qMax(0, intervalMs);
    updateStatusTimer();
}

void MpvMultimediaControl::updateStatusTimer()
{
    if (m_open && m_intervalMs > 0) {
        // The timer is restarted only on a new interval or when idle, so repeated calls do not
        // reset its countdown.
        if (m_status.interval() != m_intervalMs || !m_status.isActive())
            m_status.start(m_intervalMs);
    } else {
        m_status.stop();
    }
}

bool MpvMultimediaControl::mci_command(const QString &command)
{
    // Matching ignores case and surrounding spaces, so " Play " plays; the error text quotes the
    // command as given.
    const QString c = command.trimmed().toLower();
    // Cleared first so that lastError describes only this command.
    m_lastError.clear();
    if (c == QLatin1String("open"))
        return open();
    if (c == QLatin1String("play"))
        return play();
    if (c == QLatin1String("stop")) {
        stop();
        return true;
    }
    if (c == QLatin1String("close")) {
        close();
        return true;
    }
    if (c == QLatin1String("record"))
        return record();
    if (c == QLatin1String("save"))
        return save();
    return fail(QStringLiteral("unknown command \"%1\"").arg(command));
}

bool MpvMultimediaControl::fail(const QString &error)
{
    m_lastError = error;
    return false;
}

bool MpvMultimediaControl::open()
{
    // Any earlier play or recording is ended first, and a failure below leaves the device closed.
    close();
    if (m_fileName.isEmpty())
        return fail(QStringLiteral("no file name to open"));
    // A string containing "://" is taken as a URL and handed to mpv unchecked; a local path must
    // name an existing regular file.
    if (const QFileInfo info(m_fileName); !m_fileName.contains(QLatin1String("://")) && !info.isFile())
        return fail(QStringLiteral("cannot open %1: %2")
                        .arg(m_fileName, info.exists() ? QStringLiteral("not a regular file")
                                                       : QStringLiteral("no such file")));
    if (!m_session->isValid())
        return fail(m_session->error());
    m_openFile = m_fileName;
    m_open = true;
    m_take.clear();
    // Paused before loading, so nothing sounds until play.
    m_session->setFlag("pause", true);
    m_session->command({QStringLiteral("loadfile"), m_openFile, QStringLiteral("replace")});
    updateStatusTimer();
    return true;
}

bool MpvMultimediaControl::play()
{
    if (!m_open)
        return fail(QStringLiteral("no device is open"));
    if (m_recording)
        stop();
    // Without mci_from, a play after the end starts again at 0; otherwise -1 keeps the current
    // position.
    const qint32 from = m_fromMs >= 0 ? m_fromMs : (m_atEnd ? 0 : -1);
    const qint32 to = m_toMs;
    // From and to apply to this play only.
    m_fromMs = m_toMs = -1;
    bool seeking = false;
    // m_loadedWithEnd forces a reload even without a new `to`, dropping the old end: after a play
    // from 1000 to 2000, a plain play reloads with start=2000 and no end.
    if (to >= 0 || m_loadedWithEnd) {
        // mpv takes an end position only per file: the file is loaded again for this play, so
        // that playback ends on the exact sample of `to` and no sound after it is heard.
        const qint32 start = from >= 0 ? from : mci_position();
        QString perFile = QStringLiteral("start=") + MpvSession::exactSecondsText(start);
        if (to >= 0)
            perFile += QStringLiteral(",end=") + MpvSession::exactSecondsText(to);
        m_requestedMs = start;
        // m_requestedMs holds the start until the tracker reports the restart of this load.
        m_seek->commandAsSeek({QStringLiteral("loadfile"), m_openFile, QStringLiteral("replace"), perFile});
        m_loadedWithEnd = to >= 0;
    } else if (from >= 0) {
        seeking = true;
        m_requestedMs = from;
        m_seek->seekExactly(from);
    }
    m_endMs = to;
    m_atEnd = false;
    m_playing = true;
    // mpv may start playing before a seek asked for just now lands, and a moment of the old
    // position would be heard: then playback starts once it has landed. A file loaded again
    // starts where it was told, so it plays at once.
    if (seeking)
        m_seek->unpauseWhenLanded();
    else
        m_session->setFlag("pause", false);
    return true;
}

void MpvMultimediaControl::stop()
{
    if (m_recording) {
        m_capture->stop();
        m_recording = false;
    }
    m_seek->cancelUnpause();
    if (m_playing) {
        m_session->setFlag("pause", true);
        // Freezes the reported position where playback was paused, so late time-pos reports do not
        // move it.
        m_requestedMs = m_timePosMs;
        m_playing = false;
    }
}

void MpvMultimediaControl::close()
{
    stop();
    // Only an open device sends mpv its stop command.
    if (m_open)
        m_session->command({QStringLiteral("stop")});
    m_open = false;
    m_atEnd = false;
    m_openFile.clear();
    m_loadedWithEnd = false;
    m_lengthMs = 0;
    m_timePosMs = 0;
    m_requestedMs = -1;
    updateStatusTimer();
}

bool MpvMultimediaControl::record()
{
    if (!m_open)
        return fail(QStringLiteral("no device is open"));
    stop();
    // If the opened file cannot be read or has no parsable WAV header, the take uses 11025 Hz,
    // mono, 16-bit.
    QFile file(m_openFile);
    std::optional<WavHeader> header;
    if (file.open(QIODevice::ReadOnly))
        header = WavHeader::parse(file.read(WavHeader::SizeBytes));
    m_recordFormat = header ? header->format : DefaultRecordFormat;
    if (!m_capture) {
        m_capture = new SdlAudioCapture(this);
        connect(m_capture, &SdlAudioCapture::captured, this, [this](const QByteArray &pcm) {
            // Non-empty chunks are still appended after stop has cleared m_recording, so sound the
            // device delivers late joins the take.
            if (m_recording || !pcm.isEmpty())
                m_take += pcm;
        });
    }
    // Each record starts a new take; an unsaved earlier take is discarded.
    m_take.clear();
    if (!m_capture->open(m_recordFormat))
        return fail(QStringLiteral("cannot record: %1").arg(m_capture->error()));
    m_recording = true;
    return true;
}

bool MpvMultimediaControl::save()
{
    if (!m_open)
        return fail(QStringLiteral("no device is open"));
    if (m_recording)
        stop();
    // A WAV file cannot describe more than 4 GiB of sound.
    if (m_take.size() > qsizetype(0xffffffffLL - 36))
        return fail(QStringLiteral("the recording is too long for a WAV file"));
    WavHeader header;
    header.format = m_recordFormat;
    header.dataBytes = quint32(m_take.size());
    QString error;
    // The take, behind a fresh header, replaces the contents of the opened file.
    if (!writeFileAtomically(m_openFile, header.toBytes() + m_take, &error))
        return fail(QStringLiteral("cannot save %1: %2").arg(m_openFile, error));
    return true;
}

void MpvMultimediaControl::mci_set_speed(double speed)
{
    const int tenths = speedTenthsOf(speed);
    // Speeds that map to the same tenths are not sent to mpv again.
    if (tenths == m_speedTenths)
        return;
    m_speedTenths = tenths;
    m_session->setString("speed", speedSetting(tenths));
}

int MpvMultimediaControl::mci_mode() const
{
    if (m_recording)
        return ModeRecording;
    return m_playing ? ModePlaying : ModeStopped;
}

qint32 MpvMultimediaControl::mci_length() const
{
    // The take's length comes from its byte count: 22050 bytes at 11025 Hz mono 16-bit (22050
    // bytes per second) gives 1000 ms; qMax avoids dividing by zero.
    if (m_recording || (!m_take.isEmpty() && m_lengthMs == 0))
        return qint32(qint64(m_take.size()) * 1000 / qMax(1, m_recordFormat.bytesPerSecond()));
    return m_lengthMs;
}

qint32 MpvMultimediaControl::mci_position() const
{
    // While recording, the position is the end of the take so far.
    if (m_recording)
        return mci_length();
    if (m_requestedMs >= 0)
        return m_requestedMs;
    return m_timePosMs;
}

void MpvMultimediaControl::onEvent(const mpv_event &event)
{
    // A normal end of file is left to eof-reached; only an error ends the play here.
    if (event.event_id == MPV_EVENT_END_FILE) {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            m_lastError = QStringLiteral("cannot play %1: %2").arg(m_openFile, MpvSession::errorText(end->error));
            m_playing = false;
        }
        return;
    }
    // Command replies and playback restarts go to the tracker; events it does not own return None.
    switch (m_seek->onEvent(event)) {
    case MpvSeekTracker::Outcome::Failed:
        m_requestedMs = -1;
        return;
    case MpvSeekTracker::Outcome::Restarted:
        // After the reply to the latest seek: mpv's position counts again.
        if (m_playing)
            m_requestedMs = -1;
        return;
    case MpvSeekTracker::Outcome::None:
        break;
    }
    if (event.event_id == MPV_EVENT_COMMAND_REPLY || event.event_id == MPV_EVENT_PLAYBACK_RESTART)
        return;
    if (event.event_id != MPV_EVENT_PROPERTY_CHANGE)
        return;
    const auto *property = static_cast<const mpv_event_property *>(event.data);
    const bool has = property->format != MPV_FORMAT_NONE && property->data;
    switch (event.reply_userdata) {
    case PropTimePos:
        if (has && !m_atEnd) {
            m_timePosMs = qRound(*static_cast<double *>(property->data) * 1000.0);
            if (m_lengthMs > 0) // past the end only by the time-stretching filter's last output
                m_timePosMs = qMin(m_timePosMs, m_lengthMs);
        }
        break;
    case PropDuration:
        // While the file is loaded again for a play the length is briefly unknown: keep it.
        if (has)
            m_lengthMs = qRound(*static_cast<double *>(property->data) * 1000.0);
        break;
    case PropEofReached:
        // Only a running play ends here, so an end reported after stop changes nothing.
        if (has && *static_cast<int *>(property->data) != 0 && m_playing) {
            // The end of the file or of the stretch asked for: playback has stopped there.
            m_playing = false;
            m_atEnd = true;
            m_requestedMs = -1;
            // A play stopped by `to` reports that end, for instance 2000; otherwise the file's
            // length.
            m_timePosMs = m_endMs >= 0 ? m_endMs : m_lengthMs;
        }
        break;
    }
}

} // namespace lirra::media

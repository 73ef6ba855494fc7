#include "media/mpv/mpv_session.h"

#include <mpv/client.h>

#include <clocale>

namespace lirra::media {

namespace {

void wakeup(void *context)
{
    auto *session = static_cast<MpvSession *>(context);
    QMetaObject::invokeMethod(session, &MpvSession::drainEvents, Qt::QueuedConnection);
}

const QString DesktopAudioOutputs = QStringLiteral("pipewire,pulse,alsa,jack");

// The reply id of the session's own requests; callers' ids travel beside them.
constexpr quint64 RequestReplyId = 0x5e55105e55105e55ULL;

} // namespace

QMap<QString, QString> MpvSession::playerOptions(const QMap<QString, QString> &specific,
                                                const QMap<QString, QString> &extra)
{
    QMap<QString, QString> options{
        {QStringLiteral("vo"), QStringLiteral("null")},
        // Never SDL: the program owns SDL's audio subsystem itself (takes, speech, MIDI), and two
        // owners shutting it down at once deadlock. Without any of these, sound goes nowhere.
        {QStringLiteral("ao"), DesktopAudioOutputs},
        {QStringLiteral("audio-fallback-to-null"), QStringLiteral("yes")},
        {QStringLiteral("idle"), QStringLiteral("yes")},
        {QStringLiteral("keep-open"), QStringLiteral("yes")},
        {QStringLiteral("hr-seek"), QStringLiteral("yes")},
        {QStringLiteral("ytdl"), QStringLiteral("no")},
        {QStringLiteral("load-scripts"), QStringLiteral("no")},
        {QStringLiteral("pause"), QStringLiteral("yes")},
        // Other speeds than 1.0 go through the time-stretching filter scaletempo2: the pitch stays.
        {QStringLiteral("audio-pitch-correction"), QStringLiteral("yes")},
        // Pictures are decoded in software; no hardware interop is probed for the surface.
        {QStringLiteral("gpu-hwdec-interop"), QStringLiteral("no")},
    };
    options.insert(specific);
    options.insert(extra);
    return options;
}

MpvSession::MpvSession(const QMap<QString, QString> &options,
                       std::function<void(const mpv_event &)> onEvent, QObject *parent)
    : QObject(parent), m_onEvent(std::move(onEvent))
{
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    m_handle = mpv_create();
    if (!m_handle) {
        m_error = QStringLiteral("libmpv could not be created");
        return;
    }
    mpv_set_option_string(m_handle, "config", "no");
    mpv_set_option_string(m_handle, "terminal", "no");
    mpv_set_option_string(m_handle, "input-default-bindings", "no");
    for (auto it = options.begin(); it != options.end(); ++it) {
        const int rc = mpv_set_option_string(m_handle, it.key().toUtf8().constData(),
                                             it.value().toUtf8().constData());
        if (rc < 0)
            m_error = QStringLiteral("mpv option %1=%2: %3").arg(it.key(), it.value(), errorText(rc));
    }
    const int rc = mpv_initialize(m_handle);
    if (rc < 0) {
        m_error = QStringLiteral("libmpv could not start: %1").arg(errorText(rc));
        mpv_terminate_destroy(m_handle);
        m_handle = nullptr;
        return;
    }
    mpv_set_wakeup_callback(m_handle, wakeup, this);
}

MpvSession::~MpvSession()
{
    if (!m_handle)
        return;
    emit aboutToTerminate();
    // After this returns the callback runs no more, so no call is queued to a dead object.
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv_terminate_destroy(m_handle);
}

void MpvSession::drainEvents()
{
    while (m_handle) {
        mpv_event *event = mpv_wait_event(m_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        if (event->event_id == MPV_EVENT_COMMAND_REPLY && m_awaitingReply
            && event->reply_userdata == RequestReplyId) {
            // The request in flight is done: hand its reply on under the caller's id, send the
            // next one.
            mpv_event reply = *event;
            reply.reply_userdata = m_userReplyId;
            m_awaitingReply = false;
            sendNext();
            if (m_onEvent)
                m_onEvent(reply);
            continue;
        }
        if (m_onEvent)
            m_onEvent(*event);
    }
}

void MpvSession::sendNext()
{
    while (m_handle && !m_awaitingReply && !m_pending.empty()) {
        const Request r = std::move(m_pending.front());
        m_pending.pop();
        QList<const char *> argv;
        for (const QByteArray &a : r.arguments)
            argv << a.constData();
        argv << nullptr;
        // A request mpv refuses at once gets no reply: the next one goes straight away.
        if (mpv_command_async(m_handle, RequestReplyId, argv.data()) >= 0) {
            m_awaitingReply = true;
            m_userReplyId = r.replyId;
        }
    }
}

void MpvSession::command(const QStringList &arguments, quint64 replyId)
{
    if (!m_handle)
        return;
    Request r;
    for (const QString &a : arguments)
        r.arguments << a.toUtf8();
    r.replyId = replyId;
    m_pending.push(std::move(r));
    if (!m_awaitingReply)
        sendNext();
}

void MpvSession::setString(const char *name, const QString &value)
{
    command({QStringLiteral("set"), QString::fromLatin1(name), value});
}

void MpvSession::setFlag(const char *name, bool value)
{
    setString(name, value ? QStringLiteral("yes") : QStringLiteral("no"));
}

void MpvSession::seekExactly(qint32 positionMs, quint64 replyId)
{
    command({QStringLiteral("seek"), exactSecondsText(positionMs), QStringLiteral("absolute+exact")}, replyId);
}

QString MpvSession::exactSecondsText(qint32 timeMs)
{
    return QString::number(timeMs / 1000.0 + 0.000005, 'f', 6);
}

void MpvSession::requestInt(const char *name, quint64 replyId)
{
    if (m_handle)
        mpv_get_property_async(m_handle, replyId, name, MPV_FORMAT_INT64);
}

void MpvSession::observeDouble(const char *name, quint64 id)
{
    if (m_handle)
        mpv_observe_property(m_handle, id, name, MPV_FORMAT_DOUBLE);
}

void MpvSession::observeFlag(const char *name, quint64 id)
{
    if (m_handle)
        mpv_observe_property(m_handle, id, name, MPV_FORMAT_FLAG);
}

void MpvSession::observeInt(const char *name, quint64 id)
{
    if (m_handle)
        mpv_observe_property(m_handle, id, name, MPV_FORMAT_INT64);
}

void MpvSession::observeString(const char *name, quint64 id)
{
    if (m_handle)
        mpv_observe_property(m_handle, id, name, MPV_FORMAT_STRING);
}

QString MpvSession::errorText(int code)
{
    return QString::fromUtf8(mpv_error_string(code));
}

} // namespace lirra::media

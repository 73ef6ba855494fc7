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

} // namespace

QMap<QString, QString> MpvSession::playerOptions(const QMap<QString, QString> &specific,
                                                const QMap<QString, QString> &extra)
{
    QMap<QString, QString> options{
        {QStringLiteral("vo"), QStringLiteral("null")},
        {QStringLiteral("audio-fallback-to-null"), QStringLiteral("yes")},
        {QStringLiteral("idle"), QStringLiteral("yes")},
        {QStringLiteral("keep-open"), QStringLiteral("yes")},
        {QStringLiteral("hr-seek"), QStringLiteral("yes")},
        {QStringLiteral("ytdl"), QStringLiteral("no")},
        {QStringLiteral("load-scripts"), QStringLiteral("no")},
        {QStringLiteral("pause"), QStringLiteral("yes")},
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
        if (m_onEvent)
            m_onEvent(*event);
    }
}

void MpvSession::command(const QStringList &arguments, quint64 replyId)
{
    if (!m_handle)
        return;
    QList<QByteArray> bytes;
    for (const QString &a : arguments)
        bytes << a.toUtf8();
    QList<const char *> argv;
    for (const QByteArray &b : bytes)
        argv << b.constData();
    argv << nullptr;
    mpv_command_async(m_handle, replyId, argv.data());
}

void MpvSession::setString(const char *name, const QString &value)
{
    if (!m_handle)
        return;
    QByteArray bytes = value.toUtf8();
    char *data = bytes.data();
    mpv_set_property_async(m_handle, 0, name, MPV_FORMAT_STRING, &data);
}

void MpvSession::setFlag(const char *name, bool value)
{
    if (!m_handle)
        return;
    int flag = value ? 1 : 0;
    mpv_set_property_async(m_handle, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvSession::setDouble(const char *name, double value)
{
    if (!m_handle)
        return;
    mpv_set_property_async(m_handle, 0, name, MPV_FORMAT_DOUBLE, &value);
}

qint64 MpvSession::intProperty(const char *name, qint64 fallback) const
{
    int64_t value = 0;
    if (m_handle && mpv_get_property(m_handle, name, MPV_FORMAT_INT64, &value) >= 0)
        return value;
    return fallback;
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

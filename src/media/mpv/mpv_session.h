#pragma once
// One libmpv instance driven from the thread that owns this object. Events are drained on that
// thread (the wakeup callback posts a queued call) and handed to the event handler. Every call
// made through the session is asynchronous, so none of them waits for mpv's core; mpv may reorder
// asynchronous requests, so the session sends them one at a time, each after the reply to the one
// before, and they take effect in the order they were made (a seek before the unpause after it).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <queue>

struct mpv_handle;
struct mpv_event;

namespace lirra::media {

class MpvSession : public QObject {
    Q_OBJECT
public:
    // options are set before initialisation (e.g. {"ao", "null"}). isValid() is false when
    // libmpv cannot be created; every call is then a no-op.
    MpvSession(const QMap<QString, QString> &options, std::function<void(const mpv_event &)> onEvent,
               QObject *parent = nullptr);
    ~MpvSession() override;

    // The options every player of ours starts with (no video output, a null audio output when no
    // device opens, idle and paused, exact seeks, no scripts or downloaders), then `specific`,
    // then `extra` (each overriding what came before).
    static QMap<QString, QString> playerOptions(const QMap<QString, QString> &specific,
                                                const QMap<QString, QString> &extra);

    bool isValid() const { return m_handle != nullptr; }
    const QString &error() const { return m_error; }
    mpv_handle *handle() const { return m_handle; }

    // The reply (MPV_EVENT_COMMAND_REPLY) carries replyId as reply_userdata.
    void command(const QStringList &arguments, quint64 replyId = 0);
    // Sets a property or option from its text, as mpv's "set" command does.
    void setString(const char *name, const QString &value);
    void setFlag(const char *name, bool value);
    // An exact seek to the sample at positionMs (see exactSecondsText).
    void seekExactly(qint32 positionMs, quint64 replyId);

    // A time for mpv that starts on the sample at or after timeMs at any rate up to 96 kHz: a hair
    // past the millisecond, since mpv rounds a time a rounding error short of a sample's start to
    // the sample before it.
    static QString exactSecondsText(qint32 timeMs);
    // Asks for a property without waiting for mpv's core (which may be busy opening a file): the
    // answer comes as MPV_EVENT_GET_PROPERTY_REPLY with replyId as reply_userdata, in the format
    // MPV_FORMAT_INT64, or with an error when the property is unavailable.
    void requestInt(const char *name, quint64 replyId);
    // Property change events carry id as reply_userdata.
    void observeDouble(const char *name, quint64 id);
    void observeFlag(const char *name, quint64 id);
    void observeInt(const char *name, quint64 id);
    void observeString(const char *name, quint64 id);

    // Drains the pending events now (also used by the queued wakeup call).
    void drainEvents();

    // The text of an mpv error code.
    static QString errorText(int code);

signals:
    // Emitted first thing in the destructor, while the handle is still alive: whoever holds a
    // render context of this session frees it here.
    void aboutToTerminate();

private:
    struct Request {
        QList<QByteArray> arguments;
        quint64 replyId = 0;
    };
    void sendNext();

    mpv_handle *m_handle = nullptr;
    std::queue<Request> m_pending; // not yet sent
    bool m_awaitingReply = false;
    quint64 m_userReplyId = 0; // of the request in flight
    std::function<void(const mpv_event &)> m_onEvent;
    QString m_error;
};

} // namespace lirra::media

#pragma once
// How a second plain start reaches the learner that already runs: the running learner listens on
// a local socket beside its lock files and answers "show" by bringing its window back (also from
// behind the caption bar). A learner that does not answer within the time asked for is hung or
// on its way out; the second start then says so instead of ending silently.

#include <QObject>
#include <QString>

class QLocalServer;

namespace lirra {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    enum class Answer { Shown, NoAnswer, NoListener };

    // The socket's path for the lock folder of a data folder: one learner per user and data folder.
    static QString socketPath(const QString &lockFolder);

    explicit InstanceChannel(QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Listens at path, taking it over from a listener that is gone. False when it cannot.
    bool listen(const QString &path);
    void close();

    // Asks the learner listening at path to show its window; waits at most timeoutMs for the
    // answer, on the calling thread.
    static Answer askToShow(const QString &path, int timeoutMs);

signals:
    // A second start asked for the window; it has been answered already.
    void showRequested();

private:
    QLocalServer *m_server = nullptr;
};

} // namespace lirra

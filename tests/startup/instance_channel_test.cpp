#include "startup/instance_channel.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace lirra;

class InstanceChannelTest : public QObject {
    Q_OBJECT
private slots:
    // The running learner answers on its own thread's event loop; the second start waits on its.
    void aListeningLearnerIsAskedToShowItself()
    {
        QTemporaryDir dir;
        const QString path = InstanceChannel::socketPath(dir.path());
        QThread learner;
        auto *channel = new InstanceChannel;
        channel->moveToThread(&learner);
        QObject here; // the answers arrive on this thread
        int shown = 0;
        connect(channel, &InstanceChannel::showRequested, &here, [&shown] { ++shown; });
        learner.start();
        bool listening = false;
        QMetaObject::invokeMethod(channel, [&] { listening = channel->listen(path); }, Qt::BlockingQueuedConnection);
        QVERIFY(listening);
        QCOMPARE(InstanceChannel::askToShow(path, 5000), InstanceChannel::Answer::Shown);
        QTRY_COMPARE(shown, 1);
        QCOMPARE(InstanceChannel::askToShow(path, 5000), InstanceChannel::Answer::Shown);
        QMetaObject::invokeMethod(channel, [channel] { delete channel; }, Qt::BlockingQueuedConnection);
        learner.quit();
        learner.wait();
    }

    // A learner that hangs: its socket takes the connection but nothing answers.
    void aLearnerThatDoesNotAnswer()
    {
        QTemporaryDir dir;
        const QString path = InstanceChannel::socketPath(dir.path());
        QLocalServer silent;
        QVERIFY(silent.listen(path));
        QCOMPARE(InstanceChannel::askToShow(path, 300), InstanceChannel::Answer::NoAnswer);
    }

    void noLearnerListening()
    {
        QTemporaryDir dir;
        const QString path = InstanceChannel::socketPath(dir.path());
        QCOMPARE(InstanceChannel::askToShow(path, 300), InstanceChannel::Answer::NoListener);
        // A socket file left behind by a learner that is gone is no listener either, and the next
        // learner takes the path over.
        {
            QLocalServer gone;
            gone.setSocketOptions(QLocalServer::UserAccessOption);
            QVERIFY(gone.listen(path));
        }
        InstanceChannel next;
        QVERIFY(next.listen(path));
    }
};

QTEST_MAIN(InstanceChannelTest)
#include "instance_channel_test.moc"

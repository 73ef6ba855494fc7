/*
 * Checks InstanceGuard across processes. The test program restarts itself as another instance that
 * registers as a learner ("sole") or as a repeater and then waits. The test then checks what a new
 * guard in the same folder sees and may register, and main picks the child role from the
 * environment.
 */
#include "core/common/instance_guard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace lirra;

namespace {
// Starts this test program as another instance that registers in `mode` and then waits.
class OtherInstance {
public:
    // The child gets the folder and mode through the environment, so main takes its holding
    // branch.
    OtherInstance(const QString &folder, const QString &mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LIRRA_HOLD_INSTANCE", folder);
        env.insert("LIRRA_HOLD_MODE", mode);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), {});
    }
    ~OtherInstance()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString answer()
    {
        // Waits up to ten seconds for the child's first line; "no answer" makes the comparison
        // fail with a readable value.
        if (!m_process.waitForReadyRead(10000))
            return "no answer";
        return QString::fromLatin1(m_process.readLine()).trimmed();
    }
    // Ends the other instance the hard way: no destructor, no clean-up.
    void crash()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};
} // namespace

class InstanceGuardTest : public QObject {
    Q_OBJECT
private slots:
    void learnerStartSeesAnyRunningInstance_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("soleAllowed");
        QTest::addColumn<bool>("learnerRuns");
        QTest::newRow("nothing runs") << "" << true << false;
        // "instance" registers as a repeater, which blocks a learner start but is not itself a
        // learner.
        QTest::newRow("a repeater runs") << "instance" << false << false;
        QTest::newRow("a learner runs") << "sole" << false << true;
    }
    void learnerStartSeesAnyRunningInstance()
    {
        QFETCH(QString, running);
        QFETCH(bool, soleAllowed);
        QFETCH(bool, learnerRuns);
        QTemporaryDir dir;
        std::unique_ptr<OtherInstance> other;
        if (!running.isEmpty()) {
            other = std::make_unique<OtherInstance>(dir.path(), running);
            QCOMPARE(other->answer(), QStringLiteral("held"));
        }
        // A launcher sees the same without registering anything.
        QCOMPARE(InstanceGuard(dir.path()).anyInstanceRuns(), !soleAllowed);
        // Only a learner is asked to show itself by a second start.
        QCOMPARE(InstanceGuard(dir.path()).soleInstanceRuns(), learnerRuns);
        InstanceGuard guard(dir.path());
        QCOMPARE(guard.registerSoleInstance(), soleAllowed);
        // What this guard holds itself is no other learner.
        if (soleAllowed)
            QVERIFY(!guard.soleInstanceRuns());
        // A repeater start is never refused.
        InstanceGuard repeater(dir.path());
        QVERIFY(repeater.registerInstance());
    }

    // A killed holder must not keep blocking: a fresh learner registration succeeds after it.
    void crashedInstanceLeavesNoStaleLock()
    {
        QTemporaryDir dir;
        OtherInstance other(dir.path(), "sole");
        QCOMPARE(other.answer(), QStringLiteral("held"));
        other.crash();
        InstanceGuard guard(dir.path());
        QVERIFY(guard.registerSoleInstance());
    }

    void secondSoleStartIsRefusedUntilTheFirstEnds()
    {
        QTemporaryDir dir;
        InstanceGuard first(dir.path());
        InstanceGuard second(dir.path());
        QVERIFY(first.registerSoleInstance());
        QVERIFY(first.registerSoleInstance()); // asking again keeps the registration
        QVERIFY(!second.registerSoleInstance());
        // release gives the registration up, so the second guard then succeeds.
        first.release();
        QVERIFY(second.registerSoleInstance());
    }

    void unusableLockFolderDoesNotBlockStarts()
    {
        // A lock folder that cannot be used still lets the start through.
        InstanceGuard guard("/proc/no-such-folder/lirra");
        QVERIFY(guard.registerSoleInstance());
    }
};

int main(int argc, char **argv)
{
    // Child role: registers as the mode says, prints held or refused on one line, then waits on
    // standard input until it is killed.
    if (qEnvironmentVariableIsSet("LIRRA_HOLD_INSTANCE")) {
        InstanceGuard guard(qEnvironmentVariable("LIRRA_HOLD_INSTANCE"));
        const bool held = qEnvironmentVariable("LIRRA_HOLD_MODE") == QLatin1String("sole")
                              ? guard.registerSoleInstance()
                              : guard.registerInstance();
        std::printf(held ? "held\n" : "refused\n");
        // Flushed at once, because stdout to a pipe is buffered and answer() waits for this line.
        std::fflush(stdout);
        std::getchar(); // until the test ends this process
        return 0;
    }
    QCoreApplication app(argc, argv);
    InstanceGuardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "instance_guard_test.moc"

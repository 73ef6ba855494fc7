/*
 * Tests the list of sound panel commands for the input or output tab, and the launch that tries
 * them. soundSettingsCommands builds the candidates from the tab and the desktop list.
 * openSoundSettings starts the first installed candidate in list order. When none is installed it
 * shows one message through the sink and returns false.
 */
#include "core/desktop/sound_settings.h"

#include "support/fakes/fake_launcher.h"
#include "support/recording_message_sink.h"

#include <QTest>

using namespace lirra;

namespace {
// Flattens each command to "program arguments", trimmed so that a command without arguments has no
// trailing space.
QStringList commandLines(const QList<ProgramCommand> &commands)
{
    QStringList lines;
    for (const ProgramCommand &c : commands)
        lines << (c.program + QLatin1Char(' ') + c.arguments.join(QLatin1Char(' '))).trimmed();
    return lines;
}
} // namespace

class SoundSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void commandsInOrder_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("expected");
        // Without a desktop only the two generic mixers are listed, on tab 3 for output and tab 4
        // for input.
        QTest::newRow("no desktop, output") << false << ""
                                            << QStringList{"pavucontrol --tab=3", "pavucontrol-qt --tab=3"};
        QTest::newRow("no desktop, input") << true << ""
                                           << QStringList{"pavucontrol --tab=4", "pavucontrol-qt --tab=4"};
        // A known desktop's own panel goes between the two generic mixers.
        QTest::newRow("GNOME") << true << "GNOME"
                               << QStringList{"pavucontrol --tab=4", "gnome-control-center sound", "pavucontrol-qt --tab=4"};
        // The desktop value is a colon-separated list, matched without regard to case.
        QTest::newRow("Ubuntu's list, any case") << false << "ubuntu:gnome"
                               << QStringList{"pavucontrol --tab=3", "gnome-control-center sound", "pavucontrol-qt --tab=3"};
        // One desktop may add two commands, which stay in the order shown.
        QTest::newRow("KDE: both names of its settings") << false << "KDE"
            << QStringList{"pavucontrol --tab=3", "systemsettings kcm_pulseaudio", "systemsettings5 kcm_pulseaudio",
                           "pavucontrol-qt --tab=3"};
        QTest::newRow("MATE input page") << true << "MATE"
            << QStringList{"pavucontrol --tab=4", "mate-volume-control --page=input", "pavucontrol-qt --tab=4"};
        QTest::newRow("MATE output page") << false << "MATE"
            << QStringList{"pavucontrol --tab=3", "mate-volume-control --page=output", "pavucontrol-qt --tab=3"};
        QTest::newRow("Cinnamon") << false << "X-Cinnamon"
            << QStringList{"pavucontrol --tab=3", "cinnamon-settings sound", "pavucontrol-qt --tab=3"};
        // A desktop named twice adds its panel only once.
        QTest::newRow("GNOME twice in the list: tried once") << false << "GNOME:GNOME"
            << QStringList{"pavucontrol --tab=3", "gnome-control-center sound", "pavucontrol-qt --tab=3"};
        QTest::newRow("XFCE has no panel of its own") << false << "XFCE"
            << QStringList{"pavucontrol --tab=3", "pavucontrol-qt --tab=3"};
        // An unknown desktop adds no command of its own.
        QTest::newRow("unknown desktop: nothing foreign") << false << "Hyprland"
            << QStringList{"pavucontrol --tab=3", "pavucontrol-qt --tab=3"};
    }
    void commandsInOrder()
    {
        QFETCH(bool, input);
        QFETCH(QString, desktop);
        QFETCH(QStringList, expected);
        QCOMPARE(commandLines(soundSettingsCommands(input ? SoundSettingsTab::Input : SoundSettingsTab::Output, desktop)),
                 expected);
    }

    void startsTheFirstInstalled_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("started"); // empty: nothing started, the message shown
        // Every row opens the input tab for the same desktop value, so the candidates are the
        // three commands of that desktop's input row above.
        QTest::newRow("pavucontrol first") << QStringList{"pavucontrol", "gnome-control-center"} << "start pavucontrol --tab=4";
        // The first installed program in command order wins, so the desktop panel comes before the
        // later generic mixer.
        QTest::newRow("the desktop's panel") << QStringList{"gnome-control-center", "pavucontrol-qt"}
                                              << "start gnome-control-center sound";
        QTest::newRow("pavucontrol-qt last") << QStringList{"pavucontrol-qt"} << "start pavucontrol-qt --tab=4";
        // systemsettings is installed but belongs only to another desktop's list, so nothing
        // starts.
        QTest::newRow("another desktop's panel is not used") << QStringList{"systemsettings"} << "";
        QTest::newRow("none") << QStringList{"nothing-of-use"} << "";
    }
    void startsTheFirstInstalled()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, started);
        test::FakeLauncher launcher;
        launcher.installedPrograms = installed;
        test::RecordingMessageSink messages;
        const bool opened = openSoundSettings(launcher, messages, SoundSettingsTab::Input, QStringLiteral("GNOME"));
        QCOMPARE(opened, !started.isEmpty());
        if (started.isEmpty()) {
            QCOMPARE(messages.messages.size(), 1);
            // On failure exactly one message is shown, and it names the generic mixer.
            QCOMPARE(messages.messages.first().text, soundSettingsMissingMessage());
            QVERIFY(messages.messages.first().text.contains("pavucontrol"));
        } else {
            // Only the last launcher call is compared against the expected start.
            QCOMPARE(launcher.calls.last(), started);
            QVERIFY(messages.messages.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(SoundSettingsTest)
#include "sound_settings_test.moc"

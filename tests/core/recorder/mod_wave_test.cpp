// The recorder's device routines: the command strings of each operation in order, the message of
// every failing command, the statistics text and the save rules.

#include "core/recorder/mci_tokens.h"
#include "core/recorder/mod_wave.h"
#include "support/fakes/fake_command_string_port.h"
#include "support/fakes/fake_mci_devices.h"
#include "support/recording_message_sink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;
using namespace lirra::test;

namespace {

// The path contains a space, so rows that expect it show the whole name wrapped in double quotes
// inside the sequencer's open command.
const QString MidiPath = QStringLiteral("/music/my song.mid");

// Names each operation a data row can select, so one column decides which modWave call run()
// makes.
enum class Op { Open, Format, Start, Stop, PlayFrom, Position, Mode, Close };

// Maps each Op to exactly one modWave call. PlayFrom always passes 2500 ms, which is why both the
// command rows and the failure rows carry "from 2500".
void run(modWave &wave, Op op)
{
    switch (op) {
    case Op::Open: wave.openCapture(); break;
    case Op::Format: wave.applyCaptureFormat(); break;
    case Op::Start: wave.startCapture(); break;
    case Op::Stop: wave.stopCapture(); break;
    case Op::PlayFrom: wave.playCaptureFrom(2500); break;
    case Op::Position: wave.capturePosition(); break;
    case Op::Mode: wave.captureMode(); break;
    case Op::Close: wave.closeCapture(); break;
    }
}

// Keeps only the message texts, so a whole sequence of messages can be checked with one QCOMPARE.
// Titles and icons are checked separately where they matter.
QStringList texts(const RecordingMessageSink &sink)
{
    QStringList list;
    for (const auto &m : sink.messages)
        list << m.text;
    return list;
}

// Returns true only if the file opened for writing and every byte was written. Callers wrap it in
// QVERIFY, so a failed setup stops the test before the code under test runs.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Registers Op with Qt's metatype system, which QTest::addColumn<Op> and QFETCH need.
Q_DECLARE_METATYPE(Op)

class ModWaveTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the operation, the MIDI file set beforehand (empty for none) and the exact
    // commands the port must receive, in order. Comparing rows with and without MIDI shows that
    // only start and stop send sequencer commands.
    void commandsInOrder_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("midi");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("open") << Op::Open << ""
                              << QStringList{"close all", "open new type waveaudio alias capture"};
        // This row uses the default format. For 16-bit mono the alignment is 1 × 16 / 8 = 2, and
        // bytespersec is 11025 × 2 = 22050.
        QTest::newRow("format") << Op::Format << ""
                                << QStringList{"seek capture to start",
                                               "set capture alignment 2 bitspersample 16 "
                                               "samplespersec 11025 channels 1 bytespersec 22050"};
        QTest::newRow("start") << Op::Start << "" << QStringList{"record capture"};
        QTest::newRow("start with MIDI")
            << Op::Start << MidiPath
            << QStringList{"open \"/music/my song.mid\" type sequencer alias midi", "play midi",
                           "record capture"};
        QTest::newRow("stop") << Op::Stop << "" << QStringList{"stop capture"};
        QTest::newRow("stop with MIDI") << Op::Stop << MidiPath
                                        << QStringList{"stop capture", "stop midi"};
        QTest::newRow("play from") << Op::PlayFrom << ""
                                   << QStringList{"set capture time format ms",
                                                  "play capture from 2500"};
        QTest::newRow("position") << Op::Position << ""
                                  << QStringList{"set capture time format ms",
                                                 "status capture position"};
        QTest::newRow("mode") << Op::Mode << "" << QStringList{"status capture mode"};
        QTest::newRow("close") << Op::Close << "" << QStringList{"close capture"};
    }
    // Each row builds a fresh port and sink, so port.sent holds only the commands of this one
    // operation.
    void commandsInOrder()
    {
        QFETCH(Op, op);
        QFETCH(QString, midi);
        QFETCH(QStringList, commands);
        FakeCommandStringPort port;
        RecordingMessageSink sink;
        modWave wave(port, sink);
        wave.setMidiFile(midi);
        run(wave, op);
        QCOMPARE(port.sent, commands);
        // Only a start with a MIDI file announces it, as a single Information message. Every other
        // row must leave the sink empty.
        if (op == Op::Start && !midi.isEmpty()) {
            QCOMPARE(sink.messages.size(), 1);
            QCOMPARE(sink.messages[0].text, "Midi 文件 /music/my song.mid 将被记录！");
            QCOMPARE(sink.messages[0].icon, MessageIcon::Information);
        } else {
            QVERIFY(sink.messages.isEmpty());
        }
    }

    // The alignment is channels × bits / 8, and bytespersec is rate × alignment. 8-bit mono gives
    // 1 and 6000; 8-bit stereo gives 2 and 44100; 16-bit stereo gives 4 and 176400.
    void formatCommand_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("command");
        QTest::newRow("8-bit mono") << 6000 << 1 << 8
            << "set capture alignment 1 bitspersample 8 samplespersec 6000 channels 1 bytespersec 6000";
        QTest::newRow("8-bit stereo") << 22050 << 2 << 8
            << "set capture alignment 2 bitspersample 8 samplespersec 22050 channels 2 bytespersec 44100";
        QTest::newRow("16-bit stereo") << 44100 << 2 << 16
            << "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400";
    }
    void formatCommand()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(QString, command);
        FakeCommandStringPort port;
        RecordingMessageSink sink;
        modWave wave(port, sink);
        wave.setCaptureRate(rate);
        wave.setCaptureChannels(channels);
        wave.setCaptureBits(bits);
        wave.applyCaptureFormat();
        // Index 1 is the set command that follows the seek. value() yields an empty string instead
        // of asserting when fewer commands were sent.
        QCOMPARE(port.sent.value(1), command);
    }

    // Each row makes one exact command fail and lists the messages expected, plus the total number
    // of commands sent. These totals equal the full sequences in commandsInOrder_data, so a
    // failure never cuts a sequence short. Play-from and position failures each produce two
    // messages.
    void failureMessages_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("commandsSent");
        QTest::newRow("close all") << Op::Open << "close all"
                                   << QStringList{"关闭所有MCI操作失败！"} << 2;
        QTest::newRow("open new") << Op::Open << "open new type waveaudio alias capture"
                                  << QStringList{"打开新声音文件失败！"} << 2;
        QTest::newRow("seek") << Op::Format << "seek capture to start"
                              << QStringList{"Starting recording failed!"} << 2;
        QTest::newRow("set format")
            << Op::Format
            << "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050"
            << QStringList{"录音设置不支持，请重新设置！"} << 2;
        // The MIDI file is set in the test body, so every Start row begins with the Information
        // notice before its failure text.
        QTest::newRow("open MIDI")
            << Op::Start << "open \"/music/my song.mid\" type sequencer alias midi"
            << QStringList{"Midi 文件 /music/my song.mid 将被记录！", "打开 MIDI 文件失败！"} << 3;
        QTest::newRow("play MIDI") << Op::Start << "play midi"
                                   << QStringList{"Midi 文件 /music/my song.mid 将被记录！",
                                                  "播放 MIDI 文件失败！"}
                                   << 3;
        QTest::newRow("record") << Op::Start << "record capture"
                                << QStringList{"Midi 文件 /music/my song.mid 将被记录！",
                                               "录音机不可用，请重新启动您的计算机..."}
                                << 3;
        // The Stop rows count two commands because the MIDI file set in the test body adds "stop
        // midi".
        QTest::newRow("stop") << Op::Stop << "stop capture" << QStringList{"停止录音失败！"} << 2;
        QTest::newRow("stop MIDI") << Op::Stop << "stop midi"
                                   << QStringList{"停止播放 MIDI 文件失败！"} << 2;
        QTest::newRow("time format for play")
            << Op::PlayFrom << "set capture time format ms" << QStringList{"设置10秒间隔失败！"} << 2;
        QTest::newRow("play from") << Op::PlayFrom << "play capture from 2500"
                                   << QStringList{"从当前位置播放失败！", "从当前位置播放失败！...."}
                                   << 2;
        QTest::newRow("time format for position")
            << Op::Position << "set capture time format ms" << QStringList{"设置10秒间隔失败！"} << 2;
        QTest::newRow("position") << Op::Position << "status capture position"
                                  << QStringList{"查找声音位置失败！", "位置错误！"} << 2;
        QTest::newRow("mode") << Op::Mode << "status capture mode"
                              << QStringList{"返回当前状态失败..."} << 1;
        QTest::newRow("close") << Op::Close << "close capture" << QStringList{"关闭 MCI 失败！"} << 1;
    }
    void failureMessages()
    {
        QFETCH(Op, op);
        QFETCH(QString, failing);
        QFETCH(QStringList, messages);
        QFETCH(int, commandsSent);
        FakeCommandStringPort port;
        // Only the listed string fails; every other command sent succeeds.
        port.failing << failing;
        RecordingMessageSink sink;
        modWave wave(port, sink);
        // A MIDI file is always set here, so the Start and Stop sequences include their sequencer
        // commands.
        wave.setMidiFile(MidiPath);
        run(wave, op);
        QCOMPARE(texts(sink), messages);
        QCOMPARE(port.sent.size(), commandsSent); // the sequence goes on after a failure
        // Every message has no title. The MIDI notice is told apart from failure texts only by its
        // Information icon.
        for (const auto &m : sink.messages) {
            QVERIFY(m.title.isEmpty());
            QCOMPARE(m.icon, m.text.startsWith(QStringLiteral("Midi 文件")) ? MessageIcon::Information
                                                                            : MessageIcon::None);
        }
    }

    // With manual recording turned off, the MIDI notice is not shown, yet all three commands (open
    // midi, play midi, record) still go out.
    void programmedStartShowsNoNotice()
    {
        FakeCommandStringPort port;
        RecordingMessageSink sink;
        modWave wave(port, sink);
        wave.setMidiFile(MidiPath);
        wave.setManualRecording(false);
        wave.startCapture();
        QVERIFY(sink.messages.isEmpty());
        QCOMPARE(port.sent.size(), 3);
    }

    // The port answers with fixed strings. capturePosition parses the position text as a number
    // and returns 0 once the status command fails.
    void positionAndMode()
    {
        FakeCommandStringPort port;
        port.answers["status capture position"] = "4321";
        port.answers["status capture mode"] = "stopped";
        RecordingMessageSink sink;
        modWave wave(port, sink);
        QCOMPARE(wave.capturePosition(), qint64(4321));
        // The caption prefix is put in front of the mode answer, and modeText() returns the text
        // that the last captureMode call built.
        wave.setCaptionPrefix(QStringLiteral("Lirra录音机："));
        QCOMPARE(wave.captureMode(), "Lirra录音机：stopped");
        QCOMPARE(wave.modeText(), "Lirra录音机：stopped");
        port.failing << "status capture position";
        QCOMPARE(wave.capturePosition(), qint64(0));
    }

    // A 12.5 s take at 22050 samples per second, 16-bit mono, through the real interpreter.
    void statisticsOfATake()
    {
        // The device fakes interpret the commands, so the length comes from the bytes delivered.
        // 16-bit mono at 22050 samples per second is 44100 bytes/s, and 551250 / 44100 = 12.5 s,
        // which is 12500 ms.
        FakeMciDevices devices;
        RecordingMessageSink sink;
        modWave wave(devices.mci, sink);
        wave.setCaptureRate(22050);
        wave.openCapture();
        wave.applyCaptureFormat();
        wave.startCapture();
        devices.wave->deliverCapture(QByteArray(551250, '\0'));
        wave.stopCapture();
        QCOMPARE(wave.capturePosition(), qint64(12500));
        const QString expected = QStringLiteral("Length recording  12.5 s ( 551250 bytes)\r\n"
                                                "Mono -  16 bits -  22050 samples per second \r\n\r\n");
        // The statistics text gives the length in seconds and in bytes, then the channel name,
        // bits and rate. Each line ends in CRLF, and the text ends with a blank line. statusText()
        // then holds the same string.
        QCOMPARE(wave.captureStatistics(), expected);
        QCOMPARE(wave.statusText(), expected);
        QVERIFY(sink.messages.isEmpty());

        // Every failure names its step; the text is built from what could be read.
        FakeCommandStringPort failing;
        // Every status read and both time-format commands fail, so no value at all can be read.
        failing.failing << "status capture length" << "status capture channels"
                        << "status capture bitspersample" << "status capture samplespersec"
                        << "set capture time format ms" << "set capture time format bytes";
        modWave broken(failing, sink);
        // Values that could not be read show as 0, and the channel name is dropped entirely, which
        // leaves a leading space before the bits.
        QCOMPARE(broken.captureStatistics(),
                 "Length recording  0 s ( 0 bytes)\r\n 0 bits -  0 samples per second \r\n\r\n");
        // The messages come in the order of the steps: time format and length in milliseconds,
        // then time format and length in bytes, then channels, resolution and sample rate.
        QCOMPARE(texts(sink), (QStringList{"Setting time format in milliseconds failed!",
                                           "Finding length recording in milliseconds failed!",
                                           "Setting time format in bytes failed!",
                                           "Finding length recording in bytes failed!",
                                           "Finding number of channels failed!",
                                           "Finding resolution failed!",
                                           "Finding sample rate failed!"}));
    }

    void statisticsOfStereo()
    {
        FakeCommandStringPort port;
        // One answer serves both length reads. So 1000 is taken as 1000 ms, shown as 1 s, and also
        // as 1000 bytes.
        port.answers["status capture length"] = "1000";
        port.answers["status capture channels"] = "2";
        port.answers["status capture bitspersample"] = "8";
        port.answers["status capture samplespersec"] = "6000";
        RecordingMessageSink sink;
        modWave wave(port, sink);
        QCOMPARE(wave.captureStatistics(), "Length recording  1 s ( 1000 bytes)\r\n"
                                           "Stereo -  8 bits -  6000 samples per second \r\n\r\n");
    }

    // The name travels in quotes; a save that fails leaves the file of that name as it was.
    void saveQuotesTheNameAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        // The name mixes spaces and non-ASCII letters, so both quoting and encoding of the path
        // are exercised.
        const QString name = dir.filePath(QStringLiteral("my take 录音.wav"));
        QVERIFY(writeFile(name, "old"));
        FakeCommandStringPort port;
        // The failing entry is built with the same quoting function. It matches only if
        // saveCapture quotes the name in exactly the same way.
        port.failing << "save capture " + quoteMciWord(name);
        RecordingMessageSink sink;
        modWave wave(port, sink);
        QVERIFY(!wave.saveCapture(name));
        QCOMPARE(port.sent, QStringList{"save capture \"" + name + "\""});
        QCOMPARE(texts(sink), QStringList{"保存文件失败，文件名：" + name});
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
        // With the failure cleared, the same object saves under the same name that failed before.
        port.failing.clear();
        QVERIFY(wave.saveCapture(name));
    }

    // Each row names the MIDI file and a target that reaches the same file: the identical name, a
    // detour through a sub folder, or the same upper-case name.
    void saveRefusesTheMidiFile_data()
    {
        QTest::addColumn<QString>("midiName");
        QTest::addColumn<QString>("target");
        QTest::newRow("same name") << "song.mid" << "song.mid";
        QTest::newRow("another spelling") << "song.mid" << "./sub/../song.mid";
        QTest::newRow("upper-case MID, proposal unchanged") << "SONG.mid" << "SONG.mid";
    }
    void saveRefusesTheMidiFile()
    {
        QFETCH(QString, midiName);
        QFETCH(QString, target);
        QTemporaryDir dir;
        // The sub folder must exist, or "./sub/../" would not resolve back to the MIDI file's
        // folder.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString midi = dir.filePath(midiName);
        QVERIFY(writeFile(midi, "MThd"));
        FakeCommandStringPort port;
        RecordingMessageSink sink;
        modWave wave(port, sink);
        wave.setMidiFile(midi);
        const QString name = dir.path() + u'/' + target;
        // The refusal happens before any command is sent: port.sent stays empty and the MIDI
        // file's bytes are unchanged.
        QVERIFY(!wave.saveCapture(name));
        QCOMPARE(texts(sink), QStringList{"保存文件失败，文件名：" + name});
        QVERIFY(port.sent.isEmpty());
        QFile file(midi);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("MThd"));
        // Another name still saves.
        QVERIFY(wave.saveCapture(dir.filePath(QStringLiteral("song.wav"))));
    }

    void saveIntoAMissingFolder()
    {
        FakeMciDevices devices;
        // Uses the devices' own temporary folder, so saved files land where the interpreter writes
        // them.
        const QTemporaryDir &dir = devices.dir;
        RecordingMessageSink sink;
        modWave wave(devices.mci, sink);
        wave.openCapture();
        const QString name = dir.filePath(QStringLiteral("no such folder/take.wav"));
        // A missing folder is not created. The save fails and the message carries the full name.
        QVERIFY(!wave.saveCapture(name));
        QCOMPARE(texts(sink), QStringList{"保存文件失败，文件名：" + name});
        // A name with spaces is saved under that name at once.
        const QString good = dir.filePath(QStringLiteral("take one.wav"));
        QVERIFY(wave.saveCapture(good));
        // 44 bytes is the size of a standard WAV header. No audio was delivered, so the file holds
        // the header alone.
        QCOMPARE(QFileInfo(good).size(), qint64(44));
    }
};

QTEST_GUILESS_MAIN(ModWaveTest)
#include "mod_wave_test.moc"

// The command-string interpreter over fake devices: every command string the recorder sends,
// the take kept in a scratch file and saved as a canonical WAV, and the refusals.

#include "core/media/wav_header.h"
#include "core/recorder/mci_interpreter.h"
#include "core/recorder/mci_tokens.h"
#include "support/fakes/fake_mci_devices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lirra;
using namespace lirra::test;

namespace {

// A byte pattern where i*31 repeats every 256 bytes, and the i/251 term shifts it slowly so that
// two offsets rarely carry the same run. A slice taken from the wrong place then fails to compare.
QByteArray pattern(qsizetype bytes)
{
    QByteArray data(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        data[i] = char((i * 31 + i / 251) & 0xff);
    return data;
}

// Returns an empty array if the file cannot be opened, so a missing file fails the comparison
// instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class MciInterpreterTest : public QObject {
    Q_OBJECT

    struct Rig : FakeMciDevices {
        // Sends one command string to the interpreter over the fake devices; answer may be null
        // when no reply is wanted.
        quint32 send(const QString &command, QString *answer = nullptr)
        {
            return mci.mciSendString(command, answer);
        }
        // Asks the capture alias for one item. On a non-zero result it returns the code as "error
        // N", so a failed status shows its code in the mismatch message.
        QString status(const QString &item)
        {
            QString answer;
            const quint32 result = send("status capture " + item, &answer);
            return result == 0 ? answer : QStringLiteral("error %1").arg(result);
        }
        // Lists the interpreter's scratch files in the rig's folder, so the test can check that
        // closing the alias removes them.
        QStringList scratchFiles() const
        {
            return QDir(dir.path()).entryList({QStringLiteral("lirra-take-*")}, QDir::Files);
        }
    };

private slots:
    // Each row runs after the capture alias is opened. Every command but the last must return 0,
    // and only the last one's result and answer are checked.
    void commandResults_data()
    {
        QTest::addColumn<QStringList>("commands"); // after "open new type waveaudio alias capture"
        QTest::addColumn<quint32>("result");       // of the last command
        QTest::addColumn<QString>("answer");

        // Both strings are self-consistent: mono 16-bit gives alignment 1*16/8 = 2 and 11025*2 =
        // 22050 bytes per second, and stereo 8-bit gives 2*8/8 = 2 and 22050*2 = 44100.
        const QString mono16 = QStringLiteral(
            "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050");
        const QString stereo8 = QStringLiteral(
            "set capture alignment 2 bitspersample 8 samplespersec 22050 channels 2 bytespersec 44100");
        QTest::newRow("16-bit mono 11025") << QStringList{mono16} << 0u << "";
        QTest::newRow("its rate") << QStringList{mono16, "status capture samplespersec"} << 0u
                                  << "11025";
        QTest::newRow("its bits") << QStringList{mono16, "status capture bitspersample"} << 0u
                                  << "16";
        QTest::newRow("8-bit stereo 22050") << QStringList{stereo8} << 0u << "";
        QTest::newRow("its channels") << QStringList{stereo8, "status capture channels"} << 0u
                                      << "2";
        QTest::newRow("its bytes per second")
            << QStringList{stereo8, "status capture bytespersec"} << 0u << "44100";
        // Keywords match in any case, and the alignment of 2 is worked out from 8 bits times 2
        // channels, although no alignment was set.
        QTest::newRow("keywords in any case")
            << QStringList{"SET Capture BitsPerSample 8 Channels 2", "Status CAPTURE alignment"}
            << 0u << "2";
        // A new device starts at 11025 samples per second, 8 bits, mono.
        QTest::newRow("new device: 11025 8-bit mono")
            << QStringList{"status capture samplespersec"} << 0u << "11025";
        QTest::newRow("new device stopped") << QStringList{"status capture mode"} << 0u
                                            << "stopped";
        QTest::newRow("empty take") << QStringList{"status capture length"} << 0u << "0";
        QTest::newRow("seek to start") << QStringList{"seek capture to start"} << 0u << "";
        QTest::newRow("time format ms") << QStringList{"set capture time format ms"} << 0u << "";
        QTest::newRow("time format bytes") << QStringList{"set capture time format bytes"} << 0u
                                           << "";
        QTest::newRow("play an empty take") << QStringList{"play capture from 0"} << 0u << "";
        QTest::newRow("stop when stopped") << QStringList{"stop capture"} << 0u << "";
        QTest::newRow("close") << QStringList{"close capture"} << 0u << "";
        QTest::newRow("close all") << QStringList{"close all"} << 0u << "";

        // Alignment 1 does not match the 2 that 16-bit mono needs, and 8001 is not 8000 times the
        // alignment of 1, so both are refused with the same code as a value out of range.
        QTest::newRow("alignment disagrees")
            << QStringList{"set capture alignment 1 bitspersample 16 channels 1"} << 282u << "";
        QTest::newRow("bytes per second disagree")
            << QStringList{"set capture samplespersec 8000 bytespersec 8001"} << 282u << "";
        // 5999 and 48000 both fall outside the accepted rates.
        QTest::newRow("rate below 6000") << QStringList{"set capture samplespersec 5999"} << 282u
                                         << "";
        QTest::newRow("rate above 44100") << QStringList{"set capture samplespersec 48000"}
                                          << 282u << "";
        QTest::newRow("12 bits") << QStringList{"set capture bitspersample 12"} << 282u << "";
        QTest::newRow("3 channels") << QStringList{"set capture channels 3"} << 282u << "";
        // A value that does not parse as a number gets a different code, 270, from a well-formed
        // value out of range, 282.
        QTest::newRow("signed number") << QStringList{"set capture channels -1"} << 270u << "";
        QTest::newRow("not a number") << QStringList{"set capture samplespersec fast"} << 270u
                                      << "";
        QTest::newRow("huge number") << QStringList{"set capture samplespersec 99999999999999999"}
                                     << 270u << "";
        QTest::newRow("value missing") << QStringList{"set capture channels"} << 273u << "";
        QTest::newRow("unknown set keyword") << QStringList{"set capture speed 2"} << 259u << "";
        QTest::newRow("unknown time format") << QStringList{"set capture time format frames"}
                                             << 282u << "";
        QTest::newRow("unknown status item") << QStringList{"status capture volume"} << 259u << "";
        // On an empty take, position 0 is allowed but 10 is past the end.
        QTest::newRow("seek beyond the take") << QStringList{"seek capture to 10"} << 282u << "";
        QTest::newRow("play beyond the take") << QStringList{"play capture from 5"} << 282u << "";
        QTest::newRow("unknown command") << QStringList{"rewind capture"} << 261u << "";
        QTest::newRow("unknown alias") << QStringList{"stop recorder"} << 263u << "";
        // A closed alias is refused with the same code as an alias that was never opened.
        QTest::newRow("closed alias") << QStringList{"close capture", "status capture mode"}
                                      << 263u << "";
        // A command of whitespace alone gets its own code, 267, not the unknown-command code.
        QTest::newRow("empty command") << QStringList{"   "} << 267u << "";
        QTest::newRow("open without a name") << QStringList{"open"} << 292u << "";
        QTest::newRow("record without a device") << QStringList{"record"} << 292u << "";
        QTest::newRow("unknown single word") << QStringList{"rewind"} << 261u << "";
        // An unclosed quote fails while the command is being split into words.
        QTest::newRow("unclosed quote") << QStringList{"save capture \"a.wav"} << 269u << "";
        QTest::newRow("save without a name") << QStringList{"save capture"} << 273u << "";
        QTest::newRow("save with two names") << QStringList{"save capture a.wav b.wav"} << 259u
                                             << "";
        // Opening a second device under the alias that is already open is refused.
        QTest::newRow("alias in use")
            << QStringList{"open new type waveaudio alias capture"} << 289u << "";
        QTest::newRow("unknown device type") << QStringList{"open new type cdaudio alias cd"}
                                             << 263u << "";
        QTest::newRow("no alias") << QStringList{"open new type waveaudio"} << 273u << "";
        // For waveaudio only the name "new" is accepted; naming a file is refused.
        QTest::newRow("wave file, not new")
            << QStringList{"open take.wav type waveaudio alias t"} << 274u << "";
        QTest::newRow("missing MIDI file")
            << QStringList{"open /nonexistent/song.mid type sequencer alias midi"} << 275u << "";
        QTest::newRow("record with a flag") << QStringList{"record capture insert"} << 259u << "";
        // The command is valid apart from its length, so the refusal comes from the length limit
        // alone.
        QTest::newRow("a line over 64 KiB")
            << QStringList{"status capture mode" + QString(64 * 1024, u' ')} << 259u << "";
        // The program's own file exists, so if the name were cut at the NUL it would find a real
        // file; it must be refused like a missing one.
        QTest::newRow("a NUL in a MIDI file name")
            << QStringList{QStringLiteral("open \"%1\" type sequencer alias midi")
                               .arg(QCoreApplication::applicationFilePath() + QChar(0) + "x")}
            << 275u << "";
    }
    void commandResults()
    {
        QFETCH(QStringList, commands);
        QFETCH(quint32, result);
        QFETCH(QString, answer);
        Rig rig;
        QCOMPARE(rig.send(QStringLiteral("open new type waveaudio alias capture")), 0u);
        for (qsizetype i = 0; i + 1 < commands.size(); ++i)
            QCOMPARE(rig.send(commands[i]), 0u);
        // The answer starts as a marker, and every row expects it replaced, with an empty string
        // for refused commands and for commands that give no answer.
        QString got = QStringLiteral("untouched");
        QCOMPARE(rig.send(commands.last(), &got), result);
        QCOMPARE(got, answer);
    }

    void recordsPlaysAndSavesATake()
    {
        Rig rig;
        QCOMPARE(rig.send("open new type waveaudio alias capture"), 0u);
        QCOMPARE(rig.send("seek capture to start"), 0u);
        // 22050 samples per second of 16-bit mono is 44100 bytes per second, the rate used in
        // every time below.
        QCOMPARE(rig.send("set capture alignment 2 bitspersample 16 samplespersec 22050 "
                          "channels 1 bytespersec 44100"),
                 0u);
        QCOMPARE(rig.send("record capture"), 0u);
        // The fake's call log shows the capture format as rate/channels/bits.
        QCOMPARE(rig.wave->calls.last(), "capture 22050/1/16");
        QCOMPARE(rig.status("mode"), "recording");

        // 12.5 s of sound arrives in chunks; the last one comes with the stop.
        const QByteArray take = pattern(551250);
        rig.wave->deliverCapture(take.left(100000));
        // 100000 / 44100 s = 2267.57 ms, and the reported value is rounded down.
        QCOMPARE(rig.status("position"), "2267"); // 100000 bytes at 44100 per second
        rig.wave->deliverCapture(take.mid(100000, 400000));
        // The last 51250 bytes are held back until the stop; a length of 12500 ms proves the stop
        // collects them.
        rig.wave->heldBack = take.mid(500000);
        QCOMPARE(rig.send("stop capture"), 0u);
        QCOMPARE(rig.status("mode"), "stopped");
        QCOMPARE(rig.status("length"), "12500");
        QCOMPARE(rig.status("position"), "12500");
        QCOMPARE(rig.send("set capture time format bytes"), 0u);
        QCOMPARE(rig.status("length"), "551250");
        QCOMPARE(rig.send("set capture time format samples"), 0u);
        // In samples the length is 551250 / 2 bytes per sample = 275625.
        QCOMPARE(rig.status("length"), "275625");

        // Playback from 10 s queues the take from byte 441000 on, a little ahead at a time.
        QCOMPARE(rig.send("set capture time format ms"), 0u);
        // 10000 ms at 44.1 bytes per ms starts playback at byte 441000.
        QCOMPARE(rig.send("play capture from 10000"), 0u);
        QCOMPARE(rig.wave->calls.last(), "playback 22050/1/16");
        QCOMPARE(rig.status("mode"), "playing");
        // The whole rest of the take is 551250 - 441000 = 110250 bytes, so less than that must be
        // queued at first.
        QVERIFY(rig.wave->queued.size() < 110250);
        QVERIFY(take.mid(441000).startsWith(rig.wave->queued));
        // Playing 44100 bytes is one second, which moves the position from 10000 to 11000 ms.
        rig.wave->playBytes(44100);
        QCOMPARE(rig.status("position"), "11000");
        // Asking for more than is left plays the take to its end: everything from byte 441000 has
        // been queued, the mode falls back to stopped and the position rests at 12500.
        rig.wave->playBytes(1 << 20);
        QCOMPARE(rig.wave->queued, take.mid(441000));
        QCOMPARE(rig.status("mode"), "stopped");
        QCOMPARE(rig.status("position"), "12500");

        // Stopping a play keeps the position reached.
        QCOMPARE(rig.send("play capture from 1000"), 0u);
        // 22050 bytes is half a second, so starting at 1000 ms leaves the position at 1500 ms.
        rig.wave->playBytes(22050);
        QCOMPARE(rig.send("stop capture"), 0u);
        QCOMPARE(rig.status("position"), "1500");
        QVERIFY(!rig.wave->playing);

        // The name has spaces, non-ASCII text and double quotes, so the save only works if
        // quoteMciWord and the splitter agree.
        const QString path = rig.dir.filePath(QStringLiteral("a take 录音 \"one\".wav"));
        QCOMPARE(rig.send("save capture " + quoteMciWord(path)), 0u);
        WavHeader header;
        header.format = PcmFormat{22050, 1, 16};
        header.dataBytes = quint32(take.size());
        // The saved file is the header for the take's format and size, then the recorded bytes
        // unchanged.
        QCOMPARE(readFile(path), header.toBytes() + take);

        QCOMPARE(rig.send("close capture"), 0u);
        // Closing the alias deletes the scratch file that held the take.
        QVERIFY(rig.scratchFiles().isEmpty());
    }

    void recordingAgainReplacesTheTakeFromThePosition()
    {
        Rig rig;
        QCOMPARE(rig.send("open new type waveaudio alias capture"), 0u);
        // Byte units make the seek and length below count bytes of the default 8-bit mono take.
        QCOMPARE(rig.send("set capture time format bytes"), 0u);
        QCOMPARE(rig.send("record capture"), 0u);
        rig.wave->deliverCapture(pattern(1000));
        QCOMPARE(rig.send("stop capture"), 0u);
        QCOMPARE(rig.send("seek capture to 400"), 0u);
        QCOMPARE(rig.send("set capture channels 2"), 274u); // the take holds 8-bit mono sound
        // With an invalid bit depth in the same command, the invalid-value code 282 comes back
        // rather than 274.
        QCOMPARE(rig.send("set capture channels 2 bitspersample 12"), 282u);
        // Neither refused command changed the channel count.
        QCOMPARE(rig.status("channels"), "1");
        QCOMPARE(rig.send("record capture"), 0u);
        rig.wave->deliverCapture(QByteArray(100, 'x'));
        QCOMPARE(rig.send("stop capture"), 0u);
        // Recording 100 bytes from byte 400 replaces everything after it, so the length is 500,
        // not 1000.
        QCOMPARE(rig.status("length"), "500");
        const QString path = rig.dir.filePath(QStringLiteral("t.wav"));
        QCOMPARE(rig.send("save capture " + path), 0u);
        // The sound starts after the 44-byte header.
        QCOMPARE(readFile(path).mid(44), pattern(400) + QByteArray(100, 'x'));
    }

    void deviceThatCannotStart()
    {
        Rig rig;
        QCOMPARE(rig.send("open new type waveaudio alias capture"), 0u);
        rig.wave->canStart = false;
        // The fake refuses to start. The result is 276 and the mode stays stopped rather than
        // showing recording.
        QCOMPARE(rig.send("record capture"), 276u);
        QCOMPARE(rig.status("mode"), "stopped");
        rig.wave->canStart = true;
        QCOMPARE(rig.send("record capture"), 0u);
        rig.wave->deliverCapture(pattern(100));
        // Changing the format while recording is refused with the same code as a device that
        // cannot start.
        QCOMPARE(rig.send("set capture bitspersample 16"), 276u); // busy recording
        QCOMPARE(rig.send("stop capture"), 0u);
        rig.wave->canStart = false;
        QCOMPARE(rig.send("play capture from 0"), 276u);
        QCOMPARE(rig.status("mode"), "stopped");
    }

    // Every save below fails with 286. No file is left at the target or anywhere in the folder, a
    // partly written one included, and a FIFO at the target is left as a FIFO.
    void failedSaveLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fifo"); // the name is a FIFO, which must stay one
        QTest::newRow("missing folder") << "missing/take.wav" << false;
        // "." names the rig's folder itself.
        QTest::newRow("a folder") << "." << false;
        QTest::newRow("a NUL in the name") << QStringLiteral("take.wav") + QChar(0) + "x" << false;
        QTest::newRow("a FIFO") << "pipe" << true;
    }
    void failedSaveLeavesNoFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, fifo);
        Rig rig;
        QCOMPARE(rig.send("open new type waveaudio alias capture"), 0u);
        const QString path = rig.dir.filePath(name);
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(rig.send("save capture " + quoteMciWord(path)), 286u);
        QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(QDir(rig.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 0);
        struct stat st {};
        // stat must find a FIFO exactly when the row made one, and find nothing usable at the
        // other paths.
        QCOMPARE(fifo, ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // A time whose bytes do not fit in 64 bits once wrapped onto a small offset inside the take.
    void timesPast64BitsAreOutOfRange_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("seek") << "seek capture to 104573379102662";
        QTest::newRow("play") << "play capture from 104573379102662";
    }
    void timesPast64BitsAreOutOfRange()
    {
        QFETCH(QString, command);
        Rig rig;
        QCOMPARE(rig.send("open new type waveaudio alias capture"), 0u);
        // 44100 samples per second of 16-bit stereo is 176400 bytes per second, so the delivered
        // 176400 bytes is a take of one second.
        QCOMPARE(rig.send("set capture alignment 4 bitspersample 16 samplespersec 44100 "
                          "channels 2 bytespersec 176400"),
                 0u);
        QCOMPARE(rig.send("record capture"), 0u);
        rig.wave->deliverCapture(pattern(176400));
        QCOMPARE(rig.send("stop capture"), 0u);
        QCOMPARE(rig.send(command), 282u);
        // The refused seek or play leaves the position at the end of the take, 1000 ms, and the
        // device stopped.
        QCOMPARE(rig.status("position"), "1000");
        QCOMPARE(rig.status("mode"), "stopped");
    }

    void emptyTakeSavesAHeaderOnly()
    {
        Rig rig;
        QCOMPARE(rig.send("open new type waveaudio alias capture"), 0u);
        const QString path = rig.dir.filePath(QStringLiteral("empty.wav"));
        QCOMPARE(rig.send("save capture " + path), 0u);
        WavHeader header;
        header.format = PcmFormat{11025, 1, 8};
        // A take with no sound saves just a header in the default 11025 Hz, 8-bit mono format.
        QCOMPARE(readFile(path), header.toBytes());
    }

    void sequencerPlaysAMidiFile()
    {
        Rig rig;
        const QString midi = rig.dir.filePath(QStringLiteral("my song 歌.mid"));
        QFile file(midi);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The empty file only has to exist; its quoted name, with a space and non-ASCII text, must
        // reach the fake sequencer unchanged.
        QCOMPARE(rig.send("open " + quoteMciWord(midi) + " type sequencer alias midi"), 0u);
        QCOMPARE(rig.sequencer->calls, QStringList{"open " + midi});
        QCOMPARE(rig.send("play midi"), 0u);
        QString mode;
        QCOMPARE(rig.send("status midi mode", &mode), 0u);
        QCOMPARE(mode, "playing");
        // The fake's finish ends playback, and the next status reports stopped.
        rig.sequencer->finish();
        QCOMPARE(rig.send("status midi mode", &mode), 0u);
        QCOMPARE(mode, "stopped");
        QCOMPARE(rig.send("play midi"), 0u);
        QCOMPARE(rig.send("stop midi"), 0u);
        // Playing from a position and saving are refused for a sequencer with 259.
        QCOMPARE(rig.send("play midi from 0"), 259u);
        QCOMPARE(rig.send("save midi x.wav"), 259u);
        // After the open, only the two plays and the stop reached the sequencer; the refused
        // commands reached no device.
        QCOMPARE(rig.sequencer->calls.mid(1), (QStringList{"play", "play", "stop"}));
        QCOMPARE(rig.send("open " + quoteMciWord(midi) + " type sequencer alias midi"), 289u);
        QCOMPARE(rig.send("close all"), 0u);
        // close all dropped the midi alias, so it is now unknown.
        QCOMPARE(rig.send("stop midi"), 263u);

        rig.sequencerOpens = false;
        // When the sequencer fails to open, the result is 296 and no alias is created, as the next
        // command shows.
        QCOMPARE(rig.send("open " + quoteMciWord(midi) + " type sequencer alias midi"), 296u);
        QCOMPARE(rig.send("play midi"), 263u);
    }

    void splitsQuotedWords_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("words");
        // Runs of spaces and tabs separate words and leave no empty words.
        QTest::newRow("plain") << "play  capture\tfrom 10" << QStringList{"play", "capture", "from", "10"};
        QTest::newRow("quoted with spaces") << "save capture \"/a b/c 录音.wav\""
                                            << QStringList{"save", "capture", "/a b/c 录音.wav"};
        // Inside quotes, a doubled quote gives one literal quote.
        QTest::newRow("doubled quote") << "save c \"x\"\"y\"" << QStringList{"save", "c", "x\"y"};
        // An empty pair of quotes still counts as a word, an empty one.
        QTest::newRow("empty quoted") << "save c \"\"" << QStringList{"save", "c", ""};
    }
    void splitsQuotedWords()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, words);
        QCOMPARE(splitMciCommand(command), std::optional<QStringList>(words));
        // Quoting each third word and splitting it again must give back the same word, the empty
        // one and the one with a quote included.
        if (words.size() == 3)
            QCOMPARE(splitMciCommand("save c " + quoteMciWord(words[2]))->at(2), words[2]);
    }
};

QTEST_GUILESS_MAIN(MciInterpreterTest)
#include "mci_interpreter_test.moc"

// A programmed take on a real sound device: SDL's disk driver feeds the capture from a file of
// known sound, the recorder starts the take when the clock passes the start time, stops it at
// the stop time and saves it by itself; the saved file is a canonical WAV holding that sound.

#include "core/common/settings_store.h"
#include "core/media/wav_header.h"
#include "core/recorder/mci_interpreter.h"
#include "core/recorder/recorder_session.h"
#include "media/sdl/sdl_wave_device.h"
#include "support/fakes/fake_file_dialogs.h"
#include "support/fakes/fake_input_box.h"
#include "support/fakes/fake_launcher.h"
#include "support/manual_wall_clock.h"
#include "support/recording_message_sink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lirra;
using namespace lirra::media;
using namespace lirra::test;

class ProgrammedTakeTest : public QObject {
    Q_OBJECT
private slots:
    void takeStartedByTheClockIsSavedAutomatically()
    {
        QTemporaryDir dir;
        // Half a second of a saw tooth, 16-bit mono at the recorder's default 11025 Hz, read by
        // the disk driver at a sound card's pace.
        QByteArray input;
        for (int i = 0; i < 5512; ++i) {
            const qint16 v = qint16((i % 100) * 600 - 30000);
            input.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
        }
        const QString in = dir.filePath(QStringLiteral("in.raw"));
        {
            QFile file(in);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(input), input.size());
        }
        qputenv("SDL_AUDIODRIVER", "disk");
        qunsetenv("SDL_DISKAUDIODELAY");
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(in));
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir.filePath(QStringLiteral("out.raw"))));

        MciInterpreter mci({[] { return std::make_unique<SdlWaveDevice>(); }, nullptr},
                           dir.filePath(QStringLiteral("scratch")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("scratch"))));
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        RecordingMessageSink sink;
        ManualWallClock clock;
        SettingsStore settings(dir.filePath(QStringLiteral("config")));
        FakeFileDialogs dialogs;
        FakeInputBox inputs;
        FakeLauncher launcher;
        RecorderSession session(mci, sink, clock, settings, dialogs, inputs, launcher, data);

        session.load();
        session.chooseProgrammedRecording();
        inputs.answers = {QStringLiteral("2026-03-14 09:10:00"), QStringLiteral("2026-03-14 09:20:00")};
        session.askStartTime();
        session.askStopTime();
        QVERIFY(session.waveAutomaticSave());

        clock.time = QDateTime(QDate(2026, 3, 14), QTime(9, 9, 59));
        session.tick();
        QVERIFY(!session.programmedRunning());

        clock.time = QDateTime(QDate(2026, 3, 14), QTime(9, 10, 1));
        session.tick();
        QVERIFY(session.programmedRunning());
        const auto position = [&] {
            QString answer;
            mci.mciSendString(QStringLiteral("set capture time format bytes"), nullptr);
            mci.mciSendString(QStringLiteral("status capture position"), &answer);
            return answer.toLongLong();
        };
        // The device records in real time: the take holds the whole input after half a second.
        QTRY_VERIFY_WITH_TIMEOUT(position() >= input.size(), 10000);

        clock.time = QDateTime(QDate(2026, 3, 14), QTime(9, 20, 1));
        session.tick();
        QVERIFY(session.programmedDone());
        QVERIFY(!session.programmedRunning());
        const QString name = data + QStringLiteral("/Radio_from_2026-03-14_09.10.00_to_2026-03-14_09.20.00.wav");
        QCOMPARE(sink.messages.size(), 1);
        QCOMPARE(sink.messages[0].text, QStringLiteral("Recording has been saved\r\nFilename: ") + name);
        QCOMPARE(session.waveFileName(), name);

        QFile saved(name);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray wav = saved.readAll();
        const auto header = WavHeader::parse(wav);
        QVERIFY(header);
        QCOMPARE(header->format, (PcmFormat{11025, 1, 16}));
        QCOMPARE(wav.size(), WavHeader::SizeBytes + qsizetype(header->dataBytes));
        QCOMPARE(wav.left(WavHeader::SizeBytes), header->toBytes());
        QVERIFY(qsizetype(header->dataBytes) >= input.size());
        QCOMPARE(wav.mid(WavHeader::SizeBytes, input.size()), input);
        session.unload();
    }
};

QTEST_GUILESS_MAIN(ProgrammedTakeTest)
#include "programmed_take_test.moc"

/*
 * Checks the conversions between tenths of a second and minute:tenth captions, the rounding from
 * milliseconds to tenths, and the bracketed mark text. Each caption row is fed to
 * captionFromTenths and, when the input is not negative, parsed back with tenthsFromCaption and
 * msFromCaption, so every row also tests the round trip. Each invalid row must parse to nullopt.
 */
#include "core/common/time_caption.h"

#include <QTest>

using namespace lirra;

class TimeCaptionTest : public QObject {
    Q_OBJECT
private slots:
    void captionFromTenths_data()
    {
        QTest::addColumn<qint64>("tenths");
        QTest::addColumn<QString>("caption");
        QTest::newRow("zero") << qint64(0) << "000:000";
        QTest::newRow("one tenth") << qint64(1) << "000:001";
        QTest::newRow("last tenth of a minute") << qint64(599) << "000:599";
        QTest::newRow("one minute") << qint64(600) << "001:000";
        QTest::newRow("two digits") << qint64(12 * 600 + 45) << "012:045";
        QTest::newRow("999 minutes") << qint64(999 * 600 + 599) << "999:599";
        // In these rows minutes are padded to at least three digits and are not cut once they pass
        // 999. Tenths are three digits with a value from 0 to 599.
        QTest::newRow("four-digit minutes kept whole") << qint64(1000 * 600 + 7) << "1000:007";
        QTest::newRow("negative clamps") << qint64(-5) << "000:000";
    }
    void captionFromTenths()
    {
        QFETCH(qint64, tenths);
        QFETCH(QString, caption);
        QCOMPARE(lirra::captionFromTenths(tenths), caption);
        // A negative input clamps to 000:000, which parses back as 0 rather than the original
        // value, so the round trip is skipped for it.
        if (tenths >= 0) {
            QCOMPARE(tenthsFromCaption(caption), std::optional<qint64>(tenths));
            // Example: 12 * 600 + 45 = 7245 tenths must parse back from 012:045 and give 724500
            // ms.
            QCOMPARE(msFromCaption(caption), std::optional<qint64>(tenths * 100));
        }
    }

    void invalidCaptions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("empty") << "";
        QTest::newRow("no colon") << "000000";
        QTest::newRow("short minutes") << "00:000";
        QTest::newRow("short tenths") << "000:00";
        // The tenths field counts within one minute, so 600 is refused even though it has three
        // digits.
        QTest::newRow("tenths 600") << "000:600";
        QTest::newRow("letters") << "0a0:000";
        QTest::newRow("sign") << "-01:000";
        QTest::newRow("path") << "H:\\real\\media\\a.mp3";
    }
    void invalidCaptions()
    {
        QFETCH(QString, caption);
        QCOMPARE(tenthsFromCaption(caption), std::nullopt);
    }

    void tenthsFromMs_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<qint64>("tenths");
        QTest::newRow("0") << qint64(0) << qint64(0);
        QTest::newRow("49 down") << qint64(49) << qint64(0);
        // Ties go to the even neighbour: 50 ms is 0.5 tenths and gives 0, 150 ms is 1.5 and gives
        // 2, and 250 ms is 2.5 and also gives 2.
        QTest::newRow("50 half to even 0") << qint64(50) << qint64(0);
        QTest::newRow("51 up") << qint64(51) << qint64(1);
        QTest::newRow("150 half to even 2") << qint64(150) << qint64(2);
        QTest::newRow("250 half to even 2") << qint64(250) << qint64(2);
        QTest::newRow("350 half to even 4") << qint64(350) << qint64(4);
        QTest::newRow("12345") << qint64(12345) << qint64(123);
        // 12355 ms is 123.55 tenths, which is no tie, so it rounds up to 124; 12345 is 123.45 and
        // rounds down to 123.
        QTest::newRow("12355") << qint64(12355) << qint64(124);
        // Negative ties mirror the positive ones: -0.5 gives 0 and -1.5 gives -2.
        QTest::newRow("-50 half to even 0") << qint64(-50) << qint64(0);
        QTest::newRow("-150 half to even -2") << qint64(-150) << qint64(-2);
    }
    void tenthsFromMs()
    {
        QFETCH(qint64, ms);
        QFETCH(qint64, tenths);
        QCOMPARE(lirra::tenthsFromMs(ms), tenths);
    }

    void markIsNineCharacters()
    {
        QCOMPARE(markText(QStringLiteral("012:345")), QStringLiteral("【012:345】"));
        // Each bracket adds one character to the seven-character caption, giving nine.
        QCOMPARE(markText(QStringLiteral("012:345")).size(), 9);
    }
};

QTEST_GUILESS_MAIN(TimeCaptionTest)
#include "time_caption_test.moc"

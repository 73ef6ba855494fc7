/*
 * Checks the code page 936 helpers. These cover whether a character encodes to two bytes and
 * finding the first such character. They also cover converting both ways, with '?' for characters
 * that cannot be encoded and U+FFFD for bytes that cannot be decoded, plus an unknown code page
 * name and little-endian UTF-16.
 */
#include "core/common/code_page.h"

#include <QTest>

using namespace lirra;

class CodePageTest : public QObject {
    Q_OBJECT
private slots:
    void doubleByte_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("doubleByte");
        QTest::newRow("ascii letter") << "a" << false;
        QTest::newRow("ascii quote") << "\"" << false;
        QTest::newRow("hanzi") << "课" << true;
        QTest::newRow("ideographic space") << QString(QChar(0x3000)) << true;
        QTest::newRow("fullwidth comma") << "，" << true;
        QTest::newRow("lenticular bracket") << "【" << true;
        QTest::newRow("euro sign in GBK is one byte 0x80") << QString(QChar(0x20AC)) << true;
        // A character that code page 936 lacks becomes '?', a single byte, so it counts as not
        // double-byte.
        QTest::newRow("not in code page 936: becomes ?") << QString(QChar(0x0E01)) << false;
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << false;
        QTest::newRow("latin-1 e acute not in GBK single") << "é" << true;
    }
    void doubleByte()
    {
        QFETCH(QString, character);
        QFETCH(bool, doubleByte);
        QCOMPARE(isDoubleByte(character[0]), doubleByte);
    }

    void firstDoubleByte()
    {
        // "Hello, world. " is 14 UTF-16 units long, so 你 sits at index 14.
        QCOMPARE(firstDoubleByteIndex(u"Hello, world. 你好"), 14);
        QCOMPARE(firstDoubleByteIndex(u"no chinese"), -1);
        QCOMPARE(firstDoubleByteIndex(u""), -1);
    }

    void cp936RoundTrip()
    {
        const QString text = QStringLiteral("宋体 【000:000】 <备注>");
        const QByteArray bytes = toCp936(text);
        QVERIFY(bytes.startsWith("\xcb\xce\xcc\xe5"));
        QVERIFY(bytes.contains("\xa1\xbe" "000:000" "\xa1\xbf"));
        QCOMPARE(fromCp936(bytes), text);
    }

    void unencodableBecomesQuestionMark()
    {
        // The emoji is two UTF-16 units, a surrogate pair, yet yields only one '?'.
        QCOMPARE(toCp936(QStringLiteral("a😀b") ), QByteArray("a?b"));
        QCOMPARE(toCp936(QString(QChar(0x0E01)) + QLatin1Char('x')), QByteArray("?x"));
    }

    void undecodableBytesBecomeReplacement()
    {
        const QString text = fromCp936(QByteArray("a\xff" "b"));
        QCOMPARE(text.front(), QLatin1Char('a'));
        QCOMPARE(text.back(), QLatin1Char('b'));
        QVERIFY(text.contains(QChar(0xFFFD)));
    }

    void unknownCodePage()
    {
        bool ok = true;
        // An unknown name gives an empty result and sets ok to false.
        QVERIFY(encodeCodePage(u"x", "NO-SUCH-CODE-PAGE", &ok).isEmpty());
        QVERIFY(!ok);
    }

    void utf16Le()
    {
        const QString text = QStringLiteral("第60课.mp3");
        const QByteArray bytes = toUtf16Le(text);
        // Two bytes per UTF-16 unit: 第60课.mp3 is 8 units, so 16 bytes.
        QCOMPARE(bytes.size(), text.size() * 2);
        QCOMPARE(bytes.left(2), QByteArray("\x2c\x7b", 2)); // 第 = U+7B2C
        QCOMPARE(fromUtf16Le(bytes), text);
        // An odd trailing byte is dropped.
        QCOMPARE(fromUtf16Le(bytes + 'x'), text);
    }
};

QTEST_GUILESS_MAIN(CodePageTest)
#include "code_page_test.moc"

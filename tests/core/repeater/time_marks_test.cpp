/*
 * Tests the helpers that find and repair time marks in lesson text, where a mark is 【, seven
 * characters and 】. markCovering finds the mark spanning a position, and markAfterCaret applies
 * that to a click. markCaptionAt reads the seven characters. reconcileMarkText compares the text's
 * marks with a list of captions and returns the edits that bring them into line.
 */
#include "core/repeater/time_marks.h"

#include <QTest>

using namespace lirra;

namespace {

// "ab【001:234】cd": "【" at 2, the digits from 3 to 9, "】" at 10.
const QString Sample = QStringLiteral("ab【001:234】cd");

} // namespace

class TimeMarksTest : public QObject {
    Q_OBJECT
private slots:
    void markCovering_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("markStart"); // -1: none
        // Each row expects the index of 【 when the position lies on the mark, from 【 to 】
        // inclusive, and -1 otherwise; value_or(-1) turns an empty optional into that -1.
        QTest::newRow("before the mark") << Sample << 1 << -1;
        QTest::newRow("on 【") << Sample << 2 << 2;
        QTest::newRow("inside") << Sample << 6 << 2;
        QTest::newRow("on 】") << Sample << 10 << 2;
        QTest::newRow("after the mark") << Sample << 11 << -1;
        QTest::newRow("negative") << Sample << -1 << -1;
        QTest::newRow("past the end") << Sample << 13 << -1;
        // Only exactly seven characters between the brackets make a mark; three, eight and the six
        // of an old mark do not.
        QTest::newRow("three inside") << QStringLiteral("【abc】") << 2 << -1;
        QTest::newRow("eight inside") << QStringLiteral("【000:0000】") << 3 << -1;
        QTest::newRow("old six inside") << QStringLiteral("【001:23】") << 3 << -1;
        // 012:345 is found as a mark here even though isHoverableMark rejects it further down.
        QTest::newRow("any seven inside") << QStringLiteral("【012:345】") << 3 << 0;
        QTest::newRow("no 【") << QStringLiteral("x001:234】") << 3 << -1;
        QTest::newRow("】 before the seventh") << QStringLiteral("【0】x:234】") << 3 << -1;
        // The second mark begins after the first mark's nine characters and the CR LF, at 11, so
        // position 13 lies inside it.
        QTest::newRow("second of two") << QStringLiteral("【000:000】\r\n【000:456】") << 13 << 11;
        QTest::newRow("empty text") << QString() << 0 << -1;
    }
    void markCovering()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, markStart);
        QCOMPARE(lirra::markCovering(text, position).value_or(-1), markStart);
    }

    // A click looks at the character after the one behind the caret.
    void markAfterCaret_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("markStart");
        // markAfterCaret at a caret matches markCovering at caret + 1. Caret 1 looks at 【 at 2,
        // caret 9 looks at 】 at 10, and caret 10 looks at "c" at 11, which is past the mark.
        QTest::newRow("two before") << 0 << -1;
        QTest::newRow("one before") << 1 << 2;
        QTest::newRow("directly before 【") << 2 << 2;
        QTest::newRow("inside") << 5 << 2;
        QTest::newRow("before the last digit") << 9 << 2;
        QTest::newRow("directly before 】") << 10 << -1;
        QTest::newRow("after 】") << 11 << -1;
        QTest::newRow("at the end") << 13 << -1;
    }
    void markAfterCaret()
    {
        QFETCH(int, caret);
        QFETCH(int, markStart);
        QCOMPARE(lirra::markAfterCaret(Sample, caret).value_or(-1), markStart);
        if (markStart >= 0)
            QCOMPARE(markCaptionAt(Sample, markStart), QStringLiteral("001:234"));
    }

    void hoverableMarks()
    {
        QVERIFY(isHoverableMark(u"001:234"));
        QVERIFY(isHoverableMark(u"100:234"));
        QVERIFY(isHoverableMark(u"012:003"));
        QVERIFY(!isHoverableMark(u"012:345"));
    }

    void reconcile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("after"); // the text with the edits applied
        QTest::addColumn<QString>("missing");
        // Captions come in tree order. Each caption with no mark in the text is prepended as a
        // mark, in that order, and is also returned as missing.
        const QStringList two{"000:000", "000:456"};
        QTest::newRow("all there") << "【000:000】a【000:456】b" << two << "【000:000】a【000:456】b" << "";
        QTest::newRow("one lost") << "【000:000】a b" << two << "【000:456】【000:000】a b" << "【000:456】";
        QTest::newRow("no marks at all, in tree order")
            << "plain text" << two << "【000:000】【000:456】plain text" << "【000:000】【000:456】";
        // A '0' is inserted before the old mark's 】, at index 7, which makes it 【001:230】 to match
        // the caption, so nothing is missing.
        QTest::newRow("old mark completed") << "【001:23】x" << QStringList{"001:230"} << "【001:230】x" << "";
        QTest::newRow("old mark of another time stays")
            << "【001:23】x" << QStringList{"001:235"} << "【001:235】【001:23】x" << "【001:235】";
        // One old mark completes at most one caption: 001:230 takes it, so 001:235 is still added.
        QTest::newRow("old mark taken once")
            << "【001:23】x" << QStringList{"001:230", "001:235"} << "【001:235】【001:230】x" << "【001:235】";
        QTest::newRow("bare time is no mark") << "at 000:456 go" << QStringList{"000:456"}
                                              << "【000:456】at 000:456 go" << "【000:456】";
        QTest::newRow("minutes of ten and more") << "【012:345】" << QStringList{"012:345"} << "【012:345】" << "";
        QTest::newRow("no captions") << "text" << QStringList{} << "text" << "";
        // A repeated caption is added only once.
        QTest::newRow("twice the same caption") << "" << QStringList{"000:000", "000:000"} << "【000:000】"
                                                << "【000:000】";
    }
    void reconcile()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, captions);
        const MarkReconciliation edits = reconcileMarkText(text, captions);
        QString after = text;
        // zeroAt positions index the unedited text, so the missing prefix goes in after them;
        // inserting it first would shift each position by its length.
        for (qsizetype at : edits.zeroAt)
            after.insert(at, QLatin1Char('0'));
        after.insert(0, edits.missing);
        QTEST(after, "after");
        QTEST(edits.missing, "missing");
    }
};

QTEST_GUILESS_MAIN(TimeMarksTest)
#include "time_marks_test.moc"

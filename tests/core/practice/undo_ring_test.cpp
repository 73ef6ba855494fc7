#include "core/practice/undo_ring.h"

#include <QtTest>

using namespace lirra;

namespace {

RichDocument textDocument(const QString &text)
{
    RichDocument document;
    document.paragraphs.first().appendText(text, TextFormat());
    return document;
}

QString textOf(const RichDocument &document) { return document.plainText(); }

// Drives a ring with a script: "e" an edit (the text becomes the next number), "u" undo,
// "r" redo, "x" reset. Returns the state after each step as "shown/undo/redo/next/stored/depth".
QStringList run(const QString &script)
{
    UndoRing ring;
    QString screen = QStringLiteral("0");
    int edits = 0;
    ring.reset(textDocument(screen));
    auto show = [&](const RichDocument &d) {
        screen = textOf(d);
        // A change while restoring takes no snapshot.
        QVERIFY(!ring.record(d));
    };
    QStringList states;
    for (QChar step : script) {
        if (step == u'e') {
            screen = QString::number(++edits);
            ring.record(textDocument(screen));
        } else if (step == u'u') {
            ring.undo(show);
        } else if (step == u'r') {
            ring.redo(show);
        } else if (step == u'x') {
            ring.reset(textDocument(screen));
        }
        states << QStringLiteral("%1/%2/%3/%4/%5/%6")
                      .arg(screen)
                      .arg(QChar(ring.undoEnabled() ? u'U' : u'-'))
                      .arg(QChar(ring.redoEnabled() ? u'R' : u'-'))
                      .arg(ring.nextSlot())
                      .arg(ring.stored())
                      .arg(ring.depth());
        if (textOf(ring.slot(ring.shownSlot())) != screen)
            states.last() += QStringLiteral(" shown slot differs");
    }
    return states;
}

} // namespace

class UndoRingTest : public QObject {
    Q_OBJECT
private slots:
    void sequences_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("last"); // state after the last step
        QTest::addColumn<QString>("screens"); // the text shown after each step

        QTest::newRow("one edit, undo, redo") << u"eur"_qs << u"1/U/-/2/1/0"_qs << u"1 0 1"_qs;
        QTest::newRow("undo of the first edit disables undo") << u"eu"_qs << u"0/-/R/2/1/1"_qs << u"1 0"_qs;
        // After nine edits the next slot wraps to 0; the shown slot stays non-negative.
        QTest::newRow("nine edits, nine undos reach the loaded text")
            << u"eeeeeeeeeuuuuuuuuuu"_qs << u"0/-/R/0/9/9"_qs << u"1 2 3 4 5 6 7 8 9 8 7 6 5 4 3 2 1 0 0"_qs;
        QTest::newRow("eleven edits, only nine undos")
            << u"eeeeeeeeeeeuuuuuuuuuu"_qs << u"2/-/R/2/11/9"_qs
            << u"1 2 3 4 5 6 7 8 9 10 11 10 9 8 7 6 5 4 3 2 2"_qs;
        QTest::newRow("nine undos then nine redos")
            << u"eeeeeeeeeeeuuuuuuuuurrrrrrrrrr"_qs << u"11/U/-/2/11/0"_qs
            << u"1 2 3 4 5 6 7 8 9 10 11 10 9 8 7 6 5 4 3 2 3 4 5 6 7 8 9 10 11 11"_qs;
        // A new edit drops the undone steps: one undo then shows what came before it.
        QTest::newRow("undo then edit drops the redo steps")
            << u"eeeuueuu"_qs << u"0/-/R/3/2/2"_qs << u"1 2 3 2 1 4 1 0"_qs;
        QTest::newRow("redo after an edit does nothing") << u"eeuer"_qs << u"3/U/-/3/2/0"_qs << u"1 2 1 3 3"_qs;
        // A reset with redo pending disables both and never shows an older slot.
        QTest::newRow("reset with redo pending") << u"eeuxru"_qs << u"1/-/-/1/0/0"_qs << u"1 2 1 1 1 1"_qs;
        QTest::newRow("reset then edit and undo shows the reset text")
            << u"eeexeu"_qs << u"3/-/R/2/1/1"_qs << u"1 2 3 3 4 3"_qs;
        QTest::newRow("ten edits across the wrap, undo and edit")
            << u"eeeeeeeeeeuuue"_qs << u"11/U/-/9/8/0"_qs << u"1 2 3 4 5 6 7 8 9 10 9 8 7 11"_qs;
    }

    void sequences()
    {
        QFETCH(QString, script);
        QFETCH(QString, last);
        QFETCH(QString, screens);
        const QStringList states = run(script);
        QCOMPARE(states.last(), last);
        QStringList shown;
        for (const QString &s : states) {
            QVERIFY2(!s.contains(u"differs"_qs), qPrintable(s));
            shown << s.section(u'/', 0, 0);
        }
        QCOMPARE(shown.join(u' '), screens);
    }

    void suppressedChangesTakeNoSnapshot()
    {
        UndoRing ring;
        ring.reset(textDocument(u"a"_qs));
        {
            UndoRing::Suppress styling(ring);
            QVERIFY(!ring.record(textDocument(u"b"_qs)));
            QVERIFY(ring.suppressed());
        }
        QVERIFY(!ring.suppressed());
        QVERIFY(ring.record(textDocument(u"c"_qs)));
        QCOMPARE(ring.stored(), 1);
    }
};

QTEST_GUILESS_MAIN(UndoRingTest)
#include "undo_ring_test.moc"

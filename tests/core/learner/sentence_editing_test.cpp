/*
 * Checks the sentence editing functions that work on course records in place, where every time is
 * a label read as tenths of a second. The tests cover reading those labels, moving a boundary two
 * tenths with the arrow buttons, splitting a sentence at its midpoint, and joining two sentences'
 * text and records. recordsOf and labelsOf turn label lists into records and back, so each case
 * can state a whole course before and after. soundOf turns -1 into an unknown sound length, and
 * rowOf builds the rows that a merge compares.
 */
#include "core/learner/sentence_editing.h"
#include "core/learner/sentence_text.h"

#include <QtTest>

using namespace lirra;

namespace {

// Marks a lesson header among the labels; such a header always gets the sound label "第1课.mp3".
const QString Header = QStringLiteral("H");

// Records from their labels: "H" is a lesson header, anything else the label of a sentence.
QList<CourseRecord> recordsOf(const QStringList &labels)
{
    QList<CourseRecord> records;
    for (const QString &label : labels) {
        CourseRecord record;
        if (label == Header) {
            record.kind = CourseRecord::KindLessonHeader;
            record.setLabelText(QStringLiteral("第1课.mp3"));
        } else {
            record.setLabelText(label);
            record.setBodyText(QStringLiteral("Sentence at %1.一句话。").arg(label));
            record.learnedCount = 7;
        }
        records << record;
    }
    return records;
}

QStringList labelsOf(const QList<CourseRecord> &records)
{
    QStringList labels;
    for (const CourseRecord &record : records)
        labels << (record.isLessonHeader() ? Header : record.labelText());
    return labels;
}

// A negative count of tenths stands for a sound whose length is not known yet.
std::optional<qint64> soundOf(int tenths)
{
    return tenths < 0 ? std::nullopt : std::optional<qint64>(tenths);
}

// The row number and learned count stay fixed; only the record number and the two text parts vary.
SentenceRow rowOf(qsizetype index, const QString &english, const QString &chinese)
{
    return {1, index, 0, english, chinese};
}

} // namespace

class SentenceEditingTest : public QObject {
    Q_OBJECT
private slots:
    // One rule for a sentence time wherever it is read (the loop, the editor, the export): the
    // decimal digits after leading spaces, up to the first other character.
    void sentenceTimesAreReadAsTheLoopPlaysThem_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("tenths");

        QTest::newRow("plain") << u"153"_qs << qint64(153);
        QTest::newRow("zero") << u"0"_qs << qint64(0);
        QTest::newRow("leading zeros") << u"007"_qs << qint64(7);
        QTest::newRow("leading spaces") << u" 15"_qs << qint64(15);
        // Reading stops at the first non-digit, so "1a0" is 1 tenth.
        QTest::newRow("letters after digits") << u"1a0"_qs << qint64(1);
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("sign") << u"-5"_qs << qint64(0);
        // Only ASCII digits count; full-width ones read as 0.
        QTest::newRow("full-width digits") << u"１５"_qs << qint64(0);
        // 10¹² tenths is 10¹¹ seconds, a bit over 3 000 years.
        QTest::newRow("far beyond 64 bits is cut at about 3 000 years")
            << u"99999999999999999999999"_qs << qint64(1'000'000'000'000LL);
    }
    void sentenceTimesAreReadAsTheLoopPlaysThem()
    {
        QFETCH(QString, label);
        QFETCH(qint64, tenths);
        CourseRecord record;
        record.setLabelText(label);
        QCOMPARE(sentenceTenths(record), tenths);
        // The record and its bare label must give the same value.
        QCOMPARE(labelTenths(label), tenths);
    }

    // Buttons 0 to 3 are start earlier, start later, end earlier and end later, as the groups
    // below show. Both shifts carry the button's ±2 even when the guard refuses the move; only
    // "moved" and the labels show whether anything changed.
    void arrowsMoveABoundaryByTwoTenthsUnderTheOneSecondGuard_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("n"); // record number of the current sentence
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("soundTenths"); // -1: not known
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("startShift");
        QTest::addColumn<int>("endShift");

        const QStringList three{Header, u"0"_qs, u"100"_qs, u"200"_qs};
        // Start earlier.
        QTest::newRow("start earlier, 1.2 s after the previous start")
            << QStringList{Header, u"88"_qs, u"100"_qs} << 3 << 0 << 600 << QStringList{Header, u"88"_qs, u"98"_qs} << -2 << 0;
        // 98 would leave only 0.8 s after 90, so nothing moves, yet the start shift still reads
        // -2.
        QTest::newRow("start earlier, exactly 1.0 s after: no move, label still down")
            << QStringList{Header, u"90"_qs, u"100"_qs} << 3 << 0 << 600 << QStringList{Header, u"90"_qs, u"100"_qs} << -2 << 0;
        QTest::newRow("first sentence at 0.4 s moves to 0.2 s")
            << QStringList{Header, u"4"_qs, u"100"_qs} << 2 << 0 << 600 << QStringList{Header, u"2"_qs, u"100"_qs} << -2 << 0;
        // 0.4 s moves to 0.2 s, but 0.3 s stays put, and here both shifts read 0.
        QTest::newRow("first sentence at 0.3 s: nothing moves, label stays")
            << QStringList{Header, u"3"_qs, u"100"_qs} << 2 << 0 << 600 << QStringList{Header, u"3"_qs, u"100"_qs} << 0 << 0;
        // Record 3 at 95 sits right before record 4; 98 would be only 0.3 s after it.
        QTest::newRow("start earlier after an unlisted or deleted record looks at that record")
            << QStringList{Header, u"0"_qs, u"95"_qs, u"100"_qs} << 4 << 0 << 600
            << QStringList{Header, u"0"_qs, u"95"_qs, u"100"_qs} << -2 << 0;
        // Start later.
        QTest::newRow("start later") << three << 2 << 1 << 600 << QStringList{Header, u"2"_qs, u"100"_qs, u"200"_qs} << 2 << 0;
        // 2 would leave only 0.8 s before the next start at 10.
        QTest::newRow("start later of a sentence 1.0 s long: no move, label still up")
            << QStringList{Header, u"0"_qs, u"10"_qs} << 2 << 1 << 600 << QStringList{Header, u"0"_qs, u"10"_qs} << 2 << 0;
        // The header after it ends nothing; the sound length of 115 does, and 102 leaves 1.3 s.
        QTest::newRow("start later of a lesson's last sentence ends at the sound's length")
            << QStringList{Header, u"100"_qs, Header, u"0"_qs} << 2 << 1 << 115
            << QStringList{Header, u"102"_qs, Header, u"0"_qs} << 2 << 0;
        // Moving to 102 would leave 0.8 s before the sound ends at 110.
        QTest::newRow("start later of the course's last sentence, 1.0 s before the sound's end")
            << QStringList{Header, u"100"_qs} << 2 << 1 << 110 << QStringList{Header, u"100"_qs} << 2 << 0;
        QTest::newRow("start later of the last sentence while the length is not known")
            << QStringList{Header, u"100"_qs} << 2 << 1 << -1 << QStringList{Header, u"100"_qs} << 2 << 0;
        // End earlier.
        QTest::newRow("end earlier moves the next start")
            << three << 2 << 2 << 600 << QStringList{Header, u"0"_qs, u"98"_qs, u"200"_qs} << 0 << -2;
        // The next start would move from 10 to 8, making this sentence only 0.8 s long.
        QTest::newRow("end earlier of a sentence 1.0 s long")
            << QStringList{Header, u"0"_qs, u"10"_qs, u"200"_qs} << 2 << 2 << 600
            << QStringList{Header, u"0"_qs, u"10"_qs, u"200"_qs} << 0 << -2;
        // Record 4 is the last, and its end is the sound's end, which no button moves.
        QTest::newRow("end earlier: the end of the sound does not move")
            << three << 4 << 2 << 600 << three << 0 << -2;
        // The next record is a header, so no start is moved for this end.
        QTest::newRow("end earlier: nor does the next lesson's header")
            << QStringList{Header, u"0"_qs, Header, u"50"_qs} << 2 << 2 << 600 << QStringList{Header, u"0"_qs, Header, u"50"_qs}
            << 0 << -2;
        // End later.
        QTest::newRow("end later moves the next start")
            << three << 2 << 3 << 600 << QStringList{Header, u"0"_qs, u"102"_qs, u"200"_qs} << 0 << 2;
        // The next sentence runs from 100 to 110; 102 would leave it 0.8 s long.
        QTest::newRow("end later refused while the next sentence is 1.0 s long")
            << QStringList{Header, u"0"_qs, u"100"_qs, u"110"_qs, u"300"_qs} << 2 << 3 << 600
            << QStringList{Header, u"0"_qs, u"100"_qs, u"110"_qs, u"300"_qs} << 0 << 2;
        // The next sentence ends at the sound length of 200, not at the header after it, so 102
        // leaves it long enough.
        QTest::newRow("end later when the next sentence is the lesson's last ends it at the sound's length")
            << QStringList{Header, u"0"_qs, u"100"_qs, Header} << 2 << 3 << 200
            << QStringList{Header, u"0"_qs, u"102"_qs, Header} << 0 << 2;
        QTest::newRow("end later when the next sentence is the last, 1.0 s before the sound's end")
            << QStringList{Header, u"0"_qs, u"100"_qs} << 2 << 3 << 110 << QStringList{Header, u"0"_qs, u"100"_qs} << 0 << 2;
        QTest::newRow("end later when the next sentence is the last and no length is known")
            << QStringList{Header, u"0"_qs, u"100"_qs} << 2 << 3 << -1 << QStringList{Header, u"0"_qs, u"100"_qs} << 0 << 2;
        QTest::newRow("end later: the end of the sound does not move")
            << three << 4 << 3 << 600 << three << 0 << 2;
        // Odd labels move from the time the loop plays them at, and are written as plain digits.
        QTest::newRow("a start of \"1a0\" is 0.1 s and moves")
            << QStringList{Header, u"0"_qs, u"1a0"_qs, u"200"_qs} << 3 << 1 << 600
            << QStringList{Header, u"0"_qs, u"3"_qs, u"200"_qs} << 2 << 0;
        // "15a" reads 15 and becomes "13", still 1.3 s after the start at 0.
        QTest::newRow("an end of \"15a\" is 1.5 s and moves")
            << QStringList{Header, u"0"_qs, u"15a"_qs, u"200"_qs} << 2 << 2 << 600
            << QStringList{Header, u"0"_qs, u"13"_qs, u"200"_qs} << 0 << -2;
        QTest::newRow("a first start of letters is 0 s: nothing moves")
            << QStringList{Header, u"x"_qs, u"200"_qs} << 2 << 0 << 600 << QStringList{Header, u"x"_qs, u"200"_qs} << 0 << 0;
        // The empty label reads 0, so 198 is well clear of it.
        QTest::newRow("an empty previous start is 0 s")
            << QStringList{Header, QString(), u"200"_qs} << 3 << 0 << 600 << QStringList{Header, QString(), u"198"_qs} << -2 << 0;
        // The huge label reads as the cut value and is left as written, so the start at 0 may move
        // to 2.
        QTest::newRow("a huge end is cut, the start moves")
            << QStringList{Header, u"0"_qs, u"99999999999999999999"_qs} << 2 << 1 << 600
            << QStringList{Header, u"2"_qs, u"99999999999999999999"_qs} << 2 << 0;
        // The next start at 100 lies before this start at 300, so the end cannot move earlier.
        QTest::newRow("decreasing: the later sentence starts first")
            << QStringList{Header, u"300"_qs, u"100"_qs} << 2 << 2 << 600 << QStringList{Header, u"300"_qs, u"100"_qs} << 0 << -2;
        QTest::newRow("decreasing: start earlier below the previous start")
            << QStringList{Header, u"300"_qs, u"100"_qs} << 3 << 0 << 600 << QStringList{Header, u"300"_qs, u"100"_qs} << -2 << 0;
        // Record 1 is a header, and record 9 does not exist: neither shift is set.
        QTest::newRow("a record number that is no sentence") << three << 1 << 1 << 600 << three << 0 << 0;
        QTest::newRow("a record number past the end") << three << 9 << 3 << 600 << three << 0 << 0;
    }
    void arrowsMoveABoundaryByTwoTenthsUnderTheOneSecondGuard()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, n);
        QFETCH(int, button);
        QFETCH(int, soundTenths);
        QFETCH(QStringList, after);
        QFETCH(int, startShift);
        QFETCH(int, endShift);
        QList<CourseRecord> records = recordsOf(labels);
        // The test works out whether the sentence opens its lesson from the record before it
        // (0-based index n - 2) and passes that in; n below 2 or past the end gives false.
        const bool firstOfLesson = n >= 2 && n - 2 < records.size() && records[n - 2].isLessonHeader();
        const BoundaryShift shift =
            shiftBoundary(records, n, firstOfLesson, BoundaryButton(button), soundOf(soundTenths));
        QCOMPARE(labelsOf(records), after);
        QCOMPARE(shift.startTenths, startShift);
        QCOMPARE(shift.endTenths, endShift);
        // moved must be true exactly when some label changed.
        QCOMPARE(shift.moved, after != labels);
    }

    void splitInsertsTheSecondHalfAtTheMidpoint_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("soundTenths");
        QTest::addColumn<QStringList>("after"); // empty: refused

        // (100 + 135) / 2 = 117.5 is cut to 117, and the new record goes right after the split
        // one.
        QTest::newRow("10.0 s to 13.5 s") << QStringList{Header, u"100"_qs, u"135"_qs, Header, u"0"_qs} << 2 << 600
                                          << QStringList{Header, u"100"_qs, u"117"_qs, u"135"_qs, Header, u"0"_qs};
        // The midpoint uses the sound length as the end: (100 + 301) / 2 gives 200.
        QTest::newRow("a lesson's last sentence ends at the sound's length")
            << QStringList{Header, u"100"_qs, Header, u"0"_qs} << 2 << 301
            << QStringList{Header, u"100"_qs, u"200"_qs, Header, u"0"_qs};
        QTest::newRow("the course's last sentence") << QStringList{Header, u"0"_qs, u"100"_qs} << 3 << 300
                                                    << QStringList{Header, u"0"_qs, u"100"_qs, u"200"_qs};
        QTest::newRow("last sentence, length not known") << QStringList{Header, u"100"_qs} << 2 << -1 << QStringList{};
        // With the letter O, "1O0" reads 1, so (1 + 135) / 2 gives 68.
        QTest::newRow("a start of \"1O0\" is 0.1 s") << QStringList{Header, u"1O0"_qs, u"135"_qs} << 2 << 600
                                                  << QStringList{Header, u"1O0"_qs, u"68"_qs, u"135"_qs};
        // The end reads as the cut value 10¹², so (100 + 10¹²) / 2 = 500000000050.
        QTest::newRow("a huge end is cut at about 3 000 years")
            << QStringList{Header, u"100"_qs, u"10000000000000"_qs} << 2 << 600
            << QStringList{Header, u"100"_qs, u"500000000050"_qs, u"10000000000000"_qs};
        QTest::newRow("no sentence there") << QStringList{Header, u"100"_qs} << 1 << 600 << QStringList{};
    }
    void splitInsertsTheSecondHalfAtTheMidpoint()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, n);
        QFETCH(int, soundTenths);
        QFETCH(QStringList, after);
        QList<CourseRecord> records = recordsOf(labels);
        const QList<CourseRecord> before = records;
        const bool split = splitSentenceAt(records, n, soundOf(soundTenths));
        QCOMPARE(split, !after.isEmpty());
        if (!split) {
            // A refused split must leave every record as it was.
            QCOMPARE(records, before);
            return;
        }
        QCOMPARE(labelsOf(records), after);
        // The new half sits at 0-based index n, right after the split record, and starts active,
        // unlearned and with a fixed body.
        const CourseRecord &half = records[n];
        QCOMPARE(half.kind, CourseRecord::KindSentence);
        QCOMPARE(half.state, CourseRecord::StateActive);
        QCOMPARE(half.learnedCount, 0);
        QCOMPARE(half.bodyText(), u"Englist text!中文译文！"_qs);
        // The split record itself keeps its label, text and learned count.
        QCOMPARE(records[n - 1], before[n - 1]);
    }

    void mergedTextJoinsWithoutSeparators_data()
    {
        QTest::addColumn<QString>("e1");
        QTest::addColumn<QString>("c1");
        QTest::addColumn<QString>("e2");
        QTest::addColumn<QString>("c2");
        QTest::addColumn<QString>("merged");

        // The English parts come first, then the Chinese parts, and the last character of the
        // first Chinese part is dropped.
        QTest::newRow("full stop of the first chinese part dropped")
            << u"Good morning."_qs << u"早上好。"_qs << u"How are you?"_qs << u"你好吗？"_qs
            << u"Good morning.How are you?早上好你好吗？"_qs;
        QTest::newRow("first sentence without chinese part: nothing dropped")
            << u"Good morning."_qs << QString() << u"How are you?"_qs << u"你好吗？"_qs << u"Good morning.How are you?你好吗？"_qs;
        QTest::newRow("no chinese at all") << u"One."_qs << QString() << u"Two."_qs << QString() << u"One.Two."_qs;
        // 𠀀 takes two UTF-16 units and both go, leaving no half character.
        QTest::newRow("a character outside the basic plane is dropped whole")
            << u"A."_qs << u"甲𠀀"_qs << u"B."_qs << u"乙"_qs << u"A.B.甲乙"_qs;
    }
    void mergedTextJoinsWithoutSeparators()
    {
        QFETCH(QString, e1);
        QFETCH(QString, c1);
        QFETCH(QString, e2);
        QFETCH(QString, c2);
        QFETCH(QString, merged);
        QCOMPARE(mergedSentenceText(rowOf(2, e1, c1), rowOf(3, e2, c2)), merged);
    }

    void mergeRemovesTheNextRecordOnlyWhenItIsTheNextRow()
    {
        const QList<CourseRecord> original = recordsOf({Header, u"0"_qs, u"100"_qs, u"200"_qs, Header, u"0"_qs});
        QList<CourseRecord> records = original;
        const SentenceRow first = rowOf(2, u"Sentence at 0."_qs, u"一句话。"_qs);
        const SentenceRow second = rowOf(3, u"Sentence at 100."_qs, u"一句话。"_qs);
        // No next row: nothing to merge.
        QCOMPARE(mergeWithNextRow(records, second, nullptr), MergeOutcome::NoNextRow);
        // Record 3 (deleted or unlisted) lies between rows of records 2 and 4.
        const SentenceRow third = rowOf(4, u"Sentence at 200."_qs, u"一句话。"_qs);
        // Records 2 and 4 are not neighbours, so the records must stay as they were.
        QCOMPARE(mergeWithNextRow(records, first, &third), MergeOutcome::NotAdjacent);
        QCOMPARE(records, original);

        // Record 3 goes, record 2 takes the joined text and a learned count of 0, and the records
        // after it move up one.
        QCOMPARE(mergeWithNextRow(records, first, &second), MergeOutcome::Merged);
        QCOMPARE(labelsOf(records), (QStringList{Header, u"0"_qs, u"200"_qs, Header, u"0"_qs}));
        QCOMPARE(records[1].bodyText(), u"Sentence at 0.Sentence at 100.一句话一句话。"_qs);
        QCOMPARE(records[1].learnedCount, 0);
        QCOMPARE(records[2], original[3]);
    }
};

QTEST_GUILESS_MAIN(SentenceEditingTest)
#include "sentence_editing_test.moc"

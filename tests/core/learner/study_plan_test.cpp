/*
 * Checks StudyPlan, which gives each lesson 8 slots ordered by day and then by lesson, counts
 * plays into the current slot and chooses the next open slot from per-lesson sentence counts and
 * the first-study and review play counts. Further tests cover a chosen start day, carrying
 * progress over when the lesson count changes, and the plan file. That file holds a little-endian
 * int32 slot count followed by one int32 of progress per slot. loadPlanFile creates the file,
 * reads it, adjusts it or reports it unreadable, and savePlanFile writes the plan's progress back.
 */
#include "core/learner/plan_file.h"
#include "core/learner/study_plan.h"

#include "core/common/atomic_file.h"
#include "support/temp_env.h"

#include <QDir>
#include <QtEndian>
#include <QtTest>

using namespace lirra;

namespace {

// Builds little-endian int32 bytes in the plan file's layout, for example int32s({16}) gives the
// 4-byte count at the head of a new two-lesson file.
QByteArray int32s(std::initializer_list<qint32> values)
{
    QByteArray out;
    for (qint32 v : values) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    return out;
}

// Plays until the learner would move on (each counted once heard); returns the plays heard.
int playUntilTaskOver(StudyPlan &plan, const QList<int> &sentences, PlayCounts counts)
{
    int plays = 0;
    // Each countPlay adds one play to the current slot, so the loop's count equals the plays the
    // slot still lacked.
    while (!plan.isTaskOver(sentences, counts)) {
        plan.countPlay();
        ++plays;
    }
    return plays;
}

} // namespace

class StudyPlanTest : public QObject {
    Q_OBJECT
private slots:
    void enumeratesSlotsByDayThenLesson()
    {
        const StudyPlan plan(3);
        // Three lessons give 3 × 8 = 24 slots.
        QCOMPARE(plan.slotCount(), 24);
        // Lesson 1 falls on days 1, 2, 3 and 5, while lessons 2 and 3 begin on days 2, 3, 4 and 3,
        // 4, 5.
        const QList<PlanSlot> expectedStart{{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}, {4, 2}, {4, 3}, {5, 1}, {5, 3}};
        QCOMPARE(plan.allSlots().mid(0, expectedStart.size()), expectedStart);
        QCOMPARE(plan.slotOf(23), (PlanSlot{36, 3}));
        // An index outside 0..23 yields a default PlanSlot rather than failing.
        QCOMPARE(plan.slotOf(24), PlanSlot{});
        QCOMPARE(plan.slotOf(-1), PlanSlot{});
        QVERIFY(plan.isFirstStudySlot(0));
        QVERIFY(!plan.isFirstStudySlot(1));
        // Slot 5 is (3, 3), lesson 3's first slot; slot 1 is (2, 1), lesson 1's second slot, so
        // only slot 5 of the two is a first study.
        QVERIFY(plan.isFirstStudySlot(5));
        QVERIFY(!plan.isFirstStudySlot(24));

        // The slot layout is checked for several lesson counts, including none, and the last slot
        // of lesson L always falls on day L + 33.
        for (int lessons : {0, 1, 2, 7, 40, 200}) {
            const QList<PlanSlot> all = planSlots(lessons);
            QCOMPARE(all.size(), lessons * 8);
            for (qsizetype i = 1; i < all.size(); ++i) {
                const bool ordered = all[i - 1].day < all[i].day
                                     || (all[i - 1].day == all[i].day && all[i - 1].lesson < all[i].lesson);
                QVERIFY2(ordered, qPrintable(QStringLiteral("%1 lessons, slot %2").arg(lessons).arg(i)));
            }
            if (lessons > 0)
                QCOMPARE(all.last(), (PlanSlot{lessons + 33, lessons}));
        }
    }

    void completesASlotAfterItsPlays_data()
    {
        QTest::addColumn<int>("firstStudy");
        QTest::addColumn<int>("review");
        QTest::newRow("N 5, M 3") << 5 << 3;
        QTest::newRow("first study smaller than review") << 2 << 7;
    }

    void completesASlotAfterItsPlays()
    {
        QFETCH(int, firstStudy);
        QFETCH(int, review);
        const PlayCounts counts{firstStudy, review};
        const QList<int> sentences{10, 4};
        StudyPlan plan(2);

        // chooseTask returns the 1-based lesson of the first open slot, here (1, 1), and moves
        // currentSlot and planDay to it.
        QCOMPARE(plan.chooseTask(sentences, counts), 1);
        QCOMPARE(plan.currentSlot(), 0);
        QCOMPARE(plan.planDay(), 1);
        // S × N plays are made; the next attempt moves on to the next task.
        QCOMPARE(playUntilTaskOver(plan, sentences, counts), 10 * firstStudy);
        QVERIFY(!plan.isSlotOpen(0, sentences, counts));
        QCOMPARE(plan.chooseTask(sentences, counts), 1);
        QCOMPARE(plan.currentSlot(), 1);
        QCOMPARE(plan.planDay(), 2);
        QCOMPARE(playUntilTaskOver(plan, sentences, counts), 10 * review);
        // Slot 2 is (2, 2), lesson 2's first study, so its 4 sentences need 4 × N plays.
        QCOMPARE(plan.chooseTask(sentences, counts), 2);
        QVERIFY(plan.isFirstStudySlot(plan.currentSlot()));
        QCOMPARE(playUntilTaskOver(plan, sentences, counts), 4 * firstStudy);
        // The choice of today's task and the task-end test agree on what is complete.
        QCOMPARE(plan.requiredPlays(1, 10, counts), qint64(10 * review));
    }

    void skipsLessonsWithoutSentencesAndEndsThePlan()
    {
        const PlayCounts counts{5, 3};
        StudyPlan plan(2);
        // Lesson 1 has no sentences, so its slots are already complete, and the first open slot is
        // (2, 2) at index 2.
        QCOMPARE(plan.chooseTask({0, 1}, counts), 2);
        QCOMPARE(plan.currentSlot(), 2); // (2, 2): lesson 1's slots need no plays

        // 1000 plays in every slot exceeds what one-sentence lessons need, so adoptProgress
        // returns true for the same slot count and every slot is complete.
        QVERIFY(plan.adoptProgress(16, QList<qint32>(16, 1000))); // every slot complete
        QCOMPARE(plan.chooseTask({1, 1}, counts), 2);
        QVERIFY(plan.isPlanOver());
        QCOMPARE(plan.currentSlot(), 16);
        // After the end, currentSlot equals slotCount and planDay stays on the last slot's day, 2
        // + 33 = 35.
        QCOMPARE(plan.planDay(), 35);
        const QList<qint32> before = plan.slotProgress();
        // Once the plan is over, a counted play changes no slot and the task is never reported
        // over.
        plan.countPlay();
        QCOMPARE(plan.slotProgress(), before);
        QVERIFY(!plan.isTaskOver({1, 1}, counts));

        StudyPlan empty(0);
        QCOMPARE(empty.chooseTask({}, counts), 0);
        QVERIFY(empty.isPlanOver());
        empty.countPlay(); // a plan without slots has nothing to count into
        QVERIFY(empty.slotProgress().isEmpty());
        QVERIFY(empty.isPlanOver());
        QCOMPARE(empty.currentSlot(), 0);
    }

    void startsOnAChosenDay()
    {
        const PlayCounts counts{5, 3};
        const QList<int> sentences{10, 10, 10};
        StudyPlan plan(3);
        // Slots on days before the start day are marked done with 300 plays each, and slots from
        // that day on are set to 0.
        QVERIFY(plan.applyStartDay(5, sentences, counts));
        for (int i = 0; i < plan.slotCount(); ++i)
            QCOMPARE(plan.slotProgress()[i], plan.slotOf(i).day < 5 ? 300 : 0);
        plan.chooseTask(sentences, counts);
        QCOMPARE(plan.slotOf(plan.currentSlot()), (PlanSlot{5, 1}));

        // Beyond the last day: refused, progress kept. The last day itself is allowed.
        QVERIFY(!plan.applyStartDay(37, sentences, counts));
        QCOMPARE(plan.slotProgress()[0], 300);
        QVERIFY(plan.applyStartDay(36, sentences, counts));
        QCOMPARE(plan.slotProgress()[23], 0);
        // A start day before the first day clears every slot.
        QVERIFY(plan.applyStartDay(-4, sentences, counts));
        QCOMPARE(plan.slotProgress(), QList<qint32>(24, 0));
    }

    void keepsTheProgressOfSlotsThatStillExist()
    {
        QList<qint32> oldProgress;
        for (int i = 0; i < 16; ++i)
            oldProgress << 100 + i;

        StudyPlan same(2);
        // The same slot count adopts the progress as it is and returns true.
        QVERIFY(same.adoptProgress(16, oldProgress));
        QCOMPARE(same.slotProgress(), oldProgress);

        StudyPlan grown(3);
        // A different count returns false; each slot whose (day, lesson) pair existed before keeps
        // that slot's progress, and new slots start at 0.
        QVERIFY(!grown.adoptProgress(16, oldProgress));
        const QList<PlanSlot> oldSlots = planSlots(2);
        for (int i = 0; i < grown.slotCount(); ++i) {
            const qsizetype old = oldSlots.indexOf(grown.slotOf(i));
            QCOMPARE(grown.slotProgress()[i], old < 0 ? 0 : oldProgress[old]);
        }

        StudyPlan shrunk(1);
        QVERIFY(!shrunk.adoptProgress(16, oldProgress));
        for (int i = 0; i < 8; ++i)
            QCOMPARE(shrunk.slotProgress()[i], oldProgress[oldSlots.indexOf(shrunk.slotOf(i))]);

        StudyPlan odd(2);
        // 15 matches no whole number of lessons, so nothing is carried over.
        QVERIFY(!odd.adoptProgress(15, oldProgress.mid(0, 15)));
        QCOMPARE(odd.slotProgress(), QList<qint32>(16, 0));

        StudyPlan cut(2);
        // Fewer values than the announced count fill the first slots in order, and the rest stay
        // 0.
        QVERIFY(!cut.adoptProgress(16, {7, 8}));
        QCOMPARE(cut.slotProgress().mid(0, 3), (QList<qint32>{7, 8, 0}));

        // A huge announced count with few values enumerates only the slots the values cover.
        StudyPlan huge(2);
        QVERIFY(!huge.adoptProgress(0x7ffffff8, {4, 5}));
        QCOMPARE(huge.slotProgress().mid(0, 3), (QList<qint32>{4, 5, 0}));
    }

    void decodesPlanFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<QList<qint32>>("progress");

        // The first int32 is the slot count and the values that follow are the progress, so {2, 5,
        // -1} gives 2 slots holding 5 and -1.
        QTest::newRow("whole") << int32s({2, 5, -1}) << true << 2 << QList<qint32>{5, -1};
        QTest::newRow("stale tail ignored") << int32s({1, 5, 9}) << true << 1 << QList<qint32>{5};
        QTest::newRow("empty file") << QByteArray() << false << 0 << QList<qint32>{};
        // Fewer than 4 bytes cannot hold the count.
        QTest::newRow("count cut short") << QByteArray(3, '\x01') << false << 0 << QList<qint32>{};
        QTest::newRow("negative count") << int32s({-8, 1}) << false << 0 << QList<qint32>{};
        // A count larger than the values present still decodes; the 3 leftover bytes, too few for
        // an int32, are dropped.
        QTest::newRow("count beyond the bytes") << int32s({0x7fffffff, 4}) + QByteArray(3, '\0')
                                                << true << 0x7fffffff << QList<qint32>{4};
    }

    void decodesPlanFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodes);
        QFETCH(int, slotCount);
        QFETCH(QList<qint32>, progress);
        PlanFileContent content;
        QString error;
        QCOMPARE(decodePlanFile(bytes, &content, &error), decodes);
        // error is filled exactly when decoding fails.
        QCOMPARE(error.isEmpty(), decodes);
        if (decodes) {
            QCOMPARE(content.slotCount, slotCount);
            QCOMPARE(content.progress, progress);
        }
    }

    void createsReadsAndWritesThePlanFile()
    {
        test::TempEnv env;
        QVERIFY(QDir().mkpath(env.paths.courseMediaFolder(u"课本"_qs)));
        const QString path = env.paths.planFilePath(u"课本"_qs);

        StudyPlan plan(2);
        // A missing file is created with the plan's 16 slots at 0: a 4-byte count and 16 × 4 = 64
        // zero bytes.
        QCOMPARE(loadPlanFile(path, &plan), PlanFileLoad::Created);
        QByteArray bytes;
        QVERIFY(readWholeFile(path, &bytes));
        QCOMPARE(bytes, int32s({16}) + QByteArray(64, '\0'));

        // Both plays go into slot 0, lesson 1's first study, which is why the reloaded plan shows
        // 2 there.
        plan.chooseTask({3, 3}, {5, 3});
        plan.countPlay();
        plan.countPlay();
        QVERIFY(savePlanFile(path, plan));
        StudyPlan again(2);
        QCOMPARE(loadPlanFile(path, &again), PlanFileLoad::Read);
        QCOMPARE(again.slotProgress()[0], 2);

        StudyPlan grown(3);
        // The file's 16 slots do not match three lessons' 24, so the progress is mapped and
        // reported as Adjusted.
        QCOMPARE(loadPlanFile(path, &grown), PlanFileLoad::Adjusted);
        QCOMPARE(grown.slotProgress()[0], 2);

        // An unreadable file leaves all progress at 0 and the file as it was.
        QVERIFY(writeFileAtomically(path, int32s({-3})));
        QString error;
        QCOMPARE(loadPlanFile(path, &again, &error), PlanFileLoad::Unreadable);
        QVERIFY(!error.isEmpty());
        QCOMPARE(again.slotProgress(), QList<qint32>(16, 0));
        QVERIFY(readWholeFile(path, &bytes));
        QCOMPARE(bytes, int32s({-3}));
    }
};

QTEST_GUILESS_MAIN(StudyPlanTest)
#include "study_plan_test.moc"

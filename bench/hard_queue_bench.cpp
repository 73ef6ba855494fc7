// Figures for the hard sentences: with 10,000 sentences in the queue, the day's list (target
// under 20 ms), the save of the side file (target under 50 ms) and, for comparison, its read.

#include "core/practice/hard_queue.h"
#include "core/practice/hard_queue_file.h"
#include "core/practice/side_file.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace lirra;

namespace {

constexpr int Runs = 10;
constexpr int Sentences = 10000;

// Runs the work Runs times and keeps the fastest time. Slower runs that other activity on the
// machine disturbed are therefore ignored.
template <typename Work>
double bestMs(Work work)
{
    double best = 1e9;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// 10,000 sentences marked over 40 days, each heard on some of the days since.
HardQueue makeQueue(QDate firstDay)
{
    HardQueue queue;
    for (int i = 0; i < Sentences; ++i) {
        // One hundred sentences per media file, numbered from 1, with spans of 37. For example, i
        // = 250 gives 第3课, from 1850 to 1887.
        const SentenceKey key{QStringLiteral("H:\\real\\media\\第%1课.mp3").arg(i / 100 + 1), QString::number(i % 100 * 37),
                              QString::number(i % 100 * 37 + 37),
                              QStringLiteral("This is sentence number %1, read slowly.这是第%1句，请慢慢读。").arg(i)};
        // Marking days cycle over 40 days, the first being firstDay.
        const QDate marked = firstDay.addDays(i % 40);
        queue.mark(key, marked);
        // Each sentence gets i % 7 hearings, 0 to 6. The flag is set only on the third hearing of
        // sentences with i % 13 == 0.
        for (int day = 0; day < i % 7; ++day)
            queue.heard(key, marked.addDays(HardQueue::dayOffset(day)), i % 13 == 0 && day == 2);
    }
    return queue;
}

} // namespace

int main()
{
    const QDate firstDay(2026, 1, 1);
    const HardQueue queue = makeQueue(firstDay);
    // Forty-five days on, so today is after every marking day (the last is day 39).
    const QDate today = firstDay.addDays(45);
    qsizetype due = 0;
    const double listMs = bestMs([&] { due = queue.dueOn(today).size(); });
    std::printf("the day's list of %d hard sentences (%lld due): %.3f ms (target < 20 ms)\n", Sentences,
                static_cast<long long>(due), listMs);

    QTemporaryDir dir;
    SideFile file(dir.filePath(QStringLiteral("bench.hard")), HardFileFormat, QStringLiteral("难句记录"));
    QString problem;
    // save returns a problem text; a non-empty text marks the printed line as FAILED.
    const double saveMs = bestMs([&] { problem = file.save(hardQueueToJson(queue)); });
    std::printf("save of the side file of %d hard sentences (%lld bytes%s): %.2f ms (target < 50 ms)\n", Sentences,
                static_cast<long long>(QFileInfo(file.path()).size()), problem.isEmpty() ? "" : ", FAILED", saveMs);

    HardQueue read;
    const double loadMs = bestMs([&] {
        // Each run opens a new SideFile on the saved path and reads into the same queue, read.
        SideFile again(file.path(), HardFileFormat, QStringLiteral("难句记录"));
        again.load([&](const QJsonObject &o, QString *e) { return hardQueueFromJson(o, &read, e); });
    });
    std::printf("read of the same side file: %.2f ms (%lld sentences)\n", loadMs, static_cast<long long>(read.size()));
    return 0;
}

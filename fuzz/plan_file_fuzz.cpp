// Feeds arbitrary bytes to the plan file reader, adopts the progress into plans of a few sizes
// and chooses a task: nothing may crash, and a chosen slot must be open.

#include "core/learner/plan_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    lirra::PlanFileContent content;
    QString error;
    if (!lirra::decodePlanFile(bytes, &content, &error))
        return 0;
    const QList<int> sentences{3, 0, 7, 1};
    for (int lessons : {0, 1, 4}) {
        lirra::StudyPlan plan(lessons);
        plan.adoptProgress(content.slotCount, content.progress);
        plan.chooseTask(sentences, {5, 3});
        if (!plan.isPlanOver() && !plan.isSlotOpen(plan.currentSlot(), sentences, {5, 3}))
            std::abort();
        plan.countPlay();
    }
    return 0;
}

// The controller's side of "自动对时" (see AutoTiming).

#include "core/repeater/repeater_controller.h"

namespace lirra {

qsizetype RepeaterController::lessonForTiming() const
{
    return decoding() ? -1 : loadedShownLesson();
}

QString RepeaterController::loadedSource() const
{
    return m_sound.phase() == LessonSound::Phase::Ready ? m_paths.repeaterScratchWav() : m_clip.source();
}

void RepeaterController::replaceLessonContent(LibraryContent content, qsizetype lesson)
{
    m_document.replaceContent(std::move(content));
    saveLibrary();
    // The first mark, not the lesson: showing the lesson would load its clip again.
    selectNode(m_document.tree().hasChildren(lesson) ? lesson + 2 : lesson + 1);
    emit marksChanged(lesson);
}

} // namespace lirra

// LearnerSession: the playback speed of the course and a lesson taken out as subtitles.

#include "core/learner/learner_session.h"

#include "core/common/atomic_file.h"
#include "core/media/playback_speed.h"
#include "core/subtitles/course_subtitles.h"
#include "core/subtitles/subtitle_file.h"

#include <QFileInfo>

namespace lirra {

namespace {

// Key under which each course stores its speed, read back by restoreSpeed.
const QString SpeedKey = QStringLiteral("speed");

} // namespace

void LearnerSession::restoreSpeed()
{
    // Without a course name the speed is normal; otherwise it is the course's stored value, or
    // normal when none is stored.
    m_speedTenths = NormalSpeedTenths;
    if (!m_courseName.isEmpty())
        m_speedTenths = speedTenthsFromSetting(
            m_ports.settings.get(QStringLiteral("tavo"), m_courseName, SpeedKey, speedSetting(NormalSpeedTenths)));
    // The control gets the speed and the signal is sent even when nothing changed, so both match
    // the restored value after every call.
    m_ports.control.mci_set_speed(speedOfTenths(m_speedTenths));
    emit speedChanged(m_speedTenths);
}

void LearnerSession::setSpeedTenths(int tenths)
{
    // Out-of-range values are clamped first. The control is told the speed on every call, but the
    // setting is saved and the signal sent only on a change.
    tenths = clampedSpeedTenths(tenths);
    m_ports.control.mci_set_speed(speedOfTenths(tenths));
    if (tenths == m_speedTenths)
        return;
    m_speedTenths = tenths;
    saveCourseSetting(SpeedKey, speedSetting(tenths));
    emit speedChanged(tenths);
}

void LearnerSession::speedKeyPressed(QChar key)
{
    // A key that yields no speed is ignored.
    if (const std::optional<int> tenths = speedTenthsAfterKey(m_speedTenths, key))
        setSpeedTenths(*tenths);
}

void LearnerSession::exportLessonSubtitles()
{
    // Needs the file dialog and a selected lesson inside the list.
    if (!m_ports.dialogs || m_selectedLesson < 0 || m_selectedLesson >= m_lessonRows.size())
        return;
    const LessonRow &row = m_lessonRows.at(m_selectedLesson);
    // The open lesson's sound is in the control: its length ends the last cue.
    const qint64 lengthMs = m_ports.control.mci_length();
    // row.index is the header's record number, one above its index; a length of zero or less is
    // passed as -1.
    const QList<SubtitleCue> cues = cuesOfCourseLesson(m_course.records(), row.index, lengthMs > 0 ? lengthMs : -1);
    if (cues.isEmpty()) {
        tell(QStringLiteral("本课没有可导出的句子。"), MessageTitle);
        return;
    }
    // Proposed file: the data folder plus the lesson name and ".srt", e.g. "Lesson1.srt".
    const QString proposal = m_ports.paths.dataFolder() + QLatin1Char('/') + row.name + QStringLiteral(".srt");
    const QString file = m_ports.dialogs->saveFileName(QStringLiteral("导出字幕"), proposal,
                                                       QStringLiteral("SRT 字幕 (*.srt)"), QStringLiteral("srt"));
    if (file.isEmpty())
        return;
    // An existing file is replaced only after a yes.
    if (QFileInfo::exists(file)
        && !m_ports.messages.askYesNo(QStringLiteral("%1 已存在，要替换它吗？").arg(QFileInfo(file).fileName()), MessageTitle))
        return;
    QString error;
    // Success is silent; a failure shows the file and the error text.
    if (!writeFileAtomically(file, writeSubtitles(cues, SubtitleFormat::Srt), &error))
        tell(QStringLiteral("不能写入字幕文件 %1：%2").arg(file, error), MessageTitle);
}

} // namespace lirra

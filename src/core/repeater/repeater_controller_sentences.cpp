// RepeaterController: the playback speed, breakpoints pulled to the speech after a pause, a lesson
// cut at its pauses, and lessons to and from subtitle files.

#include "core/repeater/repeater_controller.h"

#include "core/common/atomic_file.h"
#include "core/common/time_caption.h"
#include "core/media/playback_speed.h"
#include "core/media/wav_sample_view.h"
#include "core/repeater/breakpoint_strip.h"
#include "core/repeater/silence_marks.h"
#include "core/repeater/tree_operations.h"
#include "core/subtitles/subtitle_file.h"
#include "core/subtitles/subtitle_lesson.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace lirra {

namespace {

// The speed and snap settings are stored under these keys among the startup settings.
const QString SpeedKey = QStringLiteral("speed");
const QString SnapKey = QStringLiteral("snap");
// Opening accepts both formats; saving offers SRT first, but exportSubtitles takes the format from
// the chosen file's extension.
const QString SubtitleOpenFilter = QStringLiteral("字幕文件 (*.lrc *.srt);;LRC 歌词 (*.lrc);;SRT 字幕 (*.srt)");
const QString SubtitleSaveFilter = QStringLiteral("SRT 字幕 (*.srt);;LRC 歌词 (*.lrc)");
const QString ImportMediaFilter = QStringLiteral(
    "声音文件 (*.mp3 *.wav *.ra *.rm *.rmj *.wma *.ogg *.m4a *.aif *.au);;视频文件 (*.avi *.mpg *.mpeg *.mp4 *.mkv);;"
    "all files (*)");

} // namespace

void RepeaterController::loadSpeedAndSnap()
{
    m_speedTenths = speedTenthsFromSetting(startupSetting(SpeedKey, speedSetting(NormalSpeedTenths)));
    m_clipPlayer.clip_set_speed(speedOfTenths(m_speedTenths));
    emit speedChanged(m_speedTenths);
    // Snapping is on unless the stored value, trimmed, is exactly "0", so a missing or unexpected
    // value means on.
    m_snapToPauses = startupSetting(SnapKey, QStringLiteral("1")).trimmed() != QStringLiteral("0");
}

void RepeaterController::setSpeedTenths(int tenths)
{
    tenths = clampedSpeedTenths(tenths);
    // The player always gets the clamped speed; only a change is saved and announced.
    m_clipPlayer.clip_set_speed(speedOfTenths(tenths));
    if (tenths == m_speedTenths)
        return;
    m_speedTenths = tenths;
    saveStartupSetting(SpeedKey, speedSetting(tenths));
    emit speedChanged(tenths);
}

void RepeaterController::speedKeyPressed(QChar key)
{
    if (const std::optional<int> tenths = speedTenthsAfterKey(m_speedTenths, key))
        setSpeedTenths(*tenths);
}

void RepeaterController::setSnapToPauses(bool on)
{
    m_snapToPauses = on;
    saveStartupSetting(SnapKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- pauses ----

qint64 RepeaterController::snapped(qsizetype lesson, qint64 tenths) const
{
    const SilenceReport *pauses = m_sound.pauses();
    // The pressed time comes back unchanged when snapping is off, there is no pause report, or the
    // lesson is not the loaded one.
    if (!m_snapToPauses || !pauses || lesson != m_loadedLesson)
        return tenths;
    // Existing starts become tenths, with negatives skipped, and are sorted before they go to
    // snappedMarkTenths with the pause gaps.
    QList<qint64> marks;
    for (qint64 start : markStartsMs(lesson)) {
        if (start >= 0)
            marks.append(start / 100);
    }
    std::sort(marks.begin(), marks.end());
    // The strip refuses a mark within 60 twips of another's marker: the same distance in tenths.
    qint64 minDistance = 1;
    const qint64 lengthTenths = m_clipPlayer.clip_get_length() / 100;
    // Example: a 6150-twip strip and a 6000-tenth clip give ceil(60 × 6000 / 6000) = 60 tenths; a
    // strip of 150 twips or less, or a zero length, keeps 1.
    if (m_stripWidthTwips > 150 && lengthTenths > 0)
        minDistance = std::max<qint64>(1, qint64(std::ceil(60.0 * double(lengthTenths) / (m_stripWidthTwips - 150))));
    return snappedMarkTenths(tenths, pauses->gaps, marks, minDistance);
}

void RepeaterController::autoCutLesson()
{
    const qsizetype lesson = lessonShown();
    if (m_sound.decoding() || lesson < 0)
        return;
    const SilenceReport *pauses = m_sound.pauses();
    if (lesson != m_loadedLesson || !pauses) {
        m_messages.showMessage(QStringLiteral("本课的声音还没有解码分析，不能自动断句。"), QString(),
                               MessageIcon::Information);
        return;
    }
    const LibraryTree &tree = m_document.tree();
    // The learner is asked only when the lesson already has marks.
    if (tree.hasChildren(lesson) && !m_messages.askYesNo(QStringLiteral("将替换本课全部断点，继续吗？")))
        return;
    QStringList captions;
    for (qint64 tenths : autoCutMarkTenths(*pauses))
        captions << captionFromTenths(tenths);
    // Committed before content is copied, so pending text edits are part of the copy.
    commitLessonText();
    LibraryContent content = m_document.content();
    if (!replaceMarks(content, tree, lesson, captions)) {
        refuseAtNodeLimit();
        return;
    }
    // The old marks leave the lesson text as a deleted mark's do; the new ones go to its top, in
    // time order, in the look of a written mark.
    QStringList oldCaptions;
    // Read from tree, which still describes the document before the swap, so these are the marks
    // being replaced.
    for (qsizetype mark : tree.childrenOf(lesson))
        oldCaptions << m_document.content().nodes.at(mark).captionText();
    m_markTexts.replaceAll(lesson, oldCaptions, captions);
    // replaceAll has changed the lesson in the live document; copying its node over keeps that
    // change when content replaces the document.
    content.nodes[lesson] = m_document.content().nodes.at(lesson);
    m_document.replaceContent(std::move(content));
    saveLibrary();
    // The first mark, not the lesson: showing the lesson would load its clip again.
    selectNode(lesson + 2);
    emit marksChanged(lesson);
}

// ---- subtitles ----

void RepeaterController::importSubtitles()
{
    if (m_sound.decoding())
        return;
    const QString file = m_dialogs.openFileName(QStringLiteral("导入字幕"), m_paths.mediaFolder() + QLatin1Char('/'),
                                                SubtitleOpenFilter);
    if (file.isEmpty())
        return;
    QString error;
    // On failure readSubtitleFile fills error and returns nullopt.
    const std::optional<QList<SubtitleCue>> cues = readSubtitleFile(file, &error);
    if (!cues) {
        // The reason names the file and, for its contents, the line.
        m_messages.showMessage(QStringLiteral("不能导入字幕。\n") + error, QString(), MessageIcon::Warning);
        return;
    }
    // The media dialog opens in the subtitle file's folder and offers sound, video and all files.
    const QString media = m_dialogs.openFileName(QStringLiteral("请选择字幕所配的声音文件："),
                                                 QFileInfo(file).absolutePath() + QLatin1Char('/'), ImportMediaFilter);
    if (media.isEmpty())
        return;
    commitLessonText();
    LibraryContent content = m_document.content();
    // nullopt is reported as the node limit and leaves the library unchanged.
    const std::optional<qsizetype> lesson = appendSubtitleLesson(content, media, *cues);
    if (!lesson) {
        refuseAtNodeLimit();
        return;
    }
    m_document.replaceContent(std::move(content));
    saveLibrary();
    selectNode(*lesson + 1);
}

void RepeaterController::exportSubtitles()
{
    const qsizetype lesson = lessonShown();
    if (m_sound.decoding() || lesson < 0)
        return;
    commitLessonText();
    // The clip length is passed only for the loaded lesson and only when positive; otherwise -1.
    const qint64 lengthMs = lesson == m_loadedLesson ? m_clipPlayer.clip_get_length() : -1;
    const QList<SubtitleCue> cues = cuesOfLesson(m_document.library(), lesson, lengthMs > 0 ? lengthMs : -1);
    if (cues.isEmpty()) {
        m_messages.showMessage(QStringLiteral("本课没有带时间的句子，无法导出字幕。"), QString(), MessageIcon::Information);
        return;
    }
    const QFileInfo media(m_document.content().nodes.at(lesson).captionText());
    // The proposal uses the base name of the lesson caption: "D:/a/unit1.mp3" gives the media
    // folder plus "/unit1.srt".
    const QString proposal = m_paths.mediaFolder() + QLatin1Char('/') + media.completeBaseName() + QStringLiteral(".srt");
    const QString file = m_dialogs.saveFileName(QStringLiteral("导出字幕"), proposal, SubtitleSaveFilter, QStringLiteral("srt"));
    if (file.isEmpty())
        return;
    // The extension, not the dialog's filter, picks SRT or LRC; any other ending is refused.
    const std::optional<SubtitleFormat> format = subtitleFormatOfPath(file);
    if (!format) {
        m_messages.showMessage(QStringLiteral("字幕文件名须以 .lrc 或 .srt 结尾：%1").arg(file), QString(),
                               MessageIcon::Warning);
        return;
    }
    // An existing file is replaced only if the learner agrees, and a failed atomic write shows its
    // error text.
    if (QFileInfo::exists(file)
        && !m_messages.askYesNo(QStringLiteral("%1 已存在，要替换它吗？").arg(QFileInfo(file).fileName())))
        return;
    QString error;
    if (!writeFileAtomically(file, writeSubtitles(cues, *format), &error))
        m_messages.showMessage(QStringLiteral("不能写入字幕文件 %1：%2").arg(file, error), QString(), MessageIcon::Warning);
}

} // namespace lirra

/*
 * Handles the sentence marks of the selected lesson: their markers on the breakpoint strip, marks
 * added by hot key or by a strip press and optionally snapped to pauses, marks stepped, shifted
 * and dragged, a lesson cut at its pauses, and subtitle import and export. Library, player, clip,
 * sound, text boxes, settings, dialogs, messages and clock are reached through m_p, the Ports
 * given to the constructor. An edit changes the library document first, then markTexts updates the
 * mark captions in the lesson text, and marksChanged or markersChanged tells listeners. Most
 * actions commit pending text through m_p.texts before they read or copy content.
 */
#include "core/repeater/repeater_sentences.h"

#include "core/common/atomic_file.h"
#include "core/common/time_caption.h"
#include "core/media/media_file_types.h"
#include "core/repeater/breakpoint_strip.h"
#include "core/repeater/repeater_settings.h"
#include "core/repeater/silence_marks.h"
#include "core/repeater/tree_operations.h"
#include "core/subtitles/subtitle_file.h"
#include "core/subtitles/subtitle_lesson.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace lirra {

namespace {

const QString SnapKey = QStringLiteral("snap");
const QString SubtitleOpenFilter = QStringLiteral("字幕文件 (*.lrc *.srt);;LRC 歌词 (*.lrc);;SRT 字幕 (*.srt)");
const QString SubtitleSaveFilter = QStringLiteral("SRT 字幕 (*.srt);;LRC 歌词 (*.lrc)");

} // namespace

RepeaterSentences::RepeaterSentences(const Ports &ports, QObject *parent) : QObject(parent), m_p(ports) {}

// A node not in the tree is ignored; text is committed before markTexts retimes the lesson text
// from oldCaption to newCaption.
void RepeaterSentences::retime(qsizetype lesson, const QString &oldCaption, const QString &newCaption)
{
    if (!document().tree().contains(lesson))
        return;
    m_p.texts.commit();
    m_p.markTexts.retime(lesson, oldCaption, newCaption);
}

// ---- markers ----

void RepeaterSentences::setStripWidth(int widthTwips)
{
    if (widthTwips == m_stripWidthTwips)
        return;
    m_stripWidthTwips = widthTwips;
    layOutMarkers();
}

void RepeaterSentences::clearMarkers()
{
    m_markers.clear();
    emit markersChanged();
}

void RepeaterSentences::layOutMarkers()
{
    m_markers.clear();
    const qsizetype lesson = m_p.library.selectedLesson();
    const qint32 length = m_p.player.clip_get_length();
    // With no lesson selected or the clip closed, markersChanged still fires with an empty list,
    // so the strip empties.
    if (lesson >= 0 && m_p.clip.isOpen()) {
        const qsizetype row = m_p.library.selectedMarkRow();
        const QList<qint64> starts = m_p.library.markStartsMs(lesson);
        for (qsizetype i = 0; i < starts.size(); ++i) {
            // Starts in ms become tenths, and a negative start is placed at 0.
            const std::optional<double> left = markerLeftTwips(std::max<qint64>(0, starts.at(i)) / 100, length,
                                                               m_stripWidthTwips);
            // If any start has no strip position, no marker is shown at all rather than a partial
            // set.
            if (!left) {
                m_markers.clear();
                break;
            }
            m_markers.append({*left, i == row});
        }
    }
    emit markersChanged();
}

// ---- snapping ----

void RepeaterSentences::loadSnapSetting()
{
    // Snapping defaults to on; only a stored "0", after trimming, turns it off.
    m_snapToPauses = repeaterSetting(m_p.settings, SnapKey, QStringLiteral("1")).trimmed() != QStringLiteral("0");
}

void RepeaterSentences::setSnapToPauses(bool on)
{
    m_snapToPauses = on;
    saveRepeaterSetting(m_p.settings, SnapKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

qint64 RepeaterSentences::snapped(qsizetype lesson, qint64 tenths) const
{
    const SilenceReport *pauses = m_p.sound.pauses();
    // The time is unchanged when snapping is off, there is no pause report, or the lesson is not
    // the clip's.
    if (!m_snapToPauses || !pauses || lesson != m_p.clip.lesson())
        return tenths;
    QList<qint64> marks;
    for (qint64 start : m_p.library.markStartsMs(lesson)) {
        if (start >= 0)
            marks.append(start / 100);
    }
    std::sort(marks.begin(), marks.end());
    // The strip refuses a mark within 60 twips of another's marker: the same distance in tenths.
    qint64 minDistance = 1;
    const qint64 lengthTenths = m_p.player.clip_get_length() / 100;
    // Example: a 3150-twip strip and a 1200-tenth clip give ceil(60 × 1200 / 3000) = 24 tenths.
    if (m_stripWidthTwips > 150 && lengthTenths > 0)
        minDistance = std::max<qint64>(1, qint64(std::ceil(60.0 * double(lengthTenths) / (m_stripWidthTwips - 150))));
    return snappedMarkTenths(tenths, pauses->gaps, marks, minDistance);
}

// ---- steps ----

void RepeaterSentences::step(int direction)
{
    if (m_p.library.selectedMarkRow() < 0)
        return;
    const LibraryTree &tree = document().tree();
    const qsizetype selected = m_p.library.selected();
    // At the first or last mark there is no sibling in that direction, and nothing happens.
    const qsizetype sibling = direction < 0 ? tree.previousSibling(selected) : tree.nextSibling(selected);
    if (sibling < 0)
        return;
    m_p.texts.commit();
    m_p.show(sibling);
}

// ---- adding marks ----

void RepeaterSentences::addAtPlayingPosition(Source source)
{
    // Negative when the selected lesson is not the one in the player, so no mark is added.
    const qsizetype lesson = m_p.clip.ifLoaded(m_p.library.selectedLesson());
    if (lesson < 0)
        return;
    // F12 holds the player while the mark is written and always leaves it playing, also when the
    // mark is refused.
    const bool hotKey = source == Source::HotKey;
    // Only a clip in the Playing state is paused here.
    if (hotKey && m_p.player.clip_get_state() == ClipPlayer::Playing)
        m_p.player.clip_toggle_pause();
    // A second F12 soon after a snapped one moves that mark back to its pressed time instead of
    // adding another.
    if (hotKey && putSnappedMarkBack()) {
        // The learner meant the time pressed, not the pause found.
    } else {
        const qint64 tenths = tenthsFromMs(m_p.player.clip_get_position());
        // A press too near the strip's end adds nothing and says so on the status line.
        if (tooCloseToStripEnd(tenths, m_p.player.clip_get_length(), m_stripWidthTwips))
            m_p.say(QStringLiteral("离结尾太近，没有设置断点。"));
        else
            addMark(lesson, tenths, source);
    }
    // A clip left Paused is played, also one that was already paused before F12.
    if (hotKey && m_p.player.clip_get_state() == ClipPlayer::Paused)
        m_p.player.clip_play();
}

void RepeaterSentences::stripPressed(double xTwips, bool addMarkHere)
{
    const qsizetype lesson = m_p.library.selectedLesson();
    if (m_p.sound.decoding() || lesson < 0)
        return;
    const qint32 length = m_p.player.clip_get_length();
    const std::optional<qint64> tenths = tenthsAtTwips(xTwips, length, m_stripWidthTwips);
    if (addMarkHere) {
        // A strip mark is added only inside the clip's length, and only for the lesson in the
        // player.
        if (!tenths || *tenths < 0 || *tenths > length / 100 || lesson != m_p.clip.lesson())
            return;
        addMark(lesson, *tenths, Source::Strip);
        return;
    }
    m_p.texts.commit();
    if (!tenths)
        return;
    // The mark whose sentence holds t; the lesson itself left of every mark.
    const auto marks = document().tree().childrenOf(lesson);
    const QList<qint64> starts = m_p.library.markStartsMs(lesson);
    qsizetype target = lesson;
    // Walks the starts in sibling order while they are at or before the pressed time. Example:
    // starts 0, 5000 and 9000 ms and a press at 6.2 s pick the second mark.
    for (qsizetype i = 0; i < starts.size() && starts.at(i) <= msFromTenths(*tenths); ++i)
        target = marks[size_t(i)];
    m_p.show(target);
    // A press in the left margin seeks to 0.
    m_p.player.clip_set_position(LoadedClip::clampedMs(msFromTenths(*tenths)));
}

// Gives the first reason found among the existing marks, with negative starts skipped; nullopt
// means the mark may be added.
std::optional<QString> RepeaterSentences::refusalNear(qsizetype lesson, qint64 tenths, Source source) const
{
    // The same tenth, nearer than MinSentenceTenths (a sentence that short is a slip of the hand),
    // or on the strip within 60 twips of its marker.
    const qint32 length = m_p.player.clip_get_length();
    // The new mark's strip position is used only for strip presses.
    const std::optional<double> x = markerLeftTwips(tenths, length, m_stripWidthTwips);
    for (qint64 start : m_p.library.markStartsMs(lesson)) {
        if (start < 0)
            continue;
        const qint64 other = start / 100;
        if (other == tenths)
            return QStringLiteral("此处已有断点，没有再设置。");
        if (std::abs(other - tenths) < MinSentenceTenths)
            return QStringLiteral("离已有断点不到 0.3 秒，没有设置断点。");
        if (source == Source::Strip) {
            const std::optional<double> otherX = markerLeftTwips(other, length, m_stripWidthTwips);
            if (otherX && std::abs(*otherX - *x) < 60.0)
                return QStringLiteral("离已有断点太近，没有设置断点。");
        }
    }
    return std::nullopt;
}

// Snaps the time, checks refusals and the node limit, inserts the mark in time order, shows it,
// writes its text at the caret and reports any snap on the status line.
void RepeaterSentences::addMark(qsizetype lesson, qint64 pressedTenths, Source source)
{
    // The caret the learner left in the text on screen decides where the mark's text goes.
    const int caret = m_p.boxes.selectionStart(m_p.texts.shownBox());
    const qint64 tenths = snapped(lesson, pressedTenths);
    const QString caption = captionFromTenths(tenths);
    // A time with no strip position adds nothing and shows no message.
    if (!markerLeftTwips(tenths, m_p.player.clip_get_length(), m_stripWidthTwips))
        return;
    if (const std::optional<QString> refusal = refusalNear(lesson, tenths, source)) {
        m_p.say(*refusal);
        return;
    }
    // The limit is checked before any edit, so a refused mark leaves the document unchanged.
    if (document().nodeCount() >= MaxLibraryNodes) {
        m_p.library.refuseAtNodeLimit();
        return;
    }
    // Marks are kept in time order among their siblings.
    const std::optional<qsizetype> added = m_p.library.applyEdit([&](LibraryContent &c, const LibraryTree &tree) {
        const std::optional<qsizetype> mark = insertMark(c, tree, lesson, caption);
        if (mark)
            sortSiblingsByCaption(c, LibraryTree(c), *mark);
        return mark;
    });
    // Only marks from other sources than the hot key are saved below.
    if (!added)
        return;
    // The library is shown from memory: a failed save keeps the new mark and every edit.
    if (source != Source::HotKey)
        m_p.library.save();
    // Sorting changes node indexes, so the new mark is found again by its caption.
    const qsizetype mark = m_p.library.markCaptioned(lesson, caption);
    if (mark < 0)
        return;
    m_p.show(mark);
    m_p.texts.commit();
    // A hot-key mark's text goes to the shown box only, other marks' text to both boxes, at the
    // caret read at the start.
    m_p.markTexts.insert(lesson, caption,
                         source == Source::HotKey ? LessonMarkTexts::Target::ShownBox : LessonMarkTexts::Target::BothBoxes,
                         caret);
    emit marksChanged(lesson);
    // Once another mark is added, an earlier snap can no longer be put back.
    m_lastSnap.reset();
    if (tenths == pressedTenths) {
        m_p.say(QString());
        return;
    }
    // Example: pressed at 123 tenths and snapped to 118, moved is −5 and the message shows "−0.5".
    const qint64 moved = tenths - pressedTenths;
    m_p.say(QStringLiteral("已对齐到停顿 (%1%2 秒)")
                .arg(moved < 0 ? QStringLiteral("−") : QStringLiteral("+"))
                .arg(double(std::abs(moved)) / 10.0, 0, 'f', 1));
    // Only a hot-key mark that was moved is remembered for putting back.
    if (source == Source::HotKey)
        m_lastSnap = SnappedMark{lesson, caption, pressedTenths, m_p.clock.nowMs()};
}

bool RepeaterSentences::putSnappedMarkBack()
{
    // exchange clears the record first, so each snap is tried once whatever the outcome.
    const std::optional<SnappedMark> snap = std::exchange(m_lastSnap, std::nullopt);
    // Nothing is put back after PutBackWithinMs, or when another lesson is selected.
    if (!snap || m_p.clock.nowMs() - snap->atMs > PutBackWithinMs || m_p.library.selectedLesson() != snap->lesson)
        return false;
    const qsizetype mark = m_p.library.markCaptioned(snap->lesson, snap->caption);
    // The snapped mark must still exist under its caption and be the selected node.
    if (mark < 0 || mark != m_p.library.selected())
        return false;
    const QString pressed = captionFromTenths(snap->pressedTenths);
    // A sibling already at the pressed time blocks the move.
    if (siblingHasCaption(document().content(), document().tree(), mark, pressed))
        return false;
    m_p.texts.commit();
    // The caption changes first, then the text is retimed from the snapped to the pressed time,
    // then the mark is shown again.
    m_p.library.document().setCaption(mark, pressed);
    retime(snap->lesson, snap->caption, pressed);
    m_p.show(mark);
    emit marksChanged(snap->lesson);
    m_p.say(QStringLiteral("已放回按下的位置 (%1)").arg(pressed));
    return true;
}

void RepeaterSentences::shiftMark(int step)
{
    const LibraryTree &tree = document().tree();
    const qsizetype mark = m_p.library.selected();
    // Only a node that is not top-level, that is a mark, can be shifted.
    if (!tree.contains(mark) || tree.isTopLevel(mark))
        return;
    m_p.texts.commit();
    const qsizetype lesson = tree.lessonOf(mark);
    const QString oldCaption = m_p.library.captionOf(mark);
    const std::optional<QString> newCaption = shiftedCaption(oldCaption, step, m_p.player.clip_get_length());
    // nullopt from shiftedCaption, or a caption a sibling already has, leaves the mark as it is.
    if (!newCaption || siblingHasCaption(document().content(), tree, mark, *newCaption))
        return;
    m_p.library.document().setCaption(mark, *newCaption);
    retime(lesson, oldCaption, *newCaption);
    // Showing the mark again moves its marker and its repeating stretch.
    m_p.show(mark);
    emit marksChanged(lesson);
}

// ---- markers pressed and dragged ----

void RepeaterSentences::markerPressed(int number)
{
    const qsizetype lesson = m_p.library.selectedLesson();
    if (m_p.sound.decoding() || lesson < 0)
        return;
    const auto marks = document().tree().childrenOf(lesson);
    // number counts markers from 1 in child order.
    if (number < 1 || number > qsizetype(marks.size()))
        return;
    const qsizetype mark = marks[size_t(number - 1)];
    m_p.texts.commit();
    m_p.show(mark);
    // The caption at press time; markerReleased retimes the text from it once the drag ends.
    m_oldCaption = m_p.library.captionOf(mark);
}

void RepeaterSentences::markerDragged(int number, double offsetTwips)
{
    const qsizetype lesson = m_p.library.selectedLesson();
    if (m_p.sound.decoding() || lesson < 0 || number < 1 || number > m_markers.size())
        return;
    const auto marks = document().tree().childrenOf(lesson);
    // Markers map to children by position, so a count mismatch ignores the drag.
    if (qsizetype(marks.size()) != m_markers.size())
        return;
    MarkerDrag drag;
    drag.markerNumber = number;
    drag.isLast = number == m_markers.size();
    drag.leftTwips = m_markers.at(number - 1).leftTwips;
    // The neighbours' edges bound the drag; the first marker's previous edge is 0, and the last
    // marker has no next one, flagged by isLast.
    drag.previousLeftTwips = number >= 2 ? m_markers.at(number - 2).leftTwips : 0;
    drag.nextLeftTwips = drag.isLast ? 0 : m_markers.at(number).leftTwips;
    const std::optional<qint64> left = draggedMarkerLeftTwips(drag, offsetTwips, m_stripWidthTwips);
    if (!left)
        return;
    const std::optional<qint64> tenths = draggedMarkerTenths(*left, m_p.player.clip_get_length(), m_stripWidthTwips);
    if (!tenths)
        return;
    // The marker moves on screen once both checks pass, even if the caption is kept below.
    m_markers[number - 1].leftTwips = double(*left);
    emit markersChanged();
    const qsizetype mark = marks[size_t(number - 1)];
    const QString caption = captionFromTenths(*tenths);
    // A drag onto another mark's time keeps the caption.
    if (siblingHasCaption(document().content(), document().tree(), mark, caption))
        return;
    // Only the caption changes while dragging; the text is retimed on release.
    m_p.library.document().setCaption(mark, caption);
}

void RepeaterSentences::markerReleased(int number)
{
    const qsizetype lesson = m_p.library.selectedLesson();
    // Releasing marker 1 does nothing here.
    if (m_p.sound.decoding() || lesson < 0 || number < 2)
        return;
    const auto marks = document().tree().childrenOf(lesson);
    if (number > qsizetype(marks.size()))
        return;
    const qsizetype mark = marks[size_t(number - 1)];
    const QString caption = m_p.library.captionOf(mark);
    // Markers are laid out again from the captions, so the dragged one sits at its caption's time.
    layOutMarkers();
    // One retime per drag, from the caption at press to the final one; m_oldCaption then holds the
    // current caption.
    if (!m_oldCaption.isEmpty() && m_oldCaption != caption)
        retime(lesson, m_oldCaption, caption);
    m_oldCaption = caption;
    m_p.show(mark);
    emit marksChanged(lesson);
}

// ---- a lesson cut at its pauses ----

void RepeaterSentences::autoCutLesson()
{
    const qsizetype lesson = m_p.library.selectedLesson();
    if (m_p.sound.decoding() || lesson < 0)
        return;
    const SilenceReport *pauses = m_p.sound.pauses();
    // Cutting needs the pause report of the lesson in the player; otherwise the learner is told
    // the sound is not analysed yet.
    if (lesson != m_p.clip.lesson() || !pauses) {
        m_p.messages.showMessage(QStringLiteral("本课的声音还没有解码分析，不能自动断句。"), QString(),
                                 MessageIcon::Information);
        return;
    }
    const LibraryTree &tree = document().tree();
    if (tree.hasChildren(lesson) && !m_p.messages.askYesNo(QStringLiteral("将替换本课全部断点，继续吗？")))
        return;
    QStringList captions;
    for (qint64 tenths : autoCutMarkTenths(*pauses))
        captions << captionFromTenths(tenths);
    // Committed before content is copied, so the current text is in the copy.
    m_p.texts.commit();
    LibraryContent content = document().content();
    if (!replaceMarks(content, tree, lesson, captions)) {
        m_p.library.refuseAtNodeLimit();
        return;
    }
    // The old marks leave the lesson text as a deleted mark's do; the new ones go to its top, in
    // time order, in the look of a written mark.
    QStringList oldCaptions;
    // Captions of the marks about to be replaced, read from the tree that is not yet swapped.
    for (qsizetype mark : tree.childrenOf(lesson))
        oldCaptions << m_p.library.captionOf(mark);
    m_p.markTexts.replaceAll(lesson, oldCaptions, captions);
    // The lesson node is taken from the live document after replaceAll, so its updated text
    // survives the swap.
    content.nodes[lesson] = document().content().nodes.at(lesson);
    m_p.library.document().replaceContent(std::move(content));
    m_p.library.save();
    // The first mark, not the lesson: showing the lesson would load its clip again.
    m_p.show(lesson + 1);
    emit marksChanged(lesson);
}

// ---- subtitles ----

void RepeaterSentences::importSubtitles()
{
    if (m_p.sound.decoding())
        return;
    const QString file = m_p.dialogs.openFileName(QStringLiteral("导入字幕"), m_p.paths.mediaFolder() + QLatin1Char('/'),
                                                  SubtitleOpenFilter);
    if (file.isEmpty())
        return;
    QString error;
    const std::optional<QList<SubtitleCue>> cues = readSubtitleFile(file, &error);
    if (!cues) {
        // The reason names the file and, for its contents, the line.
        m_p.messages.showMessage(QStringLiteral("不能导入字幕。\n") + error, QString(), MessageIcon::Warning);
        return;
    }
    // The media dialog opens in the subtitle file's folder.
    const QString media = m_p.dialogs.openFileName(QStringLiteral("请选择字幕所配的声音文件："),
                                                   QFileInfo(file).absolutePath() + QLatin1Char('/'), mediaFileFilter());
    if (media.isEmpty())
        return;
    m_p.texts.commit();
    LibraryContent content = document().content();
    // nullopt is reported as the node limit and changes nothing.
    const std::optional<qsizetype> lesson = appendSubtitleLesson(content, media, *cues);
    if (!lesson) {
        m_p.library.refuseAtNodeLimit();
        return;
    }
    m_p.library.document().replaceContent(std::move(content));
    m_p.library.save();
    // The new lesson itself is shown.
    m_p.show(*lesson);
}

void RepeaterSentences::exportSubtitles()
{
    const qsizetype lesson = m_p.library.selectedLesson();
    if (m_p.sound.decoding() || lesson < 0)
        return;
    m_p.texts.commit();
    // The length is passed only for the lesson in the player and only when positive.
    const qint64 lengthMs = lesson == m_p.clip.lesson() ? m_p.player.clip_get_length() : -1;
    const QList<SubtitleCue> cues = cuesOfLesson(document().library(), lesson, lengthMs > 0 ? lengthMs : -1);
    if (cues.isEmpty()) {
        m_p.messages.showMessage(QStringLiteral("本课没有带时间的句子，无法导出字幕。"), QString(), MessageIcon::Information);
        return;
    }
    // Example: the caption "D:/a/unit1.mp3" proposes the media folder plus "/unit1.srt".
    const QFileInfo media(m_p.library.captionOf(lesson));
    const QString proposal =
        m_p.paths.mediaFolder() + QLatin1Char('/') + media.completeBaseName() + QStringLiteral(".srt");
    const QString file =
        m_p.dialogs.saveFileName(QStringLiteral("导出字幕"), proposal, SubtitleSaveFilter, QStringLiteral("srt"));
    if (file.isEmpty())
        return;
    // The file's extension picks the format; any ending but .lrc or .srt is refused.
    const std::optional<SubtitleFormat> format = subtitleFormatOfPath(file);
    if (!format) {
        m_p.messages.showMessage(QStringLiteral("字幕文件名须以 .lrc 或 .srt 结尾：%1").arg(file), QString(),
                                 MessageIcon::Warning);
        return;
    }
    // An existing file is replaced only if the learner agrees, and a failed atomic write shows its
    // error.
    if (QFileInfo::exists(file)
        && !m_p.messages.askYesNo(QStringLiteral("%1 已存在，要替换它吗？").arg(QFileInfo(file).fileName())))
        return;
    QString error;
    if (!writeFileAtomically(file, writeSubtitles(cues, *format), &error))
        m_p.messages.showMessage(QStringLiteral("不能写入字幕文件 %1：%2").arg(file, error), QString(),
                                 MessageIcon::Warning);
}

} // namespace lirra

// RepeaterController: the playback side of the repeater — the clip of the shown lesson, its
// decoded waveform, the breakpoint strip's markers and marks, sentence repeat, the position line
// and the hot keys F8 to F12.

#include "core/repeater/repeater_controller.h"

#include "core/common/time_caption.h"
#include "core/repeater/breakpoint_strip.h"
#include "core/repeater/sentence_loop.h"
#include "core/repeater/tree_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lirra {

namespace {

const QString MarkFilter = QStringLiteral(
    "RealMedia (*.ra *.rm *.rmj);;Wav files (*.wav);;Avi files (*.avi);;Mpeg Audio (*.mp3 *.mp2 *.mpa)"
    ";;Mpeg video (*.mpv);;Mpeg Files (*.mpg *.mpeg *.mpa);;Flash Files (*.swf);;RAM Meta (*.ram *.rmm)"
    ";;SMIL File (*.smi *.smil);;AIFF Files (*.aif);;AU Files (*.au);;all files (*)");
const QString LessonFilter = QStringLiteral(
    "RealMedia (*.mp3 *.wav *.ra *.rm *.rmj);;Wav files (*.wav);;Avi files (*.avi)"
    ";;Mpeg Audio (*.mp3 *.mp2 *.mpa);;Mpeg video (*.mpv);;Mpeg Files (*.mpg *.mpeg *.mpa)"
    ";;Flash Files (*.swf);;RAM Meta (*.ram *.rmm);;SMIL File (*.smi *.smil);;AIFF Files (*.aif)"
    ";;AU Files (*.au);;all files (*)");

// "http://…", "rtsp://…", "file:…": handed to the player as it is.
bool isAddress(const QString &caption)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:(//|[^\\\\/])"));
    return caption.size() > 2 && caption.at(1) != QLatin1Char(':') && scheme.match(caption).hasMatch();
}

// A Windows drive path ("H:\…") or an absolute local path.
bool isDrivePath(const QString &caption)
{
    return (caption.size() >= 2 && caption.at(1) == QLatin1Char(':')) || caption.startsWith(QLatin1Char('/'));
}

QString positionCaption(qint64 ms)
{
    return captionFromTenths(tenthsFromMs(ms));
}

} // namespace

qint32 RepeaterController::clampedMs(qint64 ms)
{
    return qint32(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max()));
}

void RepeaterController::connectMedia()
{
    connect(&m_clip, &LoadedClip::opened, this, [this] { onClipLength(); });
    connect(&m_clip, &LoadedClip::lengthChanged, this, [this] { onClipLength(); });
    connect(&m_clip, &LoadedClip::positionChanged, this, [this] { onClipPositionChanged(); });
    connect(&m_clip, &LoadedClip::playButtonChanged, this, &RepeaterController::playButtonChanged);
    connect(&m_clip, &LoadedClip::failed, this, [this](const QString &source) {
        say(QStringLiteral("无法播放“%1”：它不是能播放的声音或视频文件。可以用“声音文件”按钮换一个。").arg(source));
    });
    connect(&m_sound, &LessonSound::decodingChanged, this, &RepeaterController::decodingChanged);
    connect(&m_sound, &LessonSound::decodeProgress, this, &RepeaterController::decodeProgress);
    connect(&m_sound, &LessonSound::waveformChanged, this, &RepeaterController::waveformChanged);
}

qsizetype RepeaterController::lessonShown() const
{
    const LibraryTree &tree = m_document.tree();
    return tree.contains(m_selected) ? tree.lessonOf(m_selected) : -1;
}

qsizetype RepeaterController::selectedMarkRow() const
{
    const qsizetype lesson = lessonShown();
    if (lesson < 0 || lesson == m_selected)
        return -1;
    const auto marks = m_document.tree().childrenOf(lesson);
    const auto it = std::find(marks.begin(), marks.end(), m_selected);
    return it == marks.end() ? -1 : qsizetype(it - marks.begin());
}

QList<qint64> RepeaterController::markStartsMs(qsizetype lesson) const
{
    QList<qint64> starts;
    if (!m_document.tree().contains(lesson))
        return starts;
    for (qsizetype mark : m_document.tree().childrenOf(lesson))
        starts.append(msFromCaption(m_document.content().nodes.at(mark).captionText()).value_or(-1));
    return starts;
}

// ---- loading a clip ----

std::optional<QString> RepeaterController::mediaSourceFor(qsizetype lesson, bool forMark)
{
    const QString caption = m_document.content().nodes.at(lesson).captionText();
    if (isAddress(caption))
        return caption;
    const QString found = m_paths.resolveStoredPath(caption);
    if (!found.isEmpty())
        return found;
    // A mark's lesson whose caption names no drive path is handed over as it is.
    if (forMark && !isDrivePath(caption))
        return caption;
    m_inMediaDialog = true;
    const QString chosen =
        forMark ? m_dialogs.openFileName(QStringLiteral("出错：文件不存在，请选择正确的声音文件！"),
                                         m_paths.mediaFolder() + QLatin1Char('/'), MarkFilter)
                : m_dialogs.openFileName(QStringLiteral("请选择一个声音文件："),
                                         m_paths.mediaFolder() + QLatin1Char('/'), LessonFilter);
    m_inMediaDialog = false;
    if (chosen.isEmpty())
        return std::nullopt;
    m_document.setCaption(lesson, chosen);
    return chosen;
}

bool RepeaterController::loadClip(qsizetype lesson, bool forMark, qint32 startMs, bool play)
{
    const std::optional<QString> source = mediaSourceFor(lesson, forMark);
    if (!source)
        return false;
    m_loadedLesson = lesson;
    loadSource(*source, startMs, play);
    return true;
}

void RepeaterController::loadSource(const QString &source, qint32 startMs, bool play)
{
    m_markers.clear();
    emit markersChanged();
    m_clip.load(source, startMs, play);
    if (!m_skipMediaPreparation)
        m_sound.prepare(source);
}

void RepeaterController::onClipLength()
{
    layOutMarkers();
    applySentenceLoop();
}

qint32 RepeaterController::restartMs() const
{
    const qsizetype row = selectedMarkRow();
    return row >= 0 && lessonShown() == m_loadedLesson ? clampedMs(markStartsMs(lessonShown()).at(row)) : 0;
}

void RepeaterController::onClipPositionChanged()
{
    const qint32 position = m_clipPlayer.clip_get_position();
    const qint32 length = m_clipPlayer.clip_get_length();
    // The position rule behind the player's own loop: back to the sentence's start once past it.
    const qsizetype row = selectedMarkRow();
    if (row >= 0 && m_clip.isOpen() && !m_inMediaDialog && lessonShown() == m_loadedLesson) {
        const QList<qint64> starts = markStartsMs(m_loadedLesson);
        if (const std::optional<LoopRange> range = sentenceLoopRange(starts, row, length)) {
            if (const std::optional<qint32> seek = sentenceLoopSeek(*range, row + 1 == starts.size(), position))
                m_clipPlayer.clip_set_position(*seek);
        }
    }
    m_positionLine = QStringLiteral("▲播放位置/总长度： ") + positionCaption(position) + QStringLiteral(" / ")
                     + positionCaption(length);
    emit positionLineChanged(m_positionLine);
    emit positionChanged(position, length);
}

void RepeaterController::applySentenceLoop()
{
    if (!m_clip.isOpen() || lessonShown() < 0 || lessonShown() != m_loadedLesson)
        return;
    const qsizetype row = selectedMarkRow();
    const std::optional<LoopRange> range =
        row < 0 ? std::nullopt : sentenceLoopRange(markStartsMs(m_loadedLesson), row, m_clipPlayer.clip_get_length());
    if (range)
        m_clipPlayer.clip_set_loop(range->startMs, range->endMs);
    else
        m_clipPlayer.clip_clear_loop();
}

// ---- waveform ----

void RepeaterController::cancelDecoding()
{
    if (!m_sound.decoding())
        return;
    m_sound.cancel();
    say(QStringLiteral("已取消解码：本课没有波形，断点不能对齐停顿。"));
}

void RepeaterController::setStripWidth(int widthTwips)
{
    if (widthTwips == m_stripWidthTwips)
        return;
    m_stripWidthTwips = widthTwips;
    m_sound.setStripWidth(widthTwips);
    layOutMarkers();
}

void RepeaterController::setVideoWindowVisible(bool visible)
{
    m_videoVisible = visible;
}

// ---- markers ----

void RepeaterController::layOutMarkers()
{
    m_markers.clear();
    const qsizetype lesson = lessonShown();
    const qint32 length = m_clipPlayer.clip_get_length();
    if (lesson >= 0 && m_clip.isOpen()) {
        const qsizetype row = selectedMarkRow();
        const QList<qint64> starts = markStartsMs(lesson);
        for (qsizetype i = 0; i < starts.size(); ++i) {
            const std::optional<double> left = markerLeftTwips(std::max<qint64>(0, starts.at(i)) / 100, length,
                                                               m_stripWidthTwips);
            if (!left) {
                m_markers.clear();
                break;
            }
            m_markers.append({*left, i == row});
        }
    }
    emit markersChanged();
}

// ---- keys and buttons ----

void RepeaterController::functionKeyPressed(int number)
{
    if (m_sound.decoding() || m_inMediaDialog)
        return;
    switch (number) {
    case 8:
        playOrPause();
        break;
    case 9:
        stepSentence(-1);
        break;
    case 10:
        stepSentence(+1);
        break;
    case 11:
        if (selectedMarkRow() >= 0)
            commitLessonText();
        selectNode(m_selected + 1);
        break;
    case 12:
        addMarkAtPlayingPosition(MarkSource::HotKey);
        break;
    default:
        break;
    }
}

void RepeaterController::playOrPause()
{
    // The same rule as the button's: a seek or a fill on its way counts as playing and is paused.
    if (ClipPlayer::countsAsPlaying(m_clipPlayer.clip_get_state()))
        m_clipPlayer.clip_pause();
    else
        m_clipPlayer.clip_play();
}

void RepeaterController::playButtonClicked()
{
    playOrPause();
    // The button shows the player's state, not the click.
    emit playButtonChanged(m_clip.playButtonDown());
}

void RepeaterController::stepSentence(int direction)
{
    if (selectedMarkRow() < 0)
        return;
    const LibraryTree &tree = m_document.tree();
    const qsizetype sibling = direction < 0 ? tree.previousSibling(m_selected) : tree.nextSibling(m_selected);
    if (sibling < 0)
        return;
    commitLessonText();
    selectNode(sibling + 1);
}

void RepeaterController::toolbarStep(int direction)
{
    if (!m_document.tree().contains(m_selected))
        return;
    if (selectedMarkRow() >= 0) {
        m_clipPlayer.clip_toggle_pause();
        stepSentence(direction);
        m_clipPlayer.clip_play();
        return;
    }
    if (m_selected != lessonShown() || m_selected != m_loadedLesson || !m_clip.isOpen())
        return;
    const qint64 position = m_clipPlayer.clip_get_position();
    const qint64 length = m_clipPlayer.clip_get_length();
    if (direction > 0 && position + StepMs >= length) {
        // Past the end: the clip ends as when it plays to its end. No seek goes next to the end,
        // where one made while another is on its way can leave the player waiting for ever.
        m_clip.endNow();
        return;
    }
    m_clipPlayer.clip_toggle_pause();
    m_clipPlayer.clip_set_position(direction < 0 ? (position <= StepMs ? 1 : clampedMs(position - StepMs))
                                                 : clampedMs(position + StepMs));
    m_clipPlayer.clip_play();
}

void RepeaterController::positionSliderMoved(qint32 positionMs)
{
    if (m_sound.decoding())
        return;
    m_clipPlayer.clip_set_position(std::max(0, positionMs));
}

// ---- adding marks ----

void RepeaterController::addMarkAtPlayingPosition(MarkSource source)
{
    const qsizetype lesson = lessonShown();
    if (lesson < 0 || lesson != m_loadedLesson)
        return;
    // F12 holds the player while the mark is written and always leaves it playing, also when the
    // mark is refused.
    const bool hotKey = source == MarkSource::HotKey;
    if (hotKey && m_clipPlayer.clip_get_state() == ClipPlayer::Playing)
        m_clipPlayer.clip_toggle_pause();
    if (hotKey && putSnappedMarkBack()) {
        // The learner meant the time pressed, not the pause found.
    } else {
        const qint64 tenths = tenthsFromMs(m_clipPlayer.clip_get_position());
        if (tooCloseToStripEnd(tenths, m_clipPlayer.clip_get_length(), m_stripWidthTwips))
            say(QStringLiteral("离结尾太近，没有设置断点。"));
        else
            addMark(lesson, tenths, source);
    }
    if (hotKey && m_clipPlayer.clip_get_state() == ClipPlayer::Paused)
        m_clipPlayer.clip_play();
}

void RepeaterController::stripPressed(double xTwips, bool addMarkHere)
{
    const qsizetype lesson = lessonShown();
    if (m_sound.decoding() || lesson < 0)
        return;
    const qint32 length = m_clipPlayer.clip_get_length();
    if (addMarkHere) {
        const std::optional<qint64> tenths = tenthsAtTwips(xTwips, length, m_stripWidthTwips);
        if (!tenths || *tenths < 0 || *tenths > length / 100 || lesson != m_loadedLesson)
            return;
        addMark(lesson, *tenths, MarkSource::Strip);
        return;
    }
    commitLessonText();
    const std::optional<qint64> tenths = tenthsAtTwips(xTwips, length, m_stripWidthTwips);
    if (!tenths)
        return;
    // The mark whose sentence holds t; the lesson itself left of every mark.
    const auto marks = m_document.tree().childrenOf(lesson);
    const QList<qint64> starts = markStartsMs(lesson);
    qsizetype target = lesson;
    for (qsizetype i = 0; i < starts.size() && starts.at(i) <= msFromTenths(*tenths); ++i)
        target = marks[size_t(i)];
    selectNode(target + 1);
    // A press in the left margin seeks to 0.
    m_clipPlayer.clip_set_position(clampedMs(msFromTenths(*tenths)));
}

void RepeaterController::addMark(qsizetype lesson, qint64 pressedTenths, MarkSource source)
{
    // The caret the learner left in the text on screen decides where the mark's text goes.
    const int caret = m_texts.selectionStart(m_lessonTexts.shownBox());
    const qint64 tenths = snapped(lesson, pressedTenths);
    const QString caption = captionFromTenths(tenths);
    const qint32 length = m_clipPlayer.clip_get_length();
    const std::optional<double> x = markerLeftTwips(tenths, length, m_stripWidthTwips);
    if (!x)
        return;
    // Refused near an existing mark: the same tenth, nearer than MinSentenceTenths (a sentence
    // that short is a slip of the hand), or on the strip within 60 twips of its marker.
    for (qint64 start : markStartsMs(lesson)) {
        if (start < 0)
            continue;
        const qint64 other = start / 100;
        if (other == tenths) {
            say(QStringLiteral("此处已有断点，没有再设置。"));
            return;
        }
        if (std::abs(other - tenths) < MinSentenceTenths) {
            say(QStringLiteral("离已有断点不到 0.3 秒，没有设置断点。"));
            return;
        }
        if (source == MarkSource::Strip) {
            const std::optional<double> otherX = markerLeftTwips(other, length, m_stripWidthTwips);
            if (otherX && std::abs(*otherX - *x) < 60.0) {
                say(QStringLiteral("离已有断点太近，没有设置断点。"));
                return;
            }
        }
    }
    if (m_document.nodeCount() >= MaxLibraryNodes) {
        refuseAtNodeLimit();
        return;
    }
    commitLessonText();
    LibraryContent content = m_document.content();
    const std::optional<qsizetype> added = insertMark(content, m_document.tree(), lesson, caption);
    if (!added)
        return;
    sortSiblingsByCaption(content, LibraryTree(content), *added);
    m_document.replaceContent(std::move(content));
    // The library is shown from memory: a failed save keeps the new mark and every edit.
    if (source != MarkSource::HotKey)
        saveLibrary();
    const qsizetype mark = markCaptioned(lesson, caption);
    if (mark < 0)
        return;
    selectNode(mark + 1);
    insertMarkText(caption, source == MarkSource::HotKey ? MarkTarget::ShownBox : MarkTarget::BothBoxes, caret);
    emit marksChanged(lesson);
    m_lastSnap.reset();
    if (tenths != pressedTenths) {
        const qint64 moved = tenths - pressedTenths;
        say(QStringLiteral("已对齐到停顿 (%1%2 秒)")
                .arg(moved < 0 ? QStringLiteral("−") : QStringLiteral("+"))
                .arg(double(std::abs(moved)) / 10.0, 0, 'f', 1));
        if (source == MarkSource::HotKey)
            m_lastSnap = SnappedMark{lesson, caption, pressedTenths, m_clock.nowMs()};
    } else {
        say(QString());
    }
}

bool RepeaterController::putSnappedMarkBack()
{
    const std::optional<SnappedMark> snap = std::exchange(m_lastSnap, std::nullopt);
    if (!snap || m_clock.nowMs() - snap->atMs > PutBackWithinMs || lessonShown() != snap->lesson)
        return false;
    const qsizetype mark = markCaptioned(snap->lesson, snap->caption);
    if (mark < 0 || mark != m_selected)
        return false;
    const QString pressed = captionFromTenths(snap->pressedTenths);
    if (siblingHasCaption(m_document.content(), m_document.tree(), mark, pressed))
        return false;
    commitLessonText();
    m_document.setCaption(mark, pressed);
    retimeMarkText(snap->lesson, snap->caption, pressed);
    selectNode(mark + 1);
    emit marksChanged(snap->lesson);
    say(QStringLiteral("已放回按下的位置 (%1)").arg(pressed));
    return true;
}

qsizetype RepeaterController::markCaptioned(qsizetype lesson, const QString &caption) const
{
    for (qsizetype m : m_document.tree().childrenOf(lesson)) {
        if (m_document.content().nodes.at(m).captionText() == caption)
            return m;
    }
    return -1;
}

void RepeaterController::refuseAtNodeLimit()
{
    m_messages.showMessage(QStringLiteral("听写库已有 %1 个节点，不能再添加节点。").arg(m_document.nodeCount()), QString(),
                           MessageIcon::Information);
}

void RepeaterController::say(const QString &text)
{
    if (text == m_statusLine)
        return;
    m_statusLine = text;
    emit statusLineChanged(text);
}

// ---- markers pressed and dragged ----

void RepeaterController::markerPressed(int number)
{
    const qsizetype lesson = lessonShown();
    if (m_sound.decoding() || lesson < 0)
        return;
    const auto marks = m_document.tree().childrenOf(lesson);
    if (number < 1 || number > qsizetype(marks.size()))
        return;
    const qsizetype mark = marks[size_t(number - 1)];
    commitLessonText();
    selectNode(mark + 1);
    m_oldCaption = m_document.content().nodes.at(mark).captionText();
}

void RepeaterController::markerDragged(int number, double offsetTwips)
{
    const qsizetype lesson = lessonShown();
    if (m_sound.decoding() || lesson < 0 || number < 1 || number > m_markers.size())
        return;
    const auto marks = m_document.tree().childrenOf(lesson);
    if (qsizetype(marks.size()) != m_markers.size())
        return;
    MarkerDrag drag;
    drag.markerNumber = number;
    drag.isLast = number == m_markers.size();
    drag.leftTwips = m_markers.at(number - 1).leftTwips;
    drag.previousLeftTwips = number >= 2 ? m_markers.at(number - 2).leftTwips : 0;
    drag.nextLeftTwips = drag.isLast ? 0 : m_markers.at(number).leftTwips;
    const std::optional<qint64> left = draggedMarkerLeftTwips(drag, offsetTwips, m_stripWidthTwips);
    if (!left)
        return;
    const std::optional<qint64> tenths = draggedMarkerTenths(*left, m_clipPlayer.clip_get_length(), m_stripWidthTwips);
    if (!tenths)
        return;
    m_markers[number - 1].leftTwips = double(*left);
    emit markersChanged();
    const qsizetype mark = marks[size_t(number - 1)];
    const QString caption = captionFromTenths(*tenths);
    // A drag onto another mark's time keeps the caption.
    if (siblingHasCaption(m_document.content(), m_document.tree(), mark, caption))
        return;
    m_document.setCaption(mark, caption);
}

void RepeaterController::markerReleased(int number)
{
    const qsizetype lesson = lessonShown();
    if (m_sound.decoding() || lesson < 0 || number < 2)
        return;
    const auto marks = m_document.tree().childrenOf(lesson);
    if (number > qsizetype(marks.size()))
        return;
    const qsizetype mark = marks[size_t(number - 1)];
    const QString caption = m_document.content().nodes.at(mark).captionText();
    layOutMarkers();
    if (!m_oldCaption.isEmpty() && m_oldCaption != caption)
        retimeMarkText(lesson, m_oldCaption, caption);
    m_oldCaption = caption;
    selectNode(mark + 1);
    emit marksChanged(lesson);
}

} // namespace lirra

// RepeaterController: the clip of the shown lesson in the player, its decoded sound, sentence
// repeat, the position line, the hot keys F8 to F12 and the playback speed.

#include "core/repeater/repeater_controller.h"

#include "core/common/time_caption.h"
#include "core/media/media_file_types.h"
#include "core/media/playback_speed.h"
#include "core/repeater/repeater_settings.h"
#include "core/repeater/sentence_loop.h"

#include <QRegularExpression>

#include <algorithm>

namespace lirra {

namespace {

const QString SpeedKey = QStringLiteral("speed");

// "http://…", "rtsp://…", "file:…": handed to the player as it is.
bool isAddress(const QString &caption)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:(//|[^\\\\/])"));
    // size() > 2 keeps at(1) in range, and a colon as the second character marks a drive letter,
    // so "H:\a.mp3" is never taken as an address.
    return caption.size() > 2 && caption.at(1) != QLatin1Char(':') && scheme.match(caption).hasMatch();
}

// A Windows drive path ("H:\…") or an absolute local path.
bool isDrivePath(const QString &caption)
{
    // "H:\a.mp3" and "/home/a.mp3" count, but a bare name such as "a.mp3" does not, so a mark's
    // lesson with such a caption goes to the player unchanged.
    return (caption.size() >= 2 && caption.at(1) == QLatin1Char(':')) || caption.startsWith(QLatin1Char('/'));
}

QString positionCaption(qint64 ms)
{
    return captionFromTenths(tenthsFromMs(ms));
}

} // namespace

// Both opened and lengthChanged run onClipLength, so markers and the sentence loop are redone
// whenever the clip's length becomes known or changes; the sound's signals are passed straight on.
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

qsizetype RepeaterController::loadedShownLesson() const
{
    // Negative when the clip does not hold the selected lesson; callers test for < 0 before
    // reading the marks of m_clip.lesson().
    return m_clip.ifLoaded(m_library.selectedLesson());
}

// ---- loading a clip ----

std::optional<QString> RepeaterController::mediaSourceFor(qsizetype lesson, bool forMark)
{
    // Tried in order: an address as it is, a stored path that resolves, a mark's non-drive caption
    // as it is, and only then a file dialog.
    const QString caption = m_library.captionOf(lesson);
    if (isAddress(caption))
        return caption;
    const QString found = m_paths.resolveStoredPath(caption);
    if (!found.isEmpty())
        return found;
    // A mark's lesson whose caption names no drive path is handed over as it is.
    if (forMark && !isDrivePath(caption))
        return caption;
    // Held for the dialog's lifetime, so onClipPositionChanged makes no loop seek and
    // functionKeyPressed ignores keys while the dialog is open.
    m_inMediaDialog = true;
    const QString chosen = m_dialogs.openFileName(forMark ? QStringLiteral("出错：文件不存在，请选择正确的声音文件！")
                                                          : QStringLiteral("请选择一个声音文件："),
                                                  m_paths.mediaFolder() + QLatin1Char('/'), mediaFileFilter());
    m_inMediaDialog = false;
    // A cancelled dialog yields nullopt, so loadClip returns false and nothing is loaded.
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
    loadSource(lesson, *source, startMs, play);
    return true;
}

void RepeaterController::loadSource(qsizetype lesson, const QString &source, qint32 startMs, bool play)
{
    // Markers are cleared first so the previous lesson's markers do not stay on the strip;
    // onClipLength lays them out again once the new clip reports its length.
    m_sentences.clearMarkers();
    m_clip.load(lesson, source, startMs, play);
    m_sound.prepare(source);
}

void RepeaterController::onClipLength()
{
    // Marker positions and the loop range of a sentence both take the clip length, so both are
    // redone here.
    m_sentences.layOutMarkers();
    applySentenceLoop();
}

qint32 RepeaterController::restartMs() const
{
    const qsizetype row = m_library.selectedMarkRow();
    // 0 when no mark row is selected or the shown lesson is not in the player; otherwise the
    // selected mark's start, clamped by LoadedClip::clampedMs.
    if (row < 0 || loadedShownLesson() < 0)
        return 0;
    return LoadedClip::clampedMs(m_library.markStartsMs(m_clip.lesson()).at(row));
}

void RepeaterController::onClipPositionChanged()
{
    const qint32 position = m_clipPlayer.clip_get_position();
    const qint32 length = m_clipPlayer.clip_get_length();
    // The position rule behind the player's own loop: back to the sentence's start once past it.
    const qsizetype row = m_library.selectedMarkRow();
    // The seek runs only for a selected mark of the loaded lesson on an open clip, and never while
    // the media dialog is open.
    if (row >= 0 && m_clip.isOpen() && !m_inMediaDialog && loadedShownLesson() >= 0) {
        const QList<qint64> starts = m_library.markStartsMs(m_clip.lesson());
        if (const std::optional<LoopRange> range = sentenceLoopRange(starts, row, length)) {
            // sentenceLoopSeek is told whether the row is the last one and returns a position only
            // when a seek is due.
            if (const std::optional<qint32> seek = sentenceLoopSeek(*range, row + 1 == starts.size(), position))
                m_clipPlayer.clip_set_position(*seek);
        }
    }
    // Rebuilt on every position change; the text goes out with positionLineChanged and the raw
    // numbers with positionChanged.
    m_positionLine = QStringLiteral("▲播放位置/总长度： ") + positionCaption(position) + QStringLiteral(" / ")
                     + positionCaption(length);
    emit positionLineChanged(m_positionLine);
    emit positionChanged(position, length);
}

void RepeaterController::applySentenceLoop()
{
    if (!m_clip.isOpen() || loadedShownLesson() < 0)
        return;
    const qsizetype row = m_library.selectedMarkRow();
    const std::optional<LoopRange> range =
        row < 0 ? std::nullopt
                : sentenceLoopRange(m_library.markStartsMs(m_clip.lesson()), row, m_clipPlayer.clip_get_length());
    // No selected mark, or no range for it, clears the player's loop.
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
    // Both the waveform and the markers get the new width; RepeaterSentences lays its markers out
    // again only when the width changed.
    m_sound.setStripWidth(widthTwips);
    m_sentences.setStripWidth(widthTwips);
}

void RepeaterController::setVideoWindowVisible(bool visible)
{
    m_videoVisible = visible;
}

// ---- keys and buttons ----

void RepeaterController::functionKeyPressed(int number)
{
    // Every function key is ignored while the sound decodes or the media dialog is open.
    if (m_sound.decoding() || m_inMediaDialog)
        return;
    switch (number) {
    case 8:
        playOrPause();
        break;
    case 9:
    case 10:
        // F9 goes to the previous sibling mark and F10 to the next; step does nothing when no mark
        // is selected.
        m_sentences.step(number == 9 ? -1 : +1);
        break;
    case 11:
        // The text of a selected mark is committed before the selection moves to the node at the
        // next index.
        if (m_library.selectedMarkRow() >= 0)
            commitLessonText();
        selectNode(m_library.selected() + 1);
        break;
    case 12:
        m_sentences.addAtPlayingPosition(RepeaterSentences::Source::HotKey);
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

void RepeaterController::toolbarStep(int direction)
{
    const qsizetype selected = m_library.selected();
    if (!m_document.tree().contains(selected))
        return;
    // With a mark selected the button moves between sentences, pausing around the change of
    // selection and playing after it.
    if (m_library.selectedMarkRow() >= 0) {
        m_clipPlayer.clip_toggle_pause();
        m_sentences.step(direction);
        m_clipPlayer.clip_play();
        return;
    }
    // Otherwise it seeks by StepMs, and only in the shown lesson's open clip.
    if (selected != loadedShownLesson() || !m_clip.isOpen())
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
    // A backward step within StepMs of the start goes to 1 ms; every other target is clamped by
    // LoadedClip::clampedMs.
    m_clipPlayer.clip_set_position(direction < 0 ? (position <= StepMs ? 1 : LoadedClip::clampedMs(position - StepMs))
                                                 : LoadedClip::clampedMs(position + StepMs));
    m_clipPlayer.clip_play();
}

void RepeaterController::positionSliderMoved(qint32 positionMs)
{
    // The slider does nothing while decoding, and a negative value is sent as 0.
    if (m_sound.decoding())
        return;
    m_clipPlayer.clip_set_position(std::max(0, positionMs));
}

void RepeaterController::say(const QString &text)
{
    if (text == m_statusLine)
        return;
    m_statusLine = text;
    emit statusLineChanged(text);
}

// ---- speed ----

void RepeaterController::loadSpeed()
{
    // The stored value, with NormalSpeedTenths as the default, is applied to the player and
    // announced even when it equals the old one.
    m_speedTenths = speedTenthsFromSetting(repeaterSetting(m_settings, SpeedKey, speedSetting(NormalSpeedTenths)));
    m_clipPlayer.clip_set_speed(speedOfTenths(m_speedTenths));
    emit speedChanged(m_speedTenths);
}

void RepeaterController::setSpeedTenths(int tenths)
{
    // The speed reaches the player on every call, but it is saved and announced only when the
    // clamped value changed.
    tenths = clampedSpeedTenths(tenths);
    m_clipPlayer.clip_set_speed(speedOfTenths(tenths));
    if (tenths == m_speedTenths)
        return;
    m_speedTenths = tenths;
    saveRepeaterSetting(m_settings, SpeedKey, speedSetting(tenths));
    emit speedChanged(tenths);
}

void RepeaterController::speedKeyPressed(QChar key)
{
    if (const std::optional<int> tenths = speedTenthsAfterKey(m_speedTenths, key))
        setSpeedTenths(*tenths);
}

} // namespace lirra

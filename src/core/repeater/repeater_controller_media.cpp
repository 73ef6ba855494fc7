// RepeaterController: the playback side of the repeater — the clip of the shown lesson, its
// decoded waveform, the breakpoint strip's markers and marks, sentence repeat, the position line
// and the hot keys F8 to F12.

#include "core/repeater/repeater_controller.h"

#include "core/common/time_caption.h"
#include "core/media/media_file_types.h"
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
    connect(&m_clipPlayer, &ClipPlayer::clip_opened, this, [this] { onClipOpened(); });
    connect(&m_clipPlayer, &ClipPlayer::clip_state_changed, this,
            [this](int, int newState) { onClipStateChanged(newState); });
    connect(&m_clipPlayer, &ClipPlayer::clip_position_changed, this, [this] { onClipPositionChanged(); });
    if (m_decoder) {
        connect(m_decoder, &Mp3Decoder::mp3_done, this, [this] { onMp3Done(); });
        connect(m_decoder, &Mp3Decoder::mp3_progress, this, &RepeaterController::decodeProgress);
    }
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
                                         m_paths.mediaFolder() + QLatin1Char('/'), mediaFileFilter())
                : m_dialogs.openFileName(QStringLiteral("请选择一个声音文件："),
                                         m_paths.mediaFolder() + QLatin1Char('/'), mediaFileFilter());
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
    loadSource(*source, startMs, play);
    return true;
}

void RepeaterController::loadSource(const QString &source, qint32 startMs, bool play)
{
    m_clipSource = source;
    m_markers.clear();
    emit markersChanged();
    // Cleared before the player is called: its state reports may come inside the calls.
    m_markerReload = true;
    m_playAfterReload = play;
    m_playedSinceLoad = false;
    m_knownLengthMs = 0;
    m_clipPlayer.clip_clear_loop();
    m_clipPlayer.clip_set_source(source);
    m_clipPlayer.clip_set_position(startMs);
    m_clipPlayer.clip_play();
    if (!play)
        m_clipPlayer.clip_pause();
    if (!m_skipMediaPreparation)
        prepareWaveform(source);
    // A player that knows the length at once has nothing more to report.
    finishReloadWhenLengthKnown();
}

void RepeaterController::finishReload()
{
    m_markerReload = false;
    m_knownLengthMs = m_clipPlayer.clip_get_length();
    layOutMarkers();
    applySentenceLoop();
}

// The markers of a loaded clip are laid once its length is known, whichever event tells it.
void RepeaterController::finishReloadWhenLengthKnown()
{
    if (m_markerReload && m_clipPlayer.clip_get_state() != ClipPlayer::Contacting && m_clipPlayer.clip_get_length() > 0)
        finishReload();
}

void RepeaterController::onClipOpened()
{
    finishReloadWhenLengthKnown();
}

void RepeaterController::onClipStateChanged(int newState)
{
    finishReloadWhenLengthKnown();
    switch (newState) {
    case ClipPlayer::Buffering:
    case ClipPlayer::Playing:
    case ClipPlayer::Seeking:
        if (newState == ClipPlayer::Playing)
            m_playedSinceLoad = true;
        setPlayButtonDown(true);
        break;
    case ClipPlayer::Paused:
        setPlayButtonDown(false);
        break;
    case ClipPlayer::Stopped:
        // A clip that ran to its end is loaded again and parked at the selection's start with its
        // markers; once per clip that played, so a clip that ends at once is not restarted forever.
        if (m_playedSinceLoad && !m_markerReload && !m_clipSource.isEmpty()) {
            m_playedSinceLoad = false;
            const qsizetype row = selectedMarkRow();
            const qint64 start = row >= 0 ? markStartsMs(lessonShown()).at(row) : 0;
            m_markerReload = true;
            m_playAfterReload = false;
            m_clipPlayer.clip_set_source(m_clipSource);
            m_clipPlayer.clip_set_position(clampedMs(start));
            m_clipPlayer.clip_play();
            m_clipPlayer.clip_pause();
            // Parked, it has not played since this load, whatever the calls reported.
            m_playedSinceLoad = false;
            finishReloadWhenLengthKnown();
        }
        setPlayButtonDown(false);
        break;
    default:
        break;
    }
}

void RepeaterController::onClipPositionChanged()
{
    finishReloadWhenLengthKnown();
    const qint32 position = m_clipPlayer.clip_get_position();
    const qint32 length = m_clipPlayer.clip_get_length();
    if (!m_markerReload && length > 0 && length != m_knownLengthMs) {
        m_knownLengthMs = length;
        layOutMarkers();
        applySentenceLoop();
    }
    // The position rule behind the player's own loop: back to the sentence's start once past it.
    const qsizetype row = selectedMarkRow();
    if (row >= 0 && !m_markerReload && !m_inMediaDialog && lessonShown() == m_loadedLesson) {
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
    if (m_markerReload || lessonShown() < 0 || lessonShown() != m_loadedLesson)
        return;
    const qsizetype row = selectedMarkRow();
    const std::optional<LoopRange> range =
        row < 0 ? std::nullopt : sentenceLoopRange(markStartsMs(m_loadedLesson), row, m_clipPlayer.clip_get_length());
    if (range)
        m_clipPlayer.clip_set_loop(range->startMs, range->endMs);
    else
        m_clipPlayer.clip_clear_loop();
}

void RepeaterController::setPlayButtonDown(bool down)
{
    if (m_playButtonDown == down)
        return;
    m_playButtonDown = down;
    emit playButtonChanged(down);
}

// ---- waveform ----

void RepeaterController::prepareWaveform(const QString &source)
{
    // The decoder lets go of the file before it is deleted; the strip stays empty until the new
    // decoding is done, also when it fails. A reading still running is dropped.
    if (m_decoder)
        m_decoder->mp3_close();
    ++*m_waveformReading;
    ++*m_pauseAnalysis;
    m_endDecodingWhenDrawn = false;
    m_waveReady = false;
    m_pauses = {};
    m_pausesReady = false;
    m_pausesPending = false;
    removeScratchWav();
    m_waveform.clear();
    emit waveformChanged();
    if (!m_decoder)
        return;
    m_decoder->mp3_open(source, m_paths.repeaterScratchWav());
    if (!m_decoding) {
        m_decoding = true;
        emit decodingChanged(true);
    }
    m_decoder->mp3_start();
    m_decoder->mp3_set_mode(1);
}

void RepeaterController::removeScratchWav()
{
    const QString scratch = m_paths.repeaterScratchWav();
    if (!m_mediaRunner || !QFile::exists(scratch)) {
        QFile::remove(scratch);
        return;
    }
    // Freeing a long lesson's copy keeps the file system busy for most of a second: the copy is
    // renamed out of the decoder's way at once and deleted on the runner's thread (a reading
    // that still has it mapped keeps it until it is done).
    QStringList doomed;
    // Copies moved aside by an earlier run that ended before deleting them go too, once.
    if (!m_oldCopiesSwept) {
        m_oldCopiesSwept = true;
        const QFileInfo info(scratch);
        const QDir folder = info.dir();
        for (const QString &name : folder.entryList({info.fileName() + QStringLiteral(".old*")}, QDir::Files))
            doomed << folder.filePath(name);
    }
    QString moved;
    do
        moved = scratch + QStringLiteral(".old%1").arg(++m_scratchSerial);
    while (QFile::exists(moved));
    if (!QFile::rename(scratch, moved)) {
        QFile::remove(scratch);
        moved.clear();
    }
    if (!moved.isEmpty())
        doomed << moved;
    if (!doomed.isEmpty())
        m_mediaRunner->run([doomed] { for (const QString &path : doomed) QFile::remove(path); }, [] {});
}

void RepeaterController::onMp3Done()
{
    if (!m_decoding)
        return;
    m_waveReady = m_decoder->lastError().isEmpty();
    // Still behind the wait window: the pauses are known before the first breakpoint is set.
    m_endDecodingWhenDrawn = true;
    analysePauses();
    computeWaveform();
}

void RepeaterController::computeWaveform()
{
    const quint64 reading = ++*m_waveformReading;
    // 8-bit sound and a copy that cannot be read are not drawn.
    if (!m_waveReady || m_stripWidthTwips <= 0) {
        showWaveform({});
        return;
    }
    const QString path = m_paths.repeaterScratchWav();
    const int width = m_stripWidthTwips;
    if (!m_mediaRunner) {
        showWaveform(wavWaveformLines(path, width));
        return;
    }
    // Read on the runner's thread; a reading overtaken by a newer one (another lesson, another
    // width) stops reading and is dropped.
    auto latest = m_waveformReading;
    auto lines = std::make_shared<QList<WaveformLine>>();
    QPointer<RepeaterController> self(this);
    m_mediaRunner->run(
        [path, width, latest, reading, lines] {
            *lines = wavWaveformLines(path, width, [&] { return latest->load() != reading; });
        },
        [self, latest, reading, lines] {
            if (self && latest->load() == reading)
                self->showWaveform(std::move(*lines));
        });
}

void RepeaterController::showWaveform(QList<WaveformLine> lines)
{
    m_waveform = std::move(lines);
    emit waveformChanged();
    if (m_endDecodingWhenDrawn) {
        m_endDecodingWhenDrawn = false;
        endDecodingWhenReady();
    }
}

void RepeaterController::endDecodingWhenReady()
{
    if (!m_decoding || m_endDecodingWhenDrawn || m_pausesPending)
        return;
    m_decoding = false;
    emit decodingChanged(false);
}

void RepeaterController::setStripWidth(int widthTwips)
{
    if (widthTwips == m_stripWidthTwips)
        return;
    m_stripWidthTwips = widthTwips;
    computeWaveform();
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
    if (lesson >= 0 && !m_markerReload) {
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
    if (m_decoding || m_inMediaDialog)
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
    const int state = m_clipPlayer.clip_get_state();
    if (state == ClipPlayer::Paused)
        m_clipPlayer.clip_play();
    else if (state == ClipPlayer::Playing)
        m_clipPlayer.clip_toggle_pause();
}

void RepeaterController::playButtonClicked()
{
    playOrPause();
    // The button shows the player's state, not the click.
    emit playButtonChanged(m_playButtonDown);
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
    m_clipPlayer.clip_toggle_pause();
    if (selectedMarkRow() >= 0) {
        stepSentence(direction);
    } else if (m_selected == lessonShown()) {
        const qint64 position = m_clipPlayer.clip_get_position();
        const qint64 length = m_clipPlayer.clip_get_length();
        if (direction < 0)
            m_clipPlayer.clip_set_position(position < 3001 ? 1 : clampedMs(position - 3000));
        else
            m_clipPlayer.clip_set_position(position + 3000 >= length ? clampedMs(length - 1) : clampedMs(position + 3000));
    }
    m_clipPlayer.clip_play();
}

void RepeaterController::positionSliderMoved(qint32 positionMs)
{
    if (m_decoding)
        return;
    m_clipPlayer.clip_set_position(std::max(0, positionMs));
}

void RepeaterController::playMark(qsizetype position)
{
    if (m_decoding)
        return;
    selectNode(position + 1);
    if (m_selected == position && m_clipPlayer.clip_get_state() == ClipPlayer::Paused)
        m_clipPlayer.clip_play();
}

// ---- adding marks ----

void RepeaterController::addMarkAtPlayingPosition(MarkSource source)
{
    const qsizetype lesson = lessonShown();
    if (lesson < 0 || lesson != m_loadedLesson)
        return;
    if (source == MarkSource::HotKey && m_clipPlayer.clip_get_state() == ClipPlayer::Playing)
        m_clipPlayer.clip_toggle_pause();
    const qint64 tenths = tenthsFromMs(m_clipPlayer.clip_get_position());
    if (tooCloseToStripEnd(tenths, m_clipPlayer.clip_get_length(), m_stripWidthTwips))
        return;
    addMark(lesson, tenths, source);
}

void RepeaterController::stripPressed(double xTwips, bool addMarkHere)
{
    const qsizetype lesson = lessonShown();
    if (m_decoding || lesson < 0)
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

void RepeaterController::addMark(qsizetype lesson, qint64 tenths, MarkSource source)
{
    tenths = snapped(lesson, tenths);
    const QString caption = captionFromTenths(tenths);
    const qint32 length = m_clipPlayer.clip_get_length();
    const std::optional<double> x = markerLeftTwips(tenths, length, m_stripWidthTwips);
    if (!x)
        return;
    // Refused on an existing mark: the same time, or on the strip within 60 twips of its marker.
    for (qint64 start : markStartsMs(lesson)) {
        if (start < 0)
            continue;
        if (source == MarkSource::Strip) {
            const std::optional<double> other = markerLeftTwips(start / 100, length, m_stripWidthTwips);
            if (other && std::abs(*other - *x) < 60.0)
                return;
        } else if (start / 100 == tenths) {
            return;
        }
    }
    if (m_document.nodeCount() >= MaxLibraryNodes) {
        m_messages.showMessage(QStringLiteral("听写库已有 %1 个节点，不能再添加节点。").arg(m_document.nodeCount()),
                               QString(), MessageIcon::Information);
        return;
    }
    commitLessonText();
    TextLibrary sorted;
    sorted.content() = m_document.content();
    const std::optional<qsizetype> added = insertMark(sorted.content(), m_document.tree(), lesson, caption);
    if (!added)
        return;
    sorted.sortSiblings(*added);
    m_document.replaceContent(std::move(sorted.content()));
    // The library is shown from memory: a failed save keeps the new mark and every edit.
    if (source != MarkSource::HotKey)
        saveLibrary();
    qsizetype mark = -1;
    for (qsizetype m : m_document.tree().childrenOf(lesson)) {
        if (m_document.content().nodes.at(m).captionText() == caption)
            mark = m;
    }
    if (mark < 0)
        return;
    selectNode(mark + 1);
    insertMarkText(caption, source == MarkSource::HotKey ? MarkTarget::ShownBox : MarkTarget::BothBoxes);
    emit marksChanged(lesson);
    // F12 always leaves the player playing.
    if (source == MarkSource::HotKey && m_clipPlayer.clip_get_state() == ClipPlayer::Paused)
        m_clipPlayer.clip_play();
}

// ---- markers pressed and dragged ----

void RepeaterController::markerPressed(int number)
{
    const qsizetype lesson = lessonShown();
    if (m_decoding || lesson < 0)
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
    if (m_decoding || lesson < 0 || number < 1 || number > m_markers.size())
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
    if (m_decoding || lesson < 0 || number < 2)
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

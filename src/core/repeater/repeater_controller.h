#pragma once
// The repeater window's sequence without the window. It coordinates the classes that each own one
// rule: LibrarySelection (the library file, the selection, edits of the tree), LessonTexts (a box
// is committed only into the lesson it shows), LessonMarkTexts (the marks in the texts),
// LoadedClip (the player's clip as one state), LessonSound (decoding, waveform, pauses) and
// RepeaterSentences (markers, breakpoints, cutting, subtitles). It keeps the window's interface:
// the window binds its controls to the signals and forwards its events; everything it shows
// comes from here. selectNode is the one way a node is shown.
//
// Node indexes are 1-based where the name says "index" (selectNode, realindex); every other
// number is a 0-based record position.

#include "core/common/app_paths.h"
#include "core/common/background_runner.h"
#include "core/common/clock.h"
#include "core/common/file_dialog_port.h"
#include "core/common/launcher_port.h"
#include "core/common/message_sink.h"
#include "core/common/settings_store.h"
#include "core/common/timer_factory.h"
#include "core/media/clip_player.h"
#include "core/media/mp3_decoder.h"
#include "core/media/silence_finder.h"
#include "core/repeater/lesson_text_port.h"
#include "core/repeater/lesson_mark_texts.h"
#include "core/repeater/lesson_sound.h"
#include "core/repeater/lesson_texts.h"
#include "core/repeater/library_document.h"
#include "core/repeater/library_selection.h"
#include "core/repeater/loaded_clip.h"
#include "core/repeater/node_toolbar.h"
#include "core/repeater/repeater_sentences.h"
#include "core/repeater/waveform_lines.h"

#include <QObject>

#include <optional>

namespace lirra {

class RepeaterController : public QObject {
    Q_OBJECT
public:
    RepeaterController(const AppPaths &paths, const SettingsStore &settings, MessageSink &messages,
                       FileDialogPort &dialogs, LessonTextPort &texts, LauncherPort &launcher,
                       ClipPlayer &clipPlayer, Mp3Decoder *decoder, TimerFactory &timers, const Clock &clock,
                       QObject *parent = nullptr);

    static QString windowTitleBase() { return QStringLiteral("Lirra复读机 V3.0"); }

    const LibraryDocument &document() const { return m_document; }
    qsizetype selectedPosition() const { return m_library.selected(); }
    // The lesson whose media is in the player, -1 before the first.
    qsizetype loadedLesson() const { return m_clip.lesson(); }
    bool editMode() const { return m_lessonTexts.editMode(); }
    bool treePaneShown() const { return m_treeShown; }
    bool dictationEnabled() const { return m_dictationEnabled; }
    const NodeToolbarState &nodeToolbar() const { return m_library.nodeToolbar(); }
    const QString &windowCaption() const { return m_windowCaption; }
    const QString &mediaLine() const { return m_mediaLine; }

    // Window load: the library named by the settings (the default one, remembered at once, when
    // none is), shown at the remembered lesson.
    void load();
    // The start-up tick of a repeater started with an argument: the library again, at node 1.
    void startUpTick();
    // Window unload: the text on screen goes into its lesson and the library is saved. Runs once;
    // then unloaded() is emitted and the process is to end.
    void unload();

    // Reads the library at its current path and shows startIndex (node 1 when it names no node).
    // A library that cannot be read is reported once, naming the file and the reason; the tree
    // and both texts are then empty and nothing is written until another library is opened.
    void loadLibrary(qsizetype startIndex);
    // Writes the library; a failure is reported naming the file, the memory copy stays.
    bool saveLibrary();
    // The one way to show a node (1-based index).
    void selectNode(qsizetype index);
    // Copies the text on screen into the lesson it shows (see LessonTexts).
    void commitLessonText() { m_lessonTexts.commit(); }

    // ---- 自动对时 (AutoTiming does the work) ----
    // The lesson shown when its sound is the one loaded and no decoding runs; -1 otherwise.
    qsizetype lessonForTiming() const;
    // The loaded lesson's sound: its decoded copy when that is ready, else what the player plays.
    QString loadedSource() const;
    // Takes `content` as the library (the lesson's text and marks changed in one step), saves it
    // and shows the lesson's first mark.
    void replaceLessonContent(LibraryContent content, qsizetype lesson);

    void mainToolbarClicked(const QString &key);
    void mainMenuClicked(const QString &key);
    void nodeToolbarClicked(const QString &key);
    // The tree pane's own close button.
    void treePaneCloseClicked();

    // Tree events. The press comes before the tree moves its selection.
    void treeMousePressed();
    void treeArrowKeyPressed();
    void treeNodeClicked(qsizetype position);
    void treeNodeExpanded(qsizetype position);
    void treeNodeCollapsed(qsizetype position);

    // Node operations (the node toolbar's buttons call them when enabled).
    void addLesson();
    void deleteSelection();
    void changeMediaFile();
    void moveNodeUp();
    void moveNodeDown();
    void shiftMark(int step) { m_sentences.shiftMark(step); }

    // ---- playback, waveform and breakpoint strip ----

    using Marker = RepeaterSentences::Marker;

    // The main player: the video window shows its pictures and sends it play, pause and seeks.
    ClipPlayer &clipPlayer() { return m_clipPlayer; }
    // Where the waveform is read and the previous lesson's decoded copy deleted, away from the
    // user-interface thread; the runner must outlive this object or be destroyed with its work
    // done. Without one (the default) both happen within the calls.
    void setMediaRunner(BackgroundRunner *runner) { m_sound.setRunner(runner); }
    // True from the start of a decoding until its waveform and pauses are read; the window takes
    // no input meanwhile but the wait window's cancel.
    bool decoding() const { return m_sound.decoding(); }
    // The wait window's 取消: the lesson plays without a waveform and its pauses.
    void cancelDecoding();
    const QList<WaveformLine> &waveform() const { return m_sound.waveform(); }
    const QList<Marker> &markers() const { return m_sentences.markers(); }
    int stripWidthTwips() const { return m_sentences.stripWidthTwips(); }
    // The "播放" button is down while the player plays, buffers or seeks.
    bool playButtonDown() const { return m_clip.playButtonDown(); }
    const QString &positionLine() const { return m_positionLine; }
    // A short word on what the last action did or why it was refused (a breakpoint moved to a
    // pause, one refused near another); empty when there is nothing to say.
    const QString &statusLine() const { return m_statusLine; }
    static constexpr qint64 MinSentenceTenths = RepeaterSentences::MinSentenceTenths;
    static constexpr qint64 PutBackWithinMs = RepeaterSentences::PutBackWithinMs;

    // The strip's width (W); the waveform and the markers are laid out again for it.
    void setStripWidth(int widthTwips);
    // Whether the video window is shown: a newly loaded clip then plays at once.
    void setVideoWindowVisible(bool visible);
    // F8 to F12 (8..12), whatever the modifiers; ignored while decoding.
    void functionKeyPressed(int number);
    // A press on the strip at x twips: `addMark` for the right button or Shift + left, else a pick.
    void stripPressed(double xTwips, bool addMark) { m_sentences.stripPressed(xTwips, addMark); }
    // Marker `number` (1-based) pressed, dragged with the mouse offsetTwips right of its left edge
    // (left button down), released.
    void markerPressed(int number) { m_sentences.markerPressed(number); }
    void markerDragged(int number, double offsetTwips) { m_sentences.markerDragged(number, offsetTwips); }
    void markerReleased(int number) { m_sentences.markerReleased(number); }
    // The position slider under the player moved by the user.
    void positionSliderMoved(qint32 positionMs);

    // ---- time marks in the lesson text ----
    // Where a new mark is written (see LessonMarkTexts).
    using MarkTarget = LessonMarkTexts::Target;
    // Writes the mark of `caption` into the selected lesson's text where its sentence begins (see
    // newMarkPosition; `caret` is the caret of the box on screen, -1 for none), blue, 9 points,
    // not bold.
    void insertMarkText(const QString &caption, MarkTarget target, int caret = -1);
    // Gives the reader's text a mark for each mark of the selected lesson that it lacks: an old
    // six-character mark of the caption is completed in place, the others go to the top in tree
    // order. The change reaches the lesson at the next commitLessonText.
    void reconcileMarks();
    // Selects the mark of `caption` (the first "【" + caption) in the reader.
    void highlightMark(const QString &caption);
    // What the pointer over a text box shows after a hover step.
    using MarkPointer = LessonMarkTexts::Pointer;
    // A mouse move over the reader (or the editor, in edit mode) with no button held;
    // `characterPosition` is the plain-text position under the pointer, -1 for none. Over a mark
    // with "00" inside, the reader takes the focus and the mark is selected (and made blue unless
    // it is the selected mark's). The first step after a key in the editor does nothing.
    MarkPointer hoverMark(int characterPosition);
    // A click in the reader: the mark at the caret (see markAfterCaret) of a mark node of the
    // selected lesson is selected with selectNode; any other click does nothing.
    void clickMark();
    // A key pressed in the editor: the next hover step is skipped.
    void editorKeyPressed();
    // The mark of `oldCaption` in `lesson`'s text gets `newCaption`, in the editor (stored into
    // the lesson when found) and in the reader. For a mark that was moved or shifted.
    void retimeMarkText(qsizetype lesson, const QString &oldCaption, const QString &newCaption);

    // ---- speed, pauses and subtitles ----
    // The playback speed in tenths (5..20), remembered in the settings; times stay media time.
    int speedTenths() const { return m_speedTenths; }
    // Sets (clamped), applies to the player and remembers the speed.
    void setSpeedTenths(int tenths);
    // "[" slower, "]" faster, a backslash back to the normal speed; other keys do nothing.
    void speedKeyPressed(QChar key);
    // Breakpoints from F12, the toolbar and the strip move to the speech after a pause; remembered.
    bool snapToPauses() const { return m_sentences.snapToPauses(); }
    void setSnapToPauses(bool on) { m_sentences.setSnapToPauses(on); }
    // The pauses of the loaded lesson's decoded sound; null until the decoding is done and analysed.
    const SilenceReport *loadedPauses() const { return m_sound.pauses(); }
    // Replaces the marks of the selected lesson by one per sentence found at its pauses (asks
    // first when it has marks); the lesson text loses the old marks and gets the new ones.
    void autoCutLesson() { m_sentences.autoCutLesson(); }
    // A new lesson for a chosen media file from a chosen LRC or SRT file; the library is saved.
    // A file that cannot be read leaves the library as it was and names the line.
    void importSubtitles() { m_sentences.importSubtitles(); }
    // The selected lesson to a chosen LRC or SRT file.
    void exportSubtitles() { m_sentences.exportSubtitles(); }

signals:
    void selectionChanged(qsizetype position);
    void nodeToolbarChanged();
    void editModeChanged(bool on);
    void treePaneChanged(bool shown);
    void dictationChanged();
    void windowCaptionChanged(const QString &caption);
    void mediaLineChanged(const QString &line);
    void treeFocusRequested();
    void unloaded();
    void decodingChanged(bool decoding);
    void decodeProgress(double fraction);
    void waveformChanged();
    void markersChanged();
    void playButtonChanged(bool down);
    void positionLineChanged(const QString &line);
    void statusLineChanged(const QString &line);
    // Every position report of the main player: position and length in ms.
    void positionChanged(qint32 positionMs, qint32 lengthMs);
    // The marks of a lesson (0-based position) were added, moved or re-ordered.
    void marksChanged(qsizetype lesson);
    void speedChanged(int tenths);

private:
    void showEmpty();
    // Shows the node at `position` as selected and asks the tree to take the focus.
    void showEdited(std::optional<qsizetype> position);
    void setEditMode(bool on);
    void setTreePaneShown(bool shown);
    void exportCourse();
    void updateMediaLineAndCaption(qsizetype position);
    void setDictationEnabled(bool enabled);

    // Playback steps of selectNode and the player's and decoder's events.
    void connectMedia();
    void showNode(qsizetype index);
    void playButtonClicked();
    std::optional<QString> mediaSourceFor(qsizetype lesson, bool forMark);
    bool loadClip(qsizetype lesson, bool forMark, qint32 startMs, bool play);
    void loadSource(qsizetype lesson, const QString &source, qint32 startMs, bool play);
    void onClipPositionChanged();
    // The loaded clip's length is known or changed: its markers and repeat range are laid again.
    void onClipLength();
    // Where a clip that ran to its end is parked again: the selected sentence's start, or 0.
    qint32 restartMs() const;
    void applySentenceLoop();
    // The lesson shown when its clip is the loaded one; -1 otherwise.
    qsizetype loadedShownLesson() const;
    void playOrPause();
    // 上句/下句: a mark selected steps to the sentence before or after; a lesson moves StepMs.
    void toolbarStep(int direction);
    static constexpr qint64 StepMs = 3000;
    void say(const QString &text);
    void loadSpeed();

    const AppPaths &m_paths;
    const SettingsStore &m_settings;
    MessageSink &m_messages;
    FileDialogPort &m_dialogs;
    LessonTextPort &m_texts;
    LauncherPort &m_launcher;
    ClipPlayer &m_clipPlayer;
    Mp3Decoder *m_decoder = nullptr;

    LibraryDocument m_document;
    LessonTexts m_lessonTexts{m_document, m_texts};
    LessonMarkTexts m_markTexts{m_document, m_lessonTexts, m_texts};
    LibrarySelection m_library;
    LoadedClip m_clip{m_clipPlayer, [this] { return restartMs(); }};
    LessonSound m_sound{m_paths, m_decoder};
    RepeaterSentences m_sentences;

    bool m_treeShown = true;
    bool m_dictationEnabled = false;
    bool m_firstShow = true;
    bool m_unloaded = false;
    QString m_windowCaption;
    QString m_mediaLine;
    bool m_videoVisible = false;
    // A media file dialog's event loop may deliver clicks and timers: one selectNode at a time,
    // the start-up tick held until the dialog is done.
    bool m_inMediaDialog = false;
    bool m_startUpTickPending = false;
    QString m_positionLine;
    QString m_statusLine;
    int m_speedTenths = 10;
};

} // namespace lirra

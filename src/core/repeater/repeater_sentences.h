#pragma once
// The sentences of the shown lesson: its marks as markers on the breakpoint strip, the steps from
// sentence to sentence (F9, F10), new marks from F12, the button and the strip (pulled to the
// speech after a pause when snapping is on, refused near another, put back by a second F12),
// markers dragged, a lesson cut at its pauses, and lessons to and from subtitle files.
//
// It changes the records through the library and the texts through LessonMarkTexts, and asks its
// owner to show the node it moved to; whatever it says goes to the status line through `say`.

#include "core/common/app_paths.h"
#include "core/common/clock.h"
#include "core/common/file_dialog_port.h"
#include "core/common/message_sink.h"
#include "core/common/settings_store.h"
#include "core/media/clip_player.h"
#include "core/repeater/lesson_mark_texts.h"
#include "core/repeater/lesson_sound.h"
#include "core/repeater/lesson_texts.h"
#include "core/repeater/library_selection.h"
#include "core/repeater/time_marks.h"
#include "core/repeater/loaded_clip.h"

#include <QObject>

#include <functional>
#include <optional>

namespace lirra {

class RepeaterSentences : public QObject {
    Q_OBJECT
public:
    struct Ports {
        LibrarySelection &library;
        LessonTexts &texts;
        LessonMarkTexts &markTexts;
        LessonTextPort &boxes;
        const LoadedClip &clip;
        ClipPlayer &player;
        const LessonSound &sound;
        MessageSink &messages;
        FileDialogPort &dialogs;
        const AppPaths &paths;
        const SettingsStore &settings;
        const Clock &clock;
        // Shows a node (0-based record position) as a tree click would.
        std::function<void(qsizetype position)> show;
        // A short word for the status line; empty clears it.
        std::function<void(const QString &text)> say;
    };

    // A marker of the strip: one per mark of the shown lesson, in mark order; `selected` is the
    // selected mark's (drawn red, the others yellow).
    struct Marker {
        double leftTwips = 0;
        bool selected = false;
        bool operator==(const Marker &) const = default;
    };
    // Where a new mark comes from: F12 holds the player while it is written and keeps it playing;
    // the strip refuses a mark near another's marker; the button and the strip save at once.
    enum class Source { HotKey, Button, Strip };

    // Breakpoints nearer than this to another (after snapping) are refused.
    static constexpr qint64 MinSentenceTenths = ShortestSentenceTenths;
    // A second F12 within this time on a breakpoint moved to a pause puts it back where pressed.
    static constexpr qint64 PutBackWithinMs = 1000;

    explicit RepeaterSentences(const Ports &ports, QObject *parent = nullptr);

    const QList<Marker> &markers() const { return m_markers; }
    int stripWidthTwips() const { return m_stripWidthTwips; }
    // The strip's width; the markers are laid out again for it.
    void setStripWidth(int widthTwips);
    // Lays the markers out for the shown lesson and the loaded clip's length (none while the
    // shown lesson is not the loaded one or its clip is not open).
    void layOutMarkers();
    void clearMarkers();

    // Breakpoints move to the speech after a pause; remembered in the settings.
    bool snapToPauses() const { return m_snapToPauses; }
    void setSnapToPauses(bool on);
    void loadSnapSetting();

    // F9/F10: to the mark before or after the selected one (the text on screen committed first).
    void step(int direction);
    // A new mark at the playing position of the loaded lesson.
    void addAtPlayingPosition(Source source);
    // A press on the strip at x twips: `addMark` for the right button or Shift + left, else the
    // sentence under the pointer is shown and the player moved there.
    void stripPressed(double xTwips, bool addMark);
    void markerPressed(int number);
    void markerDragged(int number, double offsetTwips);
    void markerReleased(int number);
    // The selected mark one tenth earlier (step -1) or later (+1).
    void shiftMark(int step);
    // See RepeaterController.
    void autoCutLesson();
    void importSubtitles();
    void exportSubtitles();

signals:
    void markersChanged();
    // The marks of a lesson (0-based position) were added, moved or re-ordered.
    void marksChanged(qsizetype lesson);

private:
    const LibraryDocument &document() const { return m_p.library.document(); }
    void addMark(qsizetype lesson, qint64 pressedTenths, Source source);
    std::optional<QString> refusalNear(qsizetype lesson, qint64 tenths, Source source) const;
    // After a breakpoint moved to a pause: puts it back at the time pressed (see PutBackWithinMs).
    bool putSnappedMarkBack();
    qint64 snapped(qsizetype lesson, qint64 tenths) const;
    void retime(qsizetype lesson, const QString &oldCaption, const QString &newCaption);

    Ports m_p;
    QList<Marker> m_markers;
    int m_stripWidthTwips = 0;
    bool m_snapToPauses = true;
    // The last F12 breakpoint that moved to a pause, for a second F12 to put back.
    struct SnappedMark {
        qsizetype lesson = -1;
        QString caption;
        qint64 pressedTenths = 0;
        qint64 atMs = 0;
    };
    std::optional<SnappedMark> m_lastSnap;
    QString m_oldCaption; // the mark caption at the last marker press
};

} // namespace lirra

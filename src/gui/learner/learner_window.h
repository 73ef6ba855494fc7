#pragma once
// The learner window ("goodgirl"): a thin view over LearnerSession. It holds the toolbar
// (LearnerToolbar), the panels (LearnerListsPanel, LearnerTextPanel, LearnerOptionsPanel and the
// hard-sentence review), the waveform strip (LearnerWaveStrip) and the caption bar, and places
// them by the layout formulas; each part binds itself to the session.
// F1, F2 and F8 to F10 reach the window whatever control has the focus, modifiers ignored.

#include "core/common/app_paths.h"
#include "core/common/message_sink.h"
#include "core/common/qt_timer_factory.h"
#include "core/common/remembered_folder_dialogs.h"
#include "core/common/settings_store.h"
#include "core/common/std_random_source.h"
#include "core/common/system_clock.h"
#include "core/common/system_time_of_day.h"
#include "core/common/system_wall_clock.h"
#include "core/learner/learner_hard_sentences.h"
#include "core/learner/learner_session.h"
#include "core/learner/learner_layout.h"
#include "core/media/cls_volume.h"
#include "core/media/mixer.h"
#include "core/media/mp3_decoder.h"
#include "core/media/multimedia_control.h"
#include "core/media/speech_voice.h"

#include <QMainWindow>

#include <memory>

class QStackedWidget;

namespace lirra::gui {
class MenuDecoration;
}

namespace lirra {

class CaptionBar;
class LearnerListsPanel;
class LearnerOptionsPanel;
class LearnerTextPanel;
class LearnerToolbar;
class LearnerWaveStrip;
class StudyStats;
class ThreadPoolRunner;

// The media this window owns, made by the program's media factory.
struct LearnerMedia {
    std::unique_ptr<MultimediaControl> control;
    std::unique_ptr<SpeechVoice> voice;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<Mp3Decoder> decoder;                // the lesson sound's waveform copy
    std::unique_ptr<MultimediaControl> recordingControl; // MMControl2, the own voice
    FileDialogPort *dialogs = nullptr;                   // "导出字幕"; null: the desktop's own
    Clock *clock = nullptr;                              // null: the system's
};

class LearnerWindow : public QMainWindow {
    Q_OBJECT
public:
    LearnerWindow(const AppPaths &paths, const SettingsStore &settings, LearnerMedia media,
                  MessageSink &messages, QWidget *parent = nullptr);
    ~LearnerWindow() override;

    // Window load after the window is shown: volume sliders, course, settings, today's task.
    void load();
    // A second start asked for the learner: the window comes back, also from behind the caption
    // bar (which closes) or from the task bar.
    void bringBack();

    LearnerSession &session() { return *m_session; }
    // The decoration of this window's pop-up menus (on from load to close).
    gui::MenuDecoration *menuDecoration() const { return m_menuDecoration; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void bindSession();
    void setUpVolumeSliders();
    void refreshState();
    void refreshMiniLines();
    void showFromCaptionBar();
    void layOutWindow();
    learner_layout::Input layoutInput() const;

    const AppPaths &m_paths;
    const SettingsStore &m_settings;
    LearnerMedia m_media;
    MessageSink &m_messages;
    std::unique_ptr<LauncherPort> m_launcher;
    std::unique_ptr<FileDialogPort> m_ownDialogs;
    // Every dialog of the window, opening in the folder last used.
    std::unique_ptr<RememberedFolderDialogs> m_dialogs;
    std::unique_ptr<ThreadPoolRunner> m_waveRunner; // outlives the session, whose reads it runs
    QtTimerFactory m_timers;
    SystemClock m_systemClock;
    Clock &m_clock;
    SystemTimeOfDay m_timeOfDay;
    StdRandomSource m_random;
    std::unique_ptr<LearnerSession> m_session;
    std::unique_ptr<StudyStats> m_stats; // the study log and "学习统计"; uses the session
    SystemWallClock m_wallClock;
    std::unique_ptr<LearnerHardSentences> m_hardSentences; // after the session, which it uses
    std::unique_ptr<clsVolume> m_volume;
    gui::MenuDecoration *m_menuDecoration = nullptr;

    LearnerToolbar *m_toolbar = nullptr;
    QStackedWidget *m_panels = nullptr;
    LearnerListsPanel *m_listsPanel = nullptr;     // Picture1
    LearnerTextPanel *m_textPanel = nullptr;       // Picture2
    LearnerOptionsPanel *m_optionsPanel = nullptr; // Picture3
    LearnerWaveStrip *m_waveStrip = nullptr;       // Picture4, Picture6
    int m_splitterLeftTwips = learner_layout::FirstSplitterLeftTwips;
    std::unique_ptr<CaptionBar> m_captionBar; // goodgirl22, no parent
    bool m_closing = false;
};

} // namespace lirra

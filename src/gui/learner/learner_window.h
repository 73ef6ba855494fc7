#pragma once
// The learner window ("goodgirl"): a thin view over LearnerSession. It binds the toolbar, the
// three panels, the lists and the option controls to the session and draws what it reports.
// F1, F2 and F8 to F10 reach the window whatever control has the focus, modifiers ignored.

#include "core/common/app_paths.h"
#include "core/common/message_sink.h"
#include "core/common/qt_timer_factory.h"
#include "core/common/settings_store.h"
#include "core/common/std_random_source.h"
#include "core/common/system_clock.h"
#include "core/common/system_time_of_day.h"
#include "core/learner/learner_session.h"
#include "core/learner/learner_layout.h"
#include "core/media/cls_volume.h"
#include "core/media/mixer.h"
#include "core/media/mp3_decoder.h"
#include "core/media/multimedia_control.h"
#include "core/media/speech_voice.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace lirra::gui {
class MenuDecoration;
}

namespace lirra {

class LearnerOptionsPanel;
class LearnerToolbar;
class ThreadPoolRunner;

namespace gui {
class AnswerBox;
class LearnerAnswerBox;
class RichTextBox;
}

class CaptionBar;
class WaveView;
class SentenceEditControls;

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
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolbar();
    QWidget *buildListsPanel();
    QWidget *buildTextPanel();
    void bindSession();
    void setUpVolumeSliders();

    void refreshState();
    void refreshLines();
    void refreshLessonList();
    void refreshSentenceLists();
    void selectSentenceRow(int row);
    void updateLearned(int lessonRow, int sentenceRow);
    void refreshAnswer();
    void layoutTextPanel();
    void openExternally(const QString &pathOrAddress);
    void refreshMiniLines();
    void showFromCaptionBar();

    // The strip and the layout.
    void buildStrip(QWidget *client);
    void bindWaveforms();
    void applyWaveOptions();
    void layOutWindow();
    learner_layout::Input layoutInput() const;
    void redrawLessonWave();
    void redrawOwnVoice();
    void refreshOwnVoiceButtons();
    void openRecordingSource();
    bool dragSplitter(QEvent *event);

    const AppPaths &m_paths;
    const SettingsStore &m_settings;
    LearnerMedia m_media;
    MessageSink &m_messages;
    std::unique_ptr<LauncherPort> m_launcher;
    std::unique_ptr<FileDialogPort> m_ownDialogs;
    std::unique_ptr<ThreadPoolRunner> m_waveRunner; // outlives the session, whose reads it runs
    QtTimerFactory m_timers;
    SystemClock m_systemClock;
    Clock &m_clock;
    SystemTimeOfDay m_timeOfDay;
    StdRandomSource m_random;
    std::unique_ptr<LearnerSession> m_session;
    std::unique_ptr<clsVolume> m_volume;
    gui::MenuDecoration *m_menuDecoration = nullptr;

    LearnerToolbar *m_toolbar = nullptr;
    QStackedWidget *m_panels = nullptr;
    WaveView *m_playbackView = nullptr;  // Picture4
    WaveView *m_recordingView = nullptr; // Picture6
    QLabel *m_recordingLabel = nullptr;  // Label9
    QFrame *m_splitter = nullptr;              // picSplit
    int m_splitterLeftTwips = learner_layout::FirstSplitterLeftTwips;
    QWidget *m_listsPanel = nullptr;
    QWidget *m_textPanel = nullptr;
    LearnerOptionsPanel *m_optionsPanel = nullptr;
    QListWidget *m_courseList = nullptr;
    QTreeWidget *m_lessonList = nullptr;
    QTreeWidget *m_sentenceList = nullptr;
    QTreeWidget *m_deletedList = nullptr;
    QPlainTextEdit *m_sentenceText = nullptr;
    SentenceEditControls *m_editControls = nullptr; // Command1(0..4), Command7(0..3), Label8(0..1)
    QLabel *m_englishLine = nullptr;
    QLabel *m_chineseLine = nullptr;
    gui::AnswerBox *m_answerBox = nullptr;
    gui::LearnerAnswerBox *m_answer = nullptr;
    QFrame *m_thinLine = nullptr;
    QPushButton *m_answerButton = nullptr;
    QPushButton *m_readAloudButton = nullptr;
    std::unique_ptr<CaptionBar> m_captionBar; // goodgirl22, no parent
    bool m_closing = false;
};

} // namespace lirra

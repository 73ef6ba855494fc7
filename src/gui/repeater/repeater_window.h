#pragma once
// The repeater window (form name "bofang"): a thin view over RepeaterController. It builds the
// controls under their form names, applies the twips layout, forwards toolbar clicks by key and
// the tree's events, and shows what the controller reports.

#include "core/common/app_paths.h"
#include "core/common/attachment_opener.h"
#include "core/common/remembered_folder_dialogs.h"
#include "core/common/qt_timer_factory.h"
#include "core/common/system_clock.h"
#include "core/common/settings_store.h"
#include "core/common/background_runner.h"
#include "core/common/thread_pool_runner.h"
#include "core/dictionary/dictionary_source.h"
#include "core/media/clip_player.h"
#include "core/media/cls_volume.h"
#include "core/media/mixer.h"
#include "core/media/mp3_decoder.h"
#include "core/recorder/command_string_port.h"
#include "core/repeater/repeater_controller.h"
#include "core/repeater/repeater_layout.h"
#include "core/speech/pcm_stream.h"
#include "core/speech/real_spectrum.h"
#include "core/speech/sentence_synthesizer.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QFrame;
class QSlider;
class QTimer;
class QToolBar;

namespace lirra::gui {
class LessonTextBoxes;
class LessonTextMouse;
class VideoWindow;
class LibraryTreeIcons;
class LibraryTreeView;
class BreakpointStripView;
class MenuDecoration;
class PointTranslationTip;
class RichTextBox;
class RepeaterMenus;
class RepeaterTextTools;
class SplitterBar;
class WaitWindow;
} // namespace lirra::gui

namespace lirra {

class VolumeSliderBinder;
class RecorderWindow;

class RepeaterWindow : public QMainWindow {
    Q_OBJECT
public:
    // What the window takes from outside. Null ports mean the desktop's own (message boxes, file
    // dialogs, the desktop's launcher).
    struct Ports {
        std::unique_ptr<ClipPlayer> clipPlayer;
        // Decodes a lesson's sound for the waveform; null: no waveform.
        std::unique_ptr<Mp3Decoder> decoder;
        std::unique_ptr<Mixer> mixer;
        MessageSink *messages = nullptr;
        FileDialogPort *dialogs = nullptr;
        LauncherPort *launcher = nullptr;
        // Makes the recorder's command-string interpreter; null: a recorder without a device.
        std::function<std::unique_ptr<CommandStringPort>()> makeCommands;
        // Makes the widget that shows the clip player's pictures; null (or a null widget): the
        // video window stays black.
        std::function<QWidget *(ClipPlayer &player, QWidget *parent)> makeVideoSurface;
        // The point-translation dictionary; null: the StarDict dictionaries the program finds.
        DictionarySource *dictionary = nullptr;
        // Where the dictionary is loaded; null: a thread of the window's own.
        BackgroundRunner *dictionaryLoader = nullptr;
        // 自动对时: the reference voice, the reader of a lesson's sound and the transform of the
        // speech features. Without a voice the menu has no 自动对时.
        std::function<std::unique_ptr<SentenceSynthesizer>()> makeVoice;
        std::function<std::unique_ptr<PcmStream>(const QString &source, QString *error)> openSound;
        RealSpectrumFactory spectrum;
    };

    RepeaterWindow(const AppPaths &paths, const SettingsStore &settings, Ports ports, QWidget *parent = nullptr);
    ~RepeaterWindow() override;

    QTimer *Timer6() const { return m_timer6; }
    RepeaterController &controller() { return *m_controller; }
    const RepeaterLayout &layoutTwips() const { return m_layout; }
    // The mouse over the lesson text; features that follow the reader's mouse connect to it.
    gui::LessonTextMouse *lessonTextMouse() const { return m_textMouse; }
    // The video window while the loaded clip has pictures, else null.
    gui::VideoWindow *videoWindow() const;
    // The decoration of this window's pop-up menus (on from load to unload).
    gui::MenuDecoration *menuDecoration() const { return m_menuDecoration; }
    // Point translation: the switch and the reader's tip.
    gui::PointTranslationTip *pointTranslation() const { return m_pointTranslation; }
    // The "录音机" button: opens the one recorder window as its compact bar.
    RecorderWindow *openRecorder();
    // The editor toolbar, the reader's format menu and the dictation panel.
    gui::RepeaterTextTools *textTools() const { return m_textTools; }
    // The tool bars' pop-up menus (sound settings, subtitles, fonts).
    gui::RepeaterMenus *menus() const { return m_menus; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMainToolbar(QWidget *strip);
    void buildSpeedControls();
    void buildTreePane();
    void buildTextPane();
    void buildEditorToolbar();
    void bindController();
    void bindPlayback();
    void applyLayout();
    void fitTreeWidth();
    void showSelection(qsizetype position);
    void showEditMode(bool on);
    void showNodeToolbar();
    void onUnloaded();
    // A clip opened in the main player: the video window for a clip with pictures, none else.
    void updateVideoWindow();
    // The main toolbar's buttons that need a readable library.
    void showLibraryReadable();
    QAction *mainAction(const QString &key) const;

    std::unique_ptr<ClipPlayer> m_clipPlayer;
    std::unique_ptr<Mp3Decoder> m_decoder;
    std::unique_ptr<MessageSink> m_ownMessages;
    std::unique_ptr<FileDialogPort> m_ownDialogs;
    // Every dialog of the window, opening in the folder last used.
    std::unique_ptr<RememberedFolderDialogs> m_dialogs;
    std::unique_ptr<LauncherPort> m_ownLauncher;
    std::unique_ptr<gui::LessonTextBoxes> m_texts;
    // A double-clicked attachment in either text box.
    std::unique_ptr<AttachmentOpener> m_attachments;
    std::unique_ptr<clsVolume> m_volume;
    // The controller's timers and clock; outlive it.
    QtTimerFactory m_timerFactory;
    SystemClock m_clock;
    // Reads the strip's waveform and deletes old decoded copies; outlives the controller.
    std::unique_ptr<ThreadPoolRunner> m_mediaRunner = std::make_unique<ThreadPoolRunner>();
    std::unique_ptr<RepeaterController> m_controller;
    MessageSink *m_messages = nullptr;
    const SettingsStore *m_settings = nullptr;
    QString m_dataFolder;
    std::function<std::unique_ptr<CommandStringPort>()> m_makeCommands;
    QPointer<RecorderWindow> m_recorder;
    std::function<QWidget *(ClipPlayer &, QWidget *)> m_makeVideoSurface;
    QPointer<gui::VideoWindow> m_video;
    QSize m_videoClipPixels; // the picture size the video window was placed for

    RepeaterLayout m_layout;
    bool m_syncingSelection = false;

    QTimer *m_timer6 = nullptr;
    QWidget *m_client = nullptr;
    QWidget *m_picture1 = nullptr;
    QToolBar *m_toolbar4 = nullptr;
    QComboBox *m_speedCombo = nullptr;
    VolumeSliderBinder *m_volumeSliders = nullptr;
    QSlider *m_speakerSlider = nullptr;
    QSlider *m_micSlider = nullptr;
    QFrame *m_picture4 = nullptr;
    gui::BreakpointStripView *m_picture5 = nullptr;
    QSlider *m_positionSlider = nullptr;
    gui::WaitWindow *m_waitWindow = nullptr;
    QFrame *m_frame1 = nullptr;
    QToolBar *m_toolbar2 = nullptr;
    QToolBar *m_toolbar3 = nullptr;
    QFrame *m_treeLine = nullptr;
    gui::LibraryTreeView *m_tree = nullptr;
    gui::LibraryTreeIcons *m_model = nullptr;
    gui::SplitterBar *m_picSplit = nullptr;
    QFrame *m_frame2 = nullptr;
    QToolBar *m_tbToolBar = nullptr;
    QFrame *m_textLine = nullptr;
    gui::RichTextBox *m_editor = nullptr;
    gui::RichTextBox *m_reader = nullptr;
    gui::LessonTextMouse *m_textMouse = nullptr;
    gui::PointTranslationTip *m_pointTranslation = nullptr;
    gui::MenuDecoration *m_menuDecoration = nullptr;
    QFrame *m_picture8 = nullptr;
    gui::RepeaterTextTools *m_textTools = nullptr;
    gui::RepeaterMenus *m_menus = nullptr;
};

} // namespace lirra

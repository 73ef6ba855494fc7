#pragma once
// The learner window's sequence: the course in use and its lists, the study plan, the views and
// toolbar, the hot keys, the options panel and the save points. The window binds its controls to
// this object and draws what it reports; everything it decides is reachable without a window.
//
// A course is a course file "<data>/yinfile/<name>.yin" plus the course folder "<data>/<name>/"
// with one MP3 per lesson and the plan file. Per-course settings live in application "tavo",
// section = course name. Opening a lesson queues its first play (a zero-interval timer), so the
// first sound never waits for a decode and a play is never started from inside another.
//
// Before every message the loop is brought to rest: a message box runs a nested event loop in
// which status ticks keep coming.
//
// The class is written in rooms: learner_session.cpp (course, lessons, plan, the loop's host),
// learner_session_buttons.cpp (the toolbar's handler table and the hot keys),
// learner_session_options.cpp (the options panel), learner_session_editing.cpp (the sentence
// edits) and learner_session_speed.cpp (speed and subtitles).

#include "core/common/app_paths.h"
#include "core/common/clock.h"
#include "core/common/launcher_port.h"
#include "core/common/message_sink.h"
#include "core/common/random_source.h"
#include "core/common/settings_store.h"
#include "core/common/time_of_day.h"
#include "core/common/timer_factory.h"
#include "core/learner/course.h"
#include "core/learner/learner_text.h"
#include "core/learner/learner_view.h"
#include "core/learner/lesson_wave.h"
#include "core/learner/own_voice.h"
#include "core/learner/review_host.h"
#include "core/learner/lesson_list.h"
#include "core/learner/sentence_loop.h"
#include "core/learner/study_plan.h"
#include "core/common/file_dialog_port.h"
#include "core/media/multimedia_control.h"
#include "core/media/speech_voice.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace lirra {

struct LearnerPorts {
    MultimediaControl &control;
    SpeechVoice &voice;
    TimerFactory &timers;
    Clock &clock;
    TimeOfDay &timeOfDay;
    RandomSource &random;
    MessageSink &messages;
    const SettingsStore &settings;
    const AppPaths &paths;
    // The lesson sound's decoder for the waveform copy and the own-voice recorder; without them
    // nothing is drawn and nothing recorded.
    Mp3Decoder *decoder = nullptr;
    MultimediaControl *recordingControl = nullptr;
    LauncherPort *launcher = nullptr; // "选择录音源"
    // Reads the lesson copy's columns away from the window's thread; null reads at once.
    BackgroundRunner *waveRunner = nullptr;
    FileDialogPort *dialogs = nullptr;  // "导出字幕"; without it nothing is exported
};

enum class LearnerPanel { Lists, Text, Options, Review };

// Where the answer box stands in the text panel.
enum class AnswerPlacement {
    Hidden,
    Dictation, // 4600 twips from the panel top, 240 twips high
    Page,      // 100 twips from the top, the panel height minus 250 twips high
};

enum class AnswerContent { Empty, Mask, FullText, Exercise };

struct TextPanelState {
    bool linesCentred = true;
    AnswerPlacement answer = AnswerPlacement::Hidden;
    AnswerContent content = AnswerContent::Empty;
    bool answerReadOnly = false;
    QString answerToolTip;
    bool thinLineVisible = false;   // Line1
    bool answerButtonVisible = false; // Command2 "答案"
    bool readAloudVisible = false;  // Command6 "Lirra朗读"
};

// What the mini caption bar shows; written on every play while the bar is in use.
struct MiniLines {
    QString upper; // the sentence's English text
    QString lower; // the sentence's Chinese text
    int heightTwips = 660; // 660 with the Chinese line shown, else 360
    friend bool operator==(const MiniLines &, const MiniLines &) = default;
};

struct ToolbarState {
    bool playEnabled = true;          // 播放
    bool sentenceStepsEnabled = true; // 上句, 下句
    bool lessonStepsVisible = true;   // 前课, 后课: free study only
    bool playPressed = false;         // while the control plays
};

// The options panel; combo values are the texts of their lists.
struct LearnerOptions {
    QString firstStudyCount = QStringLiteral("5"); // combotext0
    QString reviewCount = QStringLiteral("3");     // combotext1
    QString playsPerSentence = QStringLiteral("1"); // combotext2
    QString pauseSeconds = QStringLiteral("0");    // combotext3
    QString startDay = QStringLiteral("1");        // daytext1
    bool goldenSection = false;                    // study mode; false = free study
    std::array<bool, 4> checks{true, true, false, false}; // 显示英文, 显示中文, 朗读中文, 中文在前
    bool chineseFirstEnabled = false;
    bool randomOrder = false;
    bool playbackWave = true;   // "放音波形图", key "Check3"
    bool recordingWave = false; // "录音波形图", key "Check1"
};

class LearnerSession : public QObject, private SentenceLoopHost {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("Lirra之音 V3.1");
    static inline const QString MessageTitle = QStringLiteral("Lirra之音");

    explicit LearnerSession(const LearnerPorts &ports, QObject *parent = nullptr);
    ~LearnerSession() override;

    // Window load: course list and course, settings, lesson list, plan file, today's task.
    void load();
    // Window unload: close the sound, save the plan (golden-section method), the exercise text
    // and the course. Runs once; nothing is opened after it.
    void unload();

    // Gives the exercise editor's text (RTF) when it was edited since it was loaded, else nullopt.
    void setExerciseSource(std::function<std::optional<QString>()> source) { m_exerciseSource = std::move(source); }

    // -- what the window shows
    const QStringList &courseFiles() const { return m_courseFiles; }
    int coursePosition() const { return m_coursePosition; } // -1 when there is no course
    const QString &courseName() const { return m_courseName; }
    const Course &course() const { return m_course; }
    const QList<LessonRow> &lessonRows() const { return m_lessonRows; }
    int selectedLessonRow() const { return m_selectedLesson; } // from 0, -1 when none
    const QList<SentenceRow> &sentenceRows() const { return m_loop->rows(); }
    const QList<SentenceRow> &deletedRows() const { return m_deletedRows; }
    int selectedSentenceRow() const { return m_loop->selectedRow(); }
    const QString &sentenceText() const { return m_sentenceText; } // Text5
    const QString &caption() const { return m_caption; }
    const SentenceLines &lines() const { return m_loop->lines(); }
    LearnerPanel panel() const { return m_panel; }
    LearnerView view() const { return m_loop->view(); }
    const TextPanelState &textPanel() const { return m_textPanel; }
    const ToolbarState &toolbar() const { return m_toolbar; }
    const LearnerOptions &options() const { return m_options; }
    const QString &answerText() const { return m_answerText; }   // mask or full text, plain
    const FullText &fullText() const { return m_fullText; }
    const QString &exerciseRtf() const { return m_exerciseRtf; } // as loaded into the editor
    const StudyPlan &plan() const { return m_plan; }
    // True while the mini caption bar is in use: from "小窗口" until the learner window is
    // activated again. While true, every play writes miniLines() and emits miniLinesChanged().
    bool miniShown() const { return m_miniShown; }
    void setMiniShown(bool shown) { m_miniShown = shown; }
    const MiniLines &miniLines() const { return m_miniLines; }
    SentenceLoop &loop() { return *m_loop; }
    const SentenceLoop &loop() const { return *m_loop; }

    // -- user actions
    // A toolbar button by its key text ("句库", "浏览", … "习题", "录音机", "帮助", "主页").
    void press(const QString &key);
    // F1, F2, F8, F9, F10 (Qt key codes), modifiers ignored. Returns whether the key was one.
    bool hotKey(int key);
    void clickLesson(int row);
    void clickSentence(int row);
    // The sentence list's current row moved, by keys or a click: the sentence the edit buttons
    // and the sentence text box act on from now. Nothing plays.
    void selectSentence(int row);
    // A click on a course in the list: the course in use does nothing; another is opened in
    // place, the one in use saved first (course, plan, exercise), the choice stored by name.
    void chooseCourse(int position);

    // -- the options panel
    void chooseStudyMode(bool goldenSection);
    void chooseFirstStudyCount(const QString &text);
    void chooseReviewCount(const QString &text);
    void changeStartDay(const QString &text); // the button "更   改"
    void clearPlanProgress();                 // "清除记忆记录"
    void clearLearnedCounts();                // "清除已学数量"
    void choosePlaysPerSentence(const QString &text);
    void choosePause(const QString &text);
    void setCheck(int box, bool checked); // Check2(box), 0..3
    void chooseOrder(bool random);
    // A waveform option released with the mouse: saved, the strip laid out again
    // (waveOptionsChanged), then the current sentence restarts.
    void setWaveOption(bool playbackView, bool checked);

    LessonWave &lessonWave() { return *m_lessonWave; }
    OwnVoice *ownVoice() { return m_ownVoice.get(); } // null without a recording control
    // "选择录音源": the system's mixer on its input devices, when it is installed; else nothing.
    void openRecordingSource();

    // -- sentence boundary editing (lists panel)
    // The accumulated shifts of the current sentence's start and end in tenths (Label8(0), (1)):
    // reset by a click on a sentence row and by "上句"/"下句", not by the hot keys; not saved.
    int startShiftTenths() const { return m_startShiftTenths; }
    int endShiftTenths() const { return m_endShiftTenths; }
    // The selected row of the deleted-sentence list, -1 when it is empty.
    int selectedDeletedRow() const { return m_selectedDeleted; }
    void chooseDeletedSentence(int row);
    // The sentence text box as the user edited it; "保存修改" stores it.
    void setSentenceText(const QString &text) { m_sentenceText = text; }
    // The arrow buttons, 0..3: start earlier, start later, end earlier, end later by 0.2 s. The
    // time lives in memory until the next save of the course; the sentence restarts.
    void moveBoundary(int button);
    // The edit buttons, 0..4: delete, restore (the deleted list's selected row), save the text,
    // split, merge with the next row. Each writes the course file at once; a failed or refused
    // write is told and the edit stays in memory.
    void editSentence(int button);

    // -- speed and subtitles
    // The playback speed in tenths (5..20), per course in the settings ("speed"); the pause
    // between plays stays the learner's, in wall time.
    int speedTenths() const { return m_speedTenths; }
    void setSpeedTenths(int tenths);
    // "[" slower, "]" faster, a backslash back to the normal speed; other keys do nothing.
    void speedKeyPressed(QChar key);
    // The selected lesson to a chosen SRT file: one cue per listed sentence, English then Chinese.
    void exportLessonSubtitles();

    // "答案" showed or hid the dictation's English line: it stays so at the sentence's repeats,
    // until another sentence, lesson or view.
    void showDictationAnswer(bool shown);

    // -- a review of chosen sentences across the lessons (the hard-sentence review)
    // While it runs the review panel is shown, the loop plays only the rows given to
    // openReviewLesson, as in the browse view but never counted for the plan, and the host is
    // asked around each play. A view button, "小窗口", "前课" or "后课" ends it; the lesson open
    // before it is then opened again.
    void beginReview(ReviewHost *host);
    // Opens a lesson with only the given rows in the loop. queuePlay queues the first play; from
    // within the host's reviewRoundEnded the loop goes on by itself with its pause.
    void openReviewLesson(int lessonRow, QList<SentenceRow> rows, bool queuePlay);
    void endReview();
    bool reviewing() const { return m_review != nullptr; }

    // "Lirra朗读": hands the selected exercise text to the outside reading program.
    void readAloud(const QString &selectedText);

signals:
    // A course was read (at the load, or chosen in the list): what is kept beside it is read anew.
    void courseOpened();
    void stateChanged();         // caption, panels, toolbar, options
    void linesChanged();
    void lessonListChanged();
    void sentenceListsChanged(); // a lesson was opened: both sentence lists and the selection
    void sentenceSelected(int row);
    void learnedChanged(int lessonRow, int sentenceRow);
    void answerChanged();        // the answer box's content (see textPanel().content)
    void fullTextSelection(int start, int length);
    void miniLinesChanged();
    // "小窗口" set up the mini view and played: open the bar and hide the learner window.
    void miniRequested();
    void waveOptionsChanged();
    void boundaryShiftChanged(); // startShiftTenths or endShiftTenths
    void speedChanged(int tenths);

private:
    // SentenceLoopHost
    void beginPlay() override;
    bool showCaption() override;
    void playCounted() override;
    void playFailed() override;
    void sentenceAdvanced(int row) override;
    QString planCaption(int slot, const QList<int> &counts) const;

    void loadCourseList();
    void restoreSettings();
    void restoreSpeed();
    void applyLoopOptions();
    PlayCounts playCounts() const;
    QList<int> sentenceCounts() const;
    bool isPlanLessonSelected() const;

    // The toolbar's handlers (learner_session_buttons.cpp), one per button key.
    void enterPlayingView(LearnerView view);
    void showListsView();
    void showBrowseView();
    void showMiniView();
    void enterBrowseView(bool mini);
    void showDictationView();
    void showFullTextView();
    void showExerciseView();
    void showOptionsPanel();
    void previousSentence();
    void nextSentence();
    void sentenceButton(int row);
    void previousLesson();
    void nextLesson();
    void openHelp();
    void openHomePage();

    void openLesson(int row, bool queueFirstPlay);
    void chooseTask();
    // Plan check of the views: false when the message was shown and chooseTask was called.
    bool planCheck();
    void stepSentence(int row);
    void stepLesson(int delta);
    void f8();
    void showFullText();
    void showExercise();
    void showMask();
    void copyExerciseBack();
    void restoreExerciseButtons();
    void showSentenceText(int row);
    void saveCourseSetting(const QString &key, const QString &value);
    // Each true when the file was written; a failure was told.
    bool saveCourseReporting();
    bool savePlanReporting();
    // Opens the course m_courseName names: settings, lessons, plan, views, today's task.
    void openCourse();
    // Saves the course in use (plan, exercise, course file) and closes its sound.
    void closeCourse();
    void tellCourseProblem(const CourseLoadReport &report, const QString &path);
    void tell(const QString &text, const QString &title);

    // Sentence editing.
    void resetBoundaryShift();
    // Refills both sentence lists of the open lesson from the records, selects the given row of
    // the sentence list (or the row of record number keepIndex, when it is listed) and the
    // deleted row of record number deletedIndex (else the first), and updates the lesson row's 句子.
    void rebuildSentenceLists(int selectRow, qsizetype deletedIndex = 0, qsizetype keepIndex = 0);
    void saveEditedCourse();
    std::optional<qint64> soundTenths() const;

    LearnerPorts m_ports;
    std::unique_ptr<SentenceLoop> m_loop;
    std::unique_ptr<Timer> m_firstPlay;
    std::unique_ptr<LessonWave> m_lessonWave;
    std::unique_ptr<OwnVoice> m_ownVoice;
    std::function<std::optional<QString>()> m_exerciseSource;

    QStringList m_courseFiles;
    int m_coursePosition = -1;
    QString m_courseName;
    Course m_course;
    StudyPlan m_plan;
    QList<LessonRow> m_lessonRows;
    int m_selectedLesson = -1;
    QList<SentenceRow> m_deletedRows;
    QString m_sentenceText;
    QString m_caption = Caption;
    LearnerPanel m_panel = LearnerPanel::Lists;
    TextPanelState m_textPanel;
    ToolbarState m_toolbar;
    LearnerOptions m_options;
    QString m_answerText;
    FullText m_fullText;
    QString m_exerciseRtf;
    QString m_maskedEnglish; // the English line the dictation mask was made from
    QString m_lessonSoundPath;
    // In dictation the plan counts a sentence once per step to it, with its first heard play.
    bool m_dictationStepToCount = false;
    bool m_unloaded = false;
    bool m_miniShown = false;
    MiniLines m_miniLines;
    int m_startShiftTenths = 0;
    int m_endShiftTenths = 0;
    int m_selectedDeleted = -1;
    int m_speedTenths = 10;
    ReviewHost *m_review = nullptr;
    int m_lessonBeforeReview = -1;
    int m_sentenceBeforeReview = -1;
};

} // namespace lirra

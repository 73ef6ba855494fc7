#pragma once
// The learner's options panel ("Picture3"): the study mode with its plan settings, the display,
// speech and waveform options, and the order of the sentences, in three frames that the window's
// layout centres one under another. Every choice goes to the session; refresh() shows the
// session's options.

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lirra {

class LearnerSession;
struct LearnerOptions;

class LearnerOptionsPanel : public QWidget {
    Q_OBJECT
public:
    LearnerOptionsPanel(LearnerSession &session, QWidget *parent = nullptr);

    void refresh(const LearnerOptions &options);
    // "学习模式", "选项设置", "播放顺序", for the layout.
    const std::array<QGroupBox *, 3> &frames() const { return m_optionFrames; }

private:
    LearnerSession &m_session;
    QButtonGroup *m_studyMode = nullptr;
    QLineEdit *m_startDay = nullptr;
    QPushButton *m_changeStartDay = nullptr;
    QComboBox *m_planCounts[2] = {nullptr, nullptr};
    QCheckBox *m_checks[4] = {nullptr, nullptr, nullptr, nullptr};
    QComboBox *m_plays = nullptr;
    QComboBox *m_pause = nullptr;
    QButtonGroup *m_order = nullptr;
    QCheckBox *m_playbackWaveCheck = nullptr;  // Check3
    QCheckBox *m_recordingWaveCheck = nullptr; // Check1
    std::array<QGroupBox *, 3> m_optionFrames{};
};

} // namespace lirra

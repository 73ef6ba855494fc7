#pragma once
// The learner's toolbar ("Toolbar4"): the view buttons, playback and lesson steps, the caption bar
// and own-voice buttons, the hard-sentence buttons (HardSentenceControls), the speed, the subtitle export, the two volume sliders with the frame
// lines at its right end, and help and home page. Every button with a key reports it to the
// session's press(); the buttons are found by their key as object name.
//
// A new button is one more row of the button table in learner_toolbar.cpp and one more handler
// in the session's table (learner_session_buttons.cpp).

#include "core/learner/learner_layout.h"
#include "core/learner/learner_session.h"

#include <QToolBar>

class QActionGroup;
class QComboBox;
class QSlider;

namespace lirra {

class HardSentenceControls;
class LearnerHardSentences;
class ToolbarFrameLines;
class VolumeSliderBinder;

class LearnerToolbar : public QToolBar {
    Q_OBJECT
public:
    // ownVoice: whether "录音机" and "放音" can work (the window has a recording control).
    LearnerToolbar(LearnerSession &session, LearnerHardSentences &hardSentences, bool ownVoice,
                   QWidget *parent = nullptr);

    QAction *action(const QString &key) const;
    VolumeSliderBinder *volumeSliders() const { return m_volumeSliders; }
    HardSentenceControls *hardSentenceControls() const { return m_hardControls; }

    // The view's button down ("难句复习" while the review panel shows), the playback and step
    // buttons as the session reports them.
    void refresh(const ToolbarState &state, LearnerView view, LearnerPanel panel);
    // The sliders and frame lines where the layout puts them (its x counts from the client's left).
    void layOut(const learner_layout::Layout &layout);

private:
    LearnerSession &m_session;
    QActionGroup *m_viewGroup;
    QComboBox *m_speedCombo = nullptr;
    VolumeSliderBinder *m_volumeSliders = nullptr;
    QSlider *m_speakerSlider = nullptr;
    QSlider *m_micSlider = nullptr;
    ToolbarFrameLines *m_frameLines = nullptr;
    HardSentenceControls *m_hardControls = nullptr;
};

} // namespace lirra

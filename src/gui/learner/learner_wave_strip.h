#pragma once
// The learner's waveform strip: the lesson sound's view (Picture4) bound to the session's
// LessonWave, and the own voice's view (Picture6, with its time label Label9) bound to the
// session's OwnVoice and to the toolbar's "录音机" and "放音". A view's columns are read again only
// when its width changed (layOut).

#include "core/learner/learner_layout.h"

#include <QObject>

class QLabel;
class QWidget;

namespace lirra {

class LearnerSession;
class LearnerToolbar;
class WaveView;

class LearnerWaveStrip : public QObject {
    Q_OBJECT
public:
    // The views are children of client; the own voice's buttons are the toolbar's.
    LearnerWaveStrip(LearnerSession &session, LearnerToolbar &toolbar, QWidget *client);

    WaveView *playbackView() const { return m_playbackView; }
    WaveView *recordingView() const { return m_recordingView; }

    // Places the views (dy: from the layout's origin, the toolbar's top, to the client's).
    void layOut(const learner_layout::Layout &layout, int dy);

private:
    void bindOwnVoice(LearnerToolbar &toolbar);
    void redrawLessonWave();
    void redrawOwnVoice();

    LearnerSession &m_session;
    WaveView *m_playbackView = nullptr;  // Picture4
    WaveView *m_recordingView = nullptr; // Picture6
    QLabel *m_recordingLabel = nullptr;  // Label9
};

} // namespace lirra

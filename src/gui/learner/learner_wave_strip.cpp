/*
 * Creates the two waveform views in the client widget and connects them to the session's lesson
 * wave and, when there is one, its own-voice recorder. The lesson wave redraws in two steps: a
 * redraw asks for columns, and the playback view draws them when columnsReady arrives. Own-voice
 * columns are drawn at once, and the recorder's pages are released right after. layOut() places
 * the views and passes each view's width in twips back to its source, redrawing only when that
 * width changed.
 */
#include "gui/learner/learner_wave_strip.h"

#include "core/learner/learner_session.h"
#include "gui/common/named_widget.h"
#include "gui/learner/learner_toolbar.h"
#include "gui/learner/wave_view.h"

#include <QAction>
#include <QLabel>

namespace lirra {

LearnerWaveStrip::LearnerWaveStrip(LearnerSession &session, LearnerToolbar &toolbar, QWidget *client)
    : QObject(client), m_session(session)
{
    m_playbackView = new WaveView(QStringLiteral("Picture4"), QStringLiteral("Picture5"), QStringLiteral("放音波形图"), client);
    m_recordingView = new WaveView(QStringLiteral("Picture6"), QStringLiteral("Picture7"), QStringLiteral("录音波形图"), client);
    m_playbackView->setToolTip(QStringLiteral("单击从该处播放，右击设置循环终点，双击取消"));
    m_recordingView->setToolTip(QStringLiteral("单击从该处播放录音，右击设置循环终点，双击取消"));
    // The time label sits inside the recording view and lets mouse events through to it.
    m_recordingLabel = gui::named(new QLabel(m_recordingView), QStringLiteral("Label9"), QStringLiteral("录音时间"));
    m_recordingLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette yellow = m_recordingLabel->palette();
    yellow.setColor(QPalette::WindowText, QColor(255, 255, 0));
    m_recordingLabel->setPalette(yellow);

    LessonWave &wave = m_session.lessonWave();
    connect(&wave, &LessonWave::redrawRequested, this, &LearnerWaveStrip::redrawLessonWave);
    connect(&wave, &LessonWave::columnsReady, m_playbackView, &WaveView::drawColumns);
    connect(&wave, &LessonWave::marksChanged, this, [this] { m_playbackView->setMarks(m_session.lessonWave().marks()); });
    connect(m_playbackView, &WaveView::pressed, &wave, &LessonWave::click);
    connect(m_playbackView, &WaveView::doubleClicked, &wave, &LessonWave::doubleClick);
    bindOwnVoice(toolbar);
}

void LearnerWaveStrip::bindOwnVoice(LearnerToolbar &toolbar)
{
    OwnVoice *voice = m_session.ownVoice();
    // Without an own-voice recorder, the recording view and the two own-voice buttons are left
    // unconnected.
    if (!voice)
        return;
    connect(voice, &OwnVoice::takeReady, this, &LearnerWaveStrip::redrawOwnVoice);
    connect(voice, &OwnVoice::marksChanged, this, [this, voice] { m_recordingView->setMarks(voice->marks()); });
    connect(voice, &OwnVoice::labelChanged, this, [this, voice] { m_recordingLabel->setText(voice->label()); });
    connect(m_recordingView, &WaveView::pressed, voice, &OwnVoice::clickView);
    connect(m_recordingView, &WaveView::doubleClicked, voice, &OwnVoice::doubleClickView);
    QAction *record = toolbar.action(QStringLiteral("录音机"));
    QAction *play = toolbar.action(QStringLiteral("放音"));
    // On each playButtonChanged, the play button takes both its down state and its enabled state
    // from the recorder.
    connect(voice, &OwnVoice::playButtonChanged, play, [voice, play] {
        play->setChecked(voice->playButtonDown());
        play->setEnabled(voice->playButtonEnabled());
    });
    // triggered carries the checkable button's new checked state, so pressing it down starts
    // recording and releasing it stops.
    connect(record, &QAction::triggered, voice, [voice](bool down) {
        if (down)
            voice->startRecording();
        else
            voice->stopRecording();
    });
    connect(play, &QAction::triggered, voice, [voice](bool down) {
        if (down)
            voice->play();
        else
            voice->stopPlayback();
    });
}

void LearnerWaveStrip::redrawLessonWave()
{
    // The picture follows when the columns are read (columnsReady); the old one stays till then.
    m_session.lessonWave().requestColumns();
}

void LearnerWaveStrip::redrawOwnVoice()
{
    const OwnVoice *voice = m_session.ownVoice();
    // Reached only with a recorder present: from takeReady, which bindOwnVoice connects only when
    // there is one, and from layOut() after its null check.
    m_recordingView->drawColumns(voice->columns());
    // The columns are drawn before releasePages() is called.
    voice->releasePages();
}

void LearnerWaveStrip::layOut(const learner_layout::Layout &l, int dy)
{
    m_playbackView->setGeometry(toPixels(l.picture4).translated(0, dy));
    m_recordingView->setGeometry(toPixels(l.picture6).translated(0, dy));
    m_playbackView->setVisible(l.picture4Visible);
    m_recordingView->setVisible(l.picture6Visible);
    // The label's geometry is in the recording view's coordinates, so no dy shift applies.
    m_recordingLabel->setGeometry(toPixels(l.label9));

    // The width is compared in twips. A resize, e.g. from 400 to 500 px, stores the new width and
    // redraws, while an unchanged width triggers no redraw.
    const int playbackTwips = toTwips(m_playbackView->width());
    if (playbackTwips != m_session.lessonWave().viewWidthTwips()) {
        m_session.lessonWave().setViewWidthTwips(playbackTwips);
        redrawLessonWave();
    }
    OwnVoice *voice = m_session.ownVoice();
    const int recordingTwips = toTwips(m_recordingView->width());
    if (voice && recordingTwips != voice->viewWidthTwips()) {
        voice->setViewWidthTwips(recordingTwips);
        redrawOwnVoice();
    }
}

} // namespace lirra

/*
 * Records the learner's own voice into the file at recordingPath through the multimedia control,
 * maps the take for drawing and plays it back with a cursor and a loop mark. startRecording writes
 * a fresh template file, opens it and records while a seconds timer updates the label;
 * stopRecording saves, maps the take and enables play. The play button's state follows both the
 * caller's actions and the control's status reports. While playing, the cursor timer moves the
 * marks and plays again from the loop start when cursorStep gives a position.
 */
#include "core/learner/own_voice.h"

#include "core/common/atomic_file.h"
#include "core/learner/own_voice_template.h"

#include <QFile>

#include <limits>

namespace lirra {

OwnVoice::OwnVoice(MultimediaControl &control, TimerFactory &timers, QString recordingPath, QObject *parent)
    : QObject(parent), m_control(control), m_cursorTimer(timers.createTimer()), m_secondsTimer(timers.createTimer()),
      m_path(std::move(recordingPath))
{
    // Neither timer is started here; each timeout handler restarts its own timer while it is still
    // needed.
    m_cursorTimer->setInterval(CursorIntervalMs);
    m_secondsTimer->setInterval(SecondsIntervalMs);
    connect(m_cursorTimer.get(), &Timer::timeout, this, &OwnVoice::onCursorTimer);
    connect(m_secondsTimer.get(), &Timer::timeout, this, &OwnVoice::onSecondsTimer);
    connect(&m_control, &MultimediaControl::mci_status, this, &OwnVoice::onStatus);
}

OwnVoice::~OwnVoice() = default;

void OwnVoice::prepareControl()
{
    // Applied before every open, so recording and playback use the same control settings.
    m_control.mci_notify(false);
    m_control.mci_wait(true);
    m_control.mci_shareable(false);
    m_control.mci_update_interval(100);
}

void OwnVoice::startRecording()
{
    // The control lets go of any open file before the file is deleted and rewritten.
    m_control.mci_command(QStringLiteral("Close"));
    // The take's mapping goes before the file does.
    m_samples.close();
    QFile::remove(m_path);
    // The template is written before the control opens the path, so Record starts on a fresh file.
    writeFileAtomically(m_path, ownVoiceTemplate());
    m_playDown = false;
    m_playEnabled = false;
    emit playButtonChanged();
    prepareControl();
    m_control.mci_file_name(m_path);
    m_control.mci_command(QStringLiteral("Open"));
    m_control.mci_command(QStringLiteral("Record"));
    m_recording = true;
    // A new take starts with cursor and mark hidden.
    m_marks.cursorX = waveform::HiddenX;
    m_marks.markX = waveform::HiddenX;
    emit marksChanged();
    m_seconds = 0;
    m_cursorTimer->stop();
    m_secondsTimer->start();
}

void OwnVoice::onSecondsTimer()
{
    if (!m_recording)
        return;
    // Capped at the int maximum so the count cannot overflow.
    if (m_seconds < std::numeric_limits<int>::max())
        ++m_seconds;
    m_label = QStringLiteral("已录音：") + QString::number(m_seconds) + QStringLiteral(" 秒");
    emit labelChanged();
    m_secondsTimer->start();
}

void OwnVoice::stopRecording()
{
    // A call without a recording under way, such as a second call, does nothing.
    if (!m_recording)
        return;
    m_recording = false;
    m_control.mci_command(QStringLiteral("Stop"));
    // Stop, then Save; the take is mapped only from the saved file.
    m_control.mci_command(QStringLiteral("Save"));
    // A take that cannot be read (or a header-only one) has no samples and draws nothing.
    m_samples.open(m_path);
    m_secondsTimer->stop();
    m_label.clear();
    emit labelChanged();
    m_playDown = false;
    m_playEnabled = true;
    emit playButtonChanged();
    emit takeReady();
}

QList<waveform::WaveColumn> OwnVoice::columns() const
{
    return waveform::recordingColumns(m_samples.sampleCount(), m_widthTwips,
                                      [this](qint64 i) { return m_samples.sampleAt(i); });
}

void OwnVoice::play()
{
    prepareControl();
    // Whatever the control had open is stopped and closed before the take is opened.
    m_control.mci_command(QStringLiteral("stop"));
    m_control.mci_command(QStringLiteral("close"));
    m_control.mci_file_name(m_path);
    m_control.mci_command(QStringLiteral("Open"));
    m_control.mci_command(QStringLiteral("Play"));
    m_playDown = true;
    emit playButtonChanged();
    m_cursorTimer->start();
}

void OwnVoice::stopPlayback()
{
    m_control.mci_command(QStringLiteral("stop"));
    m_cursorTimer->stop();
    m_playDown = false;
    emit playButtonChanged();
}

void OwnVoice::onStatus()
{
    const int mode = m_control.mci_mode();
    // A stop the control reports on its own, such as at the end of the take, stops the cursor and
    // releases the play button.
    if (mode == MultimediaControl::ModeStopped) {
        m_cursorTimer->stop();
        if (m_playDown) {
            m_playDown = false;
            emit playButtonChanged();
        }
    } else if (mode == MultimediaControl::ModePlaying) {
        if (!m_cursorTimer->isActive())
            m_cursorTimer->start();
        if (!m_playDown) {
            m_playDown = true;
            emit playButtonChanged();
        }
    }
}

void OwnVoice::onCursorTimer()
{
    const qint64 lengthMs = m_control.mci_length();
    // The span is the whole take, from 0 to the control's length.
    if (const std::optional<qint64> from =
            waveform::cursorStep(m_marks, m_control.mci_position(), m_widthTwips, 0, lengthMs)) {
        m_control.mci_from(qint32(*from));
        m_control.mci_command(QStringLiteral("play"));
    }
    emit marksChanged();
    if (m_control.mci_mode() == MultimediaControl::ModePlaying)
        m_cursorTimer->start();
}

void OwnVoice::clickView(bool rightButton, int xTwips)
{
    // Clicks are ignored while recording.
    if (m_recording)
        return;
    const waveform::ClickAction action = waveform::click(m_marks, waveform::ViewKind::Recording, rightButton, xTwips,
                                                         m_widthTwips, 0, m_control.mci_length());
    if (action.stop)
        m_control.mci_command(QStringLiteral("stop"));
    if (action.playFromMs) {
        m_control.mci_from(qint32(*action.playFromMs));
        m_control.mci_command(QStringLiteral("play"));
        m_cursorTimer->start();
    }
    emit marksChanged();
}

void OwnVoice::doubleClickView()
{
    waveform::doubleClick(m_marks);
    emit marksChanged();
}

} // namespace lirra

#pragma once
// The recorder's settings dialog (form name "frmSettings", caption "录音选项设置"): the capture
// format, manual or programmed recording with its times, the save mode and name, and a MIDI file
// to play while recording. Every choice goes to the RecorderSession at once.

#include <QDialog>
#include <functional>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace lirra {

class RecorderSession;

class RecorderSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // changed runs after every choice, so the recorder window shows it.
    RecorderSettingsDialog(RecorderSession &session, std::function<void()> changed, QWidget *parent);

    // Shows the session's values in the options and the times label.
    void refresh();

private:
    QRadioButton *option(QGroupBox *frame, const char *name, const QString &caption);
    QAbstractButton *named(QAbstractButton *button, const char *name);
    void after(const std::function<void()> &action);

    RecorderSession &m_session;
    std::function<void()> m_changed;
    QList<QPair<QRadioButton *, int>> m_rates;
    QRadioButton *m_mono = nullptr;
    QRadioButton *m_stereo = nullptr;
    QRadioButton *m_bits8 = nullptr;
    QRadioButton *m_bits16 = nullptr;
    QRadioButton *m_manual = nullptr;
    QRadioButton *m_programmed = nullptr;
    QRadioButton *m_manualSave = nullptr;
    QRadioButton *m_automaticSave = nullptr;
    QGroupBox *m_times = nullptr;
    QGroupBox *m_saveFile = nullptr;
    QLabel *m_lblTimes = nullptr;
};

} // namespace lirra

/*
 * Builds the recorder's settings dialog: each control calls a session setter through after(),
 * which then redraws every control from the session with refresh and calls the owner's change
 * callback. Checks are set only in refresh, from modWave and the session, so the controls always
 * show what the session holds rather than the click alone. The times frame, save-file frame and
 * times label are shown only while the session reports timesLabelVisible. OK only closes the
 * dialog, because every choice has already been applied when it was clicked.
 */
#include "gui/recorder/recorder_settings_dialog.h"

#include "core/common/twips.h"
#include "core/recorder/recorder_texts.h"

#include "core/recorder/recorder_session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lirra {

namespace {

// Each group box gets an object name for lookup and uses its title as its accessible name.
QGroupBox *frame(const char *name, const QString &title)
{
    auto *box = new QGroupBox(title);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(title);
    return box;
}
} // namespace

RecorderSettingsDialog::RecorderSettingsDialog(RecorderSession &session, std::function<void()> changed,
                                               QWidget *parent)
    : QDialog(parent), m_session(session), m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("录音选项设置"));
    setAccessibleName(windowTitle());

    auto *rate = frame("fraRate", QStringLiteral("采样频率 (Hz)"));
    auto *rateLayout = new QVBoxLayout(rate);
    // Each rate gets a radio button named after its value, e.g. optRate11025, and the pair is kept
    // in m_rates for refresh.
    for (int hz : {6000, 8000, 11025, 22050, 44100}) {
        const QByteArray name = "optRate" + QByteArray::number(hz);
        QRadioButton *o = option(rate, name.constData(), QString::number(hz));
        rateLayout->addWidget(o);
        m_rates.append({o, hz});
        // hz is captured by value by the outer lambda; the inner lambda runs at once inside after,
        // so capturing by reference is enough there.
        connect(o, &QRadioButton::clicked, this, [this, hz] { after([&] { m_session.setCaptureRate(hz); }); });
    }
    auto *channels = frame("fraChannels", QStringLiteral("声道"));
    auto *channelsLayout = new QVBoxLayout(channels);
    channelsLayout->addWidget(m_mono = option(channels, "optMono", QStringLiteral("单声道")));
    channelsLayout->addWidget(m_stereo = option(channels, "optStereo", QStringLiteral("双声道")));
    auto *bits = frame("fraResolution", QStringLiteral("Resolution"));
    auto *bitsLayout = new QVBoxLayout(bits);
    bitsLayout->addWidget(m_bits8 = option(bits, "optBits8", QStringLiteral("8 bits")));
    bitsLayout->addWidget(m_bits16 = option(bits, "optBits16", QStringLiteral("16 bits")));
    auto *mode = frame("fraMode", QStringLiteral("录音选项"));
    auto *modeLayout = new QVBoxLayout(mode);
    modeLayout->addWidget(m_manual = option(mode, "optManualRecording", QStringLiteral("手动录音")));
    modeLayout->addWidget(m_programmed = option(mode, "optProgrammedRecording", QStringLiteral("自动录音")));
    // Kept as members so that refresh can show and hide them.
    m_times = frame("fraTimes", QStringLiteral("输入时间"));
    auto *timesLayout = new QVBoxLayout(m_times);
    auto *start = named(new QPushButton(QStringLiteral("开始时间")), "cmdStartTime");
    auto *stop = named(new QPushButton(QStringLiteral("结束时间")), "cmdStopTime");
    timesLayout->addWidget(start);
    timesLayout->addWidget(stop);
    m_saveFile = frame("fraSaveFile", QStringLiteral("保存文件"));
    auto *saveLayout = new QVBoxLayout(m_saveFile);
    auto *saveModes = new QHBoxLayout;
    saveModes->addWidget(m_manualSave = option(m_saveFile, "optManualSave", QStringLiteral("手动")));
    saveModes->addWidget(m_automaticSave = option(m_saveFile, "optAutomaticSave", QStringLiteral("自动")));
    saveLayout->addLayout(saveModes);
    auto *fileName = named(new QPushButton(QStringLiteral("文件名")), "cmdFileName");
    saveLayout->addWidget(fileName);
    auto *midi = named(new QPushButton(QStringLiteral("选择 MIDI 文件录音")), "cmdMidiFile");
    auto *microphone = named(new QCheckBox(QStringLiteral("使用Microphone（麦克风）进行录音")), "chkMicrophone");
    auto *ok = named(new QPushButton(QStringLiteral("确　定")), "cmdOK");
    m_lblTimes = new QLabel;
    m_lblTimes->setObjectName(QStringLiteral("lblTimes"));
    m_lblTimes->setAccessibleName(QStringLiteral("录音时间"));

    // Rate spans rows 0 to 2 of column 0; channels and resolution stack in column 1; mode and
    // times stack in column 2; save file spans two rows of column 3.
    auto *grid = new QGridLayout(this);
    grid->addWidget(rate, 0, 0, 3, 1);
    grid->addWidget(channels, 0, 1);
    grid->addWidget(bits, 1, 1);
    grid->addWidget(mode, 0, 2);
    grid->addWidget(m_times, 1, 2);
    grid->addWidget(m_saveFile, 0, 3, 2, 1);
    grid->addWidget(m_lblTimes, 2, 1, 1, 3);
    grid->addWidget(midi, 3, 0, 1, 2);
    grid->addWidget(microphone, 3, 2, 1, 2);
    grid->addWidget(ok, 4, 3);

    connect(m_mono, &QRadioButton::clicked, this, [this] { after([&] { m_session.setCaptureChannels(1); }); });
    connect(m_stereo, &QRadioButton::clicked, this, [this] { after([&] { m_session.setCaptureChannels(2); }); });
    connect(m_bits8, &QRadioButton::clicked, this, [this] { after([&] { m_session.setCaptureBits(8); }); });
    connect(m_bits16, &QRadioButton::clicked, this, [this] { after([&] { m_session.setCaptureBits(16); }); });
    connect(m_manual, &QRadioButton::clicked, this, [this] { after([&] { m_session.chooseManualRecording(); }); });
    connect(m_programmed, &QRadioButton::clicked, this,
            [this] { after([&] { m_session.chooseProgrammedRecording(); }); });
    connect(start, &QPushButton::clicked, this, [this] { after([&] { m_session.askStartTime(); }); });
    connect(stop, &QPushButton::clicked, this, [this] { after([&] { m_session.askStopTime(); }); });
    connect(m_manualSave, &QRadioButton::clicked, this, [this] { after([&] { m_session.setWaveAutomaticSave(false); }); });
    connect(m_automaticSave, &QRadioButton::clicked, this,
            [this] { after([&] { m_session.setWaveAutomaticSave(true); }); });
    connect(fileName, &QPushButton::clicked, this, [this] { after([&] { m_session.askFileName(); }); });
    connect(midi, &QPushButton::clicked, this, [this] { after([&] { m_session.chooseMidiFile(); }); });
    // A check box used as a button: it starts the recording controls and does not stay checked.
    connect(microphone, &QCheckBox::clicked, this, [this, microphone] {
        // Unchecked before the controls open, so the box never appears checked.
        microphone->setChecked(false);
        m_session.openRecordingControls();
    });
    // Accept only closes the dialog; settings were applied as each control was clicked.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setWindowFlag(Qt::WindowStaysOnTopHint);
    // refresh runs before sizing, so frames it hides do not count toward sizeHint.
    refresh();
    // The designed size of 6135 × 3795 twips, converted to pixels, is enlarged to sizeHint when
    // the content needs more room.
    const QSize designed(toPixels(6135), toPixels(3795));
    resize(designed.expandedTo(sizeHint()));
}

QRadioButton *RecorderSettingsDialog::option(QGroupBox *frame, const char *name, const QString &caption)
{
    auto *o = new QRadioButton(caption, frame);
    o->setObjectName(QString::fromLatin1(name));
    o->setAccessibleName(caption);
    return o;
}

QAbstractButton *RecorderSettingsDialog::named(QAbstractButton *button, const char *name)
{
    button->setObjectName(QString::fromLatin1(name));
    // The accessible name copies the button's text, so the text must be set before this call.
    button->setAccessibleName(button->text());
    return button;
}

void RecorderSettingsDialog::after(const std::function<void()> &action)
{
    // Order: the session changes first, the controls redraw from it, and only then is the owner
    // told.
    action();
    refresh();
    // The callback may be empty.
    if (m_changed)
        m_changed();
}

void RecorderSettingsDialog::refresh()
{
    const modWave &wave = m_session.wave();
    for (const auto &[o, hz] : m_rates) {
        // With auto-exclusion on, Qt does not let the checked radio button be unchecked directly;
        // turning it off lets a rate outside the list, e.g. 16000, leave all five unchecked.
        o->setAutoExclusive(false);
        o->setChecked(hz == wave.captureRate());
        o->setAutoExclusive(true);
    }
    m_mono->setChecked(wave.captureChannels() == 1);
    m_stereo->setChecked(wave.captureChannels() == 2);
    m_bits8->setChecked(wave.captureBits() == 8);
    m_bits16->setChecked(wave.captureBits() == 16);
    m_manual->setChecked(wave.manualRecording());
    // Manual and programmed are set from one flag, so exactly one of them is checked.
    m_programmed->setChecked(!wave.manualRecording());
    m_manualSave->setChecked(!m_session.waveAutomaticSave());
    m_automaticSave->setChecked(m_session.waveAutomaticSave());
    const bool programmed = m_session.timesLabelVisible();
    m_times->setVisible(programmed);
    m_saveFile->setVisible(programmed);
    m_lblTimes->setVisible(programmed);
    // The session's status text is given in Chinese, and CRLF line ends are turned into the
    // newlines QLabel breaks on.
    QString times = recorderStatusInChinese(m_session.timesText());
    times.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The text is set only when it differs, to avoid a needless relayout.
    if (m_lblTimes->text() != times)
        m_lblTimes->setText(times);
}

} // namespace lirra

/*
 * Builds the recorder window around a RecorderSession and keeps it a view over that session. The
 * constructor gives the session every port, using the caller's or a default the window owns, then
 * wires each button to one session call followed by refresh(), and Timer2 to tick() plus
 * refresh(). Placement is kept as a RecorderLayout in twips: the constructor sets the load layout,
 * openRecorder() swaps in the compact bar and toggleWidth() flips it, and each goes through
 * applyLayout(), which places the outer frame and then the controls. openRecorder() loads the
 * session once and starts the timer; unload() stops the timer, closes the settings dialog and
 * unloads the session.
 */
#include "gui/recorder/recorder_window.h"

#include "core/common/twips.h"
#include "core/recorder/recorder_texts.h"

#include "gui/recorder/input_dialog_box.h"
#include "gui/recorder/recorder_settings_dialog.h"
#include "gui/widgets/desktop_file_dialogs.h"
#include "gui/widgets/desktop_launcher.h"
#include "gui/common/message_box_sink.h"
#include "gui/common/window_placement.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QUrl>

namespace lirra {

namespace {
constexpr int Margin = 4;
constexpr int ButtonWidth = 34, ButtonGap = 1, ButtonHeight = 24;
constexpr int Command1Size = 20;
constexpr int SliderHeight = 22;

// Stands in when the caller gives no command port: every command returns the fixed result 263 and
// an empty reply text.
class NullCommands : public CommandStringPort {
public:
    quint32 mciSendString(const QString &, QString *returnText) override
    {
        if (returnText)
            returnText->clear();
        return 263;
    }
};
} // namespace

// The flags keep only a title bar and a close button, so the window offers no minimise or maximise
// button.
RecorderWindow::RecorderWindow(const SettingsStore &settings, QString dataFolder, Ports ports, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_commands(ports.commands ? std::move(ports.commands) : std::make_unique<NullCommands>())
{
    setObjectName(QStringLiteral("AudioRecorder"));
    setWindowTitle(QStringLiteral("Lirra录音机"));
    setAccessibleName(QStringLiteral("录音机"));
    if (!ports.messages)
        m_ownMessages = std::make_unique<gui::MessageBoxSink>(this, QStringLiteral("Lirra录音机"));
    if (!ports.dialogs)
        m_ownDialogs = std::make_unique<gui::DesktopFileDialogs>(this);
    if (!ports.inputs)
        m_ownInputs = std::make_unique<gui::InputDialogBox>(this);
    if (!ports.launcher)
        m_ownLauncher = std::make_unique<gui::DesktopLauncher>(this);
    // The session keeps references to these ports, so they must exist first. m_session is declared
    // after the owned ports and m_systemClock, so it is destroyed before them.
    m_session = std::make_unique<RecorderSession>(
        *m_commands, ports.messages ? *ports.messages : *m_ownMessages, ports.clock ? *ports.clock : m_systemClock,
        settings, ports.dialogs ? *ports.dialogs : *m_ownDialogs, ports.inputs ? *ports.inputs : *m_ownInputs,
        ports.launcher ? *ports.launcher : *m_ownLauncher, std::move(dataFolder));

    m_frame4 = new QFrame(this);
    m_frame4->setObjectName(QStringLiteral("Frame4"));
    m_frame4->setStyleSheet(QStringLiteral("#Frame4 { background: black; }"));
    m_statistics = new QLabel(m_frame4);
    m_statistics->setObjectName(QStringLiteral("StatisticsLabel"));
    m_statistics->setStyleSheet(QStringLiteral("color: #00FF00; background: black;"));
    m_statistics->setToolTip(QStringLiteral("当前录音信息"));
    m_statistics->setAccessibleName(QStringLiteral("当前录音信息"));
    m_statistics->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_statistics->setWordWrap(true);
    // The status text is drawn at 85% of the label's default point size.
    QFont small = m_statistics->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_statistics->setFont(small);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_slider->setToolTip(QStringLiteral("选择起始播放位置"));
    m_slider->setAccessibleName(QStringLiteral("选择起始播放位置"));
    // The slider reports milliseconds. refresh() blocks its signals while setting range and value,
    // so only user moves reach the session.
    connect(m_slider, &QSlider::valueChanged, this, [this](int ms) { m_session->setSliderValueMs(ms); });

    m_record = button("cmdRecord", QStringLiteral("录音"));
    m_stop = button("cmdStop", QStringLiteral("停止"));
    m_reset = button("cmdReset", QStringLiteral("清除"));
    m_play = button("cmdPlay", QStringLiteral("播放"));
    m_save = button("cmdSave", QStringLiteral("保存"));
    m_settings = button("cmdSettings", QStringLiteral("设置"));
    m_command1 = button("Command1", QStringLiteral("＜"));
    m_command1->setAccessibleName(QStringLiteral("展开或收起"));
    m_command3 = button("Command3", QStringLiteral("录音"));
    m_command2 = button("Command2", QStringLiteral("清除"));
    m_web = button("cmdWeb", QStringLiteral("Web"));
    m_web->setToolTip(QStringLiteral("Visit the home page of me!! (Maybe a new version is available...)"));
    m_web->hide();

    // bind takes a pointer to a session member with no arguments. A click runs it on the current
    // session and then refresh(), so enabled states and captions follow every command.
    auto bind = [this](QPushButton *b, void (RecorderSession::*op)()) {
        connect(b, &QPushButton::clicked, this, [this, op] {
            (m_session.get()->*op)();
            refresh();
        });
    };
    bind(m_record, &RecorderSession::record);
    bind(m_stop, &RecorderSession::stop);
    bind(m_reset, &RecorderSession::reset);
    bind(m_play, &RecorderSession::play);
    bind(m_save, &RecorderSession::save);
    bind(m_command2, &RecorderSession::compactReset);
    bind(m_web, &RecorderSession::openHomePage);
    bind(m_command3, &RecorderSession::compactRecordOrPlay);
    connect(m_settings, &QPushButton::clicked, this, &RecorderWindow::showSettings);
    connect(m_command1, &QPushButton::clicked, this, &RecorderWindow::toggleWidth);

    // The dialog calls refresh() after each choice, so the window shows the new settings at once.
    m_dialog = new RecorderSettingsDialog(*m_session, [this] { refresh(); }, this);

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(200);
    connect(m_timer2, &QTimer::timeout, this, [this] {
        m_session->tick();
        refresh();
    });

    // The window as it loads, before it becomes the compact bar.
    const QSize screenPx = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().size()
                                                            : QSize(1024, 768);
    // The load layout is wide, sized from the screen converted to twips, with Command1 at (3360,
    // 1620) twips and caption "＜". openRecorder() replaces it with the compact bar.
    m_layout = {recorderLoadRectTwips(screenPx.width() * TwipsPerPixel, screenPx.height() * TwipsPerPixel),
                QPoint(3360, 1620), QStringLiteral("＜"), false};
    applyLayout();
}

RecorderWindow::~RecorderWindow()
{
    unload();
}

QPushButton *RecorderWindow::button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    return b;
}

// Only the first call, or one after unload(), loads the session and starts Timer2. Every call
// recomputes the compact bar for the current screen and shows it on top.
void RecorderWindow::openRecorder(const QList<QRect> &keepClearPx)
{
    if (!m_session->isLoaded()) {
        m_session->load();
        m_timer2->start();
    }
    // Uses the parent's screen when there is one, then the primary screen, then a 1024x768
    // rectangle.
    QScreen *screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QList<QRect> keepClear;
    // The keep-clear rectangles arrive in pixels. Both corner and size are scaled by TwipsPerPixel
    // because the layout functions work in twips.
    for (const QRect &px : keepClearPx)
        keepClear << QRect(px.topLeft() * TwipsPerPixel, px.size() * TwipsPerPixel);
    m_layout = recorderCompactLayout(QRect(available.topLeft() * TwipsPerPixel, available.size() * TwipsPerPixel),
                                     keepClear);
    // The bar always opens narrow, and the session is told so.
    m_session->setWide(false);
    applyLayout();
    // Setting the flag on a shown window hides it; showing follows.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    // Before the first show the frame margins are estimated. Laying out again once it is shown
    // uses the real title bar and border.
    if (!m_shownOnce) {
        m_shownOnce = true;
        applyLayout(); // the frame is known now
    }
    raise();
    activateWindow();
    refresh();
}

void RecorderWindow::unload()
{
    m_timer2->stop();
    // Rejecting the dialog ends its exec() in showSettings(), so no dialog is left open on an
    // unloaded session.
    if (m_dialog->isVisible())
        m_dialog->reject();
    m_session->unload();
}

void RecorderWindow::closeEvent(QCloseEvent *event)
{
    unload();
    event->accept();
}

void RecorderWindow::toggleWidth()
{
    // The user may have moved the window: widening and narrowing move it from where it is.
    if (isVisible() && frameGeometry().topLeft() != toPixels(m_layout.windowTwips).topLeft())
        m_layout.windowTwips.moveTopLeft(frameGeometry().topLeft() * TwipsPerPixel);
    // The session is told it is wide exactly when the new layout is not compact.
    m_layout = recorderToggledLayout(m_layout);
    m_session->setWide(!m_layout.compact);
    applyLayout();
    refresh();
}

void RecorderWindow::showSettings()
{
    // When the session's settings() gives false, the dialog is not shown.
    if (!m_session->settings())
        return;
    refresh();
    m_dialog->refresh();
    centreOnOwner(m_dialog, this);
    // exec() blocks until the dialog closes, but Timer2 still fires, and refresh() keeps the
    // visible dialog in step. The last refresh shows the final choices.
    m_dialog->exec();
    refresh();
}

void RecorderWindow::placeOuterTwips(const QRect &twips)
{
    const QRect outer = toPixels(twips);
    // Before the first show the frame is not known; the title bar and border are estimated.
    const QMargins frame = isVisible() ? QMargins(geometry().left() - frameGeometry().left(),
                                                  geometry().top() - frameGeometry().top(),
                                                  frameGeometry().right() - geometry().right(),
                                                  frameGeometry().bottom() - geometry().bottom())
                                       : QMargins(1, 24, 1, 1);
    const QRect client = outer.marginsRemoved(frame);
    // The fixed size keeps the user from resizing; only layout changes alter it.
    setFixedSize(client.size());
    // On X11 the bar goes to the top right corner and widening moves it. On Wayland the
    // compositor places every window and ignores move(): the bar opens where the compositor puts
    // it, and the size is all that applies there.
    move(outer.topLeft());
}

void RecorderWindow::applyLayout()
{
    const bool compact = m_layout.compact;
    // The wide window shows the status frame, slider and six command buttons. The compact bar
    // shows only Command2 and Command3; Command1 shows in both.
    m_frame4->setVisible(!compact);
    m_slider->setVisible(!compact);
    for (QPushButton *b : {m_record, m_stop, m_reset, m_play, m_save, m_settings})
        b->setVisible(!compact);
    m_command2->setVisible(compact);
    m_command3->setVisible(compact);
    m_command1->setText(m_layout.command1Caption);

    placeOuterTwips(m_layout.windowTwips);
    layoutControls();
}

void RecorderWindow::layoutControls()
{
    const bool compact = m_layout.compact;
    const QPoint c1 = toPixels(m_layout.command1Twips);
    if (compact) {
        // The compact bar uses fixed pixel positions; only Command1 follows the layout's twips.
        m_command3->setGeometry(2, 3, 38, ButtonHeight);
        m_command2->setGeometry(41, 3, 38, ButtonHeight);
        m_command1->setGeometry(c1.x(), c1.y(), Command1Size, Command1Size);
        return;
    }
    // The status lines decide the height: the window grows rather than cut them.
    const int innerWidth = width() - 2 * Margin;
    // The label is at least 64 px high, plus 8 px of padding around the wrapped text. Example: a
    // 220 px window gives innerWidth 212 and text width 204.
    const int labelHeight = qMax(64, m_statistics->heightForWidth(innerWidth - 8) + 8);
    m_frame4->setGeometry(Margin, Margin, innerWidth, labelHeight);
    m_statistics->setGeometry(4, 4, innerWidth - 8, labelHeight - 8);
    const int sliderTop = Margin + labelHeight + 4;
    m_slider->setGeometry(Margin, sliderTop, innerWidth, SliderHeight);
    const int rowTop = sliderTop + SliderHeight + 4;
    int x = Margin;
    // The six buttons sit on a 35 px pitch from x = 4, so x ends at 214. Command1 then goes at 216
    // or further right if its layout position asks for it.
    for (QPushButton *b : {m_record, m_stop, m_reset, m_play, m_save, m_settings}) {
        b->setGeometry(x, rowTop, ButtonWidth, ButtonHeight);
        x += ButtonWidth + ButtonGap;
    }
    m_command1->setGeometry(qMax(x + 2, c1.x()), rowTop + 2, Command1Size, Command1Size);
    // With a 64 px label: the slider is at 72, the row at 98, and the height needed is 126. The
    // window only grows here, never shrinks.
    const int neededHeight = rowTop + ButtonHeight + Margin;
    if (neededHeight > height())
        setFixedHeight(neededHeight);
}

void RecorderWindow::refresh()
{
    const RecorderSession &s = *m_session;
    m_record->setEnabled(s.recordEnabled());
    m_stop->setEnabled(s.stopEnabled());
    m_play->setEnabled(s.playEnabled());
    m_save->setEnabled(s.saveEnabled());
    m_command3->setText(s.command3Caption());
    m_command3->setAccessibleName(s.command3Caption());
    {
        const QSignalBlocker block(m_slider);
        // The session's maximum is 64-bit, so it is clamped to the largest int before it becomes
        // the slider's range.
        m_slider->setRange(0, int(qMin<qint64>(s.sliderMaximumMs(), std::numeric_limits<int>::max())));
        m_slider->setValue(int(s.sliderValueMs()));
    }
    // An empty session caption keeps the current title.
    if (windowTitle() != s.caption() && !s.caption().isEmpty())
        setWindowTitle(s.caption());
    // The device layer's English status, in the program's language.
    QString status = recorderStatusInChinese(s.statisticsText());
    // The label wraps on "\n", so CRLF line ends become single line feeds.
    status.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The label's height depends on its text, so the wide layout is redone only when the text
    // really changed.
    if (m_statistics->text() != status) {
        m_statistics->setText(status);
        if (!m_layout.compact)
            layoutControls();
    }
    if (m_dialog->isVisible())
        m_dialog->refresh();
}

} // namespace lirra

/*
 * Builds the non-modal decoding dialog: a label, a progress bar with 1000 steps and a 取消 button,
 * fixed at its hint size but at least 360 pixels wide. The caller runs start, then setProgress as
 * decoding advances, then finish. The button, Escape and a close from the title bar all emit
 * cancelRequested instead of closing it.
 */
#include "gui/repeater/wait_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lirra::gui {

WaitWindow::WaitWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Waitfo"));
    setWindowTitle(QStringLiteral("运行提示"));
    setAccessibleName(QStringLiteral("运行提示"));
    auto *label = new QLabel(QStringLiteral("正在解码MP3文件，请稍候……"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAccessibleName(label->text());
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setAccessibleName(QStringLiteral("解码进度"));
    // A range of 1000 steps gives setProgress a resolution of 0.1 %.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(label);
    layout->addWidget(m_progress);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("取消"));
    cancel->setAccessibleName(QStringLiteral("取消解码"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &WaitWindow::cancelRequested);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    // The dialog is fixed at its layout's size hint, widened to 360 pixels when the hint is
    // narrower.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void WaitWindow::start()
{
    // The bar resets on every call, but placing and showing happen only when the window is not
    // already visible.
    m_progress->setValue(0);
    if (isVisible())
        return;
    // The window is centred on the parent's screen, or on the primary screen without a parent.
    // With no screen at all, it appears wherever the system puts it.
    if (const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->geometry().center());
        move(r.topLeft());
    }
    show();
    raise();
    // Painted at once: the decoding's first progress may be a while away.
    repaint();
}

void WaitWindow::setProgress(double fraction)
{
    // The fraction is clamped to 0..1 and scaled to the bar's range, truncated by int: 0.4567
    // gives 456, and -0.2 gives 0.
    m_progress->setValue(int(std::clamp(fraction, 0.0, 1.0) * 1000));
}

void WaitWindow::finish()
{
    m_finishing = true;
    hide();
    m_finishing = false;
}

void WaitWindow::closeEvent(QCloseEvent *event)
{
    // Only the end of the decoding closes it; a close asks for that end.
    if (m_finishing)
        return;
    // Ignoring the event keeps the window open. The request leaves it to the decoding's side to
    // end and call finish.
    event->ignore();
    emit cancelRequested();
}

void WaitWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject the dialog behind the decoding's back: it asks for the cancel instead.
    event->accept();
    // Every key is accepted and never reaches QDialog's own handling, so neither Escape nor Enter
    // can reject or accept the dialog. Only Escape does anything.
    if (event->key() == Qt::Key_Escape)
        emit cancelRequested();
}

} // namespace lirra::gui

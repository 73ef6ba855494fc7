/*
 * Shows a wait window while an AutoTiming run lasts. AutoTiming's runningChanged signal shows the
 * window with the progress reset when a run starts and hides it when the run ends. progressed
 * moves the bar, and the cancel button, Escape and the close button all go through cancelRun().
 * closeEvent accepts a close only while m_finishing is set, and m_finishing is set only around the
 * hide at the end of a run.
 */
#include "gui/repeater/auto_timing_dialog.h"

#include "core/repeater/auto_timing.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lirra::gui {

AutoTimingDialog::AutoTimingDialog(AutoTiming &timing, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_timing(timing)
{
    setObjectName(QStringLiteral("自动对时窗口"));
    setWindowTitle(QStringLiteral("自动对时"));
    setAccessibleName(QStringLiteral("自动对时"));
    setWindowModality(Qt::WindowModal);
    auto *label = new QLabel(QStringLiteral("正在根据课文和录音计算每句的时间，请稍候……"), this);
    label->setObjectName(QStringLiteral("自动对时说明"));
    label->setAccessibleName(label->text());
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("自动对时进度"));
    m_progress->setAccessibleName(QStringLiteral("自动对时进度"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("取消自动对时"));
    m_cancel->setAccessibleName(QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(label);
    layout->addWidget(m_progress);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    // Keeps the layout's preferred size but at least 400 px wide, and fixes it.
    setFixedSize(sizeHint().expandedTo(QSize(400, 0)));

    connect(m_cancel, &QPushButton::clicked, this, &AutoTimingDialog::cancelRun);
    connect(&m_timing, &AutoTiming::progressed, this,
            [this](double fraction) { m_progress->setValue(int(std::clamp(fraction, 0.0, 1.0) * 1000)); });
    connect(&m_timing, &AutoTiming::runningChanged, this, &AutoTimingDialog::runningChanged);
}

void AutoTimingDialog::runningChanged(bool running)
{
    if (running) {
        m_progress->setValue(0);
        // Re-enables the button that a cancel in the previous run disabled.
        m_cancel->setEnabled(true);
        show();
        raise();
        return;
    }
    // m_finishing is true only during this hide, the one moment closeEvent lets the window close.
    m_finishing = true;
    hide();
    m_finishing = false;
}

void AutoTimingDialog::cancelRun()
{
    // The run notices within a moment; the window closes when it has ended.
    m_cancel->setEnabled(false);
    m_timing.cancel();
}

void AutoTimingDialog::closeEvent(QCloseEvent *event)
{
    // Otherwise the close is refused and turned into a cancel; the window goes away when the run
    // reports it has stopped.
    if (!m_finishing) {
        event->ignore();
        cancelRun();
    }
}

// Every key is accepted and none reaches QDialog's own handling, so Escape cancels the run rather
// than rejecting the dialog.
void AutoTimingDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        cancelRun();
    event->accept();
}

} // namespace lirra::gui

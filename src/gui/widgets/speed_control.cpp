#include "gui/widgets/speed_control.h"

#include "core/media/playback_speed.h"

#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>

namespace lirra::gui {

namespace {

// A read-only editor or spin box takes no typing, so the speed keys work there; a combo box takes
// typing only when it is editable.
bool takesTyping(const QWidget *focus)
{
    if (const auto *edit = qobject_cast<const QTextEdit *>(focus))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(focus))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QLineEdit *>(focus))
        return !edit->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(focus))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->isEditable();
    return false;
}

} // namespace

QComboBox *newSpeedCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("语速"));
    combo->setAccessibleName(QStringLiteral("语速"));
    combo->setToolTip(QStringLiteral("语速（音调不变）　热键：[ 慢一档　] 快一档　\\ 恢复 1.0×"));
    // Clicking the combo leaves keyboard focus where it was.
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->view()->setAccessibleName(QStringLiteral("语速列表"));
    for (int tenths = SlowestSpeedTenths; tenths <= FastestSpeedTenths; ++tenths)
        combo->addItem(speedCaption(tenths), tenths);
    showSpeed(combo, NormalSpeedTenths);
    return combo;
}

void showSpeed(QComboBox *combo, int tenths)
{
    const QSignalBlocker block(combo);
    // The speed is clamped first, so findData always finds an item. The blocker keeps
    // currentIndexChanged from firing.
    combo->setCurrentIndex(combo->findData(clampedSpeedTenths(tenths)));
}

QChar speedKeyOf(const QKeyEvent *key, const QWidget *focus)
{
    // Shift is allowed; with Ctrl, Alt or Meta held, or when the focus takes typing, an empty
    // QChar is returned.
    if (takesTyping(focus) || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return {};
    switch (key->key()) {
    case Qt::Key_BracketLeft: return QLatin1Char('[');
    case Qt::Key_BracketRight: return QLatin1Char(']');
    case Qt::Key_Backslash: return QLatin1Char('\\');
    default: return {};
    }
}

} // namespace lirra::gui

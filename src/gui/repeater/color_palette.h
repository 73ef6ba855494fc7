#pragma once
// The editor's colour palette: sixteen swatches, each with a navy highlight frame behind it that
// shows while the pointer is over the swatch, and the button "自定义颜色>>".

#include "core/richtext/rgb_color.h"

#include <QFrame>

#include <array>

class QPushButton;

namespace lirra::gui {

class ColorPalette : public QFrame {
    Q_OBJECT
public:
    explicit ColorPalette(QWidget *parent = nullptr);

    // The swatch with number 1 to 16, and the frame behind it.
    QFrame *swatch(int number) const { return m_swatches[size_t(number - 1)]; }
    QFrame *highlight(int number) const { return m_frames[size_t(number - 1)]; }
    QPushButton *customButton() const { return m_custom; }
    // The number of the frame shown, 0 when none.
    int highlighted() const;

signals:
    void swatchClicked(int number);
    void customClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void highlightSwatch(int number);

    std::array<QFrame *, 16> m_swatches{};
    std::array<QFrame *, 16> m_frames{};
    QPushButton *m_custom = nullptr;
};

} // namespace lirra::gui

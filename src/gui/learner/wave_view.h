#pragma once
// One waveform view of the learner's strip (Picture4 or Picture6): a black surface 630 twips
// high showing an off-screen image of green columns (Picture5 or Picture7, drawn once per
// sentence or take), the green centre line, the white play cursor and the yellow loop end mark.
// A cursor update only repaints over the cached image. Mouse presses and double clicks are
// reported in twips.

#include "core/learner/waveform_view.h"

#include <QImage>
#include <QWidget>

namespace lirra {

class WaveView : public QWidget {
    Q_OBJECT
public:
    // imageName names the cached image (Picture5 or Picture7), for tests and for people.
    WaveView(const QString &objectName, const QString &imageName, const QString &accessibleName,
             QWidget *parent = nullptr);

    // Draws the columns into the cached image (cleared to black first) at the view's width.
    void drawColumns(const QList<waveform::WaveColumn> &columns);
    void setMarks(const waveform::WaveMarks &marks);
    const QImage &image() const { return m_image; }
    const QString &imageName() const { return m_imageName; }

signals:
    void pressed(bool rightButton, int xTwips);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_imageName;
    QImage m_image;
    waveform::WaveMarks m_marks;
};

} // namespace lirra

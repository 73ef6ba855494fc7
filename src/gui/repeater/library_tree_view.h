#pragma once
// TreeView2: the library tree. It reports a mouse press before the press moves the selection,
// the Up and Down keys before they move it, and a click on the node that was already current
// (which moves nothing but still shows the node again).

#include <QTreeView>

namespace lirra::gui {

class LibraryTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit LibraryTreeView(QWidget *parent = nullptr);

    // Makes the one column wide enough for the longest caption at the given depth (0 = top
    // level), and at least as wide as the view. Measuring one caption instead of every row keeps
    // a library of thousands of nodes quick to show.
    void fitWidthTo(const QString &longestCaption, int depth);

signals:
    void pressedBeforeSelection();
    void arrowKeyPressed();
    void currentClickedAgain(const QModelIndex &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPersistentModelIndex m_currentAtPress;
};

} // namespace lirra::gui

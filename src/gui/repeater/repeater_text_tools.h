#pragma once
// The repeater's text tools bound to its window: the editor toolbar with its undo, the reader's
// format menu and the dictation panel with the "听写" button. The window creates this once its
// controls and controller exist.

#include <QObject>
#include <QPoint>

class QAction;
class QFrame;
class QToolBar;

namespace lirra {
class RepeaterController;
}

namespace lirra::gui {

class DictationPanel;
class EditorToolbar;
class LessonTextBoxes;
class ReaderFormatMenu;
class RichTextBox;

class RepeaterTextTools : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QToolBar *mainToolbar;  // Toolbar4, with the "听写", "上句" and "下句" actions
        QToolBar *editorToolbar; // tbToolBar
        RichTextBox *editor;
        RichTextBox *reader;
        QFrame *dictationFrame; // Picture8
        QWidget *textPane;      // Frame2, holds the colour palette
    };

    RepeaterTextTools(const Controls &controls, RepeaterController &controller, LessonTextBoxes &texts,
                      QObject *parent = nullptr);

    EditorToolbar *editorToolbar() const { return m_editorToolbar; }
    ReaderFormatMenu *readerMenu() const { return m_readerMenu; }
    DictationPanel *dictation() const { return m_dictation; }

    // The dictation prompt of the selected mark from the lesson text on screen.
    void startDictation();
    // Places the panel's controls after the window's layout changed.
    void layoutChanged();

    // A button released over the reader: the right one opens the reader's format menu there.
    void readerReleased(Qt::MouseButton button, const QPoint &globalPosition);

private:
    void dictationToggled(bool down);

    Controls m_controls;
    RepeaterController &m_controller;
    QAction *m_dictationAction;
    EditorToolbar *m_editorToolbar;
    ReaderFormatMenu *m_readerMenu;
    DictationPanel *m_dictation;
};

} // namespace lirra::gui

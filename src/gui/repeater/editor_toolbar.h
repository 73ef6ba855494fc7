#pragma once
// The repeater editor's toolbar (tbToolBar) bound to the editor: its buttons by key, the
// enabled and pressed states on every selection change, the colour palette, the insert menu,
// printing and the ten-step undo. The window builds the toolbar's actions and menus; this binds
// them. Dialogs go through replaceable functions so that tests answer them.

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;

namespace lirra {
class FileDialogPort;
}
class QPrinter;
class QToolBar;

namespace lirra::gui {

class ColorPalette;
class RichTextBox;
class RichTextUndo;

class EditorToolbar : public QObject {
    Q_OBJECT
public:
    struct Dialogs {
        // The colour dialog preset to a colour; nullopt when cancelled.
        std::function<std::optional<QColor>(const QColor &preset)> chooseColor;
        // A file to open; empty when cancelled.
        std::function<QString(const QString &title, const QString &filter)> chooseFile;
        // The print dialog (page range off, selection preselected when there is one); false
        // when cancelled.
        std::function<bool(QPrinter *printer, bool hasSelection)> preparePrinter;
    };

    // paletteParent holds the palette, shown under the "字体颜色" button.
    EditorToolbar(QToolBar *toolbar, RichTextBox *editor, QWidget *paletteParent);

    void setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }
    // Pictures and attachments are chosen through the window's file dialogs (which remember their
    // folders); the port outlives this toolbar.
    void setFileDialogs(FileDialogPort &dialogs);
    RichTextUndo *undo() const { return m_undo; }
    ColorPalette *palette() const { return m_palette; }
    QAction *action(const QString &key) const;

    // A toolbar button by its key ("剪切" … "打印"); the insert menu's items by theirs.
    void clicked(const QString &key);
    void insertClicked(const QString &key);
    // Enabled and pressed states from the editor's selection and the undo ring.
    void updateStates();
    // Releases "字体颜色", which hides the palette: the palette lives only while the editor is on
    // screen, so that no click colours a hidden editor.
    void closePalette();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPalette(bool shown);
    void paletteSwatch(int number);
    void customColor();
    void print();
    void setColor(const QColor &color);

    QToolBar *m_toolbar;
    RichTextBox *m_editor;
    RichTextUndo *m_undo;
    ColorPalette *m_palette;
    Dialogs m_dialogs;
};

} // namespace lirra::gui

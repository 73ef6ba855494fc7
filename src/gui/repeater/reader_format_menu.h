#pragma once
// The reader's format menu "复读框格式化": copy and paste, the four study styles, the four
// toggles, a colour and a size sub-menu, all on the reader's selection. Each command is one
// change of the text. Formatting made here reaches the lesson at the next commit of the text.

#include <QObject>

class QMenu;
class QPoint;

namespace lirra::gui {

class RichTextBox;

class ReaderFormatMenu : public QObject {
    Q_OBJECT
public:
    explicit ReaderFormatMenu(RichTextBox *reader);

    // Enables "复制" only with a selection and "粘贴" only without one, then opens the menu.
    void popup(const QPoint &globalPosition);
    // Sets the enabled states as popup() does, without opening (tests use it).
    void prepare();
    QMenu *menu() const { return m_menu; }

private:
    RichTextBox *m_reader;
    QMenu *m_menu;
};

} // namespace lirra::gui

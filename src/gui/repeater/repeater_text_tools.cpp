/*
 * Gives the text pane its editor tool bar, the reader's format menu and the dictation panel, and
 * ties them to the controller. The editor tool bar's undo becomes the editor undo of
 * LessonTextBoxes. The reader loses its own undo and its default context menu, so its right button
 * reaches only the format menu, through readerReleased(). The "听写" action shows the dictation
 * panel and starts it on the text and caption now in view.
 */
#include "gui/repeater/repeater_text_tools.h"

#include "gui/common/toolbar_action.h"

#include "core/repeater/repeater_controller.h"
#include "gui/repeater/dictation_panel.h"
#include "gui/repeater/editor_toolbar.h"
#include "gui/repeater/lesson_text_boxes.h"
#include "gui/repeater/reader_format_menu.h"
#include "gui/widgets/answer_box.h"
#include "gui/widgets/rich_text_box.h"

#include <QAction>
#include <QFrame>
#include <QMouseEvent>
#include <QToolBar>

namespace lirra::gui {

RepeaterTextTools::RepeaterTextTools(const Controls &controls, RepeaterController &controller, LessonTextBoxes &texts,
                                     QObject *parent)
    : QObject(parent), m_controls(controls), m_controller(controller),
      m_dictationAction(toolbarAction(controls.mainToolbar, QStringLiteral("听写"))),
      m_editorToolbar(new EditorToolbar(controls.editorToolbar, controls.editor, controls.textPane)),
      m_readerMenu(new ReaderFormatMenu(controls.reader)), m_dictation(new DictationPanel(controls.dictationFrame))
{
    // From here on, a text set whole in the editor through texts goes through this undo's
    // quietly().
    texts.setEditorUndo(m_editorToolbar->undo());
    controls.reader->setUndoRedoEnabled(false);
    // With no default context menu, a right-button release opens only ReaderFormatMenu.
    controls.reader->setContextMenuPolicy(Qt::NoContextMenu);

    // toolbarAction() may yield null, and every use of the dictation action checks it. When
    // present, its enabled state follows dictationEnabled() at start and on every
    // dictationChanged.
    if (m_dictationAction) {
        m_dictationAction->setEnabled(controller.dictationEnabled());
        connect(&controller, &RepeaterController::dictationChanged, this,
                [this] { m_dictationAction->setEnabled(m_controller.dictationEnabled()); });
        connect(m_dictationAction, &QAction::toggled, this, &RepeaterTextTools::dictationToggled);
    }
    connect(&controller, &RepeaterController::editModeChanged, this, [this](bool on) {
        // Leaving edit mode closes the editor tool bar's palette; entering it changes nothing
        // here.
        if (!on)
            m_editorToolbar->closePalette();
    });
    // "上句" and "下句" prepare the prompt again while "听写" is down (after the controller moved).
    connect(controls.mainToolbar, &QToolBar::actionTriggered, this, [this](QAction *a) {
        // Fires only for those two keys and only while the dictation action is checked.
        if ((a->objectName() == QStringLiteral("上句") || a->objectName() == QStringLiteral("下句")) &&
            m_dictationAction && m_dictationAction->isChecked())
            startDictation();
    });
}

void RepeaterTextTools::dictationToggled(bool down)
{
    m_controls.dictationFrame->setVisible(down);
    if (down) {
        // Raised so the dictation frame sits above its siblings in the pane.
        m_controls.dictationFrame->raise();
        startDictation();
    }
}

void RepeaterTextTools::startDictation()
{
    const qsizetype selected = m_controller.selectedPosition();
    const LibraryContent &content = m_controller.document().content();
    // The caption is empty when the selected position is -1 or outside the node list.
    const QString caption = selected >= 0 && selected < content.nodeCount() ? content.nodes.at(selected).captionText()
                                                                           : QString();
    // Only the box on screen holds the lesson's text.
    const RichTextBox *shown = m_controller.editMode() ? m_controls.editor : m_controls.reader;
    m_dictation->startDictation(shown->text(), caption);
}

void RepeaterTextTools::layoutChanged() { m_dictation->layoutControls(); }

void RepeaterTextTools::readerReleased(Qt::MouseButton button, const QPoint &globalPosition)
{
    // Only the right button opens the menu; other buttons are ignored here.
    if (button == Qt::RightButton)
        m_readerMenu->popup(globalPosition);
}

} // namespace lirra::gui

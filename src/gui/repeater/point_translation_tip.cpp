/*
 * Builds a PointTranslation over a dictionary and a loader, creating its own StarDict source and
 * thread-pool runner when none is given, and shows its results as the reader's tool tip. The check
 * box holds the state: the button only ticks it, the box's toggle asks PointTranslation, and
 * showChecked() mirrors the answer on both. pointerMoved() remembers the last position, so the
 * ready callback can redo the tip there once the dictionary has loaded.
 */
#include "gui/repeater/point_translation_tip.h"

#include "core/common/thread_pool_runner.h"
#include "gui/widgets/rich_text_box.h"
#include "media/stardict/stardict_source.h"

#include <QAction>
#include <QCheckBox>
#include <QSignalBlocker>
#include <QToolTip>

namespace lirra::gui {

PointTranslationTip::PointTranslationTip(const AppPaths &paths, const SettingsStore &settings, MessageSink &messages,
                                         DictionarySource *dictionary, BackgroundRunner *loader, QCheckBox *check1, QAction *button,
                                         RichTextBox *reader, QObject *parent)
    : QObject(parent), m_check1(check1), m_button(button), m_reader(reader)
{
    if (!dictionary) {
        // The source created here is owned by this object and outlives the translation that uses
        // it.
        m_ownDictionary = std::make_unique<StarDictSource>(StarDictSource::defaultFolders(paths));
        dictionary = m_ownDictionary.get();
    }
    if (!loader) {
        m_ownRunner = std::make_unique<ThreadPoolRunner>();
        loader = m_ownRunner.get();
    }
    m_translation = std::make_unique<PointTranslation>(settings, messages, *dictionary, *loader);
    // Once the dictionary is there, the word under a resting pointer gets its tip.
    m_translation->setReadyCallback([this] { pointerMoved(m_lastPosition, m_lastCharacter); });

    m_check1->setEnabled(true);
    m_button->setEnabled(true);
    // The button only ticks or clears the box; the box decides.
    connect(m_button, &QAction::triggered, this, [this](bool pressed) { m_check1->setChecked(pressed); });
    // setChecked() returns the state actually taken, which can differ from the tick; showChecked()
    // puts that state back on the box and the button.
    connect(m_check1, &QCheckBox::toggled, this, [this](bool ticked) { showChecked(m_translation->setChecked(ticked)); });
}

PointTranslationTip::~PointTranslationTip()
{
    // The translation goes first, then the runner; the owned dictionary, the first member
    // declared, is destroyed last.
    m_translation.reset();
    m_ownRunner.reset();
}

void PointTranslationTip::load()
{
    showChecked(m_translation->load());
}

void PointTranslationTip::showChecked(bool on)
{
    // The blocker keeps the box's toggled signal from firing, which would call setChecked() on the
    // translation again.
    const QSignalBlocker blockBox(m_check1);
    m_check1->setChecked(on);
    m_button->setChecked(on);
    // Turning off also removes any tip that is showing.
    if (!on)
        setTip({});
}

void PointTranslationTip::pointerMoved(const QPoint &viewportPosition, int characterPosition)
{
    m_lastPosition = viewportPosition;
    m_lastCharacter = characterPosition;
    const PointTranslation::Tip tip = m_translation->tipAt(m_reader->text(), characterPosition);
    // Keep leaves whatever tip is showing; any other action that is not Show hides the tip through
    // an empty text.
    if (tip.action == PointTranslation::Tip::Keep)
        return;
    setTip(tip.action == PointTranslation::Tip::Show ? tip.text : QString());
}

void PointTranslationTip::setTip(const QString &text)
{
    // Skips when the text is unchanged and either empty or still on screen; the same non-empty
    // text whose tip has vanished is shown again.
    if (m_reader->toolTip() == text && (text.isEmpty() || QToolTip::isVisible()))
        return;
    m_reader->setToolTip(text);
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QWidget *viewport = m_reader->viewport();
    // Shown at the last pointer position mapped to screen coordinates, tied to the viewport.
    QToolTip::showText(viewport->mapToGlobal(m_lastPosition), text, viewport);
}

} // namespace lirra::gui

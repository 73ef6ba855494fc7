#pragma once
// Point translation in the repeater window: keeps the hidden check box Check1 and the toolbar
// button "指译" alike through the core's PointTranslation, and sets the reader's tool tip for the
// word under the pointer. A shown tip is replaced or hidden at once (a changed tool-tip property
// alone does not refresh a tip that is showing).

#include "core/dictionary/point_translation.h"

#include <QObject>
#include <QPoint>

#include <memory>

class QAction;
class QCheckBox;

namespace lirra {
class AppPaths;
class BackgroundRunner;
class DictionarySource;
class MessageSink;
class SettingsStore;
class ThreadPoolRunner;
} // namespace lirra

namespace lirra::gui {

class RichTextBox;

class PointTranslationTip : public QObject {
    Q_OBJECT
public:
    // dictionary: null for the StarDict dictionaries in the folders the program searches; loader:
    // null for a thread of this object's own.
    PointTranslationTip(const AppPaths &paths, const SettingsStore &settings, MessageSink &messages,
                        DictionarySource *dictionary, BackgroundRunner *loader, QCheckBox *check1, QAction *button, RichTextBox *reader,
                        QObject *parent = nullptr);
    ~PointTranslationTip() override;

    // At window load: the remembered state, checked again.
    void load();

    // Every mouse move over the reader, after its time-mark hover step: viewportPosition in the
    // reader's viewport, characterPosition its position in the reader's text() there (-1 for none).
    void pointerMoved(const QPoint &viewportPosition, int characterPosition);

    PointTranslation &translation() { return *m_translation; }

private:
    void showChecked(bool on);
    void setTip(const QString &text);

    std::unique_ptr<DictionarySource> m_ownDictionary;
    // Declared after the dictionary: destroyed first, it waits for a load in flight.
    std::unique_ptr<ThreadPoolRunner> m_ownRunner;
    std::unique_ptr<PointTranslation> m_translation;
    QCheckBox *m_check1;
    QAction *m_button;
    RichTextBox *m_reader;
    QPoint m_lastPosition;
    int m_lastCharacter = -1;
};

} // namespace lirra::gui

#pragma once
// Point translation: the on/off switch (the setting "tdchinareal", the repeater's check box
// Check1 and its toolbar button "指译" always alike) and the reader's tool tip for the word under
// the pointer. The dictionary is read on the first lookup, away from the user-interface thread;
// until it is ready lookups change nothing. It stays loaded for the life of the object.

#include "core/dictionary/dictionary_index.h"

#include <QString>

#include <functional>
#include <memory>

namespace lirra {

class BackgroundRunner;
class DictionarySource;
class MessageSink;
class SettingsStore;

class PointTranslation {
public:
    static QString notInstalledMessage(); // "必须安装《Lirra小字典》软件，此功能才可用！"

    // source and runner outlive this object; the runner, when destroyed, waits for a load in
    // flight, so it goes before the source.
    PointTranslation(const SettingsStore &settings, MessageSink &messages, DictionarySource &source,
                     BackgroundRunner &runner);
    ~PointTranslation();

    // Ticking (true) or clearing (false) the check box. On: only with a dictionary installed
    // ("1" saved), else the message and the tick goes again ("0" saved). Off: "0" saved.
    // Returns whether the switch is on now; the caller shows that state on the box and the button
    // and clears the reader's tip when it is off.
    bool setChecked(bool on);
    bool isOn() const { return m_on; }

    // At window load: ticks the box when the setting is "1" (which checks the dictionary again).
    bool load();

    struct Tip {
        enum Action { Keep, Clear, Show };
        Action action = Keep;
        QString text; // with Show
    };
    // The tip for the pointer at the 0-based position of the reader's text, in the one convention
    // of the lesson boxes: paragraphs joined by CR LF, a break counting as two characters;
    // position -1: no character there. Keep while the switch is off or the
    // dictionary is still loading (the first call starts loading); Clear when there is no word
    // or no entry; else Show the entry line.
    Tip tipAt(const QString &text, int position);

    bool isDictionaryReady() const { return m_ready; }
    // Runs after the dictionary has been loaded (on the caller's thread), e.g. to refresh a tip.
    void setReadyCallback(std::function<void()> callback) { m_readyCallback = std::move(callback); }

private:
    void startLoading();

    const SettingsStore &m_settings;
    MessageSink &m_messages;
    DictionarySource &m_source;
    BackgroundRunner &m_runner;
    bool m_on = false;
    bool m_loading = false;
    bool m_ready = false;
    DictionaryIndex m_index;
    std::function<void()> m_readyCallback;
    // Shared with a load in flight, which may outlive this object's interest.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace lirra

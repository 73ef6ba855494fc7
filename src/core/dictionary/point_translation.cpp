/*
 * Keeps the point-translation switch in the settings store and answers tool-tip lookups from a
 * DictionaryIndex built on the background runner. setChecked refuses the switch when the source
 * reports no dictionary. While the switch is on, tipAt starts the load on its first call and
 * answers only once the completion step has set m_ready. The shared m_alive flag lets that
 * completion step do nothing if this object has been destroyed in the meantime.
 */
#include "core/dictionary/point_translation.h"

#include "core/common/background_runner.h"
#include "core/common/message_sink.h"
#include "core/common/settings_store.h"
#include "core/dictionary/dictionary_source.h"
#include "core/dictionary/pointed_word.h"

namespace lirra {

namespace {
const QString Application = QStringLiteral("mirlet");
const QString Section = QStringLiteral("Startup");
const QString Key = QStringLiteral("tdchinareal");
} // namespace

QString PointTranslation::notInstalledMessage()
{
    return QStringLiteral("必须安装《Lirra小字典》软件，此功能才可用！");
}

PointTranslation::PointTranslation(const SettingsStore &settings, MessageSink &messages, DictionarySource &source,
                                   BackgroundRunner &runner)
    : m_settings(settings), m_messages(messages), m_source(source), m_runner(runner)
{
}

PointTranslation::~PointTranslation()
{
    *m_alive = false;
}

bool PointTranslation::setChecked(bool on)
{
    if (on && !m_source.isInstalled()) {
        m_messages.showMessage(notInstalledMessage());
        on = false;
    }
    m_on = on;
    m_settings.save(Application, Section, Key, on ? QStringLiteral("1") : QStringLiteral("0"));
    return m_on;
}

bool PointTranslation::load()
{
    // load only ever turns the switch on. A stored "0" leaves m_on as it was, which is false after
    // construction.
    if (m_settings.get(Application, Section, Key, QStringLiteral("0")) == QLatin1String("1"))
        return setChecked(true);
    return m_on;
}

PointTranslation::Tip PointTranslation::tipAt(const QString &text, int position)
{
    if (!m_on)
        return {};
    if (!m_ready) {
        startLoading();
        return {};
    }
    // Adding one turns the 0-based position into wordAt's 1-based index. Position -1 becomes 0,
    // which wordAt answers with an empty word.
    const QString word = wordAt(text, position + 1);
    if (word.isEmpty() || dictionarySectionOf(word) < 0)
        return {Tip::Clear, {}};
    QString line = m_index.findEntry(word);
    if (line.isEmpty())
        return {Tip::Clear, {}};
    return {Tip::Show, std::move(line)};
}

void PointTranslation::startLoading()
{
    // Prevents a second load while one is running or after one has finished.
    if (m_loading || m_ready)
        return;
    m_loading = true;
    auto index = std::make_shared<DictionaryIndex>();
    // The work step captures the shared index and the source pointer, never this, so the
    // background thread does not touch the object's members.
    DictionarySource *source = &m_source;
    std::weak_ptr<bool> alive = m_alive;
    m_runner.run(
        [index, source] {
            DictionarySections sections;
            for (int letter = 0; letter < int(sections.size()); ++letter)
                sections[size_t(letter)] = source->section(letter);
            *index = DictionaryIndex(sections);
        },
        [this, index, alive] {
            // Runs on the caller's thread. The weak pointer fails to lock, or holds false, once
            // the destructor has run, and then the result is dropped.
            const auto stillAlive = alive.lock();
            if (!stillAlive || !*stillAlive)
                return;
            m_index = std::move(*index);
            m_ready = true;
            m_loading = false;
            if (m_readyCallback)
                m_readyCallback();
        });
}

} // namespace lirra

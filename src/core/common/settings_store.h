#pragma once
// The per-user settings store: (application, section, key) → string value. One INI file per
// application name ("mirlet", "tavo", "AudioRecorder") in the store's folder. Section and key
// names are escaped, so any course name works as a section and reads back exactly.

#include <QString>

namespace lirra {

class SettingsStore {
public:
    // folder: where the INI files live (the user's config folder for the program).
    explicit SettingsStore(QString folder);

    // The stored value, or defaultValue when there is none or it cannot be read.
    QString get(const QString &application, const QString &section, const QString &key,
                const QString &defaultValue = {}) const;

    // Creates or replaces the value. A value that cannot be written is skipped silently;
    // the return value only tells tests whether it reached the file.
    bool save(const QString &application, const QString &section, const QString &key,
              const QString &value) const;

    QString fileOf(const QString &application) const;
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
};

} // namespace lirra

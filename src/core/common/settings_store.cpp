#include "core/common/settings_store.h"

#include <QDir>
#include <QSettings>

namespace lirra {

namespace {

// QSettings treats '/' and '\' as group separators and folds some characters in INI names, so
// every character outside a small safe set is written as %XX of its UTF-8 bytes. ASCII names
// such as "Startup" and "reallrt" stay readable in the file.
QString escapeName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("%");
    QString out;
    const QByteArray utf8 = name.toUtf8();
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                          || c == '_' || c == '-' || c == '.';
        if (safe)
            out += QLatin1Char(static_cast<char>(c));
        else
            out += QStringLiteral("%%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString keyPath(const QString &section, const QString &key)
{
    return escapeName(section) + QLatin1Char('/') + escapeName(key);
}

} // namespace

SettingsStore::SettingsStore(QString folder) : m_folder(std::move(folder)) {}

QString SettingsStore::fileOf(const QString &application) const
{
    return QDir(m_folder).filePath(escapeName(application) + QStringLiteral(".ini"));
}

QString SettingsStore::get(const QString &application, const QString &section, const QString &key,
                           const QString &defaultValue) const
{
    QSettings settings(fileOf(application), QSettings::IniFormat);
    const QVariant value = settings.value(keyPath(section, key));
    if (!value.isValid() || settings.status() != QSettings::NoError)
        return defaultValue;
    // A value holding ", " may come back as a list when the file was edited by hand.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool SettingsStore::save(const QString &application, const QString &section, const QString &key,
                         const QString &value) const
{
    QDir().mkpath(m_folder);
    QSettings settings(fileOf(application), QSettings::IniFormat);
    if (!settings.isWritable())
        return false;
    settings.setValue(keyPath(section, key), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace lirra

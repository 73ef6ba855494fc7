#pragma once
// The product's web pages, whose addresses are settings (application "mirlet", section "Startup",
// keys "homepage" and "downloadpage"), and the check every such address passes before it is opened.

#include <QString>
#include <QUrl>
#include <optional>

namespace lirra {

class SettingsStore;

// The addresses used while the settings hold none.
inline QString productHomePage() { return QStringLiteral("https://lirra.example.org/"); }
inline QString productDownloadPage() { return QStringLiteral("https://lirra.example.org/download.html"); }

// The address in text when it is an http or https address with a host; nullopt for anything else
// (a local file, a program, a script address), so a setting can neither start programs nor open
// local files.
std::optional<QUrl> webAddress(const QString &text);

// The home page from the settings, else productHomePage(); nullopt when the stored one is no web
// address.
std::optional<QUrl> homePageAddress(const SettingsStore &settings);

} // namespace lirra

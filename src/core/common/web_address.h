#pragma once
// The check every web address from the settings passes before it is opened.

#include <QString>
#include <QUrl>
#include <optional>

namespace lirra {

// The address in text when it is an http or https address with a host; nullopt for anything else
// (a local file, a program, a script address), so a setting can neither start programs nor open
// local files.
std::optional<QUrl> webAddress(const QString &text);

} // namespace lirra

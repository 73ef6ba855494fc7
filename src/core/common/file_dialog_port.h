#pragma once
// File open and save dialogs as the core asks for them, so tests answer them without a window.

#include <QString>

namespace lirra {

class FileDialogPort {
public:
    virtual ~FileDialogPort() = default;
    // filter in Qt's form ("lrt files (*.lrt);;all files (*)"). An empty result: cancelled.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    // Never asks before overwriting (the caller decides about existing files). When the user typed
    // no suffix, defaultSuffix (without a dot) is appended; the result is the final name.
    virtual QString saveFileName(const QString &title, const QString &folder, const QString &filter,
                                 const QString &defaultSuffix) = 0;
};

} // namespace lirra

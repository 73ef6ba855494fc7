#pragma once
// A one-line question with a proposed answer, so tests answer it without a window.

#include <QString>

namespace lirra {

class InputBoxPort {
public:
    virtual ~InputBoxPort() = default;
    // The text entered; empty when cancelled or left empty.
    virtual QString ask(const QString &prompt, const QString &title, const QString &proposal) = 0;
};

} // namespace lirra

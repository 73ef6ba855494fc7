#pragma once
// A uniform random generator port, so tests can script the picks.

#include <QtGlobal>

namespace lirra {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(quint64 value) = 0;
    // Uniform in [0, 1).
    virtual double nextUniform() = 0;
};

} // namespace lirra

#pragma once
// RandomSource on the standard library's 64-bit Mersenne Twister.

#include "core/common/random_source.h"

#include <random>

namespace lirra {

class StdRandomSource : public RandomSource {
public:
    void seed(quint64 value) override { m_engine.seed(value); }
    double nextUniform() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

private:
    std::mt19937_64 m_engine;
};

} // namespace lirra

#pragma once
// A random source that returns the values it is given, in order (then repeats the last).

#include "core/common/random_source.h"

#include <QList>

namespace lirra::test {

class ScriptedRandom : public RandomSource {
public:
    void seed(quint64 value) override { seeds.append(value); }
    double nextUniform() override
    {
        if (values.isEmpty())
            return 0.0;
        return m_next < values.size() ? values[m_next++] : values.last();
    }
    QList<double> values;
    QList<quint64> seeds;

private:
    qsizetype m_next = 0;
};

} // namespace lirra::test

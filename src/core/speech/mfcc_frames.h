#pragma once
// A sequence of feature frames of one sound, stored row after row: frame i is the `dims` values
// from values[i * dims].

#include <QList>

namespace lirra {

struct MfccFrames {
    int dims = 0;
    QList<float> values;

    qsizetype count() const { return dims > 0 ? values.size() / dims : 0; }
    const float *frame(qsizetype i) const { return values.constData() + i * dims; }
    float *frame(qsizetype i) { return values.data() + i * dims; }
};

} // namespace lirra

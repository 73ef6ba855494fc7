#pragma once
// A colour as red, green and blue components.

#include <QtGlobal>

namespace lirra {

struct RgbColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;

    friend bool operator==(const RgbColor &, const RgbColor &) = default;
};

} // namespace lirra

#pragma once
// A picture inside rich text, kept in the encoded form the text carries it in.

#include <QByteArray>

namespace lirra {

struct RichPicture {
    enum class Format {
        Png,
        Jpeg,
        Dib,           // device-independent bitmap: a BITMAPINFO header followed by the pixels
        WindowsMetafile,
        EnhancedMetafile,
    };

    Format format = Format::Png;
    QByteArray data;
    int widthPx = 0;     // the picture's own size, 0 when unknown
    int heightPx = 0;
    int widthTwips = 0;  // the size it is shown at, 0 when unknown (then the own size is used)
    int heightTwips = 0;

    friend bool operator==(const RichPicture &, const RichPicture &) = default;
};

} // namespace lirra

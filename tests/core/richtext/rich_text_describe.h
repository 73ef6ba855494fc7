#pragma once
// A compact text form of a RichDocument for comparisons in tests: paragraphs separated by "¶",
// a non-left paragraph prefixed by "C:", "R:" or "J:", each run as "{attributes}text" with the
// attributes b, i, u, s, the size in half points, the font name and the colour as #rrggbb;
// pictures as "[png 3 bytes]", objects as "[object Package name]".

#include "core/richtext/rich_document.h"

#include <QStringList>

namespace lirra::test {

inline QString describeFormat(const TextFormat &f)
{
    QStringList parts;
    if (f.bold)
        parts << QStringLiteral("b");
    if (f.italic)
        parts << QStringLiteral("i");
    if (f.underline)
        parts << QStringLiteral("u");
    if (f.strikethrough)
        parts << QStringLiteral("s");
    parts << QString::number(f.halfPoints);
    if (!f.fontName.isEmpty())
        parts << f.fontName;
    if (f.color)
        parts << QStringLiteral("#%1%2%3")
                     .arg(f.color->red, 2, 16, QLatin1Char('0'))
                     .arg(f.color->green, 2, 16, QLatin1Char('0'))
                     .arg(f.color->blue, 2, 16, QLatin1Char('0'));
    return QLatin1Char('{') + parts.join(QLatin1Char(' ')) + QLatin1Char('}');
}

inline QString describe(const RichDocument &document)
{
    static const char *formats[] = {"png", "jpeg", "dib", "wmf", "emf"};
    QStringList paragraphs;
    for (const RichParagraph &p : document.paragraphs) {
        QString out;
        switch (p.alignment) {
        case RichParagraph::Alignment::Left: break;
        case RichParagraph::Alignment::Center: out += QStringLiteral("C:"); break;
        case RichParagraph::Alignment::Right: out += QStringLiteral("R:"); break;
        case RichParagraph::Alignment::Justify: out += QStringLiteral("J:"); break;
        }
        for (const RichInline &item : p.inlines) {
            switch (item.kind) {
            case RichInline::Kind::Text:
                out += describeFormat(item.format) + item.text;
                break;
            case RichInline::Kind::Picture:
                out += QStringLiteral("[%1 %2 bytes]")
                           .arg(QLatin1String(formats[int(item.picture.format)]))
                           .arg(item.picture.data.size());
                break;
            case RichInline::Kind::Object:
                out += QStringLiteral("[object %1 %2]").arg(item.object.className, item.object.fileName);
                break;
            }
        }
        paragraphs << out;
    }
    return paragraphs.join(QStringLiteral("¶"));
}

} // namespace lirra::test

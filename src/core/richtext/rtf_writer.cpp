/*
 * Turns a RichDocument into a 7-bit RTF string. write() first calls collectTables, which scans
 * every inline to build the font and colour tables, then emits the header, both tables and the
 * paragraphs. Before each inline, applyFormat emits only the character attributes that differ from
 * the state the writer tracks, so that state runs on across inlines and paragraphs. The output
 * helpers share the flag m_delimit: word sets it, and literal reads it to put a space between a
 * control word and following plain text so the text does not become part of the word's name.
 */
#include "core/richtext/rtf_writer.h"

#include "core/common/cp936_table.h"
#include "core/common/song_ti.h"
#include "core/richtext/ole_package.h"


namespace lirra {

namespace {

// Indexed by a 4-bit value, so byte 0xA7 becomes 'a' then '7'.
constexpr char HexDigits[] = "0123456789abcdef";

// An empty view counts as ASCII.
bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

class RtfWriter {
public:
    explicit RtfWriter(const RichDocument &document) : m_document(document) {}
    QString write();

private:
    struct Font {
        QString name;
        bool chinese = false; // declared \fcharset134
    };

    void collectTables();
    int fontIndex(const QString &name) const;
    int colorIndex(const std::optional<RgbColor> &color) const;
    void word(const char *name);
    void word(const char *name, int parameter);
    void applyFormat(const TextFormat &format);
    void writeText(QStringView text);
    void writePicture(const RichPicture &picture);
    void writeObject(const RichObject &object);
    void writeHex(const QByteArray &bytes);
    void escapeByte(uchar byte);
    void literal(char16_t c);

    // Held by reference, so the document must outlive the writer; writeRtf only uses the writer as
    // a temporary.
    const RichDocument &m_document;
    QString m_out;
    QList<Font> m_fonts;
    QList<RgbColor> m_colors;
    bool m_delimit = false; // the last output was a control word: a literal needs a space first

    // -1 matches no font index, so the first applyFormat always emits \f; writeText must not run
    // before that, because it indexes m_fonts with this value.
    int m_font = -1;
    // Starting at the default means \fs is written only for text whose size differs from 24 half
    // points.
    int m_halfPoints = TextFormat::DefaultHalfPoints;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikethrough = false;
    // Index 0 is the empty first entry of \colortbl, the automatic colour.
    int m_color = 0;
};

// Fonts and colours are listed in first-use order without duplicates. A run with no font name is
// registered under SongTi. A font is marked chinese when its name or any text run in it has a
// non-ASCII character; pictures and objects pass an empty view, so they register their font
// without marking it.
void RtfWriter::collectTables()
{
    auto addFont = [this](const QString &name, QStringView text) {
        for (Font &f : m_fonts) {
            if (f.name == name) {
                f.chinese = f.chinese || !isAscii(text);
                return;
            }
        }
        m_fonts.append({name, !isAscii(name) || !isAscii(text)});
    };
    for (const RichParagraph &p : m_document.paragraphs) {
        for (const RichInline &item : p.inlines) {
            const TextFormat &f = item.format;
            addFont(f.fontName.isEmpty() ? SongTi : f.fontName,
                    item.kind == RichInline::Kind::Text ? QStringView(item.text) : QStringView());
            if (f.color && !m_colors.contains(*f.color))
                m_colors.append(*f.color);
        }
    }
    // An empty document still gets one font, so \f0 and \deff0 refer to a real entry.
    if (m_fonts.isEmpty())
        m_fonts.append({SongTi, true});
}

// Both an empty name and a name missing from the table give 0, the \deff0 font.
int RtfWriter::fontIndex(const QString &name) const
{
    if (name.isEmpty())
        return 0;
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].name == name)
            return static_cast<int>(i);
    }
    return 0;
}

// The index is 1-based because of the automatic entry; for example, the first colour collected
// gives \cf1. No colour gives 0.
int RtfWriter::colorIndex(const std::optional<RgbColor> &color) const
{
    return color ? static_cast<int>(m_colors.indexOf(*color)) + 1 : 0;
}

void RtfWriter::word(const char *name)
{
    m_out += QLatin1Char('\\');
    m_out += QLatin1String(name);
    m_delimit = true;
}

// The number follows the name directly, so word("fs", 18) writes \fs18 and leaves m_delimit set.
void RtfWriter::word(const char *name, int parameter)
{
    word(name);
    m_out += QString::number(parameter);
}

// The space is the delimiter that ends the control word, and RTF readers discard it.
void RtfWriter::literal(char16_t c)
{
    if (m_delimit)
        m_out += QLatin1Char(' ');
    m_delimit = false;
    m_out += QChar(c);
}

// A \'hh escape is always exactly two hex digits long, so text that follows it needs no separating
// space.
void RtfWriter::escapeByte(uchar byte)
{
    m_out += QLatin1String("\\'");
    m_out += QLatin1Char(HexDigits[byte >> 4]);
    m_out += QLatin1Char(HexDigits[byte & 15]);
    m_delimit = false;
}

// Each attribute is compared with the tracked state, and the state is updated inside the call that
// writes the word. For example, going from bold to plain text writes \b0. The order is colour,
// font, size, bold, italic, underline and strike.
void RtfWriter::applyFormat(const TextFormat &format)
{
    const int color = colorIndex(format.color);
    if (color != m_color)
        word("cf", m_color = color);
    const int font = fontIndex(format.fontName);
    if (font != m_font)
        word("f", m_font = font);
    if (format.halfPoints != m_halfPoints)
        word("fs", m_halfPoints = format.halfPoints);
    if (format.bold != m_bold)
        word((m_bold = format.bold) ? "b" : "b0");
    if (format.italic != m_italic)
        word((m_italic = format.italic) ? "i" : "i0");
    if (format.underline != m_underline)
        word((m_underline = format.underline) ? "ul" : "ulnone");
    if (format.strikethrough != m_strikethrough)
        word((m_strikethrough = format.strikethrough) ? "strike" : "strike0");
}

// The encoding of non-ASCII text depends on the current font: escapes in code page 936 are used
// only for fonts declared \fcharset134, so a reader decodes them in that code page.
void RtfWriter::writeText(QStringView text)
{
    const Cp936Table &cp936 = Cp936Table::instance();
    const bool chinese = m_fonts[m_font].chinese;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x20 && c < 0x80) {
            // These three characters open RTF syntax, so they are escaped with a backslash.
            if (c == '\\' || c == '{' || c == '}') {
                m_out += QLatin1Char('\\');
                m_out += QChar(c);
                m_delimit = false;
            } else {
                literal(c);
            }
        } else if (c == '\t') {
            word("tab");
        } else if (c == '\v') {
            word("line");
        } else if (c < 0x20) {
            continue; // other control characters have no place in the text
        } else if (const quint16 bytes = chinese ? cp936.bytesOf(ch) : 0; bytes != 0) {
            escapeByte(static_cast<uchar>(bytes >> 8));
            escapeByte(static_cast<uchar>(bytes & 0xFF));
        } else {
            word("u", c > 0x7FFF ? int(c) - 0x10000 : int(c));
            m_out += QLatin1Char('?');
            m_delimit = false;
        }
    }
}

void RtfWriter::writeHex(const QByteArray &bytes)
{
    // Lines of 128 hex digits keep the text readable for line-oriented tools.
    m_out.reserve(m_out.size() + bytes.size() * 2 + bytes.size() / 32 + 4);
    // A line break is written at every 64th byte, including the first, so the data starts on its
    // own line. Empty data gives a single CR LF.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i % 64 == 0)
            m_out += QLatin1String("\r\n");
        const auto b = static_cast<uchar>(bytes[i]);
        m_out += QLatin1Char(HexDigits[b >> 4]);
        m_out += QLatin1Char(HexDigits[b & 15]);
    }
    m_out += QLatin1String("\r\n");
    // The output ends in CR LF, so no space is needed before the next text.
    m_delimit = false;
}

// The picture is written as its own group. Size words are written only when they are positive.
void RtfWriter::writePicture(const RichPicture &picture)
{
    m_out += QLatin1Char('{');
    word("pict");
    switch (picture.format) {
    case RichPicture::Format::Png: word("pngblip"); break;
    case RichPicture::Format::Jpeg: word("jpegblip"); break;
    case RichPicture::Format::Dib: word("dibitmap", 0); break;
    case RichPicture::Format::WindowsMetafile: word("wmetafile", 8); break;
    case RichPicture::Format::EnhancedMetafile: word("emfblip"); break;
    }
    if (picture.widthPx > 0)
        word("picw", picture.widthPx);
    if (picture.heightPx > 0)
        word("pich", picture.heightPx);
    if (picture.widthTwips > 0)
        word("picwgoal", picture.widthTwips);
    if (picture.heightTwips > 0)
        word("pichgoal", picture.heightTwips);
    writeHex(picture.data);
    m_out += QLatin1Char('}');
    m_delimit = false;
}

void RtfWriter::writeObject(const RichObject &object)
{
    // Objects that carry their RTF source are written back byte for byte, with nothing rebuilt.
    if (!object.sourceRtf.isEmpty()) {
        m_out += object.sourceRtf;
        m_delimit = false;
        return;
    }
    m_out += QLatin1Char('{');
    word("object");
    word("objemb");
    if (object.widthTwips > 0)
        word("objw", object.widthTwips);
    if (object.heightTwips > 0)
        word("objh", object.heightTwips);
    m_out += QLatin1Char('{');
    m_out += QLatin1String("\\*");
    word("objclass");
    // The space after \objclass separates the word from the class name. The name is written with
    // the current font's encoding, and an empty name becomes "Package".
    m_delimit = true;
    writeText(object.className.isEmpty() ? QStringLiteral("Package") : object.className);
    m_out += QLatin1String("}{\\*");
    word("objdata");
    // The package built from the file name and data goes into \objdata as hex lines.
    writeHex(makeOlePackage(object.fileName, object.fileData));
    m_out += QLatin1String("}}");
    m_delimit = false;
}

// The tables must be collected before the header, because the header lists them.
QString RtfWriter::write()
{
    collectTables();
    m_out.reserve(1024);
    m_out += QLatin1String("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        // The space after the charset number ends the control word, which is why m_delimit is
        // cleared. Setting m_font to this entry lets writeText encode a non-ASCII name in the
        // font's own charset.
        m_out += QStringLiteral("{\\f%1\\fnil\\fcharset%2 ").arg(i).arg(m_fonts[i].chinese ? 134 : 0);
        m_font = static_cast<int>(i);
        m_delimit = false;
        writeText(m_fonts[i].name);
        m_out += QLatin1String(";}");
    }
    // The leading ';' is the empty entry 0 that \cf0 refers to.
    m_out += QLatin1String("}\r\n{\\colortbl ;");
    for (const RgbColor &c : m_colors)
        m_out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red).arg(c.green).arg(c.blue);
    m_out += QLatin1String("}\r\n\\viewkind4\\uc1\\pard");
    // The header ends with the word \pard, so text that comes next needs a delimiting space.
    // Resetting m_font makes the first inline emit its \f.
    m_delimit = true;
    m_font = -1;

    // Left alignment is what \pard gives, so only other alignments need a word.
    RichParagraph::Alignment alignment = RichParagraph::Alignment::Left;
    for (qsizetype p = 0; p < m_document.paragraphs.size(); ++p) {
        const RichParagraph &paragraph = m_document.paragraphs[p];
        if (p > 0) {
            // Paragraphs are only separated, never terminated, so three paragraphs produce two
            // \par. When a control word is still open, a space ends it first. The space after \par
            // delimits that word.
            m_out += QLatin1String(m_delimit ? " \r\n\\par " : "\r\n\\par ");
            m_delimit = false;
        }
        if (paragraph.alignment != alignment) {
            // Paragraph 0 already follows the header's \pard. Later paragraphs need \pard to clear
            // the previous alignment before the new word.
            if (p > 0)
                word("pard");
            switch (paragraph.alignment) {
            case RichParagraph::Alignment::Left: break;
            case RichParagraph::Alignment::Center: word("qc"); break;
            case RichParagraph::Alignment::Right: word("qr"); break;
            case RichParagraph::Alignment::Justify: word("qj"); break;
            }
            alignment = paragraph.alignment;
        }
        for (const RichInline &item : paragraph.inlines) {
            applyFormat(item.format);
            switch (item.kind) {
            case RichInline::Kind::Text: writeText(item.text); break;
            case RichInline::Kind::Picture: writePicture(item.picture); break;
            case RichInline::Kind::Object: writeObject(item.object); break;
            }
        }
    }
    // A pending control word gets its delimiting space before the closing brace.
    m_out += QLatin1String(m_delimit ? " }\r\n" : "}\r\n");
    return m_out;
}

} // namespace

QString writeRtf(const RichDocument &document)
{
    return RtfWriter(document).write();
}

} // namespace lirra

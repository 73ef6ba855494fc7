/*
 * Turns an RTF string into a RichDocument in one pass over its characters. readRtf falls back to
 * splitting the text into plain lines when it does not start with "{\rtf". Otherwise
 * RtfReader::read walks the text and keeps a stack of GroupState values: "{" copies the parent's
 * state and "}" pops it, which is how formatting and destinations end with their group. Control
 * words are looked up in wordTable and handled by controlWord according to the current
 * destination. Font and colour tables fill m_fonts and m_colors, picture and object groups collect
 * hex or \bin bytes, and text bytes wait in m_pendingBytes. flushText decodes those bytes in the
 * current font's code page and appends them to the last paragraph, using the format in effect at
 * that moment, so every change of format, destination or group flushes first.
 */
#include "core/richtext/rtf_reader.h"

#include "core/common/code_page.h"
#include "core/common/cp936_table.h"
#include "core/richtext/ole_package.h"
#include "core/richtext/rtf_code_page.h"

#include <QHash>

#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lirra {

namespace {

// Where the characters of the current group go. Child groups inherit it, so Skip discards a whole
// group together with everything nested in it.
enum class Destination { Text, FontTable, ColorTable, Skip, Picture, Object, ObjectClass, ObjectData };

// Several RTF words map to one value: every underline style becomes Ul and many ignored groups
// become SkippedDestination. Names not in the table, and names longer than 32 letters, become
// Unknown.
enum class Word {
    Unknown,
    // document
    Rtf, Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U, Bin,
    // destinations
    FontTable, ColorTable, Pict, Object, ObjClass, ObjData, Result, ShpPict, NonShpPict, SkippedDestination,
    // font and colour tables
    F, FCharset, Cpg, Red, Green, Blue,
    // characters
    Plain, B, I, Ul, UlNone, Strike, Cf, Fs,
    // paragraphs
    Pard, Par, Line, Tab, Ql, Qc, Qr, Qj, Cell, Row,
    // special characters
    EmDash, EnDash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote,
    // pictures and objects
    PngBlip, JpegBlip, DiBitmap, WMetafile, EmfBlip, UnknownPictureFormat, PicW, PicH, PicWGoal, PicHGoal,
    ObjW, ObjH,
};

// The map is built once, on the first call, and shared. Its keys view string literals, so they
// stay valid; the lookup keys from read() view a stack buffer and are used only for the find.
const std::unordered_map<std::string_view, Word> &wordTable()
{
    static const std::unordered_map<std::string_view, Word> table = {
        {"rtf", Word::Rtf}, {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc},
        {"pca", Word::Pca}, {"ansicpg", Word::AnsiCpg}, {"deff", Word::Deff}, {"uc", Word::Uc},
        {"u", Word::U}, {"bin", Word::Bin},
        {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable}, {"pict", Word::Pict},
        {"object", Word::Object}, {"objclass", Word::ObjClass}, {"objdata", Word::ObjData},
        {"result", Word::Result}, {"shppict", Word::ShpPict}, {"nonshppict", Word::NonShpPict},
        {"stylesheet", Word::SkippedDestination}, {"info", Word::SkippedDestination},
        {"header", Word::SkippedDestination}, {"headerl", Word::SkippedDestination},
        {"headerr", Word::SkippedDestination}, {"headerf", Word::SkippedDestination},
        {"footer", Word::SkippedDestination}, {"footerl", Word::SkippedDestination},
        {"footerr", Word::SkippedDestination}, {"footerf", Word::SkippedDestination},
        {"footnote", Word::SkippedDestination}, {"pntext", Word::SkippedDestination},
        {"pntxta", Word::SkippedDestination}, {"pntxtb", Word::SkippedDestination},
        {"fldinst", Word::SkippedDestination}, {"listtext", Word::SkippedDestination},
        {"xe", Word::SkippedDestination}, {"tc", Word::SkippedDestination},
        {"revtbl", Word::SkippedDestination}, {"filetbl", Word::SkippedDestination},
        {"f", Word::F}, {"fcharset", Word::FCharset}, {"cpg", Word::Cpg}, {"red", Word::Red}, {"green", Word::Green},
        {"blue", Word::Blue},
        {"plain", Word::Plain}, {"b", Word::B}, {"i", Word::I}, {"ul", Word::Ul},
        {"uld", Word::Ul}, {"uldb", Word::Ul}, {"ulw", Word::Ul}, {"uldash", Word::Ul},
        {"ulth", Word::Ul}, {"ulwave", Word::Ul}, {"ulnone", Word::UlNone}, {"strike", Word::Strike},
        {"cf", Word::Cf}, {"fs", Word::Fs},
        {"pard", Word::Pard}, {"par", Word::Par}, {"line", Word::Line}, {"tab", Word::Tab},
        {"ql", Word::Ql}, {"qc", Word::Qc}, {"qr", Word::Qr}, {"qj", Word::Qj},
        {"cell", Word::Cell}, {"row", Word::Row},
        {"emdash", Word::EmDash}, {"endash", Word::EnDash}, {"bullet", Word::Bullet},
        {"lquote", Word::LQuote}, {"rquote", Word::RQuote}, {"ldblquote", Word::LDblQuote},
        {"rdblquote", Word::RDblQuote},
        {"pngblip", Word::PngBlip}, {"jpegblip", Word::JpegBlip}, {"dibitmap", Word::DiBitmap},
        {"wmetafile", Word::WMetafile}, {"emfblip", Word::EmfBlip},
        {"wbitmap", Word::UnknownPictureFormat}, {"macpict", Word::UnknownPictureFormat},
        {"pmmetafile", Word::UnknownPictureFormat},
        {"picw", Word::PicW}, {"pich", Word::PicH}, {"picwgoal", Word::PicWGoal},
        {"pichgoal", Word::PicHGoal}, {"objw", Word::ObjW}, {"objh", Word::ObjH},
    };
    return table;
}

// One entry per open group. openGroup copies the parent's entry, so a nested group starts with the
// parent's formatting; closeGroup pops it, which restores the parent's formatting.
struct GroupState {
    Destination destination = Destination::Text;
    bool destinationRoot = false; // this group opened its destination (not inherited)
    bool ignorable = false;       // "\*" seen: an unknown destination word skips the group
    int fontIndex = -1;           // -1: no \f given; the document's default font applies
    int halfPoints = TextFormat::DefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    // 0 means no colour; currentFormat applies only indexes above 0.
    int colorIndex = 0;
    int unicodeSkip = 1;
    RichParagraph::Alignment alignment = RichParagraph::Alignment::Left;
};

// A font table entry: its decoded name and the code page used to decode text written in that font.
struct FontEntry {
    QString name;
    int codePage = 0;
};

// Returns -1 for any character that is not a hex digit; hexDigit ignores such characters as
// separators.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// ASCII letters only; a control word's name is the run of these after the backslash.
bool isLetter(char16_t u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); }
bool isDigit(char16_t u) { return u >= '0' && u <= '9'; }

// Reads a single document: read() moves m_document out, so each reader is used once.
class RtfReader {
public:
    explicit RtfReader(QStringView rtf) : m_rtf(rtf) {}

    RichDocument read();

private:
    // Needs a non-empty stack. read() checks this before it dispatches control words or
    // characters.
    GroupState &state() { return m_stack.back(); }
    void openGroup();
    void closeGroup(qsizetype offset);
    void controlWord(std::string_view word, bool hasParameter, int parameter);
    void controlSymbol(char16_t symbol);
    void characterByte(char byte);
    void appendChars(QStringView text);
    void flushText();
    void finishParagraph();
    void finishFontEntry();
    void finishColorEntry();
    void finishPicture();
    void finishObject(qsizetype endOffset);
    void setDestination(Destination destination);
    void hexDigit(int value, QByteArray &target);
    void readBinary(qsizetype count);
    TextFormat currentFormat() const;
    int currentCodePage() const;
    // m_document starts with one paragraph and finishParagraph only appends, so last() always
    // exists.
    RichParagraph &paragraph() { return m_document.paragraphs.last(); }

    QStringView m_rtf;
    qsizetype m_pos = 0;
    qsizetype m_wordStart = 0;      // offset of the backslash of the control word being handled
    RichDocument m_document;
    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0;        // groups opened beyond RtfMaxGroupDepth, skipped whole
    bool m_started = false;
    int m_unicodeSkipLeft = 0;      // fallback characters still to skip after \uN
    // The alignment of the outermost group, recorded when that group closes; it is given to a
    // trailing empty paragraph.
    RichParagraph::Alignment m_lastAlignment = RichParagraph::Alignment::Left;

    // Stays 1252 unless \ansi, \mac, \pc, \pca or \ansicpg changes it; font entries without a code
    // page of their own fall back to it.
    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    // Keyed by the \f number. The first entry read for a number wins.
    QHash<int, FontEntry> m_fonts;
    int m_fontEntryIndex = 0;
    // -1 when the entry has no \fcharset, so codePageOfCharset returns the document code page.
    int m_fontEntryCharset = -1;
    int m_fontEntryCodePage = 0; // \cpgN of the entry, 0 when not given
    QByteArray m_fontEntryName;

    // One element per ';' in \colortbl, indexed by \cf. An entry ended before any \red, \green or
    // \blue word is nullopt.
    QList<std::optional<RgbColor>> m_colors;
    RgbColor m_colorEntry;
    bool m_colorEntryGiven = false;

    QByteArray m_pendingBytes;      // text bytes in the current font's code page, not yet decoded

    RichPicture m_picture;
    bool m_pictureFormatKnown = false;
    // -1 while no hex digit waits for its partner. Picture data and object data share it, so it is
    // reset whenever either starts and when an object data group closes.
    int m_highNibble = -1;
    // The raw \objdata bytes; parseOlePackage reads them when the object group closes.
    QByteArray m_objectData;
    RichObject m_object;
    bool m_inObject = false;
    qsizetype m_objectStart = 0;    // offset of the \object word
};

// Dispatches on each character: braces open and close groups, a backslash starts a control word, a
// control symbol or a \'hh byte, and other characters go to characterByte.
RichDocument RtfReader::read()
{
    m_stack.reserve(64);
    const qsizetype size = m_rtf.size();
    while (m_pos < size) {
        const char16_t c = m_rtf[m_pos].unicode();
        // In a group skipped for depth, only brace nesting is tracked. A backslash also skips the
        // character after it, so "\{" and "\}" do not change the count. Reading resumes after the
        // brace that brings the count back to 0.
        if (m_overflowDepth > 0) {
            if (c == '{')
                ++m_overflowDepth;
            else if (c == '}')
                --m_overflowDepth;
            else if (c == '\\')
                ++m_pos; // an escaped brace does not count
            ++m_pos;
            continue;
        }
        if (c == '{') {
            m_unicodeSkipLeft = 0;
            openGroup();
            ++m_pos;
            continue;
        }
        if (c == '}') {
            m_unicodeSkipLeft = 0;
            closeGroup(m_pos);
            ++m_pos;
            // The group opened first has closed, so anything after it is ignored.
            if (m_started && m_stack.empty())
                break; // the end of the document's group
            continue;
        }
        // This skips characters that come before the first "{".
        if (m_stack.empty()) {
            ++m_pos; // text outside every group is not part of the document
            continue;
        }
        if (c == '\\') {
            const qsizetype start = m_pos + 1;
            // A lone backslash at the very end of the input ends reading.
            if (start >= size) {
                m_pos = size;
                break;
            }
            const char16_t next = m_rtf[start].unicode();
            // A control word is its letters, then an optional '-' with digits, then at most one
            // space.
            if (isLetter(next)) {
                qsizetype end = start;
                while (end < size && isLetter(m_rtf[end].unicode()))
                    ++end;
                // Control words are at most 32 letters; longer ones are unknown words.
                char word[33];
                // Only 32 letters fit in the buffer. A longer name becomes an empty view, which
                // wordTable does not hold, so it is handled as Unknown.
                const qsizetype letters = std::min<qsizetype>(end - start, 32);
                for (qsizetype k = 0; k < letters; ++k)
                    word[k] = static_cast<char>(m_rtf[start + k].unicode());
                const bool tooLong = end - start > 32;
                bool hasParameter = false;
                bool negative = false;
                qint64 value = 0;
                qsizetype p = end;
                // '-' belongs to the word only when a digit follows it; otherwise it stays in the
                // text.
                if (p < size && m_rtf[p] == u'-' && p + 1 < size && isDigit(m_rtf[p + 1].unicode())) {
                    negative = true;
                    ++p;
                }
                while (p < size && isDigit(m_rtf[p].unicode())) {
                    hasParameter = true;
                    // Capping the value at 2^40 keeps a long run of digits from overflowing
                    // qint64. After the clamp to int below, "\fs99999999999" gives INT_MAX, which
                    // Fs then limits to 3276.
                    value = std::min<qint64>(value * 10 + (m_rtf[p].unicode() - '0'), qint64(1) << 40);
                    ++p;
                }
                if (p < size && m_rtf[p] == u' ')
                    ++p; // the space that ends a control word belongs to it
                m_pos = p;
                if (negative)
                    value = -value;
                const int parameter = static_cast<int>(std::clamp<qint64>(
                    value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
                const std::string_view name = tooLong ? std::string_view() : std::string_view(word, letters);
                // During a fallback skip, a whole control word counts as one character. \bin still
                // runs, so its binary bytes are jumped over and not read as RTF.
                if (m_unicodeSkipLeft > 0 && name != "bin") {
                    --m_unicodeSkipLeft;
                    continue;
                }
                // Records the backslash's offset so that \object can copy its source from there.
                m_wordStart = start - 1;
                controlWord(name, hasParameter, parameter);
                continue;
            }
            // \'hh is one byte in the current code page. If either hex digit is missing, the
            // backslash and the quote are dropped and the characters after them are read normally.
            if (next == '\'') {
                const int high = start + 1 < size ? hexValue(m_rtf[start + 1]) : -1;
                const int low = start + 2 < size ? hexValue(m_rtf[start + 2]) : -1;
                if (high < 0 || low < 0) {
                    m_pos = std::min(start + 1, size); // a broken escape is dropped
                    continue;
                }
                m_pos = start + 3;
                if (m_unicodeSkipLeft > 0) {
                    --m_unicodeSkipLeft;
                    continue;
                }
                // For example, "\'e9" gives high 14 and low 9, which is byte 0xE9.
                characterByte(static_cast<char>(high * 16 + low));
                continue;
            }
            // Any other character after a backslash is a control symbol.
            m_pos = start + 1;
            if (m_unicodeSkipLeft > 0) {
                --m_unicodeSkipLeft;
                continue;
            }
            controlSymbol(next);
            continue;
        }
        ++m_pos;
        // Raw CR and LF are neither text nor fallback characters. Other control characters below
        // 0x20 count toward a fallback skip and are then dropped.
        if (c == '\r' || c == '\n')
            continue;
        if (m_unicodeSkipLeft > 0) {
            --m_unicodeSkipLeft;
            continue;
        }
        if (c < 0x20)
            continue;
        // ASCII goes through characterByte, so it joins the pending bytes in text, or acts as
        // name, separator or hex digit in tables, pictures and objects. Non-ASCII outside text is
        // dropped.
        if (c < 0x80) {
            characterByte(static_cast<char>(c));
        } else if (state().destination == Destination::Text) {
            // Not valid RTF (which is 7-bit), but the character's meaning is plain.
            flushText();
            // Flushing first keeps earlier bytes ahead of this character, which is appended as it
            // is rather than decoded.
            appendChars(m_rtf.mid(m_pos - 1, 1));
        }
    }
    // Text left pending at the end of the input is still appended.
    flushText();
    if (m_inObject)
        m_inObject = false; // an object whose group never closed is dropped
    // If the document group never closed, the innermost open group's alignment serves, as
    // closeGroup would have recorded it.
    if (!m_stack.empty())
        m_lastAlignment = m_stack.back().alignment;
    // An empty last paragraph, for example one left by a final \par, was never given an alignment
    // by flushText or appendChars, so it takes the last one in effect.
    if (paragraph().inlines.isEmpty())
        paragraph().alignment = m_lastAlignment;
    return std::move(m_document);
}

// Text before the brace is flushed with the outer group's format before the new state is pushed.
void RtfReader::openGroup()
{
    flushText();
    // Beyond RtfMaxGroupDepth, the whole group, with its contents, is skipped by read()'s brace
    // counting.
    if (m_stack.size() >= static_cast<size_t>(RtfMaxGroupDepth)) {
        m_overflowDepth = 1;
        return;
    }
    if (m_stack.empty()) {
        if (m_started) {
            m_overflowDepth = 1; // a second top-level group is not part of the document
            return;
        }
        m_started = true;
        m_stack.emplace_back();
    } else {
        // The child starts as a copy of its parent's state.
        m_stack.push_back(m_stack.back());
    }
    GroupState &s = state();
    // A group must name its own destination and write its own "\*"; neither is inherited.
    s.destinationRoot = false;
    s.ignorable = false;
}

void RtfReader::closeGroup(qsizetype offset)
{
    if (m_stack.empty())
        return; // an unbalanced "}"
    // Pending text is flushed while the closing group's format still applies.
    flushText();
    // A copy, because pop_back below ends the lifetime of the referenced element.
    const GroupState closing = state();
    // The last font entry, if it did not end with ';', is still recorded.
    if (closing.destination == Destination::FontTable && !m_fontEntryName.isEmpty())
        finishFontEntry();
    // Only the group that opened \pict or \object finishes it; child groups inherit the
    // destination but are not its root.
    if (closing.destinationRoot && closing.destination == Destination::Picture)
        finishPicture();
    // offset is this '}', where the object's source text ends.
    if (closing.destinationRoot && closing.destination == Destination::Object)
        finishObject(offset);
    // A hex digit without its partner does not carry over into later data.
    if (closing.destination == Destination::ObjectData)
        m_highNibble = -1;
    m_stack.pop_back();
    // The outermost group's alignment is kept for a trailing empty paragraph.
    if (m_stack.empty())
        m_lastAlignment = closing.alignment;
}

// Pending text bytes are appended under the current format before the destination changes.
void RtfReader::setDestination(Destination destination)
{
    flushText();
    state().destination = destination;
    state().destinationRoot = true;
}

// The checks run in order: \bin, then Skip, then destination words, then unknown words after "\*",
// then words of the current destination, then text words.
void RtfReader::controlWord(std::string_view name, bool hasParameter, int parameter)
{
    const auto found = wordTable().find(name);
    const Word word = found == wordTable().end() ? Word::Unknown : found->second;
    GroupState &s = state();
    const Destination destination = s.destination;

    // \bin runs even inside skipped groups so its bytes are jumped over. Without a parameter the
    // count is 0.
    if (word == Word::Bin) {
        readBinary(hasParameter ? parameter : 0);
        return;
    }
    if (destination == Destination::Skip)
        return;

    // Destination words.
    switch (word) {
    case Word::FontTable: setDestination(Destination::FontTable); return;
    // A new colour table replaces any earlier one.
    case Word::ColorTable:
        setDestination(Destination::ColorTable);
        m_colors.clear();
        m_colorEntryGiven = false;
        m_colorEntry = {};
        return;
    case Word::Pict:
        // A picture is read only where text would go. A \pict inside an object, a table or another
        // picture is skipped.
        if (destination == Destination::Text) {
            setDestination(Destination::Picture);
            m_picture = {};
            m_pictureFormatKnown = false;
            m_highNibble = -1;
        } else {
            setDestination(Destination::Skip); // e.g. the picture that shows an object
        }
        return;
    case Word::Object:
        // One object at a time: an \object nested inside another is skipped.
        if (destination == Destination::Text && !m_inObject) {
            setDestination(Destination::Object);
            m_object = {};
            m_objectData.clear();
            m_highNibble = -1;
            m_inObject = true;
            m_objectStart = m_wordStart;
        } else {
            setDestination(Destination::Skip);
        }
        return;
    case Word::ObjClass:
    case Word::ObjData:
        // \objclass and \objdata are read only inside an object and only in a group marked with
        // "\*". ignorable belongs to the current group.
        if (destination != Destination::Object || !s.ignorable) {
            setDestination(Destination::Skip);
        } else {
            setDestination(word == Word::ObjClass ? Destination::ObjectClass : Destination::ObjectData);
        }
        return;
    case Word::ShpPict:
        return; // a picture in the modern form: its \pict is read where it stands
    case Word::NonShpPict:
    // These groups are skipped whole, so a picture inside \nonshppict or \result is never added.
    case Word::Result:
    case Word::SkippedDestination:
        setDestination(Destination::Skip);
        return;
    default:
        break;
    }
    // An unknown word after "\*" skips its group. Unknown words without "\*" fall through and are
    // ignored.
    if (s.ignorable && word == Word::Unknown) {
        setDestination(Destination::Skip);
        return;
    }

    switch (destination) {
    case Destination::FontTable:
        // \f starts a new entry. The previous one is recorded first if its name never ended with
        // ';'.
        if (word == Word::F) {
            if (!m_fontEntryName.isEmpty())
                finishFontEntry();
            m_fontEntryIndex = parameter;
            m_fontEntryCharset = -1;
            m_fontEntryCodePage = 0;
        } else if (word == Word::FCharset) {
            m_fontEntryCharset = parameter;
        } else if (word == Word::Cpg && parameter > 0 && parameter < 100000) {
            m_fontEntryCodePage = parameter;
        }
        return;
    case Destination::ColorTable:
        if (word == Word::Red || word == Word::Green || word == Word::Blue) {
            // Components are clamped, so "\red300" gives 255. Any one component word makes the
            // entry count as given.
            const quint8 component = static_cast<quint8>(std::clamp(parameter, 0, 255));
            if (word == Word::Red)
                m_colorEntry.red = component;
            else if (word == Word::Green)
                m_colorEntry.green = component;
            else
                m_colorEntry.blue = component;
            m_colorEntryGiven = true;
        }
        return;
    case Destination::Picture:
        switch (word) {
        case Word::PngBlip: m_picture.format = RichPicture::Format::Png; m_pictureFormatKnown = true; break;
        case Word::JpegBlip: m_picture.format = RichPicture::Format::Jpeg; m_pictureFormatKnown = true; break;
        case Word::DiBitmap: m_picture.format = RichPicture::Format::Dib; m_pictureFormatKnown = true; break;
        case Word::WMetafile:
            m_picture.format = RichPicture::Format::WindowsMetafile;
            m_pictureFormatKnown = true;
            break;
        case Word::EmfBlip:
            m_picture.format = RichPicture::Format::EnhancedMetafile;
            m_pictureFormatKnown = true;
            break;
        // An unsupported picture format skips the group, and m_pictureFormatKnown stays false, so
        // none of its data is kept.
        case Word::UnknownPictureFormat: m_pictureFormatKnown = false; setDestination(Destination::Skip); break;
        case Word::PicW: m_picture.widthPx = std::max(parameter, 0); break;
        case Word::PicH: m_picture.heightPx = std::max(parameter, 0); break;
        case Word::PicWGoal: m_picture.widthTwips = std::max(parameter, 0); break;
        case Word::PicHGoal: m_picture.heightTwips = std::max(parameter, 0); break;
        default: break;
        }
        return;
    case Destination::Object:
        // Negative sizes become 0. \objw and \objh count only in the object group itself or its
        // unmarked children.
        if (word == Word::ObjW)
            m_object.widthTwips = std::max(parameter, 0);
        else if (word == Word::ObjH)
            m_object.heightTwips = std::max(parameter, 0);
        return;
    case Destination::ObjectClass:
    case Destination::ObjectData:
    case Destination::Skip:
        return;
    case Destination::Text:
        break;
    }

    // Document and text words.
    flushText();
    switch (word) {
    case Word::Ansi: m_documentCodePage = 1252; break;
    case Word::Mac: m_documentCodePage = 10000; break;
    case Word::Pc: m_documentCodePage = 437; break;
    case Word::Pca: m_documentCodePage = 850; break;
    case Word::AnsiCpg:
        // Out-of-range values keep the current document code page.
        if (parameter > 0 && parameter < 100000)
            m_documentCodePage = parameter;
        break;
    case Word::Deff: m_defaultFont = parameter; break;
    case Word::Uc: s.unicodeSkip = std::clamp(parameter, 0, 16); break;
    case Word::U: {
        if (!hasParameter)
            break;
        // The parameter is a signed 16-bit value; code points above 32767 are written negative.
        const int code = parameter < 0 ? parameter + 65536 : parameter;
        if (code >= 0 && code <= 0xFFFF) {
            const QChar ch(static_cast<char16_t>(code));
            appendChars(QStringView(&ch, 1));
        } else {
            const QChar replacement(QChar::ReplacementCharacter);
            appendChars(QStringView(&replacement, 1));
        }
        m_unicodeSkipLeft = s.unicodeSkip;
        break;
    }
    case Word::F: s.fontIndex = parameter; break;
    case Word::Plain:
        s.fontIndex = -1;
        s.halfPoints = TextFormat::DefaultHalfPoints;
        s.bold = s.italic = s.underline = s.strikethrough = false;
        s.colorIndex = 0;
        break;
    case Word::B: s.bold = !hasParameter || parameter != 0; break;
    case Word::I: s.italic = !hasParameter || parameter != 0; break;
    case Word::Ul: s.underline = !hasParameter || parameter != 0; break;
    case Word::UlNone: s.underline = false; break;
    case Word::Strike: s.strikethrough = !hasParameter || parameter != 0; break;
    case Word::Cf: s.colorIndex = std::max(parameter, 0); break;
    case Word::Fs:
        // A bare \fs or "\fs0" leaves the size unchanged; larger sizes are capped at 3276
        // half-points.
        if (hasParameter && parameter > 0)
            s.halfPoints = std::min(parameter, 3276);
        break;
    // \pard resets only the alignment.
    case Word::Pard: s.alignment = RichParagraph::Alignment::Left; break;
    case Word::Ql: s.alignment = RichParagraph::Alignment::Left; break;
    case Word::Qc: s.alignment = RichParagraph::Alignment::Center; break;
    case Word::Qr: s.alignment = RichParagraph::Alignment::Right; break;
    case Word::Qj: s.alignment = RichParagraph::Alignment::Justify; break;
    case Word::Par:
    // With \row ending a paragraph and \cell adding a tab, a table reads as tab-separated lines.
    case Word::Row: finishParagraph(); break;
    // A line break inside the paragraph is '\v', as RichInline's text rule requires.
    case Word::Line: appendChars(u"\v"); break;
    case Word::Tab:
    case Word::Cell: appendChars(u"\t"); break;
    case Word::EmDash: appendChars(u"\u2014"); break;
    case Word::EnDash: appendChars(u"\u2013"); break;
    case Word::Bullet: appendChars(u"\u2022"); break;
    case Word::LQuote: appendChars(u"\u2018"); break;
    case Word::RQuote: appendChars(u"\u2019"); break;
    case Word::LDblQuote: appendChars(u"\u201C"); break;
    case Word::RDblQuote: appendChars(u"\u201D"); break;
    default: break;
    }
}

void RtfReader::controlSymbol(char16_t symbol)
{
    switch (symbol) {
    // Escaped "\", "{" and "}" are routed like any ASCII character, so they can be text or part of
    // a font name.
    case '\\':
    case '{':
    case '}':
        characterByte(static_cast<char>(symbol));
        return;
    case '*':
        // Marks the current group; a following unknown destination word then skips the group.
        state().ignorable = true;
        return;
    // A backslash followed by a raw line break is the same as \par.
    case '\r':
    case '\n':
        controlWord("par", false, 0);
        return;
    case '~':
        // Flushing first keeps earlier text ahead of the non-breaking space.
        if (state().destination == Destination::Text) {
            flushText();
            appendChars(u"\u00A0");
        }
        return;
    case '_':
        if (state().destination == Destination::Text) {
            flushText();
            appendChars(u"\u2011");
        }
        return;
    // A backslash followed by a raw tab is the same as \tab.
    case '\t':
        controlWord("tab", false, 0);
        return;
    default:
        return; // \- (optional hyphen), \| \: and unknown symbols
    }
}

void RtfReader::characterByte(char byte)
{
    GroupState &s = state();
    switch (s.destination) {
    case Destination::Text:
        // Bytes are buffered and decoded together, so a character whose bytes are written as
        // several \'hh escapes decodes as one.
        m_pendingBytes.append(byte);
        return;
    case Destination::FontTable:
        // The bytes of a font name are collected raw and decoded in finishFontEntry with the
        // entry's code page.
        if (byte == ';')
            finishFontEntry();
        else
            m_fontEntryName.append(byte);
        return;
    case Destination::ColorTable:
        // Only ';' matters here: the colour's components come from control words.
        if (byte == ';')
            finishColorEntry();
        return;
    case Destination::Picture:
        // hexDigit ignores characters that are not hex digits.
        if (m_pictureFormatKnown)
            hexDigit(hexValue(QChar(static_cast<uchar>(byte))), m_picture.data);
        return;
    case Destination::ObjectData:
        hexDigit(hexValue(QChar(static_cast<uchar>(byte))), m_objectData);
        return;
    case Destination::ObjectClass:
        // The class name is capped at 256 characters, each byte taken as Latin-1.
        if (m_object.className.size() < 256)
            m_object.className.append(QLatin1Char(byte));
        return;
    case Destination::Object:
    case Destination::Skip:
        return;
    }
}

// Pairs digits across calls through m_highNibble, so "8 9" gives byte 0x89. A separator between
// the two digits does not break the pair.
void RtfReader::hexDigit(int value, QByteArray &target)
{
    if (value < 0)
        return; // spaces and line breaks between hex digits
    if (m_highNibble < 0) {
        m_highNibble = value;
        return;
    }
    target.append(static_cast<char>(m_highNibble * 16 + value));
    m_highNibble = -1;
}

// m_pos already stands after the word and its space. The count is clamped to the characters left,
// so a huge \bin stops at the end of the input.
void RtfReader::readBinary(qsizetype count)
{
    count = std::clamp<qsizetype>(count, 0, m_rtf.size() - m_pos);
    if (!m_stack.empty()) {
        const Destination d = state().destination;
        QByteArray *target = d == Destination::Picture && m_pictureFormatKnown ? &m_picture.data
                             : d == Destination::ObjectData                  ? &m_objectData
                                                                             : nullptr;
        // Bytes are kept only for a picture of known format or for object data; anywhere else they
        // are skipped. Each character contributes its low 8 bits.
        if (target) {
            target->reserve(target->size() + count);
            for (qsizetype k = 0; k < count; ++k)
                target->append(static_cast<char>(m_rtf[m_pos + k].unicode() & 0xFF));
        }
    }
    m_pos += count;
}

// Without \f the \deff font applies. A font number missing from the table gives the document code
// page.
int RtfReader::currentCodePage() const
{
    const int index = m_stack.back().fontIndex < 0 ? m_defaultFont : m_stack.back().fontIndex;
    const auto font = m_fonts.constFind(index);
    return font == m_fonts.cend() ? m_documentCodePage : font->codePage;
}

// Uses the same font lookup as currentCodePage. A colour index of 0 or past the table leaves the
// colour as TextFormat has it; a nullopt entry is copied as nullopt.
TextFormat RtfReader::currentFormat() const
{
    const GroupState &s = m_stack.back();
    TextFormat format;
    const auto font = m_fonts.constFind(s.fontIndex < 0 ? m_defaultFont : s.fontIndex);
    if (font != m_fonts.cend())
        format.fontName = font->name;
    format.halfPoints = s.halfPoints;
    format.bold = s.bold;
    format.italic = s.italic;
    format.underline = s.underline;
    format.strikethrough = s.strikethrough;
    if (s.colorIndex > 0 && s.colorIndex < m_colors.size())
        format.color = m_colors[s.colorIndex];
    return format;
}

// Bytes that are all ASCII need no conversion and map one to one.
QString decodeBytes(const QByteArray &bytes, int codePage)
{
    bool ascii = true;
    for (char b : bytes) {
        if (static_cast<uchar>(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    QString text;
    // For 936, Cp936Table is tried first; the iconv route follows only if it fails.
    if (codePage == 936 && Cp936Table::instance().decode(bytes, &text))
        return text;
    bool ok = false;
    text = decodeCodePage(bytes, iconvNameOfCodePage(codePage).constData(), &ok);
    // If conversion fails, each byte becomes one Latin-1 character, so no text is lost.
    return ok ? text : QString::fromLatin1(bytes);
}

void RtfReader::flushText()
{
    if (m_pendingBytes.isEmpty() || m_stack.empty())
        return;
    const QString text = decodeBytes(m_pendingBytes, currentCodePage());
    // Cleared before appending, so nothing that follows can append the same bytes twice.
    m_pendingBytes.clear();
    paragraph().appendText(text, currentFormat());
    // Each append sets the alignment, so a paragraph keeps the alignment in effect at its last
    // text.
    paragraph().alignment = state().alignment;
}

// Does not flush. Callers flush pending bytes first, or these characters would land ahead of
// earlier text.
void RtfReader::appendChars(QStringView text)
{
    paragraph().appendText(text, currentFormat());
    paragraph().alignment = state().alignment;
}

void RtfReader::finishParagraph()
{
    // The finished paragraph gets the current alignment even if it holds nothing.
    paragraph().alignment = state().alignment;
    m_document.paragraphs.append(RichParagraph());
}

void RtfReader::finishFontEntry()
{
    // For example, "{\f1\fcharset134 Name;}" without \cpg gives code page 936, and the name is
    // decoded in it.
    const int codePage = m_fontEntryCodePage > 0 ? m_fontEntryCodePage
                                                 : codePageOfCharset(m_fontEntryCharset, m_documentCodePage);
    FontEntry entry;
    entry.codePage = codePage;
    entry.name = decodeBytes(m_fontEntryName, codePage).trimmed();
    // A repeated font number keeps the first entry.
    if (!m_fonts.contains(m_fontEntryIndex))
        m_fonts.insert(m_fontEntryIndex, entry);
    // Clearing the name stops closeGroup and the next \f from recording this entry again.
    m_fontEntryName.clear();
}

void RtfReader::finishColorEntry()
{
    // Entries beyond 65536 are dropped but still reset.
    if (m_colors.size() < 65536)
        m_colors.append(m_colorEntryGiven ? std::optional<RgbColor>(m_colorEntry) : std::nullopt);
    m_colorEntry = {};
    m_colorEntryGiven = false;
}

void RtfReader::finishPicture()
{
    // A picture of unknown format, or with no data, is dropped.
    if (!m_pictureFormatKnown || m_picture.data.isEmpty())
        return;
    const std::size_t depth = m_stack.size();
    // The picture is added only when its parent group is text. A \shppict wrapper counts as text,
    // because \shppict never changes the destination.
    if (depth < 2 || m_stack[depth - 2].destination != Destination::Text)
        return;
    RichInline item;
    item.kind = RichInline::Kind::Picture;
    item.picture = std::move(m_picture);
    m_picture = {};
    item.format = currentFormat();
    paragraph().inlines.append(std::move(item));
}

void RtfReader::finishObject(qsizetype endOffset)
{
    // Cleared first, so a later \object can start even when this one is not added.
    m_inObject = false;
    const std::size_t depth = m_stack.size();
    if (depth < 2 || m_stack[depth - 2].destination != Destination::Text)
        return;
    RichInline item;
    item.kind = RichInline::Kind::Object;
    item.object = std::move(m_object);
    m_object = {};
    // From the \object word on: anything the group held before it has been read as text already.
    item.object.sourceRtf = QLatin1Char('{') + m_rtf.mid(m_objectStart, endOffset + 1 - m_objectStart).toString();
    QString fileName;
    QByteArray fileData;
    // The file name and bytes are set only when parseOlePackage returns true; otherwise the object
    // keeps its class and source only.
    if (parseOlePackage(m_objectData, &fileName, &fileData)) {
        item.object.fileName = fileName;
        item.object.fileData = fileData;
    }
    m_objectData.clear();
    item.format = currentFormat();
    paragraph().inlines.append(std::move(item));
}

// Each LF ends a line, and one CR before it is dropped; every line becomes one paragraph in the
// default format. For example, "a\r\nb" gives "a" and "b", and a trailing LF gives a final empty
// paragraph.
RichDocument plainTextDocument(QStringView text)
{
    RichDocument document;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(u'\n', start);
        QStringView line = text.mid(start, end < 0 ? text.size() - start : end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        document.paragraphs.last().appendText(line, TextFormat());
        if (end < 0)
            break;
        document.paragraphs.append(RichParagraph());
        start = end + 1;
    }
    return document;
}

} // namespace

RichDocument readRtf(QStringView rtf)
{
    qsizetype first = 0;
    // Leading whitespace is skipped for the RTF test and parse. The plain-text fallback gets the
    // whole text, leading whitespace included.
    while (first < rtf.size() && rtf[first].isSpace())
        ++first;
    // The test is case-sensitive: "{\RTF" is read as plain text.
    if (!rtf.mid(first).startsWith(u"{\\rtf"))
        return plainTextDocument(rtf);
    return RtfReader(rtf.mid(first)).read();
}

} // namespace lirra

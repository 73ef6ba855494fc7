/*
 * Builds JSON text by hand. jsonString quotes and escapes, and JsonObject and jsonArray join
 * already-rendered values in the order they were added. JsonStream writes nested containers
 * straight to output in UTF-8 chunks. It keeps one first-item flag and one closing bracket per
 * open container, so begin and end calls must pair up in nesting order.
 */
#include "json_writer.h"

#include "tool_output.h"

namespace lirra::tool {

QString jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            // Control characters and lone surrogates are escaped, so the output is valid UTF-8.
            if (c.unicode() < 0x20 || c.isSurrogate())
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString jsonStringOrNull(const QString *text)
{
    return text ? jsonString(*text) : QStringLiteral("null");
}

JsonObject &JsonObject::add(const QString &key, const QString &renderedValue)
{
    m_members << jsonString(key) + QStringLiteral(": ") + renderedValue;
    return *this;
}

JsonObject &JsonObject::add(const QString &key, qint64 value)
{
    return add(key, QString::number(value));
}

JsonObject &JsonObject::addString(const QString &key, const QString &text)
{
    return add(key, jsonString(text));
}

QString JsonObject::render() const
{
    return QLatin1Char('{') + m_members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString jsonArray(const QStringList &renderedValues)
{
    return QLatin1Char('[') + renderedValues.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void JsonStream::separate(const QString &key)
{
    // At the top level, outside any container, no comma is written; inside a container, every
    // member after the first is preceded by a comma.
    if (!m_first.isEmpty()) {
        if (!m_first.last())
            write(QStringLiteral(", "));
        m_first.last() = false;
    }
    if (!key.isEmpty())
        write(jsonString(key) + QStringLiteral(": "));
}

void JsonStream::beginArray(const QString &key)
{
    separate(key);
    write(QStringLiteral("["));
    m_first.append(true);
    m_closers.append(']');
}

void JsonStream::beginObject(const QString &key)
{
    separate(key);
    write(QStringLiteral("{"));
    m_first.append(true);
    m_closers.append('}');
}

void JsonStream::end()
{
    // An end call with no container open is ignored.
    if (m_closers.isEmpty())
        return;
    // The closer is appended to the buffer directly rather than through write, so reaching the
    // chunk size here is only flushed by the next write or flush.
    m_buffer.append(m_closers.takeLast());
    m_first.removeLast();
}

void JsonStream::add(const QString &key, const QString &renderedValue)
{
    separate(key);
    write(renderedValue);
}

void JsonStream::write(const QString &raw)
{
    m_buffer += raw.toUtf8();
    // Written in chunks of about this size: few writes, little memory.
    constexpr qsizetype ChunkBytes = 64 * 1024;
    if (m_buffer.size() >= ChunkBytes)
        flush();
}

void JsonStream::flush()
{
    if (m_buffer.isEmpty())
        return;
    writeOut(m_buffer);
    m_buffer.resize(0); // keeps the capacity for the next chunk
}

} // namespace lirra::tool

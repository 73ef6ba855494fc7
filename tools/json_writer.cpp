#include "json_writer.h"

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

} // namespace lirra::tool

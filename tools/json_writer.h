#pragma once
// A small JSON writer that keeps keys in the order they are written (the tool's output shapes
// are documented with their key order).

#include <QString>
#include <QStringList>

namespace lirra::tool {

QString jsonString(const QString &text);      // quoted and escaped
QString jsonStringOrNull(const QString *text);  // null when text is null

// Writes {"k": v, …} from pre-rendered values.
class JsonObject {
public:
    JsonObject &add(const QString &key, const QString &renderedValue);
    JsonObject &add(const QString &key, qint64 value);
    JsonObject &addString(const QString &key, const QString &text);
    QString render() const;

private:
    QStringList m_members;
};

// Writes [v, …] from pre-rendered values.
QString jsonArray(const QStringList &renderedValues);

template <typename Container>
QString jsonNumberArray(const Container &values)
{
    QStringList items;
    for (const auto &v : values)
        items << QString::number(v);
    return jsonArray(items);
}

} // namespace lirra::tool

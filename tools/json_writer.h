#pragma once
// A small JSON writer that keeps keys in the order they are written (the tool's output shapes
// are documented with their key order).

#include <QByteArray>
#include <QList>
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

// Writes a JSON document to stdout as it is produced, in chunks, so that the output of a large
// file never has to be held whole: open a container with a key (or none at the top), add
// rendered items, close it.
class JsonStream {
public:
    JsonStream() = default;
    JsonStream(const JsonStream &) = delete;
    JsonStream &operator=(const JsonStream &) = delete;
    ~JsonStream() { flush(); }

    // Starts "key": [ or "key": { inside the current object (no key at the top level).
    void beginArray(const QString &key = {});
    void beginObject(const QString &key = {});
    void end(); // closes the innermost container
    // A member of the current object, or with an empty key, an item of the current array.
    void add(const QString &key, const QString &renderedValue);
    void add(const QString &key, qint64 value) { add(key, QString::number(value)); }
    void addItem(const QString &renderedValue) { add({}, renderedValue); }
    void write(const QString &raw); // appended as it is
    void flush();

private:
    void separate(const QString &key);

    QByteArray m_buffer;
    QList<bool> m_first; // per open container: nothing written into it yet
    QList<char> m_closers;
};

template <typename Container>
QString jsonNumberArray(const Container &values)
{
    QStringList items;
    for (const auto &v : values)
        items << QString::number(v);
    return jsonArray(items);
}

} // namespace lirra::tool

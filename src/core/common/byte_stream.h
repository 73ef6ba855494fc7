#pragma once
// Little-endian reading and writing of binary file fields. The reader never reads past the end:
// every read checks the bytes that remain and fails without moving when they are too few.

#include <QByteArray>
#include <QtEndian>

namespace lirra {

class ByteReader {
public:
    explicit ByteReader(const QByteArray &bytes) : m_data(bytes) {}

    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }

    template <typename T>
    bool read(T *value)
    {
        if (remaining() < qsizetype(sizeof(T)))
            return false;
        *value = qFromLittleEndian<T>(m_data.constData() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return true;
    }

    // count bytes; fails on a negative count or one larger than what remains.
    bool readBytes(qint64 count, QByteArray *value)
    {
        if (count < 0 || count > remaining())
            return false;
        *value = m_data.mid(m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return true;
    }

    // The bytes up to a zero byte, which is consumed too; fails when no zero byte follows.
    bool readZeroTerminated(QByteArray *value)
    {
        const qsizetype end = m_data.indexOf('\0', m_pos);
        if (end < 0)
            return false;
        *value = m_data.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return true;
    }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

class ByteWriter {
public:
    explicit ByteWriter(QByteArray &out) : m_out(out) {}

    template <typename T>
    ByteWriter &write(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        m_out.append(bytes, qsizetype(sizeof(T)));
        return *this;
    }
    ByteWriter &writeBytes(const QByteArray &bytes)
    {
        m_out.append(bytes);
        return *this;
    }

private:
    QByteArray &m_out;
};

} // namespace lirra

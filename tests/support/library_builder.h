#pragma once
// Builds text-library bytes field by field, so tests can make well-formed and broken files.

#include "core/common/code_page.h"

#include <QByteArray>
#include <QtEndian>

namespace lirra::test {

class LibraryBytes {
public:
    LibraryBytes &int16(qint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
        return *this;
    }
    LibraryBytes &int32(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
        return *this;
    }
    LibraryBytes &array(const QByteArray &content, qint16 dims = 1, qint32 lowerBound = 0)
    {
        return array(content, static_cast<qint32>(content.size()), dims, lowerBound);
    }
    LibraryBytes &array(const QByteArray &content, qint32 count, qint16 dims, qint32 lowerBound)
    {
        int16(dims).int32(count).int32(lowerBound);
        bytes.append(content);
        return *this;
    }
    LibraryBytes &node(qint16 expanded, qint16 relativeIndex, qint16 relation, const QString &caption,
                       const QString &richText)
    {
        int16(expanded).int16(relativeIndex).int16(relation);
        array(toUtf16Le(caption));
        return array(toUtf16Le(richText));
    }
    // A whole library: count, zeroed arrays, then nodes added by the caller.
    static LibraryBytes header(qint32 count)
    {
        LibraryBytes b;
        b.int32(count);
        for (qint32 i = 0; i < 2 * count; ++i)
            b.int32(0);
        return b;
    }

    QByteArray bytes;
};

} // namespace lirra::test

/*
 * Loads, saves and creates the library file, and answers parent queries from a LibraryTree built
 * on demand. Loading and every non-const access drop that tree, so parentOf rebuilds it from the
 * current records on its next call.
 */
#include "core/repeater/text_library.h"

#include "core/common/atomic_file.h"

#include <QFileInfo>

namespace lirra {

bool TextLibrary::load(QString *error)
{
    QString reason;
    QByteArray bytes;
    LibraryContent content;
    // The read is capped at MaxDataFileBytes; decoding runs only when the read succeeded.
    const bool ok = readWholeFile(m_path, &bytes, &reason, MaxDataFileBytes)
                    && decodeLibrary(bytes, &content, &reason);
    // On any failure the content becomes empty; the old tree is dropped either way, since the
    // records changed.
    m_content = ok ? std::move(content) : LibraryContent{};
    forgetParents();
    if (!ok && error)
        *error = reason;
    return ok;
}

qsizetype TextLibrary::startIndexFor(qsizetype startIndex) const
{
    // Example: with 5 nodes, 0 or 6 give 1, while 3 stays 3.
    return (startIndex >= 1 && startIndex <= nodeCount()) ? startIndex : 1;
}

bool TextLibrary::save(QString *error) const
{
    if (isEmpty() || m_path.isEmpty()) {
        if (error)
            *error = isEmpty() ? QStringLiteral("empty library") : QStringLiteral("no path");
        return false;
    }
    return writeFileAtomically(m_path, encodeLibrary(m_content), error);
}

bool TextLibrary::createLibrary(const QString &path, QString *error)
{
    return writeFileAtomically(path, libraryTemplate(), error);
}

qsizetype TextLibrary::parentOf(qsizetype position) const
{
    // Record 0 and positions out of range answer -1 without building the tree.
    if (position <= 0 || position >= nodeCount())
        return -1;
    if (!m_tree)
        m_tree.emplace(m_content);
    return m_tree->parentOf(position);
}

} // namespace lirra

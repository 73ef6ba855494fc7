#include "core/repeater/text_library.h"

#include "core/common/atomic_file.h"

#include <QFileInfo>

namespace lirra {

bool TextLibrary::load(QString *error)
{
    QString reason;
    QByteArray bytes;
    LibraryContent content;
    const bool ok = readWholeFile(m_path, &bytes, &reason, MaxDataFileBytes)
                    && decodeLibrary(bytes, &content, &reason);
    m_content = ok ? std::move(content) : LibraryContent{};
    forgetParents();
    if (!ok && error)
        *error = reason;
    return ok;
}

qsizetype TextLibrary::startIndexFor(qsizetype startIndex) const
{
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
    if (position <= 0 || position >= nodeCount())
        return -1;
    if (!m_tree)
        m_tree.emplace(m_content);
    return m_tree->parentOf(position);
}

bool TextLibrary::sortSiblings(qsizetype selectedPosition, const std::function<void()> &between)
{
    if (selectedPosition < 0 || selectedPosition >= nodeCount())
        return false;
    const qsizetype parent = parentOf(selectedPosition);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype p = 0; p < nodeCount(); ++p) {
        if (parentOf(p) == parent) {
            if (first < 0)
                first = p;
            last = p;
        }
    }
    for (qsizetype p = first; p <= last; ++p) {
        if (parentOf(p) != parent)
            return false;
    }
    auto &nodes = m_content.nodes;
    for (qsizetype i = first; i <= last; ++i) {
        for (qsizetype j = i + 1; j <= last; ++j) {
            if (nodes[j].captionText() < nodes[i].captionText()) {
                nodes.swapItemsAt(i, j);
                m_content.savedTextLength.swapItemsAt(i, j);
                m_content.spareLong.swapItemsAt(i, j);
                forgetParents(); // `between` may ask for parents before the next swap
            }
            if (between)
                between();
        }
    }
    return true;
}

bool TextLibrary::sortMarksAndSave(qsizetype selectedPosition, const std::function<void()> &between)
{
    sortSiblings(selectedPosition, between);
    return save();
}

} // namespace lirra

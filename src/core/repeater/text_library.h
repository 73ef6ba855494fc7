#pragma once
// The repeater's text library in memory and its file. Lesson nodes are top-level nodes (caption =
// media path); mark nodes are their children (caption = "mmm:sst"). Records are in tree
// pre-order; savedTextLength and spareLong travel with their record.

#include "core/repeater/library_codec.h"
#include "core/repeater/library_tree.h"

#include <QString>
#include <optional>

namespace lirra {

class TextLibrary {
public:
    TextLibrary() = default;

    const QString &currentPath() const { return m_path; }
    void setCurrentPath(const QString &path) { m_path = path; }

    qsizetype nodeCount() const { return m_content.nodeCount(); }
    bool isEmpty() const { return m_content.nodes.isEmpty(); }
    // The non-const accessors are how records change: each call forgets the parents computed so
    // far, so a reference from them must not be used to change records after a later parentOf().
    const LibraryContent &content() const { return m_content; }
    LibraryContent &content()
    {
        forgetParents();
        return m_content;
    }
    // position is 0-based (node index − 1).
    const NodeRecord &node(qsizetype position) const { return m_content.nodes.at(position); }
    NodeRecord &node(qsizetype position)
    {
        forgetParents();
        return m_content.nodes[position];
    }

    // Reads the file at the current path. On failure the library is left empty (no nodes), so
    // that a later save cannot overwrite the unreadable file with a partial copy; the reason
    // is in *error.
    bool load(QString *error = nullptr);

    // The node to show after a load: startIndex when it names a node, else 1 (1-based).
    qsizetype startIndexFor(qsizetype startIndex) const;

    // Writes the whole library to the current path atomically. An empty library is never
    // written (it would destroy a file that merely failed to load). Failures are reported only
    // through the result.
    bool save(QString *error = nullptr) const;

    // Writes the 952-byte template to path (atomically). Does not change this library.
    static bool createLibrary(const QString &path, QString *error = nullptr);

    // 0-based position of the node's parent in the tree, or -1 for a top-level node.
    // relation 4 attaches to relativeIndex as a child, any other relation as its sibling. A
    // relativeIndex of 0 or below, or one that does not name an earlier node, counts as 1
    // (the first node). Record 0 is always top-level. Every parent is computed in one pass the
    // first time one is asked for after the records changed, so asking for all of them is linear.
    qsizetype parentOf(qsizetype position) const;

private:
    void forgetParents() { m_tree.reset(); }

    QString m_path;
    LibraryContent m_content;
    // The shape of the records; none when not computed since the records last changed.
    mutable std::optional<LibraryTree> m_tree;
};

} // namespace lirra

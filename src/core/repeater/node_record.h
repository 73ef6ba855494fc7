#pragma once
// One node of a text library: a lesson node (caption = media path, richText = the lesson's RTF)
// or a mark node (caption = time caption "mmm:sst"). Captions and texts are kept as the raw
// UTF-16LE bytes of the file so that an unedited library is written back byte for byte.

#include <QByteArray>
#include <QString>

namespace lirra {

struct NodeRecord {
    static constexpr qint16 RelationSibling = 1; // last sibling of the relative node
    static constexpr qint16 RelationChild = 4;   // last child of the relative node

    qint16 expanded = 0;      // 1 after the node was last expanded in the tree, else 0
    qint16 relativeIndex = 1; // 1-based index of an earlier node this one is attached to
    qint16 relation = RelationSibling;
    QByteArray caption;       // UTF-16LE code units, no terminator
    QByteArray richText;      // UTF-16LE code units of the RTF string

    QString captionText() const;
    void setCaptionText(const QString &text);
    QString richTextString() const;
    void setRichTextString(const QString &rtf);

    friend bool operator==(const NodeRecord &, const NodeRecord &) = default;
};

} // namespace lirra

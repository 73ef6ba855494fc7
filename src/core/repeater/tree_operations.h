#pragma once
// Structural edits of a text library's records. Positions are 0-based (node index − 1); each
// edit keeps savedTextLength and spareLong beside their record and fixes the relativeIndex values
// of the records it moves. An edit that cannot apply returns std::nullopt and changes nothing.
// The tree passed in must describe the content as it is before the edit.

#include "core/repeater/library_codec.h"
#include "core/repeater/library_tree.h"

#include <QStringList>
#include <optional>

namespace lirra {

// relativeIndex is 16-bit: a node past this index could not be named as a parent.
constexpr qsizetype MaxLibraryNodes = 32767;

// A new mark captioned `caption` as the last child of the lesson (a top-level node), also of a
// lesson without marks. Returns its position; refused past MaxLibraryNodes.
std::optional<qsizetype> insertMark(LibraryContent &content, const LibraryTree &tree, qsizetype lesson,
                                    const QString &caption);

// Replaces everything below the lesson (a top-level node) by marks captioned `captions`, in the
// order given. Returns the lesson's position (unchanged); refused when the library would pass
// MaxLibraryNodes, nothing changed then.
std::optional<qsizetype> replaceMarks(LibraryContent &content, const LibraryTree &tree, qsizetype lesson,
                                      const QStringList &captions);

// Removes the selected record only; its children attach to the node before it. Returns the
// position to select: the node that took its place, or the one before when it was the last.
// The last remaining node is never removed.
std::optional<qsizetype> deleteNode(LibraryContent &content, const LibraryTree &tree, qsizetype selected);

// Removes the selected node with everything below it. Returns the position to select.
std::optional<qsizetype> deleteSubtree(LibraryContent &content, const LibraryTree &tree, qsizetype selected);

// Exchanges the selected node's subtree with its previous / next sibling's subtree. Returns the
// selected node's new position; refused for a first / last sibling.
std::optional<qsizetype> moveNodeUp(LibraryContent &content, const LibraryTree &tree, qsizetype selected);
std::optional<qsizetype> moveNodeDown(LibraryContent &content, const LibraryTree &tree, qsizetype selected);

// Orders the selected node and its siblings by caption (ordinal UTF-16 order, which is time order
// for "mmm:sst" captions; equal captions keep their order); each record moves with its
// savedTextLength and spareLong. Refused (false, nothing moved) when a sibling has children: moving
// it would tear its subtree apart.
bool sortSiblingsByCaption(LibraryContent &content, const LibraryTree &tree, qsizetype selected);

// The caption of a mark moved by `step` tenths (−1 or +1): refused below 0, past the media
// length (lengthMs), or when the caption is no time caption. All minute digits count.
std::optional<QString> shiftedCaption(const QString &caption, int step, qint64 lengthMs);

// True when a sibling of `position` other than itself has this caption.
bool siblingHasCaption(const LibraryContent &content, const LibraryTree &tree, qsizetype position,
                       const QString &caption);

// Appends a lesson (caption = mediaPath, rich text = lessonRtf) with the mark "000:000" below it,
// followed by the marks `laterMarks` (captions, in the order given). Returns the lesson's
// position; refused past MaxLibraryNodes.
std::optional<qsizetype> appendLesson(LibraryContent &content, const QString &mediaPath, const QString &lessonRtf,
                                      const QStringList &laterMarks = {});

} // namespace lirra

#pragma once
// The node toolbar above the library tree: its seven buttons and which of them the selection
// enables.

#include "core/repeater/library_tree.h"

#include <QString>
#include <array>
#include <optional>

namespace lirra {

enum class NodeButton { InsertNode, DeleteNode, MediaFile, MoveUp, MoveDown, ShiftLeft, ShiftRight };

constexpr int NodeButtonCount = 7;
using NodeToolbarState = std::array<bool, NodeButtonCount>;

struct NodeButtonInfo {
    QString key;
    QString toolTip; // empty when the button has none
};

const std::array<NodeButtonInfo, NodeButtonCount> &nodeButtons();
std::optional<NodeButton> nodeButtonForKey(const QString &key);

// Node 1 can be neither deleted nor shifted; other lessons can be neither shifted; the first mark
// of a lesson allows nothing; other marks can be deleted and shifted. Without a selection
// (an empty library) everything is off.
NodeToolbarState nodeToolbarState(const LibraryTree &tree, qsizetype selected);

inline bool isEnabled(const NodeToolbarState &state, NodeButton button)
{
    return state[static_cast<size_t>(button)];
}

} // namespace lirra

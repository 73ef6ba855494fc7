/*
 * Holds the seven node buttons in NodeButton order and maps a selection in the tree to an enabled
 * flag for each button.
 */
#include "core/repeater/node_toolbar.h"

namespace lirra {

const std::array<NodeButtonInfo, NodeButtonCount> &nodeButtons()
{
    static const std::array<NodeButtonInfo, NodeButtonCount> buttons{{
        {QStringLiteral("插入节点"), QStringLiteral("添加声音文件")},
        {QStringLiteral("删除节点"), QStringLiteral("删除节点")},
        {QStringLiteral("声音文件"), QStringLiteral("更改声音文件")},
        {QStringLiteral("上移"), QStringLiteral("上移节点")},
        {QStringLiteral("下移"), QStringLiteral("下移节点")},
        {QStringLiteral("左移"), QString()},
        {QStringLiteral("右移"), QString()},
    }};
    return buttons;
}

std::optional<NodeButton> nodeButtonForKey(const QString &key)
{
    // A key maps to the button at the same index, so the array order must match the enum.
    for (int i = 0; i < NodeButtonCount; ++i) {
        if (nodeButtons()[size_t(i)].key == key)
            return NodeButton(i);
    }
    return std::nullopt;
}

NodeToolbarState nodeToolbarState(const LibraryTree &tree, qsizetype selected)
{
    // The flags follow NodeButton order: insert, delete, media file, up, down, shift left, shift
    // right.
    if (!tree.contains(selected))
        return {false, false, false, false, false, false, false};
    if (selected == 0)
        return {true, false, true, true, true, false, false};
    const qsizetype parent = tree.parentOf(selected);
    if (parent < 0)
        return {true, true, true, true, true, false, false};
    // A node whose record directly follows its parent's record gets no buttons at all.
    if (selected == parent + 1)
        return {false, false, false, false, false, false, false};
    return {false, true, false, false, false, true, true};
}

} // namespace lirra

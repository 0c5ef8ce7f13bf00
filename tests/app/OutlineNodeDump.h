#pragma once
// The outline tree as text, for comparing what the outline shows.

#include "platform/window/TreeCtrl.h"

#include <string>

// One line per node in tree order: indentation by depth, picture, label,
// and "+" for an expanded node.
inline void DumpNodes(const CTreeCtrl& tree, HTREEITEM item, int depth, std::string& out)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        int image = 0, selected = 0;
        tree.GetItemImage(item, image, selected);
        const bool expanded = (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        out += std::string(2 * depth, ' ') + std::to_string(image) + " " +
               tree.GetItemText(item).ToUtf8() + (expanded ? " +" : "") + "\n";
        DumpNodes(tree, tree.GetChildItem(item), depth + 1, out);
    }
}

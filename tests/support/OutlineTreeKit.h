#pragma once
// Finding outline nodes by their labels in the app tests.

#include "platform/window/TreeCtrl.h"

#include <string>

// Opens every node below item and its siblings, so that every node can be
// reached and grabbed.
inline void ExpandAllNodes(CTreeCtrl& tree, HTREEITEM item)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        tree.Expand(item, TVE_EXPAND);
        ExpandAllNodes(tree, tree.GetChildItem(item));
    }
}

// The first node, in tree order from item on, whose label holds `label`.
inline HTREEITEM FindNode(CTreeCtrl& tree, HTREEITEM item, const std::string& label)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item).ToUtf8().find(label) != std::string::npos)
            return item;
        if (HTREEITEM below = FindNode(tree, tree.GetChildItem(item), label))
            return below;
    }
    return nullptr;
}

/*
 * Builds, sets and reads a column-and-row grid of check boxes, one per chapter. MakeChapterBoxes
 * first enlarges the group frame and the dialog to fit the grid, then creates the boxes in chapter
 * order. A box's place in the returned vector is its chapter index, which SetChapterBoxes and
 * ReadChapterBoxes rely on.
 */
#include "settings/ChapterBoxes.h"

#include <algorithm>

namespace {

// Gives the child's rectangle in the parent's client coordinates, which MoveWindow expects for a
// child window.
CRect RectIn(CWnd& parent, CWnd& child)
{
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

// The frame grows to the right to hold the widest row, and the dialog
// with it.
void GrowRight(CWnd& dialog, CWnd& group, int neededRight)
{
    const CRect frame = RectIn(dialog, group);
    const int delta = neededRight - frame.right;
    if (delta <= 0)
        return;
    group.MoveWindow(frame.left, frame.top, frame.Width() + delta, frame.Height());
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.MoveWindow(window.left, window.top, window.Width() + delta, window.Height());
}

void GrowBelow(CWnd& dialog, UINT groupId, int neededBottom, int neededRight)
{
    CWnd* group = dialog.GetDlgItem(static_cast<int>(groupId));
    if (!group)
        return;
    GrowRight(dialog, *group, neededRight);
    // Read again after GrowRight, so the frame keeps its new width when its height is changed
    // below.
    const CRect frame = RectIn(dialog, *group);
    const int delta = neededBottom - frame.bottom;
    if (delta <= 0)
        return;
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child == group)
            continue;
        const CRect r = RectIn(dialog, *child);
        // Only controls that start at or below the frame's old bottom move down; those beside or
        // inside it stay. The comparison uses the rectangle taken before the frame grows.
        if (r.top >= frame.bottom)
            child->MoveWindow(r.left, r.top + delta, r.Width(), r.Height());
    }
    group->MoveWindow(frame.left, frame.top, frame.Width(), frame.Height() + delta);
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.MoveWindow(window.left, window.top, window.Width(), window.Height() + delta);
}

} // namespace

std::vector<std::unique_ptr<CButton>> MakeChapterBoxes(CWnd& dialog, const std::vector<int>& flags, const ChapterGrid& grid,
                                                       UINT firstId, const char16_t* format, UINT groupId, UINT afterId)
{
    std::vector<std::unique_ptr<CButton>> boxes;
    if (flags.empty())
        return boxes;
    const int count = static_cast<int>(flags.size());
    int right = 0;
    // The first rows and one row of 13 already reach the furthest right, so later boxes need no
    // look. With firstRows 3 that is at most 43 boxes; in the test-chapter grid box 42 ends at 15
    // + 40 * 12 + 35 = 530, and the frame is asked to reach 540.
    for (int i = 0; i < count && i < 10 * grid.firstRows + 13; ++i)
        right = std::max(right, static_cast<int>(grid.Box(i).right));
    GrowBelow(dialog, groupId, grid.Box(count - 1).bottom + 10, right + 10);
    boxes.reserve(flags.size());
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const int index = static_cast<int>(i);
        CString caption;
        caption.Format(format, static_cast<long>(index + 1));
        const CRect r = grid.Box(index);
        auto box = std::make_unique<CButton>();
        // Stopping here, rather than skipping one box, keeps the vector index equal to the chapter
        // index.
        if (!box->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, r, &dialog,
                         firstId + static_cast<UINT>(index)))
            break;
        box->SetFont(dialog.GetFont());
        box->SetCheck(flags[i] ? BST_CHECKED : BST_UNCHECKED);
        // The first box follows the given control and each later one follows the box before it, so
        // Tab runs in chapter order.
        box->PlaceInTabOrderAfter(boxes.empty() ? dialog.GetDlgItem(static_cast<int>(afterId)) : boxes.back().get());
        boxes.push_back(std::move(box));
    }
    return boxes;
}

void SetChapterBoxes(const std::vector<std::unique_ptr<CButton>>& boxes, int state)
{
    for (const auto& box : boxes) {
        box->SetCheck(state ? BST_CHECKED : BST_UNCHECKED);
        box->Invalidate();
    }
}

std::vector<int> ReadChapterBoxes(const std::vector<std::unique_ptr<CButton>>& boxes)
{
    std::vector<int> states;
    states.reserve(boxes.size());
    for (const auto& box : boxes)
        states.push_back(box->GetCheck() == BST_CHECKED ? 1 : 0);
    return states;
}

#include "settings/ChapterBoxes.h"

namespace {

CRect RectIn(CWnd& parent, CWnd& child)
{
    CRect r;
    child.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
}

void GrowBelow(CWnd& dialog, UINT groupId, int neededBottom)
{
    CWnd* group = dialog.GetDlgItem(static_cast<int>(groupId));
    if (!group)
        return;
    const CRect frame = RectIn(dialog, *group);
    const int delta = neededBottom - frame.bottom;
    if (delta <= 0)
        return;
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child == group)
            continue;
        const CRect r = RectIn(dialog, *child);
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
                                                       UINT firstId, const char16_t* format, UINT groupId)
{
    std::vector<std::unique_ptr<CButton>> boxes;
    boxes.reserve(flags.size());
    int bottom = 0;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const int index = static_cast<int>(i);
        CString caption;
        caption.Format(format, static_cast<long>(index + 1));
        const CRect r = grid.Box(index);
        auto box = std::make_unique<CButton>();
        if (!box->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, r, &dialog,
                         firstId + static_cast<UINT>(index)))
            break;
        box->SetFont(dialog.GetFont());
        box->SetCheck(flags[i] ? BST_CHECKED : BST_UNCHECKED);
        bottom = r.bottom;
        boxes.push_back(std::move(box));
    }
    if (!boxes.empty())
        GrowBelow(dialog, groupId, bottom + 10);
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

#include "document/LoadLosses.h"

#include "document/project/ProjectMessages.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageLines.h"

namespace {
constexpr UINT IDS_SAVE_AFTER_LOSSES = 24755;
constexpr UINT IDS_MORE_LOSSES = 24758;
// A box holds this many losses by name; the rest are counted.
constexpr std::size_t kNamedLosses = 6;
} // namespace

void LoadLosses::Add(const CString& item)
{
    m_items.push_back(item);
}

bool LoadLosses::ConfirmSave() const
{
    if (m_items.empty())
        return true;
    const CString question = FormatResString(IDS_SAVE_AFTER_LOSSES, NamedList(m_items));
    return AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

CString NamedList(const std::vector<CString>& items)
{
    // Lines on a terminal or in a log grow with the list: each is named.
    const std::size_t named = MessagesAsLines() ? items.size() : kNamedLosses;
    CString list;
    for (std::size_t i = 0; i < items.size() && i < named; ++i)
        list += (i ? u", " : u"") + items[i];
    if (items.size() > named)
        list += u", " + FormatResString(IDS_MORE_LOSSES, static_cast<long>(items.size() - named));
    return list;
}

#include "document/LoadLosses.h"

#include "document/project/ProjectMessages.h"
#include "platform/core/MessageBox.h"

namespace {
constexpr UINT IDS_SAVE_AFTER_LOSSES = 24755;
constexpr UINT IDS_MORE_LOSSES = 24758;
// A box holds this many losses by name; the rest are counted.
constexpr std::size_t kNamedLosses = 20;
} // namespace

void LoadLosses::Add(const CString& item)
{
    m_items.push_back(item);
}

void LoadLosses::TellBeforeSave()
{
    if (m_items.empty())
        return;
    CString list;
    for (std::size_t i = 0; i < m_items.size() && i < kNamedLosses; ++i)
        list += u"\n" + m_items[i];
    if (m_items.size() > kNamedLosses) {
        list += u"\n" + FormatResString(IDS_MORE_LOSSES, static_cast<long>(m_items.size() - kNamedLosses));
    }
    m_items.clear();
    ReportResString(IDS_SAVE_AFTER_LOSSES, MB_ICONWARNING, list.Mid(1));
}

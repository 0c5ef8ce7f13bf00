/*
 * Builds tab captions from string resources; the numbered caption uses its resource as the format
 * string.
 */
#include "editors/PageStrings.h"

#include "platform/core/Resources.h"
#include "resources/dialogs/ui.h"

CString PageTabText(int page)
{
    CString text;
    text.Format(LoadResString(IDS_PAGE_TAB).GetString(), static_cast<long>(page));
    return text;
}

CString NewPageTabText()
{
    return LoadResString(IDS_MARKED_TAB);
}

#include "generator/SiteTagText.h"

#include "model/elements/cTxtList.h"
#include "platform/core/Resources.h"

CString SiteTagText(const cTxtList* texts, const char16_t* tag, UINT fallback)
{
    if (!texts)
        return LoadResString(fallback);
    CString text;
    texts->GetTagText(tag, text);
    text.TrimRight(u"\r\n");
    return text;
}

#include "model/html/PageSettings.h"

#include "platform/core/Resources.h"

namespace {

CString ResText(UINT id)
{
    CString text;
    text.LoadString(id);
    return FilterResString(text);
}

} // namespace

PageTagSettings PageTagSettings::Defaults()
{
    PageTagSettings tags;
    tags.szHtml = ResText(961);
    tags.szHead = ResText(962);
    tags.szBody = ResText(963);
    tags.szLang = ResText(101);
    tags.szDocType = ResText(106);
    tags.szExt = ResText(5608);
    return tags;
}

#include "document/StyleSheetDefaults.h"

#include "model/elements/cCSS.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_SHEET_NAME = 17149;

} // namespace

// A text too short to be a file name keeps the program's own name.
void SetStyleSheetDefaults(cCSS& css)
{
    CString sheet;
    sheet.LoadString(IDS_SHEET_NAME);
    sheet = FilterResString(sheet);
    css.szSheetName = sheet.GetLength() > 2 ? sheet : CString(u"norvale.css");
    for (void (cCSS::*set)(CString) : {&cCSS::SetStyleA, &cCSS::SetStyleB, &cCSS::SetStyleC, &cCSS::SetStyleD,
                                       &cCSS::SetStyleE, &cCSS::SetStyleF, &cCSS::SetStyleG, &cCSS::SetStyleH})
        (css.*set)(u"base");
}

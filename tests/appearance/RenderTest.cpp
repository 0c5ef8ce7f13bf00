// Pictures of the style-sheet dialogs for review (make render): the
// style-sheet dialog in each mode, the part editor of category b and the
// text-style dialog with its lists filled.

#include "LxrTestPaths.h"
#include "SampleCourse.h"
#include "appearance/CssDlg.h"
#include "appearance/CssPartDlg.h"
#include "appearance/FontDlg.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "platform/window/Gdi.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/stylesheets.h"
#include "support/RenderForReview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using AppearanceRender = SampleCourseTest;

// Draws the style-sheet and text-style dialogs into picture files for a person to look at; it
// checks nothing about their appearance and is skipped when no render folder is set. One
// ModalScript serves all the dialogs, and each expectation is queued before the DoModal that meets
// it. Its steps switch modes, scroll or fill a field between pictures, on the sample course that
// the fixture has opened.
TEST_F(AppearanceRender, RenderForReview)
{
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    ModalScript script;
    script.Expect(IDD_CSS)
        .Do(RenderStep("stylesheet-none.png"))
        .Press(IDC_CSS_MODE_PARTS)
        .Do(RenderStep("stylesheet-parts.png"))
        .Press(IDC_CSS_MODE_EXTERNAL)
        .SetText(IDC_CSS_EXT_SHEET, u"https://example.org/course.css")
        .Do(RenderStep("stylesheet-external.png"))
        .Press(IDC_CSS_MODE_PARTS)
        .Do([](CWnd& w) { dynamic_cast<CssDlg&>(w).OnVScroll(SB_BOTTOM, 0, nullptr); })
        .Do(RenderStep("stylesheet-parts-scrolled.png"))
        .Do([](CWnd& w) { dynamic_cast<CssDlg&>(w).OnVScroll(SB_TOP, 0, nullptr); })
        .Press(IDC_CSS_EDIT_BUTTONS + 3)
        .Press(IDCANCEL);
    // Opened by the press on edit button 3 above, while the style-sheet dialog is still running;
    // that dialog's own Cancel follows once this one closes.
    script.Expect(IDD_CSS_PART).Do(RenderStep("stylepart-b.png")).Press(IDCANCEL);
    CssDlg sheet;
    sheet.pDoc = &doc;
    sheet.DoModal();

    script.Expect(IDD_FONTS)
        .SetText(IDC_FONTS_START1, u"<font face=\"DejaVu Sans\" size=\"+1\" color=\"#336699\"><b>")
        .Do([](CWnd& w) {
            // The message is sent by hand so that the dialog treats the field as left before the
            // picture is taken.
            w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONTS_START1, EN_KILLFOCUS),
                          reinterpret_cast<LPARAM>(w.GetDlgItem(IDC_FONTS_START1)->m_hWnd));
        })
        .Do(RenderStep("textstyles.png"))
        .Press(IDCANCEL);
    FontDlg fonts;
    fonts.pDoc = &doc;
    fonts.DoModal();
}

} // namespace

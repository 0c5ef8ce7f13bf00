// The stock master stock/plan/forest.lxf: the sample course's colours and
// the forest graphics set, saved by the master-course dialog with two
// previews. The master list offers it with its description and previews,
// and applying it gives a course the forest look.
//
// scripts/make-stock-master.sh writes it again: it draws the previews from
// art/masters/ and runs
//     LXR_STOCK_MASTER=<file> LXR_STOCK_MASTER_PREVIEWS=<folder> \
//         test_appearance --gtest_filter='StockMaster.*'

#include "LxrTestPaths.h"
#include "SampleCourse.h"
#include "appearance/GraphProp.h"
#include "appearance/MasterDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cMaster.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ListBox.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/graphics.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Makes the stock forest master from the sample course, and checks the one that is in stock/. The
// first test runs only when two environment variables name the target file and the previews
// folder; it picks the forest set on the graphics sheet, sets the bar colours and saves through
// the master dialog. The second selects forest.lxf in the list, checks what the open dialog shows,
// applies it and compares colours and pictures on the course. Both use stock/ as the program
// folder, so the list and the set's pictures come from there.
const std::string kStockDir = std::string(LXR_FIXTURES_DIR) + "/../../stock/";
// The first test writes this text and the colours below into the master and the second expects
// them back, so changing one of them means making forest.lxf again.
constexpr const char16_t* kDescription =
    u"Forest: green side bar and menu bar, the forest set's buttons, bullets and numbers.";
// The bar colours the previews show (art/masters/forest1.svg).
constexpr COLORREF kForestSide = RGB(0x2e, 0x7d, 0x32);
constexpr COLORREF kForestTitle = RGB(0xe6, 0xf2, 0xe6);
constexpr COLORREF kForestMenu = RGB(0x1b, 0x5e, 0x20);

class StockMaster : public SampleCourseTest {
protected:
    void SetUp() override
    {
        SetRegistryKey(u"Norvale");
        SetRegistryProfileName(u"LXR");
        SampleCourseTest::SetUp();
        // Set after the sample is open, and for the rest of the test: plan/ and images/forest/ are
        // looked up under this folder.
        doc.szProgDir = CString::FromUtf8(kStockDir);
    }
};

TEST_F(StockMaster, IsSavedFromTheSampleWithTheForestSet)
{
    const char* target = std::getenv("LXR_STOCK_MASTER");
    const char* previews = std::getenv("LXR_STOCK_MASTER_PREVIEWS");
    // Both variables are needed; with one alone the test is skipped and nothing is written.
    if (!target || !previews)
        GTEST_SKIP() << "writes the stock master only when scripts/make-stock-master.sh asks";
    ModalScript script;
    GraphProp sheet(u"Graphics");
    sheet.pDoc = &doc;
    script.Expect(ModalKind::PropertySheet)
        .Do([&sheet](CWnd&) {
            auto* sets = static_cast<CComboBox*>(sheet.page1.GetDlgItem(IDC_GRAPH_SET));
            sets->SetCurSel(sets->FindStringExact(-1, u"forest"));
            // SetCurSel does not notify the parent, so the page hears of the new choice only
            // through this message.
            sheet.page1.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GRAPH_SET, CBN_SELCHANGE),
                                    reinterpret_cast<LPARAM>(sets->m_hWnd));
        })
        .Press(IDOK);
    ASSERT_EQ(IDOK, sheet.DoModal());
    ASSERT_EQ(CString(u"forest"), doc.p_graphSet->szSetName);
    // The graphics set does not bring these colours: they are put straight into the class head,
    // and must be there before the master dialog saves the course.
    cClassHead& head = *doc.CourseHead();
    head.clrSide = kForestSide;
    head.clrTitle = kForestTitle;
    head.clrServ = kForestMenu;

    const CString pictures = CString::FromUtf8(previews) + u"/";
    // The reference is kept so that steps can still be added to the dialog after the file dialogs
    // are queued. Those are met in the order they are added: first preview, second preview, then
    // the target when IDOK saves.
    auto& dialog = script.Expect(IDD_MASTER).Press(IDC_MASTER_CHOOSE1);
    script.Expect(ModalKind::FileDialog).File(pictures + u"forest1.png").Return(IDOK);
    dialog.Press(IDC_MASTER_CHOOSE2);
    script.Expect(ModalKind::FileDialog).File(pictures + u"forest2.png").Return(IDOK);
    // Seven parts are switched off, so the master carries colours and graphics only and leaves a
    // course's fonts, logos, style sheet and the rest alone.
    for (UINT part : {IDC_MASTER_FONTS, IDC_MASTER_HTMLHEAD, IDC_MASTER_HEADFOOT, IDC_MASTER_REGTEXTS,
                      IDC_MASTER_LOGOS, IDC_MASTER_CSS, IDC_MASTER_CERTIF})
        dialog.Check(part, 0);
    dialog.Check(IDC_MASTER_COLORS).Check(IDC_MASTER_GRAPHICS).SetText(IDC_MASTER_DESCRIPTION, kDescription).Press(IDOK);
    script.Expect(ModalKind::FileDialog).File(CString::FromUtf8(target)).Return(IDOK);
    MasterDlg master;
    master.iMode = 1;
    master.pDoc = &doc;
    ASSERT_EQ(IDOK, master.DoModal());
    // A file dialog that never opened would be left here.
    EXPECT_EQ(0u, script.Pending());
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(StockMaster, IsListedWithItsPreviewsAndGivesACourseTheForestLook)
{
    boxes.Answer(IDYES);
    ModalScript script;
    script.Expect(IDD_MASTER)
        .Do([](CWnd& w) {
            auto* list = static_cast<CListBox*>(w.GetDlgItem(IDC_MASTER_LIST));
            const int at = list->FindStringExact(-1, u"forest.lxf");
            // A failed assertion leaves only this lambda; the script still goes on to IDOK.
            ASSERT_GE(at, 0);
            list->SetCurSel(at);
            // As with the combo box, selecting by code sends no notice, and without it the dialog
            // would not load the master chosen here.
            w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MASTER_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list->m_hWnd));
            auto& dialog = dynamic_cast<MasterDlg&>(w);
            CString description;
            w.GetDlgItemText(IDC_MASTER_DESCRIPTION, description);
            EXPECT_EQ(CString(kDescription), description.TrimRight());
            EXPECT_EQ(CString(u"forest1.png"), dialog.szPicture1);
            EXPECT_EQ(CString(u"forest2.png"), dialog.szPicture2);
            // The previews are unpacked into the scratch folder, so they are looked for while the
            // dialog is still open.
            for (const CString& picture : {dialog.szPicture1, dialog.szPicture2})
                EXPECT_TRUE(PathExists(dialog.szScratchDir + u"images/" + picture)) << picture.ToUtf8();
            EXPECT_EQ(BST_CHECKED, w.IsDlgButtonChecked(IDC_MASTER_COLORS));
            EXPECT_EQ(BST_CHECKED, w.IsDlgButtonChecked(IDC_MASTER_GRAPHICS));
            EXPECT_EQ(BST_UNCHECKED, w.IsDlgButtonChecked(IDC_MASTER_CSS));
        })
        .Press(IDOK);
    MasterDlg master;
    master.pDoc = &doc;
    ASSERT_EQ(IDOK, master.DoModal());

    ASSERT_NE(nullptr, doc.p_graphSet);
    const cGraphSet& set = *doc.p_graphSet;
    // The set's own pictures under stock/, against which the copies in the course's working folder
    // are compared.
    const CString forest = doc.szProgDir + u"images/forest/";
    // The master carries the set's pictures: the course holds them as its
    // own.
    for (const auto& [slot, name] : {std::pair{0, "backbtn0.png"}, {19, "goldtri.png"}, {42, "home0.png"}}) {
        EXPECT_EQ(CString::FromUtf8(name), set.szFile[static_cast<std::size_t>(slot)]) << slot;
        // Compared inside EXPECT_TRUE so that a failure prints the picture's name and not its
        // bytes.
        EXPECT_TRUE(ReadBytes(doc.szTempDir + u"images/" + CString::FromUtf8(name)) ==
                    ReadBytes(forest + CString::FromUtf8(name)))
            << name;
    }
    // The green bars its description promises.
    EXPECT_EQ(kForestSide, doc.CourseHead()->clrSide);
    EXPECT_EQ(kForestTitle, doc.CourseHead()->clrTitle);
    EXPECT_EQ(kForestMenu, doc.CourseHead()->clrServ);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace

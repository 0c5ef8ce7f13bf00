// The keyboard when the author clicks another tab of the page editor while
// typing in a field the new tab does not show: typed keys must not change
// the hidden field unseen, they go to the new tab's first field, and no
// other field's frame grows over the new tab.

#include "editors/SampleOutline.h"
#include "platform/window/TabCtrl.h"
#include "support/platform/UserInput.h"
#include "resources/dialogs/pageeditor.h"

#include <gtest/gtest.h>

namespace {

using PageTabKeyboardTest = SampleOutlineTest;

TEST_F(PageTabKeyboardTest, KeysAfterAPageTabIsClickedFromTheChapterTitleChangeNoHiddenField)
{
    PageDlg& pages = OpenFromOutline("1. Why lifting matters");
    CWnd* chapterTitle = pages.GetDlgItem(PageIds::kChapTitle);
    ASSERT_NE(chapterTitle, nullptr);
    UserInput::ClickMiddle(chapterTitle);
    auto* tabs = static_cast<CTabCtrl*>(pages.GetDlgItem(IDC_PAGE_TABS));
    CRect firstPage;
    ASSERT_TRUE(tabs->GetItemRect(1, &firstPage));
    UserInput::Click(tabs, firstPage.CenterPoint());
    ASSERT_EQ(pages.ctl.iCurTab, 1);

    UserInput::Type(u"Wombat");

    CWnd* focus = CWnd::GetFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->IsWindowVisible()) << "the keyboard is on hidden control " << focus->GetDlgCtrlID();
    EXPECT_EQ(chapterTitle->GetWindowText().Find(u"Wombat"), -1);
    // The page's first field has the keys, its form tabs beside it alone.
    CWnd* pageTitle = pages.GetDlgItem(PageIds::kPageTitle);
    EXPECT_EQ(focus, pageTitle);
    EXPECT_NE(pageTitle->GetWindowText().Find(u"Wombat"), -1);
    CRect strip;
    CRect field;
    pages.GetFormTabs()->GetWindowRect(&strip);
    pageTitle->GetWindowRect(&field);
    EXPECT_TRUE(!pages.GetFormTabs()->IsWindowVisible() || (strip.top <= field.top && strip.bottom >= field.bottom))
        << "a field's form tabs stand over the page";
}

} // namespace

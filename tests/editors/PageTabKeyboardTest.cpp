// The keyboard when the author clicks another tab of the page editor while
// typing in a field the new tab does not show: typed keys must not change
// the hidden field unseen, and no field's frame grows over the new tab.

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
    EXPECT_FALSE(pages.GetFormTabs()->IsWindowVisible()) << "a field's form tabs stand over the page";
}

} // namespace

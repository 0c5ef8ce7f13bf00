// The keyboard when the author clicks another tab of the page editor while
// typing in a field the new tab does not show: typed keys must not change
// the hidden field unseen, they go to the new tab's first field, and no
// other field's frame grows over the new tab. The field given the keys
// stays at its size until the author acts in it: what they see of the new
// tab is where their clicks land.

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

TEST_F(PageTabKeyboardTest, TheFieldGivenTheKeysByATabSwitchCoversNothingUntilTheAuthorActsInIt)
{
    PageDlg& pages = OpenFromOutline("1. Why lifting matters");
    auto* tabs = static_cast<CTabCtrl*>(pages.GetDlgItem(IDC_PAGE_TABS));
    CRect firstPage;
    ASSERT_TRUE(tabs->GetItemRect(1, &firstPage));
    UserInput::Click(tabs, firstPage.CenterPoint());
    ASSERT_EQ(pages.ctl.iCurTab, 1);

    CWnd* pageTitle = pages.GetDlgItem(PageIds::kPageTitle);
    CWnd* pageText = pages.GetDlgItem(PageIds::kPageText);
    ASSERT_TRUE(pageTitle && pageText);
    ASSERT_EQ(CWnd::GetFocus(), pageTitle) << "the page's first field has the keys";
    CRect title, text, overlap;
    pageTitle->GetWindowRect(&title);
    pageText->GetWindowRect(&text);
    EXPECT_FALSE(overlap.IntersectRect(title, text)) << "the title covers Page Text";
    const int homeHeight = title.Height();

    // The author's first key in it grows it, as a click would.
    UserInput::Key(VK_END);
    pageTitle->GetWindowRect(&title);
    EXPECT_GT(title.Height(), homeHeight) << "the field grows once the author acts in it";

    // Back to the chapter's tab and again to the page's: a click where
    // the author sees Page Text lands in it.
    CRect chapter;
    ASSERT_TRUE(tabs->GetItemRect(0, &chapter));
    UserInput::Click(tabs, chapter.CenterPoint());
    UserInput::Click(tabs, firstPage.CenterPoint());
    ASSERT_EQ(CWnd::GetFocus(), pageTitle);
    UserInput::ClickMiddle(pageText);
    EXPECT_EQ(CWnd::GetFocus(), pageText) << "the click lands where the author saw Page Text";
}

} // namespace

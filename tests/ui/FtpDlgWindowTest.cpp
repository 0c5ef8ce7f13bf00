// The FTP publishing dialog as a window, without a server: its content
// scrolls when the window is lower than its template, and the wait cursor
// shows while Connect works, also when the connection fails.

#include "UiTestSupport.h"

#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include "platform/window/ModalDispatcher.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/ftp.h"
#include "ui/FtpDlg.h"

namespace {

class FtpDlgWindowTest : public ResourceModuleTest {
protected:
    // Runs the dialog with the actions of its one script answer, then
    // closes it.
    void Run(const std::function<void(FtpDlg&)>& actions)
    {
        ModalScript script;
        script.Expect(IDD_FTP).Do([&](CWnd& w) { actions(static_cast<FtpDlg&>(w)); }).Press(IDC_FTP_CLOSE);
        folder.WriteFile(u"site/index.htm", "");
        FtpDlg dialog;
        dialog.szLocalRoot = folder(u"site/");
        dialog.szDlgProgDir = folder(u"prog/");
        EXPECT_EQ(dialog.DoModal(), 0);
    }

    static int Height(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        return r.Height();
    }

    static void SetHeight(CWnd& w, int height)
    {
        CRect r;
        w.GetWindowRect(&r);
        w.MoveWindow(r.left, r.top, r.Width(), height);
    }

    // Where the bottom button sits in the dialog's client area.
    static int CloseTop(CWnd& w) { return RectInParent(*w.GetDlgItem(IDC_FTP_CLOSE)).top; }

    TestFolder folder;
};

// An output folder that is gone says so as the dialog opens, and leaves
// nothing local to list or send.
TEST_F(FtpDlgWindowTest, AMissingOutputFolderIsToldAndLeavesTheLocalSideEmpty)
{
    MessageBoxRecorder boxes;
    ModalScript script;
    script.Expect(IDD_FTP)
        .Do([](CWnd& w) {
            auto& d = static_cast<FtpDlg&>(w);
            EXPECT_EQ(d.iLocalMissing, 1);
            EXPECT_EQ(static_cast<CTreeCtrl*>(d.GetDlgItem(IDC_FTP_LOCAL_TREE))->GetCount(), 0u);
            EXPECT_FALSE(d.GetDlgItem(IDC_FTP_TRANSFER)->IsWindowEnabled());
        })
        .Press(IDC_FTP_CLOSE);
    FtpDlg dialog;
    dialog.szLocalRoot = folder(u"gone/");
    dialog.szDlgProgDir = folder(u"prog/");
    dialog.DoModal();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_GE(boxes[0].text.Find(folder(u"gone/")), 0) << boxes[0].text.ToUtf8();
}

// At its template size every label, check box, radio button and button
// shows its whole caption on one line.
TEST_F(FtpDlgWindowTest, EveryCaptionFitsItsControl)
{
    Run([](FtpDlg& d) {
        int checked = 0;
        for (CWnd* control : d.Children()) {
            CString text = control->GetWindowText();
            text.Remove(u'&');
            const CString kind = control->GetClassName();
            const DWORD type = control->GetStyle() & BS_TYPEMASK;
            const bool label = kind.CompareNoCase(u"STATIC") == 0 && !(control->GetStyle() & SS_NOPREFIX);
            const bool button = kind.CompareNoCase(u"BUTTON") == 0 && type != BS_GROUPBOX;
            if (text.IsEmpty() || (!label && !button))
                continue;
            const bool box = button && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW;
            CClientDC dc(control);
            dc.SelectObject(d.GetFont());
            const int room = RectInParent(*control).Width() - (box ? 16 : label ? 0 : 6);
            EXPECT_LE(dc.GetTextExtent(text).cx, room) << text.ToUtf8();
            ++checked;
        }
        EXPECT_GT(checked, 20);
    });
}

TEST_F(FtpDlgWindowTest, ALowerWindowScrollsItsContentByLinePageBoxAndWheelWithinTheMissingHeight)
{
    Run([](FtpDlg& d) {
        const int full = Height(d);
        const int closeTop = CloseTop(d);
        EXPECT_EQ(d.ScrollRange(), 0);
        EXPECT_FALSE(d.GetStyle() & WS_VSCROLL);

        SetHeight(d, full - 200);
        ASSERT_EQ(d.ScrollRange(), 200);
        EXPECT_TRUE(d.GetStyle() & WS_VSCROLL);
        SCROLLINFO info;
        d.GetScrollInfo(SB_VERT, &info);
        EXPECT_EQ(info.nMin, 0);
        EXPECT_EQ(info.nPage, 20u) << "a tenth of the range";
        EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, 200) << "the box reaches the last position";
        EXPECT_EQ(info.nPos, 0);

        // Line 2 (a hundredth), page 20 (a tenth), wheel 30 a notch; never
        // beyond either end.
        struct Step {
            const char* what;
            UINT message;
            UINT code;
            int value;   // box position or wheel delta
            int expected;
        } steps[] = {
            {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 2},
            {"page down", WM_VSCROLL, SB_PAGEDOWN, 0, 22},
            {"line up", WM_VSCROLL, SB_LINEUP, 0, 20},
            {"box let go", WM_VSCROLL, SB_THUMBPOSITION, 190, 190},
            {"page down at the end", WM_VSCROLL, SB_PAGEDOWN, 0, 200},
            {"line down at the end", WM_VSCROLL, SB_LINEDOWN, 0, 200},
            {"box dragged", WM_VSCROLL, SB_THUMBTRACK, 50, 200},
            {"to the top", WM_VSCROLL, SB_TOP, 0, 200},
            {"wheel up a notch", WM_MOUSEWHEEL, 0, WHEEL_DELTA, 170},
            {"box past the end", WM_VSCROLL, SB_THUMBPOSITION, 900, 200},
            {"wheel down past the end", WM_MOUSEWHEEL, 0, -WHEEL_DELTA, 200},
            {"box let go at the top", WM_VSCROLL, SB_THUMBPOSITION, 0, 0},
            {"page up at the top", WM_VSCROLL, SB_PAGEUP, 0, 0},
            {"wheel up at the top", WM_MOUSEWHEEL, 0, WHEEL_DELTA, 0},
            {"wheel down two notches", WM_MOUSEWHEEL, 0, -2 * WHEEL_DELTA, 60},
        };
        for (const Step& step : steps) {
            if (step.message == WM_VSCROLL)
                d.SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(step.code), static_cast<WORD>(step.value)));
            else
                d.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(step.value))));
            EXPECT_EQ(d.iScrollPos, step.expected) << step.what;
            EXPECT_EQ(d.GetScrollPos(SB_VERT), step.expected) << step.what;
            EXPECT_EQ(CloseTop(d), closeTop - step.expected) << step.what << ": the content moved with it";
        }

        // The wheel over a label that cannot scroll reaches the dialog.
        d.GetDlgItem(IDC_FTP_SITE_LABEL)->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
        EXPECT_EQ(d.iScrollPos, 90);

        // A new size starts from the top again: the content back in place,
        // the range the new missing height.
        SetHeight(d, full - 50);
        EXPECT_EQ(d.ScrollRange(), 50);
        EXPECT_EQ(d.iScrollPos, 0);
        EXPECT_EQ(CloseTop(d), closeTop);
        d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
        EXPECT_EQ(d.iScrollPos, 1) << "a range under a hundred still moves a line";

        SetHeight(d, full + 40);
        EXPECT_EQ(d.ScrollRange(), 0);
        EXPECT_FALSE(d.GetStyle() & WS_VSCROLL);
        EXPECT_EQ(CloseTop(d), closeTop);
        d.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
        EXPECT_EQ(CloseTop(d), closeTop) << "nothing to scroll";
    });
}

TEST_F(FtpDlgWindowTest, ConnectShowsTheWaitCursorUntilItEndsAlsoWhenItFails)
{
    // The boxes come while Connect still works.
    std::vector<bool> waitAtBox;
    const MessageBoxHandler previous = SetMessageBoxHandler([&](const CString&, UINT, UINT) {
        waitAtBox.push_back(WaitCursorShown());
        return IDOK;
    });
    struct Case {
        const char16_t* site;
        const char* what;
    } cases[] = {
        {u"127.0.0.1:1", "nobody listens"},
        {u"http://127.0.0.1/", "not an FTP address"},
    };
    Run([&](FtpDlg& d) {
        for (const Case& c : cases) {
            waitAtBox.clear();
            d.SetDlgItemText(IDC_FTP_SITE, c.site);
            d.SetDlgItemText(IDC_FTP_USER, u"author");
            d.OnConnect();
            EXPECT_EQ(d.iConnected, 0) << c.what;
            EXPECT_EQ(waitAtBox, std::vector<bool>{true}) << c.what;
            EXPECT_FALSE(WaitCursorShown()) << c.what;
        }
    });
    SetMessageBoxHandler(previous);
}

} // namespace

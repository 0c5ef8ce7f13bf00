// Message maps: lookup order through the class chain, id ranges, typed
// notifications, default processing, and command-state updates.

#include "platform/window/Button.h"
#include "platform/window/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The handlers for commands and notifications each add a line to one log, and the tests send
// messages to a DerivedWnd and compare that log with what they expect. DerivedWnd's map names
// BaseWnd as its base, so a message with no entry there is looked up in BaseWnd's map next. The
// fixture makes a new window for each test, so the log starts empty, and tests that send several
// rounds clear it in between. Sizes are kept in a number instead, and command updates are read
// from a button's enabled state.
class BaseWnd : public CWnd {
public:
    std::vector<std::string> log;
    void OnBaseOnly() { log.push_back("base:only"); }
    void OnShared() { log.push_back("base:shared"); }
    void OnRange(UINT id) { log.push_back("base:range " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_COMMAND(100, OnBaseOnly)
    ON_COMMAND(101, OnShared)
    ON_COMMAND_RANGE(200, 209, OnRange)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
public:
    // OnTip returns this: FALSE lets the search go on to the next matching entry, TRUE ends it.
    BOOL takeTip = FALSE;
    int sizes = 0;
    void OnShared() { log.push_back("derived:shared"); }
    void OnEdit() { log.push_back("derived:en_change"); }
    void OnSelChanging(NMHDR* hdr, LRESULT* result)
    {
        log.push_back("derived:selchanging " + std::to_string(hdr->idFrom));
        *result = 1;
    }
    BOOL OnTip(UINT, NMHDR*, LRESULT*)
    {
        log.push_back("derived:tip");
        return takeTip;
    }
    BOOL OnTipFallback(UINT, NMHDR*, LRESULT*)
    {
        log.push_back("derived:tip fallback");
        return TRUE;
    }
    void OnSize(UINT, int cx, int cy)
    {
        // Packs both sizes into one number: 321 by 123 gives 321 * 1000 + 123 = 321123. The height
        // must stay below 1000 to keep the two apart.
        sizes = cx * 1000 + cy;
        CWnd::OnSize(0, cx, cy);
    }
    void OnUpdateBold(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// The order of the two TTN_NEEDTEXTW entries matters: both match id 0, and OnTip has to be asked
// before OnTipFallback. Command 101 is in BaseWnd's map too, and the entry here hides that one.
BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_COMMAND(101, OnShared)
    ON_EN_CHANGE(300, OnEdit)
    ON_NOTIFY(TCN_SELCHANGING, 400, OnSelChanging)
    ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, OnTip)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnTipFallback)
    ON_WM_SIZE()
    ON_UPDATE_COMMAND_UI(500, OnUpdateBold)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wnd.Create(u"TestWindow", u"", WS_OVERLAPPED, CRect(0, 0, 100, 80), nullptr, 0)); }
    DerivedWnd wnd;
};

TEST_F(MessageMapTest, CommandsFindTheMostDerivedEntryThenTheBase)
{
    struct Case {
        WPARAM wp;
        const char* expected;
    } cases[] = {
        {MAKEWPARAM(101, 0), "derived:shared"},
        {MAKEWPARAM(100, 0), "base:only"},
        {MAKEWPARAM(205, 0), "base:range 205"},
        {MAKEWPARAM(300, EN_CHANGE), "derived:en_change"},
    };
    for (const Case& c : cases) {
        wnd.log.clear();
        wnd.SendMessage(WM_COMMAND, c.wp, 0);
        // An ASSERT, because the next line reads log[0]. Exactly one line also shows that 101 does
        // not run the base handler after the derived one.
        ASSERT_EQ(wnd.log.size(), 1u) << c.expected;
        EXPECT_EQ(wnd.log[0], c.expected);
    }
}

TEST_F(MessageMapTest, UnmatchedCodesAndIdsReachNoHandler)
{
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(210, 0), 0);            // past the range
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(300, EN_KILLFOCUS), 0); // other code, same id
    // A plain ON_COMMAND entry matches notification code 0 only, so id 100 with another code
    // passes it by.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(100, BN_DOUBLECLICKED), 0);
    EXPECT_TRUE(wnd.log.empty());
}

TEST_F(MessageMapTest, NotifyHandlersSetTheResult)
{
    NMHDR hdr;
    hdr.idFrom = 400;
    hdr.code = TCN_SELCHANGING;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 400, reinterpret_cast<LPARAM>(&hdr)), 1);
    hdr.idFrom = 401;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 401, reinterpret_cast<LPARAM>(&hdr)), 0);
    EXPECT_EQ(wnd.log, std::vector<std::string>{"derived:selchanging 400"});
}

TEST_F(MessageMapTest, NotifyExEntryThatDeclinesPassesToTheNextEntry)
{
    NMHDR hdr;
    hdr.idFrom = 0;
    hdr.code = TTN_NEEDTEXTW;
    wnd.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"derived:tip", "derived:tip fallback"}));
    wnd.log.clear();
    wnd.takeTip = TRUE;
    wnd.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(wnd.log, std::vector<std::string>{"derived:tip"});
}

TEST_F(MessageMapTest, MessageHandlersGetUnpackedArguments)
{
    wnd.MoveWindow(0, 0, 321, 123);
    EXPECT_EQ(wnd.sizes, 321123);
    // Cleared so that a second size message would show, as it would set 321123 again.
    wnd.sizes = 0;
    wnd.MoveWindow(5, 5, 321, 123);   // a move alone is no new size
    EXPECT_EQ(wnd.sizes, 0);
}

TEST_F(MessageMapTest, CommandUiUpdateUsesHandlerOrDisablesUnhandledCommands)
{
    CButton button;
    ASSERT_TRUE(button.Create(u"x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 20, 20), &wnd, 1));
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL enabled;
    } cases[] = {
        {500, TRUE, FALSE},   // the update handler disables it
        {101, TRUE, TRUE},    // no update handler, but a command handler
        {999, TRUE, FALSE},   // nothing handles it
        {999, FALSE, TRUE},   // nothing handles it, but nobody asked to disable
    };
    for (const Case& c : cases) {
        // The case before may have left the button disabled, and the last one expects an enabled
        // button to be left alone.
        button.EnableWindow(TRUE);
        CCmdUI ui;
        ui.m_nID = c.id;
        ui.m_pOther = &button;
        ui.DoUpdate(&wnd, c.disableIfNoHandler);
        EXPECT_EQ(button.IsWindowEnabled(), c.enabled) << c.id;
    }
}

} // namespace

// The link dialog's rows over a page's links: what shows, what a store
// writes, how the count adds and drops links, and Delete.

#include "document/CTovrin1Doc.h"
#include "editors/LinkCtl.h"
#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cLink.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTmmHead.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one page of links, opens the controller on the first of them and checks its rows, its
// count and the list after a command. An address holds the link's position among the links, so a
// layout such as P[u0][u2]b shows which one went. Open has to run before a command, since it fills
// the rows from the list. Message box answers are queued before the call that asks.
class LinkCtlTest : public WithTestFolder {
protected:
    // Makes a new document on every call, so a test with several cases can call it again to start
    // from an empty list.
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    // A page: 'l' a link named by its position among the links (address
    // "uN", text "tN"), 'e' a blank link, 'b' a bullet, 'm' a tell-me-more.
    POSITION Build(const std::string& letters)
    {
        doc->lstElem.AddTail(new cPageHead());
        POSITION first = nullptr;
        int n = 0;
        for (char letter : letters) {
            cElem* elem = nullptr;
            if (letter == 'l' || letter == 'e') {
                auto* link = new cNetLink();
                if (letter == 'l') {
                    link->SetUrl(CString::FromUtf8("u" + std::to_string(n)));
                    link->SetLinkText(CString::FromUtf8("t" + std::to_string(n)));
                }
                // Blank links count too, so lel gives u0, a blank link and u2.
                ++n;
                elem = link;
            } else if (letter == 'm') {
                elem = new cTmmHead();
            } else {
                elem = new cBullet();
            }
            const POSITION pos = doc->lstElem.AddTail(elem);
            if (!first && elem->iType == NETLINK)
                first = pos;
        }
        return first;
    }

    std::string Layout() const
    {
        std::string out;
        POSITION pos = doc->lstElem.GetHeadPosition();
        while (pos) {
            const cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->iType == NETLINK) {
                const std::string url = static_cast<const cNetLink*>(elem)->GetUrl().ToUtf8();
                out += "[" + url + "]";
            } else {
                out += elem->iType == PAGEHEAD ? "P" : elem->iType == TMMHEAD ? "m" : "b";
            }
        }
        return out;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

TEST_F(LinkCtlTest, OpensTheFirstFiveLinksOfThePageUpToTheNextHead)
{
    LinkCtl ctl(*doc, Build("lblllllml"));
    ctl.Open();
    EXPECT_EQ(ctl.iLinks, 5);
    // The bullet between the first two links takes no row.
    EXPECT_EQ(ctl.rows[1].url.ToUtf8(), "u1");
    EXPECT_EQ(ctl.rows[0].newWindow, 1);
    EXPECT_EQ(ctl.PageLinks().size(), 6u) << "the sixth stays, the one after the head is not the page's";
}

TEST_F(LinkCtlTest, StoreWritesAddressTextAndTargetAsTyped)
{
    LinkCtl ctl(*doc, Build("l"));
    ctl.Open();
    ctl.rows[0] = {u" https://example.org/?a=<b> ", u"<b>Go</b>", 0};
    ctl.Store();
    const auto* link = static_cast<cNetLink*>(doc->lstElem.GetAt(ctl.posLink[0]));
    EXPECT_EQ(link->GetUrl().ToUtf8(), " https://example.org/?a=<b> ");
    EXPECT_EQ(link->GetLinkText().ToUtf8(), "<b>Go</b>");
    // A row's newWindow of 0 is stored as target 1, so the two values must not be copied across as
    // they are.
    EXPECT_EQ(link->GetTarget(), 1);
}

TEST_F(LinkCtlTest, TheCountAddsAfterTheLastRowAndDropsTheFirstBlankRow)
{
    struct Case {
        const char* page;
        int count;
        int answer;
        const char* layout;
        int asked;
    };
    // A smaller count drops the first blank row without asking: lelb loses its e, and ell its
    // first link. With no blank row the last link goes, after a question: ll becomes u0 alone, or
    // stays whole on cancel. A larger count puts a blank link right after the last row's link,
    // ahead of the bullet.
    const Case cases[] = {
        {"lbm", 2, IDOK, "P[u0][]bm", 0},
        {"lelb", 2, IDOK, "P[u0][u2]b", 0},
        {"ell", 2, IDOK, "P[u1][u2]", 0},
        {"ll", 1, IDCANCEL, "P[u0][u1]", 1},
        {"ll", 1, IDOK, "P[u0]", 1},
    };
    for (const Case& c : cases) {
        SetUp();
        boxes.Clear();
        if (c.asked)
            boxes.Answer(c.answer);
        LinkCtl ctl(*doc, Build(c.page));
        ctl.Open();
        ctl.OnCountChange(c.count);
        EXPECT_EQ(Layout(), c.layout) << c.page << " to " << c.count;
        EXPECT_EQ(boxes.Count(), c.asked) << c.page;
        // In the ell case the first link itself is removed, so posFirstLink has to move on to the
        // next one or it would name a removed element.
        EXPECT_EQ(ctl.posFirstLink, ctl.posLink[0]);
        EXPECT_EQ(ctl.iLinks, c.answer == IDCANCEL ? 2 : c.count);
    }
}

TEST_F(LinkCtlTest, DeleteRemovesEveryLinkOfThePageAndNothingElse)
{
    // Seven links come before m, more than the five rows, and Delete takes u5 and u6 as well. u7
    // lies behind the next head and stays.
    LinkCtl ctl(*doc, Build("lbllllllml"));
    ctl.Open();
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(ctl.Delete());
    boxes.Answer(IDOK);
    EXPECT_TRUE(ctl.Delete());
    EXPECT_EQ(Layout(), "Pbm[u7]");
    EXPECT_EQ(ctl.posFirstLink, nullptr);
}

} // namespace

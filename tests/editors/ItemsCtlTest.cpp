// The items of tell-me-more and try-this boxes and the rows of a
// drill-down: what a box shows, what a store writes, the media command with
// its new item and merge, the page heading, delete and the spelling order.
// Every walk stops at the next unit head, so neighbouring activities keep
// their headings, pictures and sounds.

#include "ActivityKit.h"
#include "editors/ItemsCtl.h"

namespace {

using namespace activitykit;

// Runs one controller over three kinds of activity, chosen by the type of the head, and compares
// the list's layout and the controller's rows after a command. Build numbers the item texts t0, t1
// and so on through the whole string, so a text tells which item it came from. It appends to the
// list, so the tests that loop over cases call Clear between them. Dialog answers are queued in
// ui, and a run without one counts as cancelled.
class ItemsCtlTest : public ActivityTest {
protected:
    ItemsCtl& Open(const std::string& letters, int headType = TMMHEAD)
    {
        const ItemsKind& kind = headType == TRYHEAD  ? TryThisKind()
                                : headType == DDHEAD ? DrillDownRowsKind()
                                                     : TellMoreKind();
        ctl = std::make_unique<ItemsCtl>(*doc, Build(letters, headType), kind, ui);
        ctl->Open();
        return *ctl;
    }
    std::unique_ptr<ItemsCtl> ctl;
};

TEST_F(ItemsCtlTest, OpeningShowsTheItemsOfTheRunOnly)
{
    // A medium before the first item is stray, except a drill-down's figure right after its head:
    // PDfhiaiDf has a head figure, while in PDhfi the heading comes first and the figure is stray.
    // The last case has items past the tenth; they are not shown, and the media among them raise
    // no box.
    const struct {
        const char* course;
        int head;
        int rows;
        int strays;        // message boxes about stray media
        bool heading;
        bool headFigure;
    } cases[] = {
        {"PMi", TMMHEAD, 1, 0, false, false},
        {"PMhifaifTih", TMMHEAD, 2, 0, true, false},
        {"PMfiaTfa", TMMHEAD, 1, 1, false, false},
        {"PTiaiMih", TRYHEAD, 2, 0, false, false},
        {"PDfhiaiDf", DDHEAD, 2, 0, true, true},
        {"PDhfi", DDHEAD, 1, 1, true, false},
        {"PMiiiiiiiiiiifiaPi", TMMHEAD, 10, 0, false, false},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        ItemsCtl& items = Open(c.course, c.head);
        EXPECT_EQ(items.ItemCount(), c.rows) << c.course;
        EXPECT_EQ(boxes.Count(), c.strays) << c.course;
        EXPECT_EQ(items.run.posHeading != nullptr, c.heading) << c.course;
        EXPECT_EQ(items.headMedia.fig != nullptr, c.headFigure) << c.course;
        Clear();
    }
}

TEST_F(ItemsCtlTest, StrayMediaAreNamedByTheirEditor)
{
    Open("PMfi");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, CString(u"TellMore:OnInit- Unexpected FIGURE"));
    Open("PTai", TRYHEAD);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[1].text, CString(u"TryDlg:OnInit- Unexpected AUDIO"));
}

TEST_F(ItemsCtlTest, StoreWritesTheHeadAndTheShownRowsOnly)
{
    ItemsCtl& items = Open("PTiifMi", TRYHEAD);
    items.head[0] = u"box text";
    items.head[1] = u"title";
    items.rows[0].text = u"first";
    items.rows[0].lineBreaks = 1;
    items.rows[1].text = u"second";
    items.StoreTexts();
    // The first head text is the box text and lands in szTitle, while the title lands in
    // szLinkText.
    const auto* head = static_cast<cTryHead*>(doc->lstElem.GetAt(items.run.posHead));
    EXPECT_EQ(head->szTitle, CString(u"box text"));
    EXPECT_EQ(head->szLinkText, CString(u"title"));
    // In PTiifMi the indexes are P 0, T 1, the two shown items 2 and 3, f 4, M 5 and the last item
    // 6.
    EXPECT_EQ(TextAt(2), CString(u"first"));
    EXPECT_EQ(static_cast<cActivityTxt*>(doc->lstElem.GetAt(doc->lstElem.FindIndex(2)))->iLineBreaks, 1);
    EXPECT_EQ(TextAt(3), CString(u"second"));
    EXPECT_EQ(TextAt(6), CString(u"t2"));  // the tell-me-more's item
}

// The media command on one row: what the list holds afterwards and the
// texts of the rows.
TEST_F(ItemsCtlTest, MediaAddsAnItemAfterTheFirstMediumAndMergesAfterTheLast)
{
    // An answer gives the picture second and the sound third. A last item that gains its first
    // medium gets a blank item after it: PMi with a picture becomes PMifi. An item that loses its
    // only medium takes in the next one's text: PMifiTi becomes PMiTi. Losing one of two media
    // merges nothing, and a run's last item has no next one to merge with.
    const struct {
        const char* name;
        const char* course;
        int row;
        MediaAnswer answer;
        bool cancelled;
        const char* after;
        std::vector<std::string> texts;
    } cases[] = {
        {"new box, picture", "PMi", 0, {0, 1, 0}, false, "PMifi", {"t0", ""}},
        {"new box, sound", "PMi", 0, {0, 0, 1}, false, "PMiai", {"t0", ""}},
        {"new box, cancelled", "PMi", 0, {}, true, "PMi", {"t0"}},
        {"new box, Done with nothing", "PMi", 0, {0, 0, 0}, false, "PMi", {"t0"}},
        {"middle item loses its picture", "PMifiTi", 0, {0, 0, 0}, false, "PMiTi", {"t0\r\n\r\nt1"}},
        {"blank first text merges to the next", "PMifi", 0, {0, 0, 0}, false, "PMi", {"t1"}},
        {"middle item, cancelled", "PMifaifi", 0, {}, true, "PMifaifi", {"t0", "t1", "t2"}},
        {"middle item keeps its sound", "PMifaifi", 0, {0, 0, 1}, false, "PMiaifi", {"t0", "t1", "t2"}},
        {"last item keeps its place", "PMifiaTfa", 1, {0, 0, 0}, false, "PMifiTfa", {"t0", "t1"}},
        {"second item gets a picture", "PMifiPi", 1, {0, 1, 1}, false, "PMififaiPi", {"t0", "t1", ""}},
    };
    for (const auto& c : cases) {
        Clear();
        boxes.Clear();
        ItemsCtl& items = Open(c.course);
        // Blanks and line ends alone count as no text, so the merge gives t1 without a separating
        // line.
        if (std::string(c.name) == "blank first text merges to the next")
            items.rows[0].text = u" \r\n ";
        // Done with nothing queues {0, 0, 0} and takes the media away, whereas no queued answer
        // cancels and leaves the list alone.
        if (!c.cancelled)
            ui.answers.push_back(c.answer);
        items.OnMedia(c.row);
        EXPECT_EQ(Layout(), c.after) << c.name;
        ASSERT_EQ(items.rows.size(), c.texts.size()) << c.name;
        for (std::size_t r = 0; r < c.texts.size(); ++r)
            EXPECT_EQ(items.rows[r].text.ToUtf8(), c.texts[r]) << c.name << " row " << r;
        EXPECT_EQ(ui.runs.back().iMode, c.row == 0 ? 4 : 2) << c.name;
        EXPECT_EQ(boxes.Count(), 0) << c.name;
    }
}

// A merge leaves one blank line between the two texts, whether the first
// was typed without a line end or read from a project, where every text
// ends with one.
TEST_F(ItemsCtlTest, AMergeLeavesOneBlankLineBetweenTheTexts)
{
    // The merge tops the first text up to two line ends: t0 gets both, a text ending in one gets
    // one more, and a text ending in two gets none.
    const struct {
        const char* name;
        const char16_t* first;
        const char16_t* merged;
    } cases[] = {
        {"typed", u"t0", u"t0\r\n\r\nt1"},
        {"read from a project", u"<p>t0</p>\r\n", u"<p>t0</p>\r\n\r\nt1"},
        {"ending in a blank line", u"<p>t0</p>\r\n\r\n", u"<p>t0</p>\r\n\r\nt1"},
    };
    for (const auto& c : cases) {
        Clear();
        ItemsCtl& items = Open("PMifi");
        items.rows[0].text = c.first;
        ui.answers.push_back({0, 0, 0});
        items.OnMedia(0);
        ASSERT_EQ(items.rows.size(), 1u) << c.name;
        EXPECT_EQ(items.rows[0].text.ToUtf8(), CString(c.merged).ToUtf8()) << c.name;
    }
}

TEST_F(ItemsCtlTest, MediaTellsTheDialogWhatTheItemHad)
{
    // Row 1 has a picture only; the sound before it belongs to row 0, so iHasAudio is 0. p_audio
    // is set all the same, because a row can take a sound it does not have yet.
    ItemsCtl& items = Open("PMifaifi");
    items.OnMedia(1);
    ASSERT_EQ(ui.runs.size(), 1u);
    EXPECT_EQ(ui.runs[0].iHasFigure, 1);
    EXPECT_EQ(ui.runs[0].iHasAudio, 0);
    EXPECT_NE(ui.runs[0].p_audio, nullptr);
    EXPECT_EQ(Layout(), "PMifaifi");
}

std::string Repeat(const std::string& part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

TEST_F(ItemsCtlTest, NoItemPastTheTenth)
{
    // Nine items with a picture and a bare tenth. The tenth gets its picture, but the blank item
    // that would normally follow is not added.
    ItemsCtl& items = Open("PM" + Repeat("if", 9) + "i");
    ASSERT_EQ(items.ItemCount(), 10);
    ui.answers.push_back({0, 1, 0});
    items.OnMedia(9);
    EXPECT_EQ(Layout(), "PM" + Repeat("if", 10));
    EXPECT_EQ(items.ItemCount(), 10);
}

TEST_F(ItemsCtlTest, AMergeLeavesItemsPastTheLimitAlone)
{
    // Eleven items, ten of them shown. Merging t1 into t0 leaves nine rows, and t10 stays in the
    // list without moving up into the free row.
    ItemsCtl& items = Open("PM" + Repeat("if", 10) + "i");
    ASSERT_EQ(items.ItemCount(), 10);
    ui.answers.push_back({0, 0, 0});
    items.OnMedia(0);
    EXPECT_EQ(items.ItemCount(), 9);
    EXPECT_EQ(items.rows[0].text, CString(u"t0\r\n\r\nt1"));
    EXPECT_EQ(Layout(), "PM" + Repeat("if", 9) + "i");
    EXPECT_EQ(static_cast<cElem*>(doc->lstElem.GetTail())->GetText(), CString(u"t10"));
}

TEST_F(ItemsCtlTest, HeadingIsMadeOnceAndRemovedOnRequest)
{
    ItemsCtl& items = Open("PMi");
    items.OnPageHead();
    EXPECT_EQ(Layout(), "PMhi");
    items.OnPageHead();
    EXPECT_EQ(ui.headings, 2);
    EXPECT_EQ(Layout(), "PMhi");
    ui.headingResult = 3;
    items.OnPageHead();
    EXPECT_EQ(Layout(), "PMi");
    EXPECT_EQ(items.run.p_heading, nullptr);

    ui.headingResult = IDOK;
    // The list was not cleared and now holds PMi followed by the drill-down, so only its last four
    // letters are compared. They show that the heading goes after the head's figure.
    ItemsCtl& rows = Open("PDfi", DDHEAD);
    rows.OnPageHead();
    EXPECT_EQ(Layout().substr(Layout().size() - 4), "Dfhi");
}

TEST_F(ItemsCtlTest, DeleteRemovesTheRunUpToTheNextUnitHeadAndBothHeadings)
{
    // From PMhihifabTihfa the head M goes with both headings, both items and their media, while b
    // and the whole next activity stay.
    const struct {
        const char* course;
        int head;
        int answer;
        const char* after;
    } cases[] = {
        {"PMhihifabTihfa", TMMHEAD, IDOK, "PbTihfa"},
        {"PMhihifabTihfa", TMMHEAD, IDCANCEL, "PMhihifabTihfa"},
        {"PTifMifh", TRYHEAD, IDOK, "PMifh"},
        {"PDfhiaiDfi", DDHEAD, IDOK, "PDfi"},
    };
    for (const auto& c : cases) {
        Clear();
        ItemsCtl& items = Open(c.course, c.head);
        boxes.Answer(c.answer);
        EXPECT_EQ(items.Delete(3005), c.answer == IDOK) << c.course;
        EXPECT_EQ(Layout(), c.after) << c.course;
    }
}

TEST_F(ItemsCtlTest, SpellingGoesFromTheHeadThroughTheRunInListOrder)
{
    ItemsCtl& items = Open("PTifaiaMif", TRYHEAD);
    const std::vector<SpellStep> steps = items.SpellOrder();
    ASSERT_EQ(steps.size(), 7u);
    // The title is spelled first although its index is 1. Rows count from kRowText, so the second
    // row is kRowText + 1, and media are known by their element instead.
    EXPECT_EQ(steps[0].text, 1);  // the title
    EXPECT_EQ(steps[1].text, 0);  // the box text
    EXPECT_EQ(steps[2].text, ItemsCtl::kRowText);
    EXPECT_EQ(steps[3].elem->GetType(), FIGURE);
    EXPECT_EQ(steps[4].elem->GetType(), AUDIO);
    EXPECT_EQ(steps[5].text, ItemsCtl::kRowText + 1);
    EXPECT_EQ(steps[6].elem->GetType(), AUDIO);
}

} // namespace

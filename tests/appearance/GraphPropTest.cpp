// The graphics sheet through the modal script: what each page stores, in
// the records of the course's graphics set and head and in its working
// images/ folder; Escape keeping the course as it was; the set, the reset
// and the side-menu script reached from the pages.

#include "AppearanceTest.h"
#include "PageClick.h"
#include "appearance/GraphProp.h"
#include "appearance/GraphicsSets.h"
#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cLastGen.h"
#include "platform/core/FileSystem.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/graphics.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TinyPicture.h"
#include "support/TestResources.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// These tests open the four-page graphics sheet on a small course and check what it stores or,
// after Escape, what it leaves alone. Open queues the work to do on the sheet, further Expect
// calls queue the dialogs that work will bring up, in the order they appear, and a last Press or
// Key closes the sheet; DoModal then plays it all. The outcome is read from the course's elements,
// their written records and the working images folder. The fixture builds a program folder with
// two picture sets, and its script and message-box recorder serve all the sheets a test opens.
void Type(CWnd& page, UINT id, const CString& text)
{
    page.SetDlgItemText(static_cast<int>(id), text);
}

void Choose(CWnd& page, UINT id, int index)
{
    auto* combo = static_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id)));
    // SetCurSel returns -1 for an index the list lacks, and the check then stops before a false
    // notification is sent. It leaves this helper only; the calling test goes on.
    ASSERT_EQ(index, combo->SetCurSel(index));
    // Setting the selection from code sends no CBN_SELCHANGE, so the page would not learn of the
    // choice without this message.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(CBN_SELCHANGE)),
                     reinterpret_cast<LPARAM>(combo->m_hWnd));
}

class GraphPropTest : public AppearanceTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below already use its folder and document.
        AppearanceTest::SetUp();
        folder.WriteFile(u"prog/images/graphics.lst", "Standard\n0 0\n.png\n");
        folder.WriteFile(u"prog/images/backbtn0.png", "b");
        // The sea set uses .gif where the standard one uses .png, so a file name in the records
        // shows which set it came from.
        folder.WriteFile(u"prog/images/sea/graphics.lst", "Sea\n0 0\n.gif .gif\n");
        folder.WriteFile(u"prog/images/sea/save.gif", "s");
        folder.WriteFile(u"prog/css/sidens4.js", "menu();\n");
        // Capitals and a space, so that the cleaned name my_button.png differs from the chosen
        // one.
        folder.WriteFile(u"pictures/My Button.PNG", kTinyPng);
        folder.WriteFile(u"course/images/old.png", "old");
        head = static_cast<cClassHead*>(CreateElem(CLASSHEAD));
        doc.lstElem.AddTail(head);
        doc.lstElem.AddTail(CreateElem(CHAPHEAD));
        // The document keeps the title colour as well, so both start out equal.
        doc.clrTitle = head->clrTitle;
    }
    void TearDown() override
    {
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            delete doc.lstElem.GetNext(pos);
        doc.lstElem.RemoveAll();
    }
    // Writes the matching elements in list order, whatever the order of `types`. A type the course
    // does not hold adds nothing, so an element made meanwhile changes the string.
    std::string Records(std::initializer_list<int> types)
    {
        const CString path = folder(u"records.txt");
        FILE* file = OpenFile(path, "wb");
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (std::find(types.begin(), types.end(), elem->iType) != types.end())
                elem->WriteText(file);
        }
        std::fclose(file);
        return folder.ReadFile(u"records.txt");
    }
    std::vector<std::string> WorkingImages()
    {
        std::vector<std::string> names;
        for (const CString& name : FolderFiles(folder(u"course/images/")))
            names.push_back(name.ToUtf8());
        // The order of a folder listing is not fixed, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The sheet's own answer: `act` works on the open sheet; the dialogs it
    // opens are expected after it.
    ModalScript::Answer& Open(GraphProp& sheet, const std::function<void(GraphProp&)>& act)
    {
        sheet.pDoc = &doc;
        // The queued lambda runs during DoModal, after Open has returned, so it keeps its own copy
        // of `act`; a reference could point to a temporary already gone. The sheet is held by
        // reference and must live until then.
        return script.Expect(ModalKind::PropertySheet).Do([&sheet, act](CWnd&) { act(sheet); });
    }
    // Owned by the document's list and deleted with it in TearDown.
    cClassHead* head = nullptr;
    ModalScript script;
    MessageBoxRecorder boxes;
};

TEST_F(GraphPropTest, EscapeWithoutAStoreLeavesACourseWithoutASetAsItWas)
{
    const std::string before = Records({CLASSHEAD, GRAPHSET, CHAPHEAD});
    GraphProp sheet(u"Graphics");
    Open(sheet, [](GraphProp& s) {
        EXPECT_EQ(4, s.GetPageCount());
        EXPECT_EQ(&s.page1, s.GetActivePage());
        // The sheet's tabs are the coloured strip's, in one row.
        EXPECT_EQ(&s.tabCtrl, s.GetTabControl());
        EXPECT_NE(0u, s.tabCtrl.GetStyle() & TCS_OWNERDRAWFIXED);
        EXPECT_EQ(1, s.tabCtrl.iLayout);
        // The sheet, its tab strip, its buttons and its pages: Arial at 12
        // points.
        for (CWnd* w : {static_cast<CWnd*>(&s), static_cast<CWnd*>(s.GetTabControl()), s.GetDlgItem(IDOK),
                        static_cast<CWnd*>(&s.page1), s.page1.GetDlgItem(IDC_GRAPH_RESET)}) {
            LOGFONT font;
            ASSERT_NE(0, w->GetFont()->GetLogFont(&font));
            EXPECT_EQ(CString(u"Arial"), CString(font.lfFaceName));
            // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels. The minus sign makes it
            // the height of the characters rather than of the cell.
            EXPECT_EQ(-16, font.lfHeight);
        }
        // The Cancel button is hidden, yet Escape must still close the sheet.
        EXPECT_FALSE(s.GetDlgItem(IDCANCEL)->IsWindowVisible());
        Click(s.page1, IDC_GRAPH_NO_MAIN_BKG);
        Click(s.page1, IDC_GRAPH_NO_LOWER_NAV);
    }).Key(VK_ESCAPE);
    sheet.DoModal();
    // The two ticked boxes must not have left a graphics set behind.
    EXPECT_EQ(nullptr, doc.p_graphSet);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(before, Records({CLASSHEAD, GRAPHSET, CHAPHEAD}));
}

TEST_F(GraphPropTest, EscapeDropsTheCheckBoxesAndEditsOfPagesOneThreeAndFour)
{
    auto* set = static_cast<cGraphSet*>(CreateElem(GRAPHSET));
    set->Reset();
    doc.lstElem.InsertAfter(doc.lstElem.Find(head), set);
    // The set was put into the list by hand, so the document's pointer to it has to be set by hand
    // too.
    doc.p_graphSet = set;
    const std::string before = Records({CLASSHEAD, GRAPHSET});
    // These are tab positions, not page numbers: tab 1 shows page3 and tab 3 shows page4. Tab 0 is
    // already open when the sheet appears, so it needs no click.
    for (int page : {0, 1, 3}) {
        GraphProp sheet(u"Graphics");
        Open(sheet, [page](GraphProp& s) {
            if (page != 0)
                ASSERT_TRUE(s.GetTabControl()->ClickTab(page));
            if (page == 0) {
                Click(s.page1, IDC_GRAPH_NO_MAIN_BKG);
                Click(s.page1, IDC_GRAPH_IN_PAGES);
            } else if (page == 1) {
                Click(s.page3, IDC_GRAPH_TITLE_COLOUR_OFF);
            } else {
                Type(s.page4, IDC_GRAPH_SVCH, u"77");
                Click(s.page4, IDC_GRAPH_IN_SHEET);
            }
        }).Key(VK_ESCAPE);
        sheet.DoModal();
        EXPECT_EQ(before, Records({CLASSHEAD, GRAPHSET})) << "page tab " << page;
    }
}

// The Site page's check boxes that store at once, clicked with the mouse:
// Esc takes them back and leaves the course unchanged, a tab left between
// them too.
TEST_F(GraphPropTest, EscapeDropsWhatTheSitePagesCheckBoxesStoredAtOnce)
{
    auto* set = static_cast<cGraphSet*>(CreateElem(GRAPHSET));
    set->Reset();
    doc.lstElem.InsertAfter(doc.lstElem.Find(head), set);
    doc.p_graphSet = set;
    const struct {
        const char* name;
        UINT box;
        bool otherTab;  // another tab chosen after the click, which stores the page's boxes
    } rows[] = {
        {"text numbering", IDC_GRAPH_TEXT_NUMBERS, false},
        {"numbered pictures", IDC_GRAPH_NUMBERED, false},
        {"a picture of the course's own", IDC_GRAPH_SLOT_CHECK, false},
        {"no lower bar, then another tab", IDC_GRAPH_NO_LOWER_NAV, true},
    };
    // LASTGEN is included because text numbering makes such an element. There is none yet, so one
    // left behind would lengthen the string.
    const std::string before = Records({CLASSHEAD, GRAPHSET, LASTGEN});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the flag for each row, so that the check after Escape speaks for this row alone.
        doc.SetModifiedFlag(FALSE);
        GraphProp sheet(u"Graphics");
        Open(sheet, [&row](GraphProp& s) {
            s.ShowWindow(SW_SHOW);
            UserInput::ClickMiddle(s.page1.GetDlgItem(static_cast<int>(row.box)));
            // Makes sure the click arrived; without it the row would pass with nothing to take
            // back.
            ASSERT_EQ(BST_CHECKED, s.page1.IsDlgButtonChecked(static_cast<int>(row.box)));
            if (row.otherTab)
                ASSERT_TRUE(s.GetTabControl()->ClickTab(1));
        }).Key(VK_ESCAPE);
        sheet.DoModal();
        EXPECT_FALSE(doc.IsModified()) << "the course is as it was";
        EXPECT_EQ(nullptr, doc.p_lastGen);
        EXPECT_EQ(before, Records({CLASSHEAD, GRAPHSET, LASTGEN}));
    }
}

TEST_F(GraphPropTest, EveryPageStoresItsChanges)
{
    GraphProp sheet(u"Graphics");
    auto& run = Open(sheet, [](GraphProp& s) {
        // Page 1: the set, the page colour, an own back button, options.
        Choose(s.page1, IDC_GRAPH_SET, 1);
        Click(s.page1, IDC_GRAPH_PAGE_COLOUR);
        // The slot controls are numbered by slot, check boxes from 14870 and picture buttons from
        // 14950. So 14870 and 14950 belong to slot 0, 14912 is the box of slot 42 and 14993 the
        // button of slot 43.
        Click(s.page1, 14870);
        Click(s.page1, 14950);
        Click(s.page1, IDC_GRAPH_NO_MAIN_BKG);
        Click(s.page1, IDC_GRAPH_IN_SHEET);
        Click(s.page1, IDC_GRAPH_NO_LOWER_NAV);
        // Page 3: colours and the title colour switch.
        ASSERT_TRUE(s.GetTabControl()->ClickTab(1));
        Click(s.page3, IDC_GRAPH_TIP_COLOUR);
        Click(s.page3, IDC_GRAPH_TITLE_COLOUR_OFF);
        // Page 2: width, the expanding menu and its script.
        ASSERT_TRUE(s.GetTabControl()->ClickTab(2));
        Type(s.page2, IDC_GRAPH_SIDE_WIDTH, u"150");
        Click(s.page2, IDC_GRAPH_TREE_STYLE);
        Click(s.page2, IDC_GRAPH_SIDE_SCRIPT);
        Click(s.page2, IDC_GRAPH_SIDE_BUTTONS_OFF);
        // Page 4: the menu bar's height and an own home button.
        ASSERT_TRUE(s.GetTabControl()->ClickTab(3));
        Type(s.page4, IDC_GRAPH_SVCH, u"40");
        Click(s.page4, 14912);
        // Only slot 42 was ticked, but the two home pictures go together, so the button of slot 43
        // is enabled as well.
        EXPECT_TRUE(s.page4.GetDlgItem(14993)->IsWindowEnabled());
    });
    // The answers stand in the order the clicks ask for them: page colour, back button, tip
    // colour, menu script. Moving a click in the lambda above means moving its answer here.
    script.Expect(ModalKind::ColorDialog).Color(0x102030).Return(IDOK);
    script.Expect(ModalKind::FileDialog).File(folder(u"pictures/My Button.PNG")).Return(IDOK);
    script.Expect(ModalKind::ColorDialog).Color(0x405060).Return(IDOK);
    script.Expect(IDD_SIDEMENU).SetText(IDC_SIDEMENU_TEXT, u"tree();\r\n").Press(IDC_SIDEMENU_SAVE);
    // Added to the sheet's own answer, so OK comes after the lambda and the dialogs it opened.
    run.Press(IDOK);
    EXPECT_EQ(IDOK, sheet.DoModal());

    ASSERT_NE(nullptr, doc.p_graphSet);
    EXPECT_TRUE(doc.IsModified());
    const cGraphSet& set = *doc.p_graphSet;
    EXPECT_EQ(CString(u"sea"), set.szSetName);
    // In decimal this is 1056816, the number in the record compared below.
    EXPECT_EQ(0x102030u, set.clrBack);
    EXPECT_EQ(CString(u"my_button.png"), set.szFile[0]);
    EXPECT_EQ(1, set.iFrom[0]);
    // Slot 1 became the author's along with slot 0, though only slot 0 got a new file; slot 1
    // keeps the set's backbtn1.gif.
    EXPECT_EQ(1, set.iFrom[1]);
    EXPECT_EQ(CString(u"save.gif"), set.szFile[29]);
    EXPECT_EQ(1, set.iFrom[42]);
    EXPECT_EQ(1, set.iFrom[43]);
    EXPECT_EQ(1, set.iOpt[0]);
    EXPECT_EQ(2, set.iOpt[1]);
    EXPECT_EQ(1, set.iOpt[2]);
    EXPECT_EQ(1, set.iOpt[5]);
    EXPECT_EQ(2, set.iNumbersFrom);
    EXPECT_EQ(0x405060u, head->clrTip);
    EXPECT_EQ(150, head->iSideWidth);
    EXPECT_EQ(1, head->iSideOption);
    EXPECT_EQ(1, head->iNoBottomNav);
    EXPECT_EQ(40, head->iServHeight);
    // The chosen picture was copied in under its cleaned name. The sheet leaves old.png alone, as
    // it never stood in a slot.
    EXPECT_EQ((std::vector<std::string>{"my_button.png", "old.png"}), WorkingImages());
    // The text was entered with a carriage return and line feed; the file holds the line feed
    // alone.
    EXPECT_EQ("tree();\n", folder.ReadFile(u"course/css/sidens4.js"));
    // The page colour is written in decimal; the set's pictures name the
    // slots, the author's own home pair keeps no name.
    std::string golden = "*ELE 51 59 1056816 1 2 1 0 0 1 0 0\nsea\n2 1.gif"
                         "\n1 my_button.png\n1 backbtn1.gif\n";
    // These slots take their stem plus the set's ending.
    for (int slot = 2; slot <= 26; ++slot)
        golden += "0 " + cGraphSet::SlotStem(slot).ToUtf8() + ".gif\n";
    // Slots 27 to 29 have names of their own, which do not follow the set's ending.
    golden += "0 audio.jpg\n0 sidebkg.jpg\n0 save.gif\n";
    // The remaining slots up to 58 have no name. Only the home pair, 42 and 43, is marked as the
    // author's.
    for (int slot = 30; slot <= 58; ++slot)
        golden += slot == 42 || slot == 43 ? "1 \n" : "0 \n";
    EXPECT_EQ(golden, Records({GRAPHSET}));
}

// A slot's picture the author replaces or unticks goes only when nothing
// else of the course names it in images/: another slot sharing it keeps
// it, a file of the working folder under the same name does not.
TEST_F(GraphPropTest, AReplacedOrClearedSlotPictureStaysWhileTheCourseStillNamesIt)
{
    constexpr int kMainBackground = 23;
    // `replace` chooses between a new file and unticking the slot; the two middle flags say who
    // else uses the name, and `deleted` whether old.png must be gone afterwards.
    struct Case {
        const char* what;
        bool replace; // or untick the slot
        bool sharedBySlot;
        bool sameNameInWorkingFolder;
        bool deleted;
    } cases[] = {
        {"replaced, named nowhere else", true, false, false, true},
        {"replaced, another slot names it", true, true, false, false},
        {"replaced, a figure names a file of that name beside it", true, false, true, true},
        {"cleared, named nowhere else", false, false, false, true},
        {"cleared, another slot names it", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each row, because an earlier row may have deleted it.
        folder.WriteFile(u"course/images/old.png", "old");
        cGraphSet& set = EnsureGraphicsSet(doc);
        // All rows work on the same set, so each field a row depends on is assigned afresh. Slots
        // 0 and 1 are set together because they form a pair.
        set.iFrom[0] = set.iFrom[1] = cGraphSet::FROM_AUTHOR;
        set.szFile[0] = u"old.png";
        set.szFile[1].Empty();
        set.iFrom[kMainBackground] = c.sharedBySlot ? cGraphSet::FROM_AUTHOR : cGraphSet::FROM_NONE;
        // Spelled with a capital on purpose: a name that differs only in case still counts as the
        // same picture.
        set.szFile[kMainBackground] = c.sharedBySlot ? u"Old.png" : u"";
        auto* figure = static_cast<cFigBull*>(CreateElem(FIGBULL));
        // A figure's file lies beside the course, not in images/, so the same name here must not
        // protect the slot's picture.
        figure->szFile = c.sameNameInWorkingFolder ? u"old.png" : u"other.png";
        doc.lstElem.AddTail(figure);

        GraphProp sheet(u"Graphics");
        // The slot starts out ticked, so a click on its check box clears it, while its button asks
        // for another file.
        const UINT control = (c.replace ? IDC_GRAPH_SLOT_BUTTON : IDC_GRAPH_SLOT_CHECK) + 0;
        auto& run = Open(sheet, [control](GraphProp& s) {
            CWnd* button = s.page1.GetDlgItem(static_cast<int>(control));
            ASSERT_NE(button, nullptr);
            UserInput::ClickShown(s.page1, *button);
        });
        if (c.replace)
            script.Expect(ModalKind::FileDialog).File(folder(u"pictures/My Button.PNG")).Return(IDOK);
        run.Press(IDOK);
        // Any question the sheet raises is answered with Yes; this has to be set before DoModal.
        boxes.Answer(IDYES);
        EXPECT_EQ(IDOK, sheet.DoModal());
        // Shows that the file dialog of the replacing rows really came up.
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(set.szFile[0], c.replace ? u"my_button.png" : u"");
        EXPECT_EQ(PathExists(folder(u"course/images/old.png")), !c.deleted);
        // Out of the list before it is deleted, or TearDown would delete it a second time.
        doc.lstElem.RemoveAt(doc.lstElem.Find(figure));
        delete figure;
    }
}

// A file chosen for a slot that does not read as a picture is refused with
// its reason; the slot keeps its picture.
TEST_F(GraphPropTest, AChosenFileThatIsNoPictureIsRefusedWithAWord)
{
    // Two ways to fail behind a picture's file ending: text in place of picture data, and no data
    // at all.
    folder.WriteFile(u"pictures/notes.png", "a text, not a picture\n");
    folder.WriteFile(u"pictures/zero.png", "");
    // A real picture this time, in place of the three letters SetUp writes, so the slot starts
    // with one that can be read.
    folder.WriteFile(u"course/images/old.png", kTinyPng);
    for (const char16_t* chosen : {u"notes.png", u"zero.png"}) {
        SCOPED_TRACE(CString(chosen).ToUtf8());
        cGraphSet& set = EnsureGraphicsSet(doc);
        set.iFrom[0] = set.iFrom[1] = cGraphSet::FROM_AUTHOR;
        set.szFile[0] = u"old.png";
        GraphProp sheet(u"Graphics");
        auto& run = Open(sheet, [](GraphProp& s) {
            UserInput::ClickShown(s.page1, *s.page1.GetDlgItem(IDC_GRAPH_SLOT_BUTTON + 0));
        });
        script.Expect(ModalKind::FileDialog).File(folder(u"pictures/") + chosen).Return(IDOK);
        run.Press(IDOK);
        // The recorder lives through both rounds, so the messages of the first must go before the
        // second is counted.
        boxes.Clear();
        EXPECT_EQ(IDOK, sheet.DoModal());
        // The stock pictures of this fixture are no pictures either: the
        // page names them as it paints. The choice is refused once.
        const auto& shown = boxes.Boxes();
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [](const MessageBoxRecorder::Box& box) {
                                    return box.text.Find(u"notes.png cannot be read as a picture") != -1 ||
                                           box.text.Find(u"zero.png cannot be read as a picture") != -1;
                                }),
                  1);
        EXPECT_EQ(set.szFile[0], u"old.png");
        EXPECT_TRUE(PathExists(folder(u"course/images/old.png")));
        // The refused file must not have been copied either. Both names are already in the cleaned
        // form, so this looks under the name a copy would have had.
        EXPECT_FALSE(PathExists(folder(u"course/images/") + chosen));
    }
}

TEST_F(GraphPropTest, SavingASetFromPageOneSelectsItAndTheResetClearsEverything)
{
    folder.WriteFile(u"course/images/own.png", "own");
    GraphProp sheet(u"Graphics");
    auto& run = Open(sheet, [this](GraphProp& s) {
        // The box of slot 38. Ticking it also creates the graphics set, which the next line relies
        // on.
        Click(s.page1, 14908);
        cGraphSet& set = *doc.p_graphSet;
        // Names the picture directly instead of going through the file dialog; the file itself
        // already lies in images/.
        set.szFile[38] = u"own.png";
        // Opens the dialog for saving a set, answered below with the name blue.
        Click(s.page1, IDC_GRAPH_CHOOSE_SET);
        auto* combo = static_cast<CComboBox*>(s.page1.GetDlgItem(IDC_GRAPH_SET));
        CString shown;
        combo->GetLBText(combo->GetCurSel(), shown);
        EXPECT_EQ(CString(u"blue"), shown);
        EXPECT_EQ(CString(u"blue"), set.szSetName);
        EXPECT_EQ(CString(u"own.png"), set.szFile[38]);
        // The picture now counts as the set's and no longer as the author's, though its name is
        // unchanged.
        EXPECT_EQ(2, set.iFrom[38]);
        Click(s.page1, IDC_GRAPH_RESET);
        EXPECT_TRUE(set.szSetName.IsEmpty());
        EXPECT_EQ(0, combo->GetCurSel());
    });
    script.Expect(IDD_GRAPHSET).SetText(IDC_GRAPHSET_NAME, u"blue").Press(IDC_GRAPHSET_SAVE);
    run.Press(IDOK);
    sheet.DoModal();
    // The new set is saved under the user's data folder, not among the sets in the program folder.
    EXPECT_TRUE(PathExists(folder.DataHome() + u"/norvale/prog/images/blue/own.png"));
    // The reset empties the whole folder, including old.png, which no slot ever named.
    EXPECT_TRUE(WorkingImages().empty());
    for (int state : doc.p_graphSet->iFrom)
        EXPECT_EQ(0, state);
}

TEST_F(GraphPropTest, TextNumberingMakesOneLastRunWithoutAFolder)
{
    GraphProp sheet(u"Graphics");
    Open(sheet, [](GraphProp& s) {
        Click(s.page1, IDC_GRAPH_NUMBERED);
        EXPECT_TRUE(s.page1.GetDlgItem(IDC_GRAPH_NUMBERED_FILES)->IsWindowEnabled());
        Click(s.page1, IDC_GRAPH_TEXT_NUMBERS);
        // Text numbers and numbered pictures exclude each other: ticking the first clears the
        // second and disables its file button.
        EXPECT_FALSE(s.page1.GetDlgItem(IDC_GRAPH_NUMBERED_FILES)->IsWindowEnabled());
        EXPECT_EQ(BST_UNCHECKED, s.page1.IsDlgButtonChecked(IDC_GRAPH_NUMBERED));
        // Off and on again, so the box ends ticked after three clicks. The second ticking must use
        // the element the first one made.
        Click(s.page1, IDC_GRAPH_TEXT_NUMBERS);
        Click(s.page1, IDC_GRAPH_TEXT_NUMBERS);
    }).Press(IDOK);
    sheet.DoModal();
    ASSERT_NE(nullptr, doc.p_lastGen);
    EXPECT_EQ(1, doc.p_lastGen->iTextNumbers);
    // The element exists only to carry the numbering choice; no site was generated, so there is no
    // folder to remember.
    EXPECT_TRUE(doc.p_lastGen->szFolder.IsEmpty());
    EXPECT_EQ(0, doc.p_graphSet->iNumbersFrom);
    // Counts in the list itself, since p_lastGen would point to one element even if there were
    // several.
    int made = 0;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
        made += static_cast<cElem*>(doc.lstElem.GetNext(pos))->iType == LASTGEN ? 1 : 0;
    EXPECT_EQ(1, made);
}

} // namespace

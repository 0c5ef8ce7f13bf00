// The sample course after each change made on the graphics sheet: the
// records of its course head and graphics set and its working images/
// folder, then the site generated from it: the tags of the pages that
// carry the change and the pictures of the site's images/, byte for byte.
// With
// LXR_THEMED_COURSE naming a folder, the course after the last change is
// saved there, for the browser suite to generate and load.

#include "LxrTestPaths.h"
#include "PageClick.h"
#include "SampleCourse.h"
#include "appearance/GraphProp.h"
#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "generator/GenerateCommand.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/FileSystem.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/graphics.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Where a generated page holds `needle` first: the tag around it, or, when
// it stands outside a tag, its text up to the tags on its line; empty when
// the page does not hold it.
std::string TagWith(const CString& site, const std::string& page, const std::string& needle)
{
    const std::string bytes = ReadBytes(site + CString::FromUtf8(page));
    const std::size_t at = bytes.find(needle);
    if (at == std::string::npos)
        return "";
    const std::size_t open = bytes.rfind('<', at);
    const std::size_t inText = bytes.rfind('>', at);
    if (open == std::string::npos || (inText != std::string::npos && inText > open)) {
        const std::size_t start = bytes.find_last_of("\n>", at);
        const std::size_t end = std::min(bytes.find_first_of("\n<", at), bytes.size());
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        return bytes.substr(from, end - from);
    }
    return bytes.substr(open, bytes.find('>', at) + 1 - open);
}

// One change on the sheet and what the site shows of it.
struct Change {
    const char* what;
    // Works on the open sheet; the dialogs it opens are answered by `answers`.
    std::function<void(GraphProp&)> act;
    std::function<void(ModalScript&)> answers;
    // A page, a text of the tag looked for, the whole tag ("" when no tag
    // may hold the text).
    std::vector<std::array<std::string, 3>> tags;
    // A picture of the site's images/ folder and the file it must equal.
    std::vector<std::pair<std::string, std::string>> pictures;
    // The course head's record line; the graphics set's record line, set
    // name and numbered pictures; the lines of the named slots; the working
    // images/ folder.
    std::string head;
    std::string set;
    std::vector<std::pair<int, std::string>> slots;
    std::vector<std::string> images;
};

// An element's record as the project file holds it, line by line.
std::vector<std::string> RecordLines(cElem& elem, const CString& scratch)
{
    FILE* file = OpenFile(scratch, "wb");
    elem.WriteText(file);
    std::fclose(file);
    return Lines(ReadBytes(scratch));
}

using GraphPropSite = SampleCourseTest;

TEST_F(GraphPropSite, EachChangeOfTheSheetReachesTheGeneratedSite)
{
    const std::string forest = (doc.szProgDir + u"images/forest/").ToUtf8();
    // Own pictures: real pictures under names the sheet cleans.
    CopyFile(CString::FromUtf8(forest + "upbtn0.png"), folder(u"My Back.png"), FALSE);
    CopyFile(CString::FromUtf8(forest + "idx0.png"), folder(u"Our Home.PNG"), FALSE);
    const std::string own = folder.Path().ToUtf8();

    const std::vector<Change> changes = {
        {"the forest set",
         [](GraphProp& s) {
             auto* sets = static_cast<CComboBox*>(s.page1.GetDlgItem(IDC_GRAPH_SET));
             const int forestAt = sets->FindStringExact(-1, u"forest");
             ASSERT_GT(forestAt, 0);
             sets->SetCurSel(forestAt);
             s.page1.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GRAPH_SET, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(sets->m_hWnd));
         },
         nullptr,
         {{"lif02/01lif02.htm", "name=\"img2\"",
           "<img src=\"../images/nextbtn0.png\" name=\"img2\" alt=\"Next\" title=\"Next\" style=\"border:none;\" />"},
          {"lif02/01lif02.htm", "images/1.png", "<img src=\"../images/1.png\" alt=\"\" />"},
          {"sidebar.htm", "goldtri", "<img src=\"images/goldtri.png\" alt=\"\" />"}},
         {{"nextbtn0.png", forest + "nextbtn0.png"},
          {"nextbtn1.png", forest + "nextbtn1.png"},
          {"1.png", forest + "1.png"},
          {"goldtri.png", forest + "goldtri.png"},
          {"mainbkg.png", forest + "mainbkg.png"}},
         "*ELE 50 ad5a00 faffb8 3ccef9 128 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 0 0 8 0 0 0 7",
         "*ELE 51 59 16777215 0 0 0 0 0 0 0 0\nforest\n2 1.png",
         {{0, "2 backbtn0.png"}, {1, "0 backbtn1.png"}, {27, "0 audio.jpg"}, {42, "2 home0.png"}},
         {}},
        {"page colour, own back button, no page background",
         [](GraphProp& s) {
             Click(s.page1, IDC_GRAPH_PAGE_COLOUR);
             Click(s.page1, IDC_GRAPH_SLOT_CHECK + 0);
             Click(s.page1, IDC_GRAPH_SLOT_BUTTON + 0);
             Click(s.page1, IDC_GRAPH_NO_MAIN_BKG);
         },
         [own](ModalScript& script) {
             script.Expect(ModalKind::ColorDialog).Color(0x102030).Return(IDOK);
             script.Expect(ModalKind::FileDialog).File(CString::FromUtf8(own + "My Back.png")).Return(IDOK);
         },
         {{"lif02/00lif02.htm", "<body", "<body  class=\"chapter\" bgcolor=\"#302010\"  link=\"#0000ee\" vlink=\"#551a8b\"  alink=\"#ff0000\" text=\"#000000\"  >"},
          {"lif02/01lif02.htm", "name=\"img1\"", "<img src=\"../images/my_back.png\"  name=\"img1\" alt=\"Back\" title=\"Back\" style=\"border:none;vertical-align:baseline;\"  />"}},
         {{"my_back.png", own + "My Back.png"}},
         "*ELE 50 ad5a00 faffb8 3ccef9 128 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 0 0 8 0 0 0 7",
         "*ELE 51 59 1056816 1 0 0 0 0 0 0 0\nforest\n2 1.png",
         {{0, "1 my_back.png"}, {1, "1 backbtn1.png"}, {23, "2 mainbkg.png"}},
         {"my_back.png"}},
        {"text numbers",
         [](GraphProp& s) { Click(s.page1, IDC_GRAPH_TEXT_NUMBERS); },
         nullptr,
         {{"lif02/01lif02.htm", "images/1.png", ""},
          {"lif02/01lif02.htm", ".1 Before you lift", "2.1 Before you lift"}},
         {},
         "*ELE 50 ad5a00 faffb8 3ccef9 128 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 0 0 8 0 0 0 7",
         "*ELE 51 59 1056816 1 0 0 0 0 0 0 0\nforest\n0 1.png",
         {{26, "2 lcap.png"}},
         {"my_back.png"}},
        {"title colour",
         [](GraphProp& s) {
             ASSERT_TRUE(s.GetTabControl()->ClickTab(1));
             Click(s.page3, IDC_GRAPH_TITLE_COLOUR);
         },
         [](ModalScript& script) { script.Expect(ModalKind::ColorDialog).Color(0x5a6b7c).Return(IDOK); },
         {{"lif02/01lif02.htm", "width=\"500\"", "<td style=\"vertical-align:top;\"  bgcolor=\"#7c6b5a\"  width=\"500\" nowrap=\"nowrap\">"}},
         {},
         "*ELE 50 ad5a00 5a6b7c 3ccef9 128 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 0 0 8 0 0 0 7",
         "*ELE 51 59 1056816 1 0 0 0 0 0 0 0\nforest\n0 1.png",
         {},
         {"my_back.png"}},
        {"side width, side colour, the expanding menu with the course's script",
         [](GraphProp& s) {
             ASSERT_TRUE(s.GetTabControl()->ClickTab(2));
             s.page2.SetDlgItemText(IDC_GRAPH_SIDE_WIDTH, u"150");
             Click(s.page2, IDC_GRAPH_SIDE_COLOUR);
             Click(s.page2, IDC_GRAPH_TREE_STYLE);
             Click(s.page2, IDC_GRAPH_SIDE_SCRIPT);
         },
         [](ModalScript& script) {
             script.Expect(ModalKind::ColorDialog).Color(0x204060).Return(IDOK);
             // The default script with a line of the course's own.
             script.Expect(IDD_SIDEMENU)
                 .Do([](CWnd& w) {
                     CString text;
                     w.GetDlgItemText(IDC_SIDEMENU_TEXT, text);
                     ASSERT_FALSE(text.IsEmpty());
                     w.SetDlgItemText(IDC_SIDEMENU_TEXT, u"/* the course's menu */\r\n" + text);
                 })
                 .Press(IDC_SIDEMENU_SAVE);
         },
         {{"index.htm", "<frameset cols", "<frameset cols=\"150,*,0\" border=\"0\" framespacing=\"0\" frameborder=\"no\"  OnLoad='javascript:loadstart();' >"},
          {"sidebar.htm", "<body", "<body  class=\"side\" bgcolor=\"#604020\" background=\"images/sidebkg.jpg\" text=\"#ffd700\" link=\"#ffffff\" vlink=\"#ffd700\" alink=\"#ff0000\" >"},
          {"sidebar.htm", "the course's menu", "/* the course's menu */"}},
         {},
         "*ELE 50 204060 5a6b7c 3ccef9 150 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 0 0 8 0 0 0 7",
         "*ELE 51 59 1056816 1 0 0 0 0 1 0 0\nforest\n0 1.png",
         {{28, "0 sidebkg.jpg"}},
         {"my_back.png"}},
        {"menu-bar height, its colour and an own home button",
         [](GraphProp& s) {
             ASSERT_TRUE(s.GetTabControl()->ClickTab(3));
             s.page4.SetDlgItemText(IDC_GRAPH_SVCH, u"40");
             Click(s.page4, IDC_GRAPH_SERV_COLOUR);
             Click(s.page4, IDC_GRAPH_SLOT_CHECK + 42);
             Click(s.page4, IDC_GRAPH_SLOT_BUTTON + 42);
         },
         [own](ModalScript& script) {
             script.Expect(ModalKind::ColorDialog).Color(0x306090).Return(IDOK);
             script.Expect(ModalKind::FileDialog).File(CString::FromUtf8(own + "Our Home.PNG")).Return(IDOK);
         },
         {{"index.htm", "<frameset rows", "<frameset rows=\"*,40,0\" border=\"0\" framespacing=\"0\" frameborder=\"no\">"},
          {"menu.htm", "<body", "<body  BGCOLOR=\"#906030\"  LINK=\"#1238D6\" ALINK=\"#1238D6\" >"},
          {"menu.htm", "name=\"img31\"", "<img src=\"images/our_home.png\" name=\"img31\" alt=\"Home\" title=\"Home\" style=\"border:none;\" />"}},
         {{"our_home.png", own + "Our Home.PNG"}},
         "*ELE 50 204060 5a6b7c 306090 150 ffff95 cfffcf ff8fcf b0ffb0 0 40 -1 0 0 0 0 8 0 0 0 7",
         "*ELE 51 59 1056816 1 0 0 0 0 1 0 0\nforest\n0 1.png",
         {{42, "1 our_home.png"}, {43, "1 home1.png"}},
         {"my_back.png", "our_home.png"}},
    };

    ModalScript script;
    int run = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        GraphProp sheet(u"Graphics");
        sheet.pDoc = &doc;
        auto& open = script.Expect(ModalKind::PropertySheet).Do([&sheet, &change](CWnd&) { change.act(sheet); });
        if (change.answers)
            change.answers(script);
        open.Press(IDOK);
        ASSERT_EQ(IDOK, sheet.DoModal());
        ASSERT_EQ(0u, script.Pending());

        CString site;
        site.Format(u"site%ld", ++run);
        site = folder(site);
        CreateDirectory(site);
        ASSERT_EQ(1, RunGeneration(doc, site, GenMode::Site).result);
        site += u"/";
        for (const auto& [page, needle, tag] : change.tags)
            EXPECT_EQ(tag, TagWith(site, page, needle)) << page << " " << needle;
        const std::vector<std::string> head = RecordLines(*doc.CourseHead(), folder(u"record.txt"));
        const std::vector<std::string> set = RecordLines(*doc.p_graphSet, folder(u"record.txt"));
        ASSERT_EQ(62u, set.size());
        EXPECT_EQ(change.head, head.front());
        // The numbered pictures' line names them in the program folder.
        std::string numbers = set[2];
        if (const std::size_t at = numbers.find(doc.szProgDir.ToUtf8()); at != std::string::npos)
            numbers.replace(at, doc.szProgDir.GetLength(), "PROG/");
        EXPECT_EQ(change.set, set[0] + "\n" + set[1] + "\n" + numbers);
        for (const auto& [slot, line] : change.slots)
            EXPECT_EQ(line, set[static_cast<std::size_t>(slot) + 3]) << "slot " << slot;
        std::vector<std::string> images;
        for (const CString& name : FolderFiles(doc.szTempDir + u"images/"))
            images.push_back(name.ToUtf8());
        std::sort(images.begin(), images.end());
        EXPECT_EQ(change.images, images);
        for (const auto& [picture, source] : change.pictures) {
            const std::string bytes = ReadBytes(site + u"images/" + CString::FromUtf8(picture));
            EXPECT_FALSE(bytes.empty()) << picture;
            EXPECT_TRUE(bytes == ReadBytes(source)) << picture << " is not " << source;
        }
    }

    if (const char* themed = std::getenv("LXR_THEMED_COURSE")) {
        const CString target = CString::FromUtf8(themed) + u"/";
        CreateDirectory(target);
        EXPECT_TRUE(doc.OnSaveDocument(target + u"SafeLifting.lxt"));
    }
}

} // namespace

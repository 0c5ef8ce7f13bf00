// The style-sheet dialog's working state without its window: what opening
// reads, what OK stores and copies, the part editor's saves, the find and
// replace and right-to-left walks, and the import.

#include "AppearanceTest.h"
#include "appearance/StyleSheetChoices.h"
#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cCSS.h"
#include "platform/core/FileSystem.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kPart = "/* *en:Plain left column */\n\nbody {margin-left:1em}\n";

// A find-and-replace pass that answers each text with a rewrite, or ends
// the walk at the given caption.
class ScriptedPass : public TextPassDlg {
public:
    void SetPassCaption(const CString& caption) override { captions.push_back(caption.ToUtf8()); }
    void SetPassText(const CString& text) override { m_text = text; }
    CString GetPassText() const override { return m_text; }
    // Looks at the caption set last, so the walk must set a caption before it runs the pass; with
    // none set there is no last element to read. A cancelled pass leaves the text alone.
    int RunPass() override
    {
        if (captions.back() == stopAt)
            return TEXTPASS_CANCELLED;
        m_text = rewrite(m_text);
        return TEXTPASS_DONE;
    }
    // Hands the text back unchanged unless a test replaces it.
    std::function<CString(const CString&)> rewrite = [](const CString& text) { return text; };
    std::string stopAt;
    std::vector<std::string> captions;

private:
    CString m_text;
};

class StyleSheetChoicesTest : public AppearanceTest {
protected:
    void SetUp() override
    {
        AppearanceTest::SetUp();
        // The letters are in row order, so row 0 is a, row 1 is e, row 2 is c and row 3 is b. Rows
        // 8 and 9 get no file and have no variant to choose.
        for (const char16_t* letter : {u"a", u"e", u"c", u"b", u"d", u"h", u"f", u"g"})
            folder.WriteFile(u"prog/css/nv" + CString(letter) + u"_base.cs1", kPart);
        folder.WriteFile(u"prog/css/nvc_cards.cs1", "/* *en:Cards */\n\n.box {border:1px solid}\n");
        CreateDirectory(folder(u"course/css"));
        // Gives the list a chapter head, so that a test can see a new style-sheet element placed
        // before it.
        doc.lstElem.AddTail(CreateElem(CHAPHEAD));
    }
    void TearDown() override { Clear(); }
    void Clear()
    {
        // GetNext moves pos on before it returns the element, so the element can be deleted at
        // once. The style pointer is reset because it pointed into this list.
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            delete doc.lstElem.GetNext(pos);
        doc.lstElem.RemoveAll();
        doc.p_css = nullptr;
    }

    // An editor that saves as asked and records what it was given.
    StyleSheetChoices::PartEditor Editor(bool ok = true, bool inCourse = true)
    {
        // The edit is copied before savedInCourse is set, so the record holds what the walk handed
        // over. Returning false stands for a cancelled editor.
        return [this, ok, inCourse](StylePartEdit& edit) {
            edits.push_back(edit);
            edit.savedInCourse = inCourse;
            return ok;
        };
    }
    // The position of a variant in its row, or -1 when the row does not have it.
    int Index(StyleSheetChoices& choices, int row, const char* name)
    {
        const auto& names = choices.Variants(row);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].ToUtf8() == name)
                return static_cast<int>(i);
        return -1;
    }

    std::vector<StylePartEdit> edits;
    MessageBoxRecorder boxes;
};

TEST_F(StyleSheetChoicesTest, OpeningReadsTheCourseOrTheDefaultsAndChangesNothing)
{
    const struct {
        const char* what;
        bool element;
        int layout, mode;
        const char16_t* sheet;
        // The mode the dialog must open in. Layout 1 with sheet mode 0 opens as mode 1, and the
        // stored site\look.css is shown without its folder.
        int openMode;
        const char* genSheet;
        const char* extSheet;
    } cases[] = {
        {"no element", false, 0, 0, u"", 0, "", ""},
        {"style-sheet layout without a sheet", true, 1, 0, u"site\\look.css", 1, "look.css", ""},
        {"external", true, 0, 2, u"https://example.org/a.css", 2, "", "https://example.org/a.css"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Also drops the chapter head from SetUp, so the list holds one element or none in the
        // count below.
        Clear();
        if (c.element) {
            auto* css = static_cast<cCSS*>(CreateElem(CSS));
            css->iLayout = c.layout;
            css->iSheetMode = c.mode;
            css->szSheetName = c.sheet;
            css->szPart[2] = u"cards";
            doc.lstElem.AddTail(css);
            doc.p_css = css;
        }
        StyleSheetChoices choices(doc);
        choices.Open();
        EXPECT_EQ(choices.mode, c.openMode);
        EXPECT_EQ(choices.genSheet.ToUtf8(), c.genSheet);
        EXPECT_EQ(choices.extSheet.ToUtf8(), c.extSheet);
        // With an element its stored names count, even an empty one; without an element a category
        // that has a base variant starts on it.
        EXPECT_EQ(choices.Chosen(0).ToUtf8(), c.element ? "" : "base");
        EXPECT_EQ(choices.Chosen(2).ToUtf8(), c.element ? "cards" : "base");
        EXPECT_EQ(choices.Chosen(8).ToUtf8(), "");
        // Opening must not create the element or mark the course as changed.
        EXPECT_EQ(doc.lstElem.GetCount(), c.element ? 1 : 0);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(StyleSheetChoicesTest, CommitStoresTheChoicesAndBringsTheCourseCopiesInLine)
{
    // The course's own copy of e stays; c changes variant; the others get
    // their program copy.
    folder.WriteFile(u"course/css/nve_base.cs1", "own e");
    // Has the same text as the program's copy. Once c uses cards it must be removed, while the
    // course's different text for e is kept.
    folder.WriteFile(u"course/css/nvc_base.cs1", kPart);
    StyleSheetChoices choices(doc);
    choices.Open();
    // The layout brings the sheet mode with it: both are 1 after the commit, though only the
    // layout is chosen here.
    choices.ChooseLayout(1);
    // The folder is dropped and only the last extension replaced: folder/My.Look.txt is stored as
    // My.Look.css.
    choices.genSheet = u"folder/My.Look.txt";
    choices.Select(2, Index(choices, 2, "cards"));
    ASSERT_TRUE(choices.Commit());

    ASSERT_NE(doc.p_css, nullptr);
    EXPECT_EQ(static_cast<cElem*>(doc.lstElem.GetHead()), doc.p_css) << "made before the first chapter";
    EXPECT_TRUE(doc.IsModified());
    const cCSS& css = *doc.p_css;
    EXPECT_EQ(css.iLayout, 1);
    EXPECT_EQ(css.iSheetMode, 1);
    EXPECT_EQ(css.szSheetName.ToUtf8(), "My.Look.css");
    EXPECT_EQ(css.szPart[2].ToUtf8(), "cards");
    EXPECT_EQ(folder.ReadFile(u"course/css/nve_base.cs1"), "own e");
    EXPECT_FALSE(PathExists(folder(u"course/css/nvc_base.cs1")));
    EXPECT_NE(folder.ReadFile(u"course/css/nvc_cards.cs1").find(".box"), std::string::npos);
    // Eight characters are enough to recognise the start of kPart, copied from the program folder.
    EXPECT_EQ(folder.ReadFile(u"course/css/nvg_base.cs1").substr(0, 8), "/* *en:P");
}

TEST_F(StyleSheetChoicesTest, ABuiltSheetNameThatCannotBeAFileStoresNothing)
{
    // An empty name, one with nothing left before its extension once the folder is dropped, and
    // one with a tab in it.
    for (const char16_t* name : {u"", u"dir/.css", u"tab\there.css"}) {
        StyleSheetChoices choices(doc);
        choices.Open();
        choices.ChooseMode(1);
        choices.genSheet = name;
        EXPECT_FALSE(choices.Commit()) << CString(name).ToUtf8();
        EXPECT_EQ(doc.p_css, nullptr);
    }
}

TEST_F(StyleSheetChoicesTest, ACourseSaveOfThePartEditorStoresTheNameAtOnce)
{
    const struct {
        const char* what;
        int row;
        bool ok, inCourse;
        const char* stored;  // the element's name afterwards, "-" when none was made
        // Without a variant the name comes from the course's sheet less its folder and last
        // extension, so site/corp.v2.css gives corp.v2; without a sheet it is norvale.
        const char* offered; // the editor's name
        const char16_t* sheet = nullptr;  // the course's sheet, when it has its own element
    } cases[] = {
        {"cancelled", 2, false, true, "-", "base"},
        {"into the program folder", 2, true, false, "-", "base"},
        {"into the course", 2, true, true, "base", "base"},
        {"a category without a variant", 8, true, true, "norvale", "norvale"},
        {"a dotted sheet's category without a variant", 8, true, true, "corp.v2", "corp.v2", u"site/corp.v2.css"},
    };
    // The order of the cases matters: the document's modified flag is not reset between them, so
    // the two that must leave it unset come first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        edits.clear();
        if (c.sheet) {
            auto* css = static_cast<cCSS*>(CreateElem(CSS));
            css->szSheetName = c.sheet;
            doc.lstElem.AddTail(css);
            doc.p_css = css;
        }
        StyleSheetChoices choices(doc);
        choices.Open();
        choices.EditPart(c.row, Editor(c.ok, c.inCourse));
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_EQ(edits[0].name.ToUtf8(), c.offered);
        EXPECT_EQ(edits[0].letter, StyleSheetChoices::Letter(c.row));
        EXPECT_EQ(edits[0].title, StyleSheetChoices::RowTitle(c.row));
        if (c.row == 2) {
            // The description is the text after the language mark, with the line end of the edit
            // field; the rules are kept apart from it in body.
            EXPECT_EQ(edits[0].description.ToUtf8(), "Plain left column \r\n");
        }
        EXPECT_EQ(doc.p_css ? doc.p_css->szPart[static_cast<std::size_t>(c.row)].ToUtf8() : "-", c.stored);
        EXPECT_EQ(doc.IsModified(), std::string(c.stored) != "-");
    }
}

TEST_F(StyleSheetChoicesTest, FindAndReplaceSendsChangedRulesToTheEditorAndStopsOnCancel)
{
    StyleSheetChoices choices(doc);
    choices.Open();
    ScriptedPass pass;
    // Only a change of letter case: still a change.
    pass.rewrite = [](const CString& text) {
        CString changed = text;
        changed.Replace(u"margin-left", u"MARGIN-left");
        return changed;
    };
    // Row 3 is b, so the pass is cancelled after a, e and c have been through.
    pass.stopAt = StyleSheetChoices::RowTitle(3).ToUtf8();
    choices.FindReplaceWalk(pass, Editor(false));
    EXPECT_EQ(pass.captions.size(), 4u) << "rows a, e, c, then b cancelled";
    // The editor is cancelled each time and the walk still goes on; only the pass can end it.
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].body.ToUtf8(), "body {MARGIN-left:1em}\r\n");
    EXPECT_EQ(edits[2].letter, u'c');

    edits.clear();
    ScriptedPass unchanged;
    choices.FindReplaceWalk(unchanged, Editor());
    // The walk visits ten rows, those without a variant included, but opens no editor for text
    // that comes back unchanged.
    EXPECT_EQ(unchanged.captions.size(), 10u);
    EXPECT_TRUE(edits.empty());
}

TEST_F(StyleSheetChoicesTest, RightToLeftMarksPartAAndMirrorsEveryDescription)
{
    StyleSheetChoices choices(doc);
    choices.Open();
    choices.RightToLeftWalk(Editor(false));
    ASSERT_EQ(edits.size(), 10u) << "a cancelled editor does not end the walk";
    // Only part a gets the mark and has its rules mirrored; e keeps margin-left and changes just
    // its description.
    EXPECT_EQ(edits[0].body.ToUtf8(), "/* css_rtl */\r\nbody {margin-right:1em}\r\n");
    EXPECT_EQ(edits[1].body.ToUtf8(), "body {margin-left:1em}\r\n");
    for (int row : {0, 1, 7})
        EXPECT_EQ(edits[static_cast<std::size_t>(row)].description.ToUtf8(), "Plain right column \r\n");

    // A part a already mirrored turns back.
    folder.WriteFile(u"course/css/nva_base.cs1", "/* *en:x */\n\n/* css_rtl */\nbody {margin-right:1em}\n");
    // Cleared so that index 0 is part a of the second walk.
    edits.clear();
    choices.RightToLeftWalk(Editor(false));
    // The mark tells the walk that part a is already mirrored: it is taken out and margin-right
    // becomes margin-left again.
    EXPECT_EQ(edits[0].body.ToUtf8(), "body {margin-left:1em}\r\n");
}

TEST_F(StyleSheetChoicesTest, ImportMakesTheSectionsTheCategoriesChoices)
{
    // Two sections, for a and e, each opened by its own marker line. The h1 rule stands before the
    // first marker and belongs to neither.
    folder.WriteFile(u"Shared.Look.css", "/* *nvlversion 6.0.4 */\nh1 {}\n/* *nva --------------------- */\n"
                                         "/* *en:P */\n\np {}\n/* *nve --------------------- */\n/* *en:L */\n\nli {}\n");
    StyleSheetChoices choices(doc);
    choices.Open();
    // A sheet that cannot be read leaves the element unmade and the sheet name empty.
    EXPECT_FALSE(choices.ImportSheet(folder(u"missing.css")));
    EXPECT_EQ(doc.p_css, nullptr);
    EXPECT_TRUE(choices.genSheet.IsEmpty());

    ASSERT_TRUE(choices.ImportSheet(folder(u"Shared.Look.css")));
    EXPECT_EQ(choices.genSheet.ToUtf8(), "Shared.Look.css");
    ASSERT_NE(doc.p_css, nullptr);
    // The two categories with a section take the file's name less its last extension; c has none
    // and stays on base.
    EXPECT_EQ(doc.p_css->szPart[0].ToUtf8(), "Shared.Look");
    EXPECT_EQ(doc.p_css->szPart[1].ToUtf8(), "Shared.Look");
    EXPECT_EQ(doc.p_css->szPart[2].ToUtf8(), "base");
    EXPECT_EQ(choices.Chosen(0).ToUtf8(), "Shared.Look");
    // The variant's text is the section's rules alone, without the marker line and the
    // description.
    EXPECT_EQ(choices.ReadVariant(1).ToUtf8(), "li {}\r\n");
}

} // namespace

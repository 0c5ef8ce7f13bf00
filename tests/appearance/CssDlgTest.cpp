// The style-sheet dialog through the modal script on the sample course:
// OK storing layout, mode, variants and course copies; Cancel, Escape and
// the close box leaving project and parts as they were; the part editor,
// restoring, saving as base and the import reached from the dialog; a
// read-only program folder; scrolling; and the sample generated after the
// dialogs, its sheets checked by a CSS validator.

#include "LxrTestPaths.h"
#include "SampleCourse.h"
#include "appearance/AppearanceLaunchers.h"
#include "appearance/CssDlg.h"
#include "appearance/FontDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/DocCommandTable.h"
#include "document/DocLaunchers.h"
#include "document/StyleSheetDefaults.h"
#include "document/StyleSheetImport.h"
#include "generator/GenerateCommand.h"
#include "model/elements/cCSS.h"
#include "model/elements/cFont.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ComboBox.h"
#include "platform/window/FileDialog.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/stylesheets.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Drives the dialog by script: a test queues steps in a ModalScript and answers in boxes, then
// calls Run, which blocks until a step closes the dialog. Part editors and file dialogs opened on
// the way take their own Expect entries, so these are queued before Run as well. What came of it
// is read back from doc, from a project saved for comparison and from the part files below the
// course's css folder, which Files turns into a map that compares as a whole. The last test
// carries one course through several dialogs and generates a site after the font, part and
// external-sheet choices.
const std::string kStockCss = std::string(LXR_FIXTURES_DIR) + "/../../stock/css/";
// Started through the shell by Validate. Where it isn't installed the shell itself exits with an
// error, so the sheet checks fail instead of passing unnoticed.
const std::string kValidator = std::string(LXR_FIXTURES_DIR) + "/../../node_modules/.bin/csstree-validator";

// Offsets added to the first control id of each column, as in IDC_CSS_VARIANTS + kRowF. Rows don't
// follow the alphabet: f is at 6, which is also its place among the variant names of the saved
// record.
constexpr UINT kRowA = 0, kRowC = 2, kRowF = 6;
// The stock's second variant of category a, after the chosen "base".
constexpr int kDark = 1;

// The cast is unchecked, so w has to be the style-sheet dialog and row one of its rows.
CComboBox& Variants(CWnd& w, UINT row) { return *static_cast<CComboBox*>(w.GetDlgItem(static_cast<int>(IDC_CSS_VARIANTS + row))); }

// Gives the position of an entry whose text equals name exactly. A missing name fails the test but
// still returns 0 so that the script can go on; callers look for positions from 1 up, so that 0
// can't pass for a find.
int IndexOf(CWnd& w, UINT row, const char* name)
{
    CComboBox& box = Variants(w, row);
    for (int i = 0; i < box.GetCount(); ++i) {
        CString entry;
        box.GetLBText(i, entry);
        if (entry.ToUtf8() == name)
            return i;
    }
    ADD_FAILURE() << "no variant " << name;
    return 0;
}

bool Enabled(CWnd& w, UINT id) { return w.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
// A box in the indeterminate state counts as not checked.
bool Checked(CWnd& w, UINT id) { return w.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
std::string Text(CWnd& w, UINT id)
{
    CString text;
    w.GetDlgItemText(static_cast<int>(id), text);
    return text.ToUtf8();
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> Files(const CString& root)
{
    std::map<std::string, std::string> files;
    CFileFind finder;
    // FindNextFile has to run before the entry's name can be read, and it returns FALSE on the
    // last entry, which is still valid. That is why `more` is tested only after the body. A folder
    // that can't be found gives an empty map.
    for (BOOL more = finder.FindFile(root + u"*"); more;) {
        more = finder.FindNextFile();
        // Following "." or ".." would recurse without end.
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            // The root is joined to "*" as it stands, so the recursion passes the slash along.
            // Keys grow on the way back: nva_base.cs1 found in css becomes css/nva_base.cs1. An
            // empty folder leaves no key.
            for (const auto& [name, bytes] : Files(finder.GetFilePath() + u"/"))
                files[finder.GetFileName().ToUtf8() + "/" + name] = bytes;
            continue;
        }
        std::string bytes;
        // A file that can't be opened keeps its key with empty bytes, so it still shows in a
        // comparison.
        if (FILE* file = OpenFile(finder.GetFilePath(), "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                bytes.append(buffer, n);
            std::fclose(file);
        }
        // The map sorts by name, so lists made from it don't depend on the order in which the file
        // system returns entries.
        files[finder.GetFileName().ToUtf8()] = bytes;
    }
    return files;
}

class CssDlgTest : public SampleCourseTest {
protected:
    void TearDown() override
    {
        SampleCourseTest::TearDown();
        // Files can't be deleted from a folder without write permission, so it is given back here.
        // In tests that never made the folder the call fails, and its result is ignored.
        chmod(folder(u"prog/css").ToUtf8().c_str(), 0755);
    }
    // A program folder of the stock parts, read-only.
    void ReadOnlyProgramFolder()
    {
        // CreateDirectory makes one level at a time, so the parent comes first.
        CreateDirectory(folder(u"prog"));
        CreateDirectory(folder(u"prog/css"));
        CFileFind finder;
        for (BOOL more = finder.FindFile(CString::FromUtf8(kStockCss) + u"*"); more;) {
            more = finder.FindNextFile();
            const CString name = finder.GetFileName();
            // The name test also drops "." and "..", so no IsDots check is needed.
            if (name.Right(4) == u".cs1" || name == u"new603a.css")
                CopyFile(finder.GetFilePath(), folder(u"prog/css/") + name, FALSE);
        }
        // Has to follow the copying, which needs the folder writable.
        chmod(folder(u"prog/css").ToUtf8().c_str(), 0555);
        doc.szProgDir = folder(u"prog/");
    }
    CString CourseCss() const { return doc.szTempDir + u"css/"; }
    std::string Saved(const char16_t* name)
    {
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(doc.OnSaveDocument(folder(name)));
        return folder.ReadFile(name);
    }
    // The style-sheet element's record in the saved project.
    std::string CssRecord(const std::string& project)
    {
        // Cuts twelve lines out of the project: the *ELE line, the built sheet's name and ten
        // variant names. The newline of the twelfth line is left off, so a record whose last two
        // variants are empty ends in "base\n\n". Without such an element the result is empty.
        const std::size_t at = project.find("*ELE 340 ");
        if (at == std::string::npos)
            return "";
        std::size_t end = at;
        for (int line = 0; line < 12 && end != std::string::npos; ++line)
            end = project.find('\n', end + 1);
        return project.substr(at, end - at);
    }
    // Each call makes a new dialog, so whatever a second run shows of the first has come through
    // doc or the files. The script must be ready before the call.
    INT_PTR Run()
    {
        CssDlg dialog;
        dialog.pDoc = &doc;
        return dialog.DoModal();
    }
};

// Row c is edited and then restored, row f is saved under a new name and row a is switched to
// another variant, all before one OK. The record and the files have to show the three outcomes
// apart.
TEST_F(CssDlgTest, OkStoresLayoutModeVariantsAndTheEditedAndRestoredParts)
{
    ModalScript script;
    script.Expect(IDD_CSS)
        .Do([](CWnd& w) {
            // The sample starts with the table layout and no sheet. The row's controls are
            // disabled then, yet its variant list and preview are already filled.
            EXPECT_TRUE(Checked(w, IDC_CSS_LAYOUT_TABLES));
            EXPECT_TRUE(Checked(w, IDC_CSS_MODE_NONE));
            EXPECT_FALSE(Enabled(w, IDC_CSS_GEN_SHEET));
            EXPECT_FALSE(Enabled(w, IDC_CSS_VARIANTS + kRowA));
            EXPECT_FALSE(Enabled(w, IDC_CSS_RESTORE_BUTTONS + kRowA));
            EXPECT_GE(Variants(w, kRowA).GetCount(), 2);
            EXPECT_EQ(Text(w, IDC_CSS_PREVIEWS + kRowA).substr(0, 10), "Page text,");
        })
        .Press(IDC_CSS_LAYOUT_SHEET)
        .Do([](CWnd& w) {
            // Choosing the sheet layout moves the mode from none to parts and disables none.
            EXPECT_TRUE(Checked(w, IDC_CSS_MODE_PARTS));
            EXPECT_FALSE(Enabled(w, IDC_CSS_MODE_NONE));
            EXPECT_TRUE(Enabled(w, IDC_CSS_VARIANTS + kRowA));
            EXPECT_EQ(Text(w, IDC_CSS_GEN_SHEET), "norvale.css");
            // Ties kDark to the stock's list: if the variants change order, this fails before a
            // wrong one is selected.
            EXPECT_EQ(IndexOf(w, kRowA, "dark"), kDark);
        })
        .Select(IDC_CSS_VARIANTS + kRowA, kDark)
        .Do([](CWnd& w) { EXPECT_NE(Text(w, IDC_CSS_PREVIEWS + kRowA).find("dark"), std::string::npos); })
        .Press(IDC_CSS_EDIT_BUTTONS + kRowC)
        .Do([](CWnd& w) { EXPECT_TRUE(Enabled(w, IDC_CSS_RESTORE_BUTTONS + kRowC)); })
        .Press(IDC_CSS_EDIT_BUTTONS + kRowF)
        .Press(IDC_CSS_RESTORE_BUTTONS + kRowC)
        .Do([](CWnd& w) { EXPECT_FALSE(Enabled(w, IDC_CSS_RESTORE_BUTTONS + kRowC)); })
        .SetText(IDC_CSS_GEN_SHEET, u"looks/Course Look.txt")
        .Press(IDOK);
    // Answers the first edit button, row c. The name stays "base", so the edited copy differs from
    // the stock's part by its content alone.
    script.Expect(IDD_CSS_PART)
        .Do([](CWnd& w) {
            EXPECT_EQ(Text(w, IDC_CSS_PART_NAME), "base");
            EXPECT_EQ(Text(w, IDC_CSS_PART_BODY).substr(0, 4), ".bul");
        })
        .SetText(IDC_CSS_PART_BODY, u".box {border:2px dotted green}")
        .Press(IDC_CSS_PART_SAVE);
    // Answers the second edit button, row f, where the new name makes a new variant.
    script.Expect(IDD_CSS_PART).SetText(IDC_CSS_PART_NAME, u"roomy").SetText(IDC_CSS_PART_BODY, u"form {margin:2em}").Press(IDC_CSS_PART_SAVE);
    // Answers are used in the order the boxes appear: the layout button is pressed long before the
    // restore button.
    boxes.Answer(IDOK);   // the layout's note
    boxes.Answer(IDYES);  // restoring drops the course's edited copy
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(boxes.Count(), 2);

    // From "looks/Course Look.txt" the record keeps "Course Look.css": the folder is dropped and
    // the ending replaced. Of the ten variants the first is dark, the seventh roomy and the last
    // two are empty.
    EXPECT_EQ(CssRecord(Saved(u"saved.lxt")),
              "*ELE 340 1 1 10 0\nCourse Look.css\ndark\nbase\nbase\nbase\nbase\nbase\nroomy\nbase\n\n");
    const auto parts = Files(CourseCss());
    std::vector<std::string> names;
    for (const auto& entry : parts)
        names.push_back(entry.first);
    // OK leaves one file for each category from a to h, including those nobody edited. The two
    // empty variants of the record have no file.
    EXPECT_EQ(names, (std::vector<std::string>{"nva_dark.cs1", "nvb_base.cs1", "nvc_base.cs1", "nvd_base.cs1",
                                               "nve_base.cs1", "nvf_roomy.cs1", "nvg_base.cs1", "nvh_base.cs1"}));
    // The file name is the same before and after restoring, so the content has to show that the
    // edit is gone.
    EXPECT_EQ(parts.at("nvc_base.cs1").find("dotted"), std::string::npos);
    EXPECT_NE(parts.at("nvf_roomy.cs1").find("form {margin:2em}"), std::string::npos);
}

TEST_F(CssDlgTest, CancelEscapeAndTheCloseBoxLeaveProjectAndPartsAsTheyWere)
{
    // Saved before any dialog, so that the project saved at the end can be compared with it as a
    // whole.
    const std::string project = Saved(u"before.lxt");
    const auto parts = Files(CourseCss());
    // 0 leaves by the Cancel button, 1 by the Escape key, 2 by the close box, after the same
    // changes each time.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        ModalScript script;
        // Expect's chain returns a reference to the queued entry, so the way out can be added once
        // the common steps are in place.
        auto& answer = script.Expect(IDD_CSS)
                           .Press(IDC_CSS_LAYOUT_SHEET)
                           .Press(IDC_CSS_MODE_EXTERNAL)
                           .SetText(IDC_CSS_EXT_SHEET, u"https://example.org/look.css")
                           .Press(IDC_CSS_PART_VERTICAL)
                           .Press(IDC_CSS_MODE_PARTS)
                           .Select(IDC_CSS_VARIANTS + kRowA, kDark)
                           .SetText(IDC_CSS_GEN_SHEET, u"other.css");
        if (way == 0)
            answer.Press(IDCANCEL);
        else if (way == 1)
            answer.Key(VK_ESCAPE);
        else
            answer.Close();
        EXPECT_EQ(Run(), IDCANCEL);
        EXPECT_FALSE(doc.IsModified());
        // The sample has no style-sheet element, and a cancelled dialog must not leave a new one
        // behind.
        EXPECT_EQ(doc.p_css, nullptr);
        EXPECT_EQ(Files(CourseCss()), parts);
    }
    EXPECT_EQ(Saved(u"after.lxt"), project);
}

// Saving as base and saving a part for the program both happen while the dialog is open, so the
// final Cancel doesn't take them back.
TEST_F(CssDlgTest, AReadOnlyProgramFolderSendsItsWritesToTheUsersFolder)
{
    ReadOnlyProgramFolder();
    // Taken once the folder is complete, to show later that no file in it was changed or added.
    const auto program = Files(folder(u"prog/"));
    ModalScript script;
    script.Expect(IDD_CSS)
        .Press(IDC_CSS_MODE_PARTS)
        .Select(IDC_CSS_VARIANTS + kRowA, kDark)
        .Press(IDC_CSS_SAVE_BASE)
        .Press(IDC_CSS_EDIT_BUTTONS + kRowF)
        .Do([](CWnd& w) { EXPECT_GE(IndexOf(w, kRowF, "shared"), 1); })
        .Press(IDCANCEL);
    // The program box is ticked before the course box is cleared: the editor keeps at least one
    // target ticked, so clearing the course box first would have no effect.
    script.Expect(IDD_CSS_PART)
        .SetText(IDC_CSS_PART_NAME, u"shared")
        .Check(IDC_CSS_PART_SAVE_PROGRAM)
        .Check(IDC_CSS_PART_SAVE_COURSE, 0)
        .SetText(IDC_CSS_PART_BODY, u"form {margin:3em}")
        .Press(IDC_CSS_PART_SAVE);
    boxes.Answer(IDYES);
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_EQ(script.Pending(), 0u);

    EXPECT_EQ(Files(folder(u"prog/")), program);
    // A line of the stock's dark variant, copied literally. Finding it in nva_base.cs1 shows that
    // the selected variant's rules were written under the name base.
    const char* darkRule = ".title { font-size: 1.35em; font-weight: bold; color: #cfe0f5; }";
    EXPECT_NE(folder.ReadFile(u"data/norvale/prog/css/nva_base.cs1").find(darkRule), std::string::npos);
    EXPECT_NE(folder.ReadFile(u"data/norvale/prog/css/nvf_shared.cs1").find("3em"), std::string::npos);

    // The generator reads the user's base.
    SetStyleSheetDefaults(doc.cssGen);
    // Set after the defaults, so that they can't overwrite it.
    doc.cssGen.iSheetMode = 1;
    CreateDirectory(folder(u"site"));
    // GenCss is given no folder and its sheet is looked for in site, so the current directory has
    // to be right first; hence the ASSERT.
    ASSERT_TRUE(SetCurrentDirectory(folder(u"site")));
    doc.GenCss();
    EXPECT_NE(folder.ReadFile(u"site/norvale.css").find(darkRule), std::string::npos);
}

TEST_F(CssDlgTest, ImportAsksForTheSheetAndNamesTheBuiltSheetAfterIt)
{
    // A small sheet with a version line and a single section, for category a. The second dot in
    // its name shows that only the last ending is cut off: the variant is called From.Other.
    folder.WriteFile(u"From.Other.css", "/* *nvlversion 6.0.4 */\n/* *nva --------------------- */\n/* *en:x */\n\np {}\n");
    ModalScript script;
    script.Expect(IDD_CSS)
        .Press(IDC_CSS_MODE_PARTS)
        .Press(IDC_CSS_IMPORT)
        .Do([](CWnd& w) {
            EXPECT_EQ(Text(w, IDC_CSS_GEN_SHEET), "From.Other.css");
            CString entry;
            Variants(w, kRowA).GetLBText(Variants(w, kRowA).GetCurSel(), entry);
            EXPECT_EQ(entry.ToUtf8(), "From.Other");
        })
        .Press(IDCANCEL);
    script.Expect(ModalKind::FileDialog).Do([](CWnd& w) {
        // A cast to a reference throws if another kind of window has come up.
        auto& dialog = dynamic_cast<CFileDialog&>(w);
        EXPECT_TRUE(dialog.IsOpenDialog());
        EXPECT_EQ(CString(dialog.m_ofn.lpstrTitle).ToUtf8(), "Import a Style Sheet");
    }).File(folder(u"From.Other.css")).Return(IDOK);
    boxes.Answer(IDYES);
    EXPECT_EQ(Run(), IDCANCEL);
    // ASSERT, because the next line reads the first box.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes[0].text.Find(u"From.Other"), -1);
    // The import acts at once; Cancel keeps it.
    ASSERT_NE(doc.p_css, nullptr);
    EXPECT_EQ(doc.p_css->szPart[0].ToUtf8(), "From.Other");
    // The import changes the document in memory and writes a part file, but the project on disk
    // stays as it was until it is saved.
    EXPECT_EQ(folder.ReadFile(u"course.lxt").find("From.Other"), std::string::npos);
    EXPECT_TRUE(PathExists(CourseCss() + u"nva_From.Other.cs1"));
}

TEST_F(CssDlgTest, ScrollingMovesByLinesPagesAndTheWheelWithinTheRange)
{
    // Steps build on each other, each starting where the one before stopped: 0 + 12 = 12, 12 + 60
    // = 72, then the thumb jumps to 10. A wheel notch of 120 moves 30, so 10 - 30 stops at 0, and
    // two notches down give 60. A step moved or inserted changes the positions expected after it.
    const struct {
        const char* what;
        std::function<void(CssDlg&)> act;
        int position;
    } steps[] = {
        {"line down", [](CssDlg& d) { d.OnVScroll(SB_LINEDOWN, 0, nullptr); }, 12},
        {"page down", [](CssDlg& d) { d.OnVScroll(SB_PAGEDOWN, 0, nullptr); }, 72},
        {"thumb", [](CssDlg& d) { d.OnVScroll(SB_THUMBTRACK, 10, nullptr); }, 10},
        {"a wheel notch up stops at the top", [](CssDlg& d) { d.OnMouseWheel(0, 120, CPoint()); }, 0},
        {"two notches down", [](CssDlg& d) { d.OnMouseWheel(0, -240, CPoint()); }, 60},
        {"bottom", [](CssDlg& d) { d.OnVScroll(SB_BOTTOM, 0, nullptr); }, CssDlg::kScrollRange},
        {"past the bottom", [](CssDlg& d) { d.OnVScroll(SB_PAGEDOWN, 0, nullptr); }, CssDlg::kScrollRange},
    };
    ModalScript script;
    script.Expect(IDD_CSS)
        .Do([&](CWnd& w) {
            auto& dialog = dynamic_cast<CssDlg&>(w);
            CRect first;
            w.GetDlgItem(IDC_CSS_LAYOUT_FRAME)->GetWindowRect(&first);
            for (const auto& s : steps) {
                s.act(dialog);
                // The dialog's own position and the window's scroll bar have to agree after each
                // step.
                EXPECT_EQ(dialog.iScrollPrev, s.position) << s.what;
                EXPECT_EQ(w.GetScrollPos(SB_VERT), s.position) << s.what;
            }
            CRect last;
            w.GetDlgItem(IDC_CSS_LAYOUT_FRAME)->GetWindowRect(&last);
            // The last step ends at kScrollRange, so the frame has to have moved up by that many
            // pixels in all, one for each unit of scrolling.
            EXPECT_EQ(first.top - last.top, CssDlg::kScrollRange);
        })
        .Press(IDCANCEL);
    Run();
}

// The lines of the generated pages that hold `text`, each page's first.
std::vector<std::string> PageLines(const CString& site, const std::string& text)
{
    std::vector<std::string> found;
    for (const auto& [name, bytes] : Files(site)) {
        // The length is tested first because size() - 4 would wrap around for a shorter name and
        // make substr throw.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".htm")
            continue;
        for (const std::string& line : Lines(bytes))
            if (line.find(text) != std::string::npos) {
                found.push_back(line);
                // One line per page is enough: callers ask only whether some page holds the text
                // or none does.
                break;
            }
    }
    return found;
}

// The validator's report of a sheet; empty when it passes.
std::string Validate(const CString& sheet)
{
    // The quotes keep paths with blanks whole, and 2>&1 puts error messages into the report too.
    const std::string command = "'" + kValidator + "' '" + sheet.ToUtf8() + "' 2>&1";
    std::string report;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
            report.append(buffer, n);
        // The exit status decides, not the output: whatever was printed, 0 counts as a pass.
        if (pclose(out) == 0)
            return "";
    }
    // A failure that printed nothing still needs a text, or it would look like a pass.
    return report.empty() ? "the validator did not run" : report;
}

// One document goes through all the stages, so each dialog finds what the earlier ones stored.
// Each generation gets a folder of its own, which keeps files of one stage from answering the
// checks of the next.
TEST_F(CssDlgTest, TheSampleGeneratedAfterEachDialogCarriesItsChoices)
{
    auto generate = [this](const char16_t* name) {
        const CString site = folder(name);
        CreateDirectory(site);
        EXPECT_EQ(RunGeneration(doc, site, GenMode::Site).result, 1);
        return site + u"/";
    };
    ModalScript script;

    // Text styles without a sheet: font markup around the texts.
    script.Expect(IDD_FONTS)
        .SetText(IDC_FONTS_START1, u"<font face=\"Verdana\" color=\"#336699\">")
        .Do([](CWnd& w) {
            // Sends the notice the box would give on losing the focus, with its id and the code in
            // one parameter and its window in the other, before OK is pressed.
            w.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONTS_START1, EN_KILLFOCUS),
                          reinterpret_cast<LPARAM>(w.GetDlgItem(IDC_FONTS_START1)->m_hWnd));
        })
        .Press(IDOK);
    FontDlg fonts;
    fonts.pDoc = &doc;
    ASSERT_EQ(fonts.DoModal(), IDOK);
    // A COLORREF holds red in its lowest byte, so 0x123456 is red 56, green 34, blue 12 and
    // appears in the later sheet as #563412.
    doc.p_font->clrLink = 0x123456;
    const CString plain = generate(u"plain");
    EXPECT_FALSE(PathExists(plain + u"norvale.css"));
    // The face was typed as Verdana; the pages have it in small letters.
    EXPECT_FALSE(PageLines(plain, "<font face=\"verdana\"").empty());
    EXPECT_TRUE(PageLines(plain, "stylesheet\" href=\"norvale.css").empty());

    // A sheet from the parts, category a dark, then turned right to left.
    script.Expect(IDD_CSS)
        .Press(IDC_CSS_LAYOUT_SHEET)
        .Select(IDC_CSS_VARIANTS + kRowA, kDark)
        .Press(IDOK);
    ASSERT_EQ(Run(), IDOK);
    script.Expect(IDD_CSS).Press(IDC_CSS_RTL).Press(IDOK);
    // Turning right to left opens the part editor for each of the ten categories in turn. All ten
    // need an entry, and Pending shows below that none was left over.
    for (int row = 0; row < 10; ++row)
        script.Expect(IDD_CSS_PART).Press(IDC_CSS_PART_SAVE);
    ASSERT_EQ(Run(), IDOK);
    EXPECT_EQ(script.Pending(), 0u);
    const CString parts = generate(u"parts");
    const std::string sheet = folder.ReadFile(u"parts/norvale.css");
    std::vector<std::string> marks;
    // Keeps the section marks, the right-to-left and arrangement marks and the link colour. The
    // version line isn't among them, since the byte order mark stands before its comment; it is
    // checked by itself.
    for (const std::string& line : Lines(sheet))
        if (line.rfind("/* *nv", 0) == 0 || line.find("/* css_rtl */") != std::string::npos ||
            line.find("*vertical=") != std::string::npos || line.rfind("body a {color:", 0) == 0)
            marks.push_back(line);
    EXPECT_EQ(Lines(sheet).front(), "\xEF\xBB\xBF/* *nvlversion 8.3.0 */");
    // Sections come in the sheet's order a, e, c, b, d, h, f, g, not by letter. The link colour
    // precedes them all, and the right-to-left mark appears once, in section a.
    EXPECT_EQ(marks, (std::vector<std::string>{
                         "body a {color:#563412;}",
                         "/* *nva --------------------- */",
                         "/* css_rtl */",
                         "/* *nve --------------------- */",
                         "/* *nvc --------------------- */",
                         "/* *nvb --------------------- */",
                         "/* *vertical=0 *en:navigation: the side bar with its chapter tree, the ",
                         "/* *nvd --------------------- */",
                         "/* *nvh --------------------- */",
                         "/* *nvf --------------------- */",
                         "/* *nvg --------------------- */",
                     }));
    EXPECT_NE(sheet.find("color: #cfe0f5"), std::string::npos) << "the dark variant";
    EXPECT_FALSE(PageLines(parts, "stylesheet\" href=\"norvale.css").empty());
    EXPECT_TRUE(PageLines(parts, "<font face=\"verdana\"").empty());
    // The empty phone categories were saved under the sheet's name by the
    // walk, so their sheets are written too.
    for (const char16_t* generated : {u"norvale.css", u"nv_landscape.css", u"nv_portrait.css"}) {
        EXPECT_TRUE(PathExists(parts + generated)) << CString(generated).ToUtf8();
        EXPECT_EQ(Validate(parts + generated), "") << CString(generated).ToUtf8();
    }

    // The generated sheet imported: one part per section, holding its lines.
    const StyleSheetImport imported = ImportStyleSheet(StylePartFile::Of(doc), doc.szProgDir, parts + u"norvale.css");
    ASSERT_EQ(imported.letters.size(), 8u);
    std::vector<std::string> sections;
    // Splits the sheet the way the import should: a mark starts a section and is not part of it,
    // and lines before the first mark, such as the link colour, belong to none.
    for (const std::string& line : Lines(sheet)) {
        if (line.rfind("/* *nv", 0) == 0 && line.rfind("/* *nvlversion", 0) != 0)
            sections.emplace_back();
        else if (!sections.empty())
            sections.back() += line + "\n";
    }
    // The loop below pairs section i with letter i, so both counts have to be 8.
    ASSERT_EQ(sections.size(), 8u);
    const auto files = Files(CourseCss());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // The first letter, a, gives nva_norvale.cs1. If a file is missing, the empty string
        // stands in for it and can't equal a text that begins with the mark.
        const std::string name = "nv" + CString(imported.letters[i]).ToUtf8() + "_norvale.cs1";
        // Written in the sheet's encoding, with its mark.
        EXPECT_EQ(files.count(name) ? files.at(name) : "", "\xEF\xBB\xBF" + sections[i]) << name;
    }

    // An external sheet: the pages link it.
    script.Expect(IDD_CSS)
        .Press(IDC_CSS_MODE_EXTERNAL)
        .SetText(IDC_CSS_EXT_SHEET, u"https://example.org/look.css")
        .Press(IDOK);
    // The parts chosen before are still in the document; the mode alone decides that the pages
    // link the outside address.
    ASSERT_EQ(Run(), IDOK);
    const CString external = generate(u"external");
    EXPECT_FALSE(PageLines(external, "href=\"https://example.org/look.css\"").empty());
}

} // namespace

// Test colours: the record's two blocks, the layers raised for files of
// older versions, and the texts loaded from the program folder's templates,
// mirrored for right-to-left courses.

#include "ElemTestKit.h"

#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/CssText.h"
#include "model/elements/cTstColors.h"
#include "platform/core/Process.h"

using namespace elemtest;

namespace {

// Parses one record text into a new element, with in.line passed along as the line the reader
// works on. ReadText's status is dropped here, so callers judge the result by the fields alone.
std::unique_ptr<cTstColors> ReadColors(const std::string& record)
{
    RecordStream in(record);
    auto colors = std::make_unique<cTstColors>();
    colors->ReadText(in.get(), in.line);
    return colors;
}

TEST(TstColorsRecord, OldLayersAreRaisedAndWrittenSo)
{
    // Layers 0 and 5 both come back as 15. The blank lines at the end of the record are dropped,
    // and the lines that stay are joined with \r\n in memory but written with a plain \n.
    auto colors = ReadColors("*ELE 43 0\nvar matchZindex1 = '0';\nvar dragZindex1 = '5';\n\n\n");
    EXPECT_EQ(CString(u"var matchZindex1 = '15';\r\nvar dragZindex1 = '15';"), colors->szColorScript);
    EXPECT_EQ("*ELE 43 0\nvar matchZindex1 = '15';\nvar dragZindex1 = '15';\n", Record(*colors));
}

TEST(TstColorsRecord, EmptyScriptWithStyleBlock)
{
    cTstColors colors;
    colors.iTestLevel = 1;
    // The two line ends after the rule don't reach the record, so the style read back is shorter
    // than the one set here. With an empty script, *CSS follows the header line directly.
    colors.szCss = u".a { color: red; }\r\n\r\n";
    const std::string record = Record(colors);
    EXPECT_EQ("*ELE 43 1\n*CSS\n.a { color: red; }\n", record);
    auto back = ReadColors(record);
    EXPECT_EQ(1, back->iTestLevel);
    EXPECT_TRUE(back->szColorScript.IsEmpty());
    EXPECT_EQ(CString(u".a { color: red; }"), back->szCss);
}

TEST(TstColorsRecord, RecordWithoutStyleBlockKeepsTheStyle)
{
    cTstColors colors;
    // Set before reading, because a record without *CSS must not clear a style the element already
    // holds.
    colors.szCss = u"kept";
    RecordStream in("*ELE 43 0\nvar a;\n");
    colors.ReadText(in.get(), in.line);
    EXPECT_EQ(CString(u"kept"), colors.szCss);
}

TEST(TstColorsText, SkippedByExportSpellingAndFields)
{
    cTstColors colors;
    colors.szColorScript = u"var a;";
    // GetPlainText has to leave the caller's text as it was, whereas cTstPts empties it.
    CString text = u"before";
    colors.GetPlainText(0, &text, nullptr);
    EXPECT_EQ(CString(u"before"), text);
    cTextFieldArray fields;
    EXPECT_TRUE(colors.GetTextFields(fields));
    EXPECT_TRUE(fields.empty());
    ScriptedPassDlg dlg;
    EXPECT_EQ(TEXTPASS_DONE, colors.SpellCheck(&dlg, nullptr, u""));
    EXPECT_TRUE(dlg.shown.empty());

    // Answer 1 stores the new script and answer 2 cancels at the second dialog. The script stored
    // before the cancel is not rolled back.
    ScriptedPassDlg cancel({{1, CString(u"var b;")}, {2, {}}});
    EXPECT_EQ(TEXTPASS_CANCELLED, colors.EditText(&cancel, nullptr, u"1 "));
    EXPECT_EQ(2u, cancel.shown.size());
    EXPECT_EQ(CString(u"var b;"), colors.szColorScript);
}

// Gives a value for *lang alone, in capitals, so the loader has to recognise right-to-left in this
// spelling too.
bool UpperCaseRightToLeft(CTovrin1Doc*, const CString& tag, CString& text)
{
    text = tag == u"*lang" ? CString(u"AR-RTL") : CString();
    return true;
}

class TstColorsTemplates : public WithResources {
protected:
    void SetUp() override
    {
        WithResources::SetUp();
        doc.szProgDir = folder(u"prog/");
        // The byte order mark and the \r\n line ends must both be gone after loading. The second
        // template holds CSS in spite of its .js name.
        folder.WriteFile(u"prog/css/colors1.js", "\xEF\xBB\xBFvar c = 'left';\r\nvar d = 1;\r\n");
        folder.WriteFile(u"prog/css/colors2.js", ".a { float: left; }\n.b { text-align: right; }\n");
    }
    // The lookup outlives the fixture, so one left set would still answer in the tests that run
    // next.
    void TearDown() override { SetRegTextLookup(nullptr); }

    TestFolder folder;
    CTovrin1Doc doc;
};

TEST_F(TstColorsTemplates, LoadsBothTemplates)
{
    cTstColors colors;
    colors.LoadColorScripts(&doc);
    EXPECT_EQ(CString(u"var c = 'left';\nvar d = 1;\n"), colors.szColorScript);
    EXPECT_EQ(CString(u".a { float: left; }\n.b { text-align: right; }\n"), colors.szCss);
    // Loading must leave the input encoding at its default, or later reads would start with the
    // wrong one.
    EXPECT_EQ(iDefInEncoding, iInEncoding);
}

TEST_F(TstColorsTemplates, RightToLeftMirrorsOnlyTheStyle)
{
    SetRegTextLookup(UpperCaseRightToLeft);
    cTstColors colors;
    colors.LoadColorScripts(&doc);
    EXPECT_EQ(CString(u"var c = 'left';\nvar d = 1;\n"), colors.szColorScript);
    EXPECT_EQ(MirrorCssRtl(u".a { float: left; }\n.b { text-align: right; }\n", 1), colors.szCss);
    // The comparison above would also pass if MirrorCssRtl returned its input, so this line proves
    // that a side really changed.
    EXPECT_NE(-1, colors.szCss.Find(u"float: right"));
}

TEST_F(TstColorsTemplates, MissingTemplateIsReportedAndKeepsTheText)
{
    // Neither template exists here, so one box per file is expected, script first.
    doc.szProgDir = folder(u"elsewhere/");
    cTstColors colors;
    colors.szColorScript = u"old script";
    colors.szCss = u"old css";
    MessageBoxRecorder boxes;
    colors.LoadColorScripts(&doc);
    ASSERT_EQ(2, boxes.Count());
    // Masking leaves the icon bits, so the button flags in the type don't matter.
    EXPECT_EQ(MB_ICONEXCLAMATION, boxes[0].type & MB_ICONEXCLAMATION);
    EXPECT_NE(-1, boxes[0].text.Find(folder(u"elsewhere/css/colors1.js").GetString()));
    EXPECT_NE(-1, boxes[1].text.Find(folder(u"elsewhere/css/colors2.js").GetString()));
    EXPECT_EQ(CString(u"old script"), colors.szColorScript);
    EXPECT_EQ(CString(u"old css"), colors.szCss);
}

// The stock colour script is what a new course starts with: the test page
// runs it, so it must parse, and it must already carry the raised layers.
TEST(TstColorsStock, ColourScriptParses)
{
    const CString script = CString(LXR_BIN_DIR) + u"/css/colors1.js";
    TestFolder folder;
    cTstColors colors;
    CTovrin1Doc doc;
    doc.szProgDir = CString(LXR_BIN_DIR) + u"/";
    colors.LoadColorScripts(&doc);
    EXPECT_NE(-1, colors.szColorScript.Find(u"var matchZindex1 = '15';"));
    EXPECT_NE(-1, colors.szColorScript.Find(u"var dragZindex1 = '15';"));
    EXPECT_NE(-1, colors.szCss.Find(u"span.hint"));

    ProcessLaunch launch;
    // Node checks the file itself, since the checks above have already covered the loaded text.
    launch.arguments = {u"node", u"--check", script};
    launch.wait = true;
    // Starts at -1 so that an exit code that was never filled in fails the check below.
    int exitCode = -1;
    ASSERT_TRUE(StartProcess(launch, &exitCode));
    EXPECT_EQ(0, exitCode);
}

} // namespace

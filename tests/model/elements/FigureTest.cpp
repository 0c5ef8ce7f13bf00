// Figures: the record with its rows and other-files block, the reader's
// kinds, plain text, text passes, the numeric test and the copy of other
// files.

#include "ContentTestKit.h"
#include "support/TestFolder.h"

#include "model/elements/ElemType.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cFigure.h"
#include "platform/core/FileSystem.h"

using namespace elemtest;

namespace {

// Exercises the figure elements, mainly by comparing their record form byte for byte. Record()
// turns an element into text with LF line ends; RecordStream goes the other way, supplying the
// header in its line member, which ReadText takes together with the stream. A cFigure can be
// handled as a cFigBull, and the two write different type codes and start with different
// alignments. The later tests drive the plain text, the dialog passes with scripted answers,
// CopyAll, and CopyFiles on a small folder tree.
TEST(IsNumeric, Texts)
{
    // Blanks, tabs and line ends around the text are ignored, and signs count like digits, so "+-"
    // passes without a digit. A blank between digits, a point, a percent sign or a letter makes
    // the text not numeric, as does having nothing but blanks.
    const std::pair<const char16_t*, int> cases[] = {
        {u" 120 ", 1}, {u"-1", 1}, {u"+-", 1}, {u"\t7\r\n", 1},
        {u"", 0}, {u"   ", 0}, {u"50%", 0}, {u"12px", 0}, {u"1 2", 0}, {u"1.5", 0},
    };
    for (const auto& [text, numeric] : cases)
        EXPECT_EQ(numeric, IsNumeric(text)) << CString(text).ToUtf8();
}

// The sizes are texts, not numbers, because they also hold values such as "50%"; "-1" is their
// starting value. Records rely on these defaults: an untouched figure writes "-1 -1" after its
// type code.
TEST(cFigure, Defaults)
{
    cFigBull beside;
    cFigure figure;
    EXPECT_EQ(FIGBULL, beside.iType);
    EXPECT_EQ(1, beside.iAlign);
    EXPECT_EQ(FIGURE, figure.iType);
    EXPECT_EQ(0, figure.iAlign);
    EXPECT_EQ(CString(u"-1"), figure.szHeight);
    EXPECT_EQ(CString(u"-1"), figure.szWidth);
    EXPECT_EQ(cFigBull::kRowSlots, figure.RowSlots());
}

TEST(cFigure, Records)
{
    struct Case {
        const char* name;
        std::function<void(cFigBull&)> fill;
        bool beside;
        const char* record;
    };
    // The header holds type, height, width, kind, alignment, row count, row span and the
    // link-in-place flag, in that order. The applet case gives 172, 200, 50%, 2, 1, 2, 3, 0. A
    // linked picture keeps its address in the name of row 0 while its row count stays 0, so the
    // address line follows the file without being counted. In raw HTML a text line starting with
    // the other-files tag gets a leading blank, which keeps it apart from the real tag further
    // down.
    const Case cases[] = {
        {"picture without caption or other files is two lines",
            [](cFigBull& f) { f.szFile = u"a.png"; }, false, "*ELE 178 -1 -1 0 0 0 0 0\na.png\n"},
        {"applet with two rows", [](cFigBull& f) {
            f.iKind = FIG_APPLET;
            f.szHeight = u"200";
            f.szWidth = u"50%";
            f.iRows = 2;
            f.iRowSpan = 3;
            f.szFile = u"app.jar";
            f.SetRow(0, u"speed", u"5");
            f.SetRow(1, u"colour", u"red");
            f.szCaption = u"Main.class";
        }, true, "*ELE 172 200 50% 2 1 2 3 0\napp.jar\nspeed\n5\ncolour\nred\nMain.class\n"},
        {"linked picture loses the line breaks of its address", [](cFigBull& f) {
            f.iKind = FIG_LINKED;
            f.iLinkInPlace = 1;
            f.szFile = u"a.png";
            f.SetRow(0, u"http://x.org/\n", u"");
            f.szCaption = u"Two\r\nlines";
        }, false, "*ELE 178 -1 -1 4 0 0 0 1\na.png\nhttp://x.org/\nTwo\nlines\n"},
        {"raw HTML writes no caption", [](cFigBull& f) {
            f.iKind = FIG_HTML;
            f.szFile = u"<p>\r\n*OTHERFILES is text here\r\n</p>\r\n";
            f.szCaption = u"unused";
            f.szOtherFiles = u"  a.css|b.js \r\n";
        }, false, "*ELE 178 -1 -1 5 0 0 0 0\n<p>\n *OTHERFILES is text here\n</p>\n*OTHERFILES\na.css|b.js\n"},
        {"sizes with blanks stay one token each", [](cFigBull& f) {
            f.szHeight = u"";
            f.szWidth = u"50 %";
            f.szFile = u"a.png";
        }, false, "*ELE 178 -1 50% 0 0 0 0 0\na.png\n"},
        {"empty file is an empty line", [](cFigBull&) {}, false, "*ELE 178 -1 -1 0 0 0 0 0\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cFigure figure;
        cFigBull beside;
        // The case fills and saves through the base reference, so the type code in the record
        // comes from the object chosen here: 172 for cFigBull, 178 for cFigure.
        cFigBull& f = c.beside ? beside : static_cast<cFigBull&>(figure);
        c.fill(f);
        EXPECT_EQ(c.record, Record(f));
    }
    cFigure unsaved;
    // With iSave at 0 nothing is written, not even the header line.
    unsaved.iSave = 0;
    EXPECT_EQ("", Record(unsaved));
}

TEST(cFigure, SavingTrimsTheOtherFilesAndTheLinkAddress)
{
    // The address loses its inner break and the file list its outer blanks only in what is
    // written. Searching with a line break on both sides proves that each text fills a whole line.
    cFigure figure;
    figure.iKind = FIG_LINKED;
    figure.SetRow(0, u"http://x\n.org/", u"");
    figure.szOtherFiles = u" a.txt \n";
    const std::string record = Record(figure);
    EXPECT_NE(record.find("\nhttp://x.org/\n"), std::string::npos) << record;
    EXPECT_NE(record.find("\n*OTHERFILES\na.txt\n"), std::string::npos) << record;
    // The element keeps its own texts.
    EXPECT_EQ(CString(u"http://x\n.org/"), figure.RowName(0));
    EXPECT_EQ(CString(u" a.txt \n"), figure.szOtherFiles);
}

TEST(cFigure, ReaderCases)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool eof;
        int kind;
        const char16_t* file;
        const char16_t* caption;
        const char16_t* others;
        std::vector<std::pair<const char16_t*, const char16_t*>> rows;
    };
    // Line ends depend on where a text goes: picture captions keep LF, applet captions are joined
    // without a separator ("Main" and ".class" give "Main.class"), and raw HTML and other files
    // get CR LF. The tag ends the rows early even when the header promised more: 3 are announced,
    // one pair is read, and "x" goes to the other files. An unknown kind such as 9 is kept as a
    // number.
    const Case cases[] = {
        {"picture caption keeps its break", "*ELE 178 -1 200 0 1 0 0 0\na.png\nOne\r\nTwo\r\n*ELE 143 1 0\n", false,
            FIG_PICTURE, u"a.png", u"One\nTwo\n", u"", {}},
        {"applet caption joins its lines", "*ELE 172 -1 -1 2 1 2 3 0\napp.jar\nn1\nv1\nn2\nv2\nMain\n.class\n", true,
            FIG_APPLET, u"app.jar", u"Main.class", u"", {{u"n1", u"v1"}, {u"n2", u"v2"}}},
        {"raw HTML of three lines, then other files",
            "*ELE 178 -1 -1 5 0 0 0 0\n<p>\nbody\n</p>\n*OTHERFILES\na.css|b.js\n*ELE 143 1 0\n", false, FIG_HTML,
            u"<p>\r\nbody\r\n</p>\r\n", u"", u"a.css|b.js\r\n", {}},
        {"linked picture", "*ELE 178 10 20 4 2 0 0 1\na.png\nhttp://x.org/\nCap\n", true, FIG_LINKED, u"a.png",
            u"Cap\n", u"", {{u"http://x.org/", u""}}},
        {"rows cut by the other-files tag", "*ELE 178 -1 -1 3 0 3 0 0\nm.mov\nautoplay\ntrue\n*OTHERFILES\nx\n", true,
            FIG_OBJECT, u"m.mov", u"", u"x\r\n", {{u"autoplay", u"true"}}},
        {"video with an empty caption", "*ELE 178 -1 -1 6 0 1 0 0\nv.mp4\ncontrols\ncontrols\n", true, FIG_VIDEO,
            u"v.mp4", u"", u"", {{u"controls", u"controls"}}},
        {"unknown kind hands its lines to the other files", "*ELE 178 -1 -1 9 0 0 0 0\nsomething\n", true, 9, u"",
            u"", u"something\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cFigure figure;
        // A caption left from before must not survive a read, even when the record has none, as in
        // the video case.
        figure.szCaption = u"old";
        EXPECT_EQ(c.eof, figure.ReadText(in.get(), in.line) == RECORD_EOF);
        EXPECT_EQ(c.kind, figure.iKind);
        EXPECT_EQ(CString(c.file), figure.szFile);
        EXPECT_EQ(CString(c.caption), figure.szCaption);
        EXPECT_EQ(CString(c.others), figure.szOtherFiles);
        // Only the expected rows are compared; further rows in the figure would go unnoticed.
        for (std::size_t row = 0; row < c.rows.size(); ++row) {
            EXPECT_EQ(CString(c.rows[row].first), figure.RowName(static_cast<int>(row)));
            EXPECT_EQ(CString(c.rows[row].second), figure.RowValue(static_cast<int>(row)));
        }
    }
}

TEST(cFigure, OlderHeadersKeepTheMissingNumbers)
{
    // This header stops after the alignment, so row count, row span and link flag are absent. The
    // row span keeps its 4, whereas the link flag goes back to 0.
    RecordStream in("*ELE 178 80 90 0 2\na.png\n");
    cFigure figure;
    figure.iRowSpan = 4;
    figure.iLinkInPlace = 1;
    figure.ReadText(in.get(), in.line);
    EXPECT_EQ(CString(u"80"), figure.szHeight);
    EXPECT_EQ(CString(u"90"), figure.szWidth);
    EXPECT_EQ(2, figure.iAlign);
    EXPECT_EQ(4, figure.iRowSpan);
    EXPECT_EQ(0, figure.iLinkInPlace);  // reset by every read
}

TEST(cFigure, RowsBeyondTheEditorsTwentyAreKept)
{
    // The row count of 25 is honoured because the record really holds 25 pairs, so the last one is
    // row 24. Saving must give back the same bytes, which would show a row lost or moved on either
    // side.
    std::string bytes = "*ELE 178 -1 -1 2 0 25 0 0\napp.jar\n";
    for (int row = 0; row < 25; ++row)
        bytes += "n" + std::to_string(row) + "\nv" + std::to_string(row) + "\n";
    bytes += "Main\n";
    RecordStream in(bytes);
    cFigure figure;
    figure.ReadText(in.get(), in.line);
    EXPECT_EQ(25, figure.iRows);
    EXPECT_EQ(CString(u"n24"), figure.RowName(24));
    EXPECT_EQ(CString(u"v24"), figure.RowValue(24));
    EXPECT_EQ(bytes, Record(figure));
}

TEST(cFigure, RowCountLargerThanTheRecordIsClamped)
{
    // The header claims 2000000000 rows but only one pair follows. The count drops to kRowSlots,
    // so a damaged header cannot drive the size of the row storage.
    RecordStream in("*ELE 178 -1 -1 2 0 2000000000 0 0\napp.jar\nn0\nv0\n");
    cFigure figure;
    figure.ReadText(in.get(), in.line);
    EXPECT_EQ(cFigBull::kRowSlots, figure.iRows);
    EXPECT_EQ(CString(u"v0"), figure.RowValue(0));
    // Index kRowSlots is one past the last row, and asking for it yields an empty text.
    EXPECT_EQ(CString(), figure.RowValue(cFigBull::kRowSlots));
}

TEST(cFigure, PlainText)
{
    // The line break after the file name is dropped. Without a caption only the name appears; with
    // one, its breaks are removed without a blank in between, so "A\r\ncat" becomes "[Acat]"
    // before the arrow.
    cFigure figure;
    figure.szFile = u"a.png\r\n";
    EXPECT_EQ(CString(u"-----------\n a.png\n-------------\n"), [&] {
        CString out;
        figure.GetPlainText(0, &out, nullptr);
        return out;
    }());
    figure.szCaption = u"A\r\ncat";
    CString out;
    figure.GetPlainText(0, &out, nullptr);
    EXPECT_EQ(CString(u"-----------\n[Acat] -> a.png\n-------------\n"), out);

    cTextFieldArray fields;
    EXPECT_FALSE(figure.GetTextFields(fields));
    EXPECT_TRUE(fields.empty());
}

class FigurePasses : public WithResources {};

TEST_F(FigurePasses, CaptionThenRawHtml)
{
    cFigure figure;
    figure.szCaption = u"Cat";
    figure.szFile = u"a.png";
    // An answer pairs the dialog result with an optional new text. Result 1 goes on; an empty
    // second part leaves the text as it was.
    ScriptedPassDlg one({ScriptedPassDlg::Answer{1, CString(u"Dog")}});
    EXPECT_EQ(TEXTPASS_DONE, figure.SpellCheck(&one, nullptr, u"2. "));
    // ASSERT rather than EXPECT, since the next line indexes the list and must not run when it is
    // empty.
    ASSERT_EQ(1u, one.shown.size());
    EXPECT_EQ(CString(u"2. ") + Res(15850), one.shown[0].caption);
    EXPECT_EQ(CString(u"Dog"), figure.szCaption);

    figure.iKind = FIG_HTML;
    figure.szFile = u"<b>x</b>";
    // A raw HTML figure shows two texts, first the caption and then the HTML held in szFile, both
    // under the same dialog caption. Here the caption is accepted unchanged and only the HTML is
    // replaced.
    ScriptedPassDlg two({{1, {}}, {1, CString(u"<b>y</b>")}});
    EXPECT_EQ(TEXTPASS_DONE, figure.EditText(&two, nullptr, u"2. "));
    ASSERT_EQ(2u, two.shown.size());
    EXPECT_EQ(two.shown[0].caption, two.shown[1].caption);
    EXPECT_EQ(CString(u"<b>y</b>"), figure.szFile);

    ScriptedPassDlg cancel({ScriptedPassDlg::Answer{2, {}}});
    EXPECT_EQ(TEXTPASS_CANCELLED, figure.EditText(&cancel, nullptr, u""));
    // The figure is still raw HTML, so a second text was due; a count of 1 shows that cancelling
    // stopped the pass before it.
    EXPECT_EQ(1u, cancel.shown.size());
}

TEST(cFigure, CopyAllTakesEveryMemberButTheCode)
{
    cFigure source;
    source.iKind = FIG_OBJECT;
    source.iAlign = 2;
    source.szHeight = u"10";
    source.szWidth = u"20";
    source.iRows = 2;
    source.iRowSpan = 3;
    source.szFile = u"m.mov";
    source.szCaption = u"Movie";
    source.SetRow(0, u"a", u"1");
    source.SetRow(1, u"b", u"2");
    source.szOtherFiles = u"x.txt";
    source.iLinkInPlace = 1;
    cFigure copy;
    // A different type code is set first, so that a copy which overwrote it would be noticed.
    copy.iType = LOGO1;
    copy.CopyAll(&source);
    EXPECT_EQ(LOGO1, copy.iType);
    // Comparison starts behind the type codes, whose lengths differ: "*ELE 178" takes 8
    // characters, while the copy's two-digit code makes 7. From there on header numbers, file,
    // rows, caption and other files must agree.
    EXPECT_EQ(Record(source).substr(8), Record(copy).substr(7));
}

// The other files are copied from the working folder into a chapter folder.
class OtherFiles : public WithTestFolder {
protected:
    void SetUp() override
    {
        // The source tree lies under work and the target under out/chap. The third file sits
        // beside work, where only a name leading out of that folder can reach it.
        folder.WriteFile(u"work/a.txt", "a");
        folder.WriteFile(u"work/sub/b.txt", "b");
        folder.WriteFile(u"secret.txt", "outside the working folder");
        CreateDirectory(folder(u"out"));
        CreateDirectory(folder(u"out/chap"));
    }
};

TEST_F(OtherFiles, CopiesEachNamedFileAndPassesOverFailures)
{
    cFigure figure;
    // Names are separated by bars, blanks around them are trimmed, and the last bar leaves an
    // empty name. The missing file simply produces no copy.
    figure.szOtherFiles = u" a.txt | sub/b.txt|missing.txt|";
    // The subfolder is made by the test itself, so nothing here shows that CopyFiles creates
    // target folders.
    CreateDirectory(folder(u"out/chap/sub"));
    figure.CopyFiles(folder(u"work/"), folder(u"out/chap"), nullptr);
    EXPECT_EQ("a", folder.ReadFile(u"out/chap/a.txt"));
    EXPECT_EQ("b", folder.ReadFile(u"out/chap/sub/b.txt"));
    EXPECT_FALSE(PathExists(folder(u"out/chap/missing.txt")));
}

TEST_F(OtherFiles, FromAGivenSourceFolder)
{
    cFigure figure;
    figure.szOtherFiles = u"b.txt";
    const CString source = folder(u"work/sub");
    // A source folder passed as the last argument takes the place of the first one, which does not
    // exist here. Folders are accepted with or without a closing slash.
    figure.CopyFiles(u"unused/", folder(u"out/chap/"), &source);
    EXPECT_EQ("b", folder.ReadFile(u"out/chap/b.txt"));
}

TEST_F(OtherFiles, NamesLeavingTheirFolderAreRefused)
{
    // Each refused name would have been copied had it been taken.
    folder.WriteFile(u"work/x/secret.txt", "inside");
    CreateDirectory(folder(u"out/chap/x"));
    cFigure figure;
    // From work, both "../secret.txt" and "x/../../secret.txt" lead to the file beside it and
    // would land in out. "x//secret.txt" stays inside but has an empty part, and the fourth name
    // is a full path. The plain name comes last, which shows that a refusal does not end the list.
    figure.szOtherFiles = u"../secret.txt|x/../../secret.txt|x//secret.txt|" + folder(u"secret.txt") + u"|a.txt";
    figure.CopyFiles(folder(u"work/"), folder(u"out/chap"), nullptr);
    // Only the plain name was copied; nothing reached the output folder's
    // parent or the chapter folder from outside the working folder.
    EXPECT_EQ("a", folder.ReadFile(u"out/chap/a.txt"));
    EXPECT_FALSE(PathExists(folder(u"out/secret.txt")));
    EXPECT_FALSE(PathExists(folder(u"out/chap/secret.txt")));
    EXPECT_FALSE(PathExists(folder(u"out/chap/x/secret.txt")));
    EXPECT_EQ("outside the working folder", folder.ReadFile(u"secret.txt"));
}

} // namespace

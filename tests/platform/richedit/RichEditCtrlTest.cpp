// The rich-text control through its real widget: RTF in and out, the plain
// text and its CR LF positions, hidden text kept through edits, formats with
// their uniform masks, paragraphs and numbering, pictures with their own
// bytes, notifications and the paste callback.

#include "platform/richedit/RichEditCtrl.h"
#include "LxrTestPaths.h"
#include "platform/rtf/RtfDocumentKit.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/window/Clipboard.h"
#include "support/platform/InputEvents.h"

#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextFragment>
#include <QUrl>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Lets a failed comparison print the text as UTF-8. It stands outside the unnamed namespace
// because gtest finds it by argument-dependent lookup, beside the type it prints.
void PrintTo(const CString& text, std::ostream* os) { *os << '"' << text.ToUtf8() << '"'; }

namespace {

// Host window that records what its children send it. Commands and notifications go into one list
// of strings, in order of arrival, so a test can count or search them; the selection and resize
// data are copied out during the call, since lp points to the sender's own structure.
class EditParent : public CWnd {
public:
    std::vector<std::string> heard;
    std::vector<CHARRANGE> selections;
    std::vector<RECT> resizes;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM) override
    {
        // The high word of wp carries the notification code. The control id in the low word is not
        // kept, so commands of different children look alike in the list.
        heard.push_back("cmd " + std::to_string(HIWORD(static_cast<DWORD>(wp))));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lp, LRESULT*) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        heard.push_back("notify " + std::to_string(hdr->code));
        // The header is the first member of both structures, so once the code tells which one was
        // sent, the same pointer can be read as the full structure.
        if (hdr->code == EN_SELCHANGE)
            selections.push_back(reinterpret_cast<SELCHANGE*>(lp)->chrg);
        if (hdr->code == EN_REQUESTRESIZE)
            resizes.push_back(reinterpret_cast<REQRESIZE*>(lp)->rc);
        return TRUE;
    }
};

// These two spell a code the way EditParent records it, so expectations must change together with
// the strings built there.
std::string EditCmd(UINT code) { return "cmd " + std::to_string(code); }
std::string Note(UINT code) { return "notify " + std::to_string(code); }

// Gives each test a fresh host with an empty control in it. The host is declared before the
// control, so the control is destroyed first, while its parent still exists.
class RichEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 500, 400), nullptr, 0));
        // The corner at 10, 10 is checked again by the notification test, where a resize request
        // reports the control's rectangle in the parent.
        ASSERT_TRUE(edit.CreateEx(0, u"RichEdit20W", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 310, 110),
                                  &parent, 21));
    }
    // Without SFF_SELECTION the stream replaces the whole content, so a test can load several
    // documents one after the other.
    void Load(const std::string& rtf) { edit.StreamInBytes(SF_RTF, rtf); }
    std::string Out() const { return edit.StreamOutBytes(SF_RTF); }
    // An end of -1 means the end of the text. The range includes hidden text and gives each
    // paragraph end as CR LF.
    CString Text() const { return edit.GetTextRange(0, -1); }

    EditParent parent;
    CRichEditCtrl edit;
};

RtfRun TextRun(std::u16string text, RtfCharFormat f = {})
{
    RtfRun r;
    r.format = f;
    r.text = std::move(text);
    return r;
}

// Encodes a real image of one colour, so that the control gets a picture it can decode and not
// just bytes to carry.
std::vector<std::uint8_t> PngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// The size stays 40 by 20 whatever the data holds; only the goal size, in twips, varies between
// tests. A goal of 0 by 0 gives no wanted size.
RtfPicture Picture(RtfPictureKind kind, std::vector<std::uint8_t> data, int goalW, int goalH)
{
    RtfPicture p;
    p.kind = kind;
    p.width = 40;
    p.height = 20;
    p.goalWidth = goalW;
    p.goalHeight = goalH;
    p.data = std::move(data);
    return p;
}

TEST_F(RichEditTest, KnowsItselfByOneClassName)
{
    // The control was created as RichEdit20W and still answers with this one name.
    EXPECT_EQ(edit.GetClassName(), CString(u"RICHEDIT"));
}

// Each plain form goes in as RTF and comes out as the same RTF: nothing of
// it is lost inside the control.
TEST_F(RichEditTest, PlainFormsSurviveTheControl)
{
    RtfCharFormat bold;
    bold.bold = true;
    RtfCharFormat styled;
    styled.italic = styled.underline = styled.strike = true;
    styled.face = u"Courier New";
    // An odd count of half points, 15.5 points, would be lost if the size were rounded to whole
    // points on the way.
    styled.halfPoints = 31;
    styled.autoColour = false;
    styled.red = 200;
    styled.blue = 7;
    RtfCharFormat super;
    super.script = RtfScript::Super;
    RtfCharFormat sub;
    sub.script = RtfScript::Sub;
    RtfCharFormat hidden;
    hidden.hidden = true;
    RtfParaFormat centred;
    centred.align = RtfAlign::Centre;
    RtfParaFormat indented;
    indented.align = RtfAlign::Right;
    indented.leftIndent = 720;
    indented.rightIndent = 360;
    indented.spaceAfter = 240;
    indented.firstIndent = -200;
    RtfParaFormat bullets;
    bullets.numbering = RtfNumbering::Bullet;
    bullets.numberOffset = 200;
    RtfParaFormat letters;
    letters.numbering = RtfNumbering::UpperLetter;
    // Starts at the third letter, which is why the two list items below are called C and D; a lost
    // start value would number them from A.
    letters.numberStart = 3;
    letters.numberOffset = 200;
    RtfParaFormat numbers;
    numbers.numbering = RtfNumbering::Arabic;
    numbers.numberOffset = 360;

    const struct Case {
        const char* name;
        RtfDocument doc;
    } cases[] = {
        {"runs", Doc({Para({TextRun(u"plain "), TextRun(u"bold", bold), TextRun(u" styled", styled)})})},
        {"scripts", Doc({Para({TextRun(u"x"), TextRun(u"2", super), TextRun(u"i", sub)})})},
        {"hidden", Doc({Para({TextRun(u"a"), TextRun(u"<font size=\"+1\">", hidden), TextRun(u"b")})})},
        {"breaks", Doc({Para({TextRun(u"one\vtwo\tthree")}), Para({}), Para({TextRun(u"four")})})},
        {"non-latin", Doc({Para({TextRun(u"\u00e9t\u00e9 \u05e9\u05dc\u05d5\u05dd \u4e2d\u6587")})})},
        {"paragraphs", Doc({Para({TextRun(u"mid")}, centred), Para({TextRun(u"indented")}, indented)})},
        {"lists", Doc({Para({TextRun(u"dot")}, bullets), Para({TextRun(u"dot")}, bullets), Para({TextRun(u"C")}, letters),
                       Para({TextRun(u"D")}, letters), Para({TextRun(u"one")}, numbers), Para({TextRun(u"end")})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf = WriteRtf(c.doc);
        Load(rtf);
        // The document is compared before the bytes: a difference here arose on the way in, while
        // one in the output alone arose on the way out.
        EXPECT_EQ(edit.GetDocument(FALSE), c.doc);
        EXPECT_EQ(Out(), rtf);
        // Lists indent their paragraphs once, by the list.
        auto* widget = qobject_cast<QTextEdit*>(edit.GetImpl()->backend->Widget());
        for (QTextBlock b = widget->document()->begin(); b.isValid(); b = b.next())
            EXPECT_EQ(b.blockFormat().indent(), 0) << b.text().toStdString();
    }
}

TEST_F(RichEditTest, WordProcessorRtfReadsAsTheReaderReadsIt)
{
    std::ifstream in(std::string(LXR_FIXTURES_DIR) + "/rtf/wordproc.rtf", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A fixture that cannot be opened reads as an empty string, so the test stops here instead of
    // comparing empty documents.
    ASSERT_FALSE(bytes.empty());
    RtfDocument expected = ReadRtf(bytes).document;
    Load(bytes);
    RtfDocument shown = edit.GetDocument(FALSE);
    // The control's default face is its own; runs name theirs.
    EXPECT_EQ(shown.paragraphs.size(), expected.paragraphs.size());
    // A run in the default face may name it or not.
    auto resolved = [](RtfDocument d) {
        for (RtfParagraph& p : d.paragraphs)
            for (RtfRun& r : p.runs)
                if (r.format.face.empty())
                    r.format.face = d.defaultFace;
        return d;
    };
    shown = resolved(shown);
    // From here on the control is compared with its own output read back, not with the fixture, of
    // which only the paragraph count is used. Faces are filled in on both sides, so a run that
    // names the default face equals one that leaves it out.
    const RtfDocument again = resolved(ReadRtf(Out()).document);
    ASSERT_EQ(again.paragraphs.size(), shown.paragraphs.size());
    for (std::size_t i = 0; i < shown.paragraphs.size(); ++i) {
        EXPECT_EQ(again.paragraphs[i].format, shown.paragraphs[i].format) << "paragraph " << i;
        // Fatal on purpose: the loop below indexes both run lists with one index.
        ASSERT_EQ(again.paragraphs[i].runs.size(), shown.paragraphs[i].runs.size()) << "paragraph " << i;
        for (std::size_t r = 0; r < shown.paragraphs[i].runs.size(); ++r)
            EXPECT_EQ(again.paragraphs[i].runs[r], shown.paragraphs[i].runs[r]) << "paragraph " << i << " run " << r;
    }
    // An index above 0 rules out both a missing CR LF and one that stands before any text.
    EXPECT_EQ(Text().Find(u"\r\n") > 0, true);
}

TEST_F(RichEditTest, PositionsCountParagraphEndsAsCrLfAndHiddenTextByItsCharacters)
{
    RtfCharFormat hidden;
    hidden.hidden = true;
    Load(WriteRtf(Doc({Para({TextRun(u"ab"), TextRun(u"<x>", hidden), TextRun(u"cd")}), Para({TextRun(u"ef")})})));
    EXPECT_EQ(Text(), CString(u"ab<x>cd\r\nef"));
    // 2 for ab, 3 for the hidden tag, 2 for cd, 2 for the CR LF and 2 for ef make 11. The last
    // paragraph adds no CR LF of its own.
    EXPECT_EQ(edit.GetTextLength(), 11);
    // The ranges follow from that count: ab is 0 to 2, the tag 2 to 5, cd 5 to 7, the paragraph
    // end 7 to 9 and ef 9 to 11. The range 6 to 10 crosses the paragraph end and must count it as
    // two positions.
    const struct Case {
        long start, end;
        const char16_t* selected;
    } cases[] = {
        {0, 2, u"ab"},
        {5, 7, u"cd"},
        {2, 5, u"<x>"},
        {7, 9, u"\r\n"},
        {9, 11, u"ef"},
        {6, 10, u"d\r\ne"},
        {0, -1, u"ab<x>cd\r\nef"},
    };
    for (const Case& c : cases) {
        edit.SetSel(c.start, c.end);
        EXPECT_EQ(edit.GetSelText(), CString(c.selected)) << c.start << " " << c.end;
        long a = 0, b = 0;
        edit.GetSel(a, b);
        EXPECT_EQ(a, c.start);
        // An end of -1 is resolved when it is set, so it reads back as the length, 11, and not as
        // -1.
        EXPECT_EQ(b, c.end < 0 ? 11 : c.end);
    }
    // Inside hidden text a position falls back to the hidden run's start.
    edit.SetSel(3, 3);
    long a = 0, b = 0;
    edit.GetSel(a, b);
    // The tag covers 2 to 5, so 3 comes back as 2. The edges of the tag are exact, as the range 2
    // to 5 above shows.
    EXPECT_EQ(a, 2);
}

TEST_F(RichEditTest, TextStreamsUseCrLfAndReplaceTheWholeOrTheSelection)
{
    // Mixes the three kinds of line end. Each one has to become a single paragraph end, so the CR
    // LF must not count as two.
    const std::u16string text = u"first\r\nsecond\nthird\rfourth";
    std::string bytes;
    // SF_UNICODE streams carry UTF-16 with the low byte first, so the letter f, 0x0066, goes in as
    // 66 00.
    for (char16_t ch : text) {
        bytes.push_back(static_cast<char>(ch & 0xFF));
        bytes.push_back(static_cast<char>(ch >> 8));
    }
    edit.StreamInBytes(SF_TEXT | SF_UNICODE, bytes);
    EXPECT_EQ(Text(), CString(u"first\r\nsecond\r\nthird\r\nfourth"));
    // The first line takes 5 positions and its CR LF 2, so the word second, six letters long, lies
    // from 7 to 13.
    edit.SetSel(7, 13);
    const std::string sel = edit.StreamOutBytes(SF_TEXT | SF_UNICODE | SFF_SELECTION);
    // Six characters of two bytes each, with no terminator and no byte order mark.
    EXPECT_EQ(sel.size(), 12u);
    // The length is given because the literal contains zero bytes, at the first of which a plain
    // conversion would stop. The selection set before the stream out still stands, so only that
    // word is replaced.
    edit.StreamInBytes(SF_TEXT | SF_UNICODE | SFF_SELECTION, std::string("2\0n\0d\0", 6));
    EXPECT_EQ(Text(), CString(u"first\r\n2nd\r\nthird\r\nfourth"));
    // Not RTF at all: read as text.
    edit.StreamInBytes(SF_RTF, "just words");
    EXPECT_EQ(Text(), CString(u"just words"));
}

TEST_F(RichEditTest, HiddenTextSurvivesEditsAroundItInBothStreams)
{
    RtfCharFormat hidden;
    hidden.hidden = true;
    Load(WriteRtf(Doc({Para({TextRun(u"see "), TextRun(u"<img src=\"http://x/y.png\">", hidden), TextRun(u" here")})})));
    // The text before the tag is 4 characters long and the tag itself 26, so the caret goes to 30,
    // right behind the hidden run.
    const long tagEnd = 4 + 26;
    edit.SetSel(tagEnd, tagEnd);
    edit.ReplaceSel(u"typed");
    // The edits go from the back to the front, and this one replaces three letters by three, so
    // the position 4 used next still lies right before the tag.
    edit.SetSel(0, 3);
    edit.ReplaceSel(u"SEE");
    edit.SetSel(4, 4);
    // Typed at the front edge of the hidden run. It must stay out of that run, whose text is
    // compared exactly below.
    edit.ReplaceSel(u"[");
    EXPECT_EQ(Text(), CString(u"SEE [<img src=\"http://x/y.png\">typed here"));
    const RtfDocument d = ReadRtf(Out()).document;
    ASSERT_EQ(d.paragraphs.size(), 1u);
    int hiddenRuns = 0;
    for (const RtfRun& r : d.paragraphs[0].runs) {
        if (r.format.hidden) {
            ++hiddenRuns;
            EXPECT_EQ(r.text, u"<img src=\"http://x/y.png\">");
        } else {
            EXPECT_EQ(r.text.find(u"<img"), std::u16string::npos);
        }
    }
    // One run and not several: the edits on both sides must not split the tag.
    EXPECT_EQ(hiddenRuns, 1);
    // Typed text after the hidden run is ordinary text.
    const RtfRun& last = d.paragraphs[0].runs.back();
    EXPECT_FALSE(last.format.hidden);
    // The typed word and the rest of the old text share a format, so they come out merged into one
    // run.
    EXPECT_EQ(last.text, u"typed here");
}

TEST_F(RichEditTest, SelectionFormatsReportWhatIsUniform)
{
    RtfCharFormat bold;
    bold.bold = true;
    bold.face = u"Verdana";
    bold.halfPoints = 28;
    RtfCharFormat plain;
    plain.face = u"Verdana";
    plain.halfPoints = 28;
    plain.autoColour = false;
    plain.red = 255;
    Load(WriteRtf(Doc({Para({TextRun(u"bold", bold), TextRun(u"red", plain)})})));
    CHARFORMAT2 cf;
    // Covers all 4 letters of the bold run and all 3 of the red one, which differ in weight and
    // colour but share face and size.
    edit.SetSel(0, 7);
    DWORD mask = edit.GetSelectionCharFormat(cf);
    // A cleared mask bit means that the attribute varies over the selection; the value in cf is
    // then that of its first character.
    EXPECT_EQ(mask & CFM_BOLD, 0u);
    EXPECT_EQ(mask & CFM_COLOR, 0u);
    EXPECT_EQ(mask & (CFM_FACE | CFM_SIZE | CFM_ITALIC), CFM_FACE | CFM_SIZE | CFM_ITALIC);
    EXPECT_EQ(cf.dwEffects & CFE_BOLD, CFE_BOLD) << "the first character's effects";
    // 28 half points are 14 points, and at 20 twips to the point that is 280.
    EXPECT_EQ(cf.yHeight, 280);
    EXPECT_EQ(CString(cf.szFaceName), CString(u"Verdana"));

    // Bold over all of it, as the bold command does with the mask it read.
    cf.dwMask = CFM_BOLD;
    // With its mask bit set and its effect clear, bold is taken off both runs. The face, size and
    // colour still in cf from the read are ignored, as their mask bits are not set.
    cf.dwEffects = 0;
    edit.SetSelectionCharFormat(cf);
    mask = edit.GetSelectionCharFormat(cf);
    EXPECT_EQ(mask & CFM_BOLD, CFM_BOLD);
    EXPECT_EQ(cf.dwEffects & CFE_BOLD, 0u);

    // Automatic colour and a size in whole twips.
    cf.dwMask = CFM_COLOR | CFM_SIZE;
    cf.dwEffects = CFE_AUTOCOLOR;
    // 322 twips are 16.1 points, which is no whole number of half points, so the control has to
    // keep the height in twips to give it back exactly.
    cf.yHeight = 322;
    edit.SetSelectionCharFormat(cf);
    mask = edit.GetSelectionCharFormat(cf);
    EXPECT_EQ(mask & (CFM_COLOR | CFM_SIZE), CFM_COLOR | CFM_SIZE);
    EXPECT_EQ(cf.dwEffects & CFE_AUTOCOLOR, CFE_AUTOCOLOR);
    EXPECT_EQ(cf.yHeight, 322);

    // Hidden by format, then shown again.
    edit.SetSel(4, 7);
    cf.dwMask = CFM_HIDDEN;
    cf.dwEffects = CFE_HIDDEN;
    edit.SetSelectionCharFormat(cf);
    // Hiding changes only the format: the word keeps its characters and its positions in the text.
    EXPECT_EQ(Text(), CString(u"boldred"));
    EXPECT_NE(Out().find("\\v red"), std::string::npos);
    edit.SetSel(0, -1);
    // The mask is still CFM_HIDDEN from the step before, so a clear effect over the whole text
    // shows the hidden part again and touches nothing else.
    cf.dwEffects = 0;
    edit.SetSelectionCharFormat(cf);
    EXPECT_EQ(Out().find("\\v "), std::string::npos);
    EXPECT_EQ(Text(), CString(u"boldred"));
}

TEST_F(RichEditTest, DefaultFormatIsWhatPlainTextGets)
{
    CHARFORMAT cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    // The colour counts because CFE_AUTOCOLOR is not among the effects; with that effect the text
    // would take the automatic colour instead.
    cf.crTextColor = RGB(0, 0, 160);
    cf.yHeight = 264;
    std::u16string face = u"Georgia";
    std::copy(face.begin(), face.end(), cf.szFaceName);
    edit.SetDefaultCharFormat(cf);
    // Plain text brings no format of its own, so what the run shows afterwards can only come from
    // the default set above.
    edit.SetWindowText(u"words");
    const RtfDocument d = edit.GetDocument(FALSE);
    EXPECT_EQ(d.defaultFace, u"Georgia");
    ASSERT_EQ(d.paragraphs[0].runs.size(), 1u);
    const RtfCharFormat& f = d.paragraphs[0].runs[0].format;
    EXPECT_TRUE(f.bold);
    EXPECT_FALSE(f.autoColour);
    EXPECT_EQ(f.blue, 160);
    // 264 twips are 26.4 half points, which the document holds as 26. The control's own default
    // keeps the exact 264, as the read back below checks.
    EXPECT_EQ(f.halfPoints, 26);
    CHARFORMAT back;
    EXPECT_EQ(edit.GetDefaultCharFormat(back) & CFM_SIZE, CFM_SIZE);
    EXPECT_EQ(back.yHeight, 264);
}

TEST_F(RichEditTest, ParagraphFormatsAlignNumberAndIndent)
{
    Load(WriteRtf(Doc({Para({TextRun(u"one")}), Para({TextRun(u"two")}), Para({TextRun(u"three")})})));
    edit.SetSel(0, 8);   // the first two paragraphs
    PARAFORMAT2 pf;
    pf.dwMask = PFM_NUMBERING | PFM_OFFSET | PFM_NUMBERINGSTART | PFM_NUMBERINGSTYLE;
    pf.wNumbering = PFN_UCLETTER;
    pf.dxOffset = 200;
    pf.wNumberingStart = 1;
    pf.wNumberingStyle = PFNS_PERIOD;
    edit.SetParaFormat(pf);
    // The second paragraph ends at 8 and its CR LF takes two positions, so 10 is where the third
    // begins. A caret without a selection is enough to format its paragraph.
    edit.SetSel(10, 10);
    // The numbering fields are still filled in, but the mask now names only the alignment, so the
    // third paragraph gets no number.
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_CENTER;
    edit.SetParaFormat(pf);

    const RtfDocument d = edit.GetDocument(FALSE);
    ASSERT_EQ(d.paragraphs.size(), 3u);
    EXPECT_EQ(d.paragraphs[0].format.numbering, RtfNumbering::UpperLetter);
    EXPECT_EQ(d.paragraphs[1].format.numbering, RtfNumbering::UpperLetter);
    EXPECT_EQ(d.paragraphs[0].format.numberOffset, 200);
    // The offset turns into a hanging indent: the text moves to 200 and the first line goes back
    // by 200, which puts the number at 0.
    EXPECT_EQ(d.paragraphs[0].format.firstIndent, -200);
    EXPECT_EQ(d.paragraphs[0].format.leftIndent, 200);
    EXPECT_EQ(d.paragraphs[2].format.align, RtfAlign::Centre);
    EXPECT_NE(Out().find("\\pnucltr"), std::string::npos);

    edit.SetSel(0, -1);
    PARAFORMAT read;
    const DWORD mask = edit.GetParaFormat(read);
    // As with character formats, a cleared bit means that the paragraphs differ, here two numbered
    // and one centred, and the value read is that of the first.
    EXPECT_EQ(mask & PFM_NUMBERING, 0u);
    EXPECT_EQ(mask & PFM_ALIGNMENT, 0u);
    EXPECT_EQ(read.wNumbering, PFN_UCLETTER);
    edit.SetSel(0, 0);
    edit.GetParaFormat(read);
    // The start indent is that of the first line, 200 - 200 = 0, not the left indent of 200 that
    // the document holds.
    EXPECT_EQ(read.dxStartIndent, 0);
    EXPECT_EQ(read.dxOffset, 200);

    // Numbering off again.
    edit.SetSel(0, 8);
    pf.dwMask = PFM_NUMBERING;
    pf.wNumbering = 0;
    edit.SetParaFormat(pf);
    EXPECT_EQ(edit.GetDocument(FALSE).paragraphs[1].format.numbering, RtfNumbering::None);
}

TEST_F(RichEditTest, PicturesShowAtTheirGoalSizeAndKeepTheirBytes)
{
    const RtfPicture png = Picture(RtfPictureKind::Png, PngBytes(40, 20), 1200, 600);
    // A metafile: a header and one empty record; drawn or not, its bytes
    // stay the same.
    const RtfPicture wmf = Picture(RtfPictureKind::Metafile,
                                   {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}, 0, 0);
    RtfRun a;
    a.picture = png;
    RtfRun b;
    b.picture = wmf;
    const RtfDocument doc = Doc({Para({TextRun(u"x"), a, TextRun(u"y"), b})});
    const std::string rtf = WriteRtf(doc);
    Load(rtf);
    EXPECT_EQ(Out(), rtf);
    // Each picture takes one position, whatever the length of its data: x, picture, y, picture.
    EXPECT_EQ(edit.GetTextLength(), 4);
    // In plain text a picture reads as U+FFFC, the object replacement character. The hex escape
    // ends before y, since y is no hex digit.
    EXPECT_EQ(edit.GetTextRange(0, -1), CString(u"x\xFFFCy\xFFFC"));
    edit.SetSel(1, 2);
    EXPECT_EQ(edit.GetSelectionType() & SEL_OBJECT, SEL_OBJECT);

    // Edits around a picture keep its bytes; a copy keeps them too.
    edit.SetSel(0, 1);
    edit.ReplaceSel(u"before ");
    const RtfDocument after = ReadRtf(Out()).document;
    // The x was replaced, so the runs are the new text, the PNG, y and the metafile. The check is
    // fatal because the runs are indexed next.
    ASSERT_EQ(after.paragraphs[0].runs.size(), 4u);
    ASSERT_TRUE(after.paragraphs[0].runs[1].picture);
    EXPECT_EQ(after.paragraphs[0].runs[1].picture->data, png.data);
    EXPECT_EQ(after.paragraphs[0].runs[1].picture->goalWidth, 1200);

    RtfPicture pasted = Picture(RtfPictureKind::Jpeg, {0xFF, 0xD8, 0xFF, 0xD9}, 300, 300);
    edit.SetSel(-1, 0);
    // Puts the caret at the very start, so that the inserted picture becomes the first run.
    edit.SetSel(0, 0);
    edit.InsertPicture(pasted);
    const RtfDocument withNew = edit.GetDocument(FALSE);
    ASSERT_TRUE(withNew.paragraphs[0].runs[0].picture);
    EXPECT_EQ(withNew.paragraphs[0].runs[0].picture->data, pasted.data);
}

TEST_F(RichEditTest, MetafilePicturesAreDrawnByThePlayer)
{
    std::ifstream in(std::string(LXR_FIXTURES_DIR) + "/metafiles/shapes.wmf", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    RtfRun run;
    run.picture = Picture(RtfPictureKind::Metafile, bytes, 1500, 1500);
    Load(WriteRtf(Doc({Para({run})})));
    auto* widget = qobject_cast<QTextEdit*>(edit.GetImpl()->backend->Widget());
    QTextDocument* doc = widget->document();
    // The document holds one paragraph with one run, so its first fragment is the picture.
    const QTextFragment frag = doc->begin().begin().fragment();
    ASSERT_TRUE(frag.charFormat().isImageFormat());
    const QTextImageFormat f = frag.charFormat().toImageFormat();
    // A twip is 1/1440 of an inch, so 1500 * 96 / 1440 = 100 pixels.
    EXPECT_EQ(static_cast<int>(f.width()), 100) << "1500 twips at 96 pixels per inch";
    // The widget shows the picture from an image resource of the document, found by the name that
    // the format carries.
    const QImage shown = qvariant_cast<QImage>(doc->resource(QTextDocument::ImageResource, QUrl(f.name())));
    ASSERT_EQ(shown.width(), 100) << "drawn at the size shown, not a stand-in";
    // One pixel that is not white is enough proof of drawing, and both loops stop at the first
    // one.
    bool drawn = false;
    for (int y = 0; y < shown.height() && !drawn; ++y)
        for (int x = 0; x < shown.width() && !drawn; ++x)
            drawn = shown.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);
    // The image made for display does not take the place of the data: the document still gives the
    // metafile's own bytes.
    EXPECT_EQ(edit.GetDocument(FALSE).paragraphs[0].runs[0].picture->data, bytes);
}

TEST_F(RichEditTest, NotificationsFollowTheEventMask)
{
    Load("{\\rtf1 quiet}");
    EXPECT_TRUE(parent.heard.empty()) << "no mask, no notification";
    edit.SetEventMask(ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE);
    Load("{\\rtf1 {\\b one}\\par two\\par three}");
    EXPECT_EQ(std::count(parent.heard.begin(), parent.heard.end(), EditCmd(EN_CHANGE)), 1) << "one change per stream";
    parent.heard.clear();
    // The first paragraph and its CR LF take 5 positions, so this selects the second word.
    edit.SetSel(5, 8);
    ASSERT_FALSE(parent.selections.empty());
    EXPECT_EQ(parent.selections.back().cpMin, 5);
    EXPECT_EQ(parent.selections.back().cpMax, 8);
    edit.SetSel(5, 8);
    // The list was cleared before the first of the two equal calls, so a count of 1 shows that the
    // second sent nothing.
    EXPECT_EQ(std::count(parent.heard.begin(), parent.heard.end(), Note(EN_SELCHANGE)), 1) << "same selection, silent";

    parent.resizes.clear();
    edit.RequestResize();
    ASSERT_EQ(parent.resizes.size(), 1u);
    // Kept as a copy, because the second request below adds another rectangle, against which the
    // bottom of this one is measured.
    const RECT short3 = parent.resizes.back();
    EXPECT_EQ(short3.left, 10);
    EXPECT_EQ(short3.top, 10);
    edit.SetSel(-1, 0);
    // Moves the caret to the end, with -1 again standing for the end of the text, so that the five
    // lines are added after it.
    edit.SetSel(edit.GetTextLength(), -1);
    edit.ReplaceSel(u"\r\n4\r\n5\r\n6\r\n7\r\n8");
    edit.RequestResize();
    EXPECT_GT(parent.resizes.back().bottom, short3.bottom) << "more lines ask for more room";

    parent.heard.clear();
    edit.SetFocus();
    CRichEditCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 200, 100, 240), &parent, 22));
    // Focus going to a second control is what makes the first one report its loss.
    other.SetFocus();
    EXPECT_NE(std::find(parent.heard.begin(), parent.heard.end(), EditCmd(EN_SETFOCUS)), parent.heard.end());
    EXPECT_NE(std::find(parent.heard.begin(), parent.heard.end(), EditCmd(EN_KILLFOCUS)), parent.heard.end());
}

// Answers the control's question about what to insert. It notes the format the control came with
// and then either refuses or writes its own choice back through the pointer, which is where the
// control reads it.
class PasteChooser : public IRichEditOleCallback {
public:
    HRESULT QueryAcceptData(COleDataObject*, UINT* format, BOOL really) override
    {
        // Noted before the refusal, so refused pastes are counted too, and before the overwrite,
        // so the list holds what the control asked and not what was chosen.
        asked.push_back(*format);
        if (!accept)
            return S_FALSE;
        *format = choose;
        (void)really;
        return S_OK;
    }
    std::vector<UINT> asked;
    bool accept = true;
    // 0 names no format and leaves the pick to the control; the drop test relies on this and gets
    // the RTF.
    UINT choose = 0;
};

TEST_F(RichEditTest, PasteGoesThroughTheCallbackThatChoosesTheFormat)
{
    const UINT rtf = RegisterClipboardFormat(u"Rich Text Format");
    ASSERT_TRUE(OpenClipboard(&parent));
    EmptyClipboard();
    const std::string bytes = "{\\rtf1 {\\b strong}}";
    // The two clipboard formats hold different words, so the text found after a paste tells which
    // of them was used.
    SetClipboardData(rtf, std::vector<BYTE>(bytes.begin(), bytes.end()));
    SetClipboardText(u"plain words");
    CloseClipboard();

    PasteChooser chooser;
    edit.SetOLECallback(&chooser);
    chooser.accept = false;
    edit.Paste();
    EXPECT_EQ(Text(), CString(u""));
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0], 0u) << "a plain paste asks for no format";

    chooser.accept = true;
    chooser.choose = CF_UNICODETEXT;
    edit.Paste();
    EXPECT_EQ(Text(), CString(u"plain words"));

    // Selects the words pasted before, so that the next paste replaces them instead of adding to
    // them.
    edit.SetSel(0, -1);
    chooser.choose = rtf;
    edit.Paste();
    EXPECT_EQ(Text(), CString(u"strong"));
    EXPECT_TRUE(edit.GetDocument(FALSE).paragraphs[0].runs[0].format.bold);

    // Copy puts the selection's RTF on the clipboard, hidden text and all.
    Load("{\\rtf1 a{\\v <tag>}b}");
    edit.SetSel(0, -1);
    edit.Copy();
    std::vector<BYTE> copied;
    ASSERT_TRUE(GetClipboardData(rtf, copied));
    EXPECT_NE(std::string(copied.begin(), copied.end()).find("\\v <tag>"), std::string::npos);
    CString visible;
    ASSERT_TRUE(GetClipboardText(visible));
    // The plain form leaves the hidden tag out, although the RTF form of the same copy carries it.
    EXPECT_EQ(visible, CString(u"ab"));
}

TEST_F(RichEditTest, DropsBringTheirOwnDataThroughTheCallback)
{
    ASSERT_TRUE(OpenClipboard(&parent));
    EmptyClipboard();
    // Differs from the dropped words, so a drop that read the clipboard instead of its own data
    // would show.
    SetClipboardText(u"from the clipboard");
    CloseClipboard();
    PasteChooser chooser;
    edit.SetOLECallback(&chooser);
    auto* widget = qobject_cast<QTextEdit*>(edit.GetImpl()->backend->Widget());
    ASSERT_NE(widget, nullptr);
    QMimeData data;
    data.setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 {\\i dropped}}"));
    data.setText(QStringLiteral("dropped"));
    // A scrolling Qt widget receives its drag events on the viewport, so they are sent there and
    // in the order of a real drag: enter, move, drop.
    QWidget* target = widget->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(Text(), CString(u"dropped"));
    ASSERT_FALSE(chooser.asked.empty());
    const RtfDocument d = edit.GetDocument(FALSE);
    ASSERT_FALSE(d.paragraphs[0].runs.empty());
    EXPECT_TRUE(d.paragraphs[0].runs[0].format.italic) << "the drop's RTF, chosen as for a paste";
}

TEST_F(RichEditTest, WindowFontBecomesTheFaceAndSizeOfAllTheText)
{
    // The loaded text starts with a bold run at 20 points, so the font must override run formats
    // and not only the default.
    Load("{\\rtf1 {\\f0\\fs40\\b big} small}");
    CFont font;
    // The size is in tenths of a point, so 100 asks for 10 points.
    ASSERT_TRUE(font.CreatePointFont(100, u"Verdana"));
    edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(&font), TRUE);
    // The height is in pixels and may be negative, hence the absolute value. Whole pixels make the
    // result differ from the nominal size: 13 pixels give 195 twips, not the 200 of exactly 10
    // points.
    const long twips = std::labs(font.Log().lfHeight) * 1440 / 96;
    edit.SetSel(0, -1);
    CHARFORMAT cf;
    const DWORD mask = edit.GetSelectionCharFormat(cf);
    EXPECT_EQ(mask & (CFM_FACE | CFM_SIZE | CFM_BOLD), CFM_FACE | CFM_SIZE | CFM_BOLD);
    EXPECT_EQ(CString(cf.szFaceName), CString(u"Verdana"));
    EXPECT_EQ(cf.yHeight, twips);
    EXPECT_EQ(cf.dwEffects & CFE_BOLD, 0u);
    CHARFORMAT def;
    edit.GetDefaultCharFormat(def);
    EXPECT_EQ(def.yHeight, twips);
}

// Return makes a new paragraph in the paragraph's and the caret's formats,
// every time: also on a paragraph left empty by the one before it, where
// the toolkit by itself would swallow the key and fall back to its default
// formats, so that the next words came out at another size. On an empty
// list item it ends the list and keeps the rest.
TEST_F(RichEditTest, ReturnMakesAParagraphInTheFormatsWhereItIsPressed)
{
    RtfCharFormat small;
    small.bold = true;
    small.halfPoints = 16;
    RtfParaFormat spaced;
    spaced.spaceAfter = 160;
    RtfParaFormat bulleted = spaced;
    bulleted.numbering = RtfNumbering::Bullet;
    bulleted.leftIndent = 360;
    bulleted.firstIndent = -360;
    bulleted.numberOffset = 360;
    // Three returns after the one loaded paragraph make four. On the bulleted one, two returns
    // make only two paragraphs, because the second return ends the list on the new empty item
    // instead of adding another.
    const struct {
        const char* name;
        RtfParaFormat format;
        int returns;
        std::vector<RtfNumbering> numbering;  // of each paragraph after
    } cases[] = {
        {"a blank paragraph between", spaced, 3, {RtfNumbering::None, RtfNumbering::None, RtfNumbering::None, RtfNumbering::None}},
        {"a list ended on its empty item", bulleted, 2, {RtfNumbering::Bullet, RtfNumbering::None}},
    };
    // Each row creates its own control in the same parent, so each needs an id of its own, apart
    // from the fixture's 21.
    int id = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRichEditCtrl typed;
        ASSERT_TRUE(typed.CreateEx(0, u"RichEdit20W", u"",
                                   WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_WANTRETURN,
                                   CRect(10, 120, 310, 300), &parent, id++));
        typed.StreamInBytes(SF_RTF, WriteRtf(Doc({Para({TextRun(u"Small", small)}, c.format)})));
        // Host shown and control focused before any key, since the keys below are given the host
        // and not this control.
        parent.ShowWindow(SW_SHOW);
        typed.SetFocus();
        // Ctrl+End puts the caret behind the loaded word, so the first return starts a new
        // paragraph and does not split the old one.
        InputEvents::KeyWith(parent, VK_END, FCONTROL);
        for (int r = 0; r < c.returns; ++r)
            InputEvents::Key(parent, VK_RETURN);
        InputEvents::Key(parent, 'X');

        const RtfDocument d = typed.GetDocument(FALSE);
        // Reports the RTF and goes on to the next row, where a fatal check would end the test; it
        // also guards the indexing below.
        if (d.paragraphs.size() != c.numbering.size() || d.paragraphs.back().runs.size() != 1) {
            ADD_FAILURE() << typed.StreamOutBytes(SF_RTF);
            continue;
        }
        for (std::size_t i = 0; i < d.paragraphs.size(); ++i) {
            EXPECT_EQ(d.paragraphs[i].format.spaceAfter, 160) << i;
            EXPECT_EQ(d.paragraphs[i].format.numbering, c.numbering[i]) << i;
            // Only the first and the last paragraph hold text. Of four, those at 1 and 2 must be
            // empty; of two, none.
            EXPECT_EQ(d.paragraphs[i].runs.empty(), i != 0 && i + 1 < d.paragraphs.size()) << i;
        }
        const RtfRun& x = d.paragraphs.back().runs[0];
        // The key is pressed without Shift, so it types the small letter.
        EXPECT_EQ(x.text, u"x");
        EXPECT_EQ(x.format.halfPoints, 16);
        EXPECT_TRUE(x.format.bold);
    }
}

TEST_F(RichEditTest, UndoTakesBackAnEditButNotALoad)
{
    Load("{\\rtf1 loaded}");
    // Loading leaves no undo step, so undo can never take the control back to before its document.
    EXPECT_FALSE(edit.CanUndo());
    edit.SetSel(0, 6);
    // TRUE makes the replacement undoable, which the two steps below depend on.
    edit.ReplaceSel(u"changed", TRUE);
    EXPECT_EQ(Text(), CString(u"changed"));
    ASSERT_TRUE(edit.CanUndo());
    edit.Undo();
    EXPECT_EQ(Text(), CString(u"loaded"));
}

} // namespace

// The limit bounds what the author types and pastes, never what the
// program sets.
TEST_F(RichEditTest, TheTextLimitCutsTypingAndPastesButNotSetText)
{
    edit.SetWindowText(u"0123456789");
    // The limit is below the ten characters already there; it must not cut them.
    edit.LimitText(8);
    EXPECT_EQ(Text().ToUtf8(), "0123456789");

    edit.SetWindowText(u"abc");
    edit.SetSel(1, 1);
    edit.ReplaceSel(u"XYZUVW");
    // Three characters are there and the limit is 8, so five of the six inserted ones fit and W is
    // dropped. The text behind the caret stays whole.
    EXPECT_EQ(Text().ToUtf8(), "aXYZUVbc") << "the paste's tail goes";

    auto* widget = qobject_cast<QTextEdit*>(edit.GetImpl()->backend->Widget());
    // Sent straight to the widget, as typing would arrive, because the limit has to hold there too
    // and not only in the control's own calls.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(widget, &key);
    EXPECT_EQ(Text().GetLength(), 8) << "typing at the limit adds nothing";

    // A limit of 0 does not mean that no text is allowed: it lifts the limit of 8, and the same
    // key event now adds its letter.
    edit.SendMessage(EM_EXLIMITTEXT, 0, 0);
    QApplication::sendEvent(widget, &key);
    EXPECT_EQ(Text().GetLength(), 9);
}

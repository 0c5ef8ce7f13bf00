// Every page content element writes its record and reads it back unchanged,
// in each of the three file encodings, and survives the clipboard's archive
// form.

#include "ElemTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cBullet.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cFigure.h"
#include "model/elements/cItsTrue.h"
#include "model/elements/cLink.h"
#include "model/elements/cTip.h"

#include <functional>

using namespace elemtest;

namespace {

// Texts are given in the form a read returns them: multi-line texts with
// CR LF line ends (a picture's caption with bare LF), one-line texts without.
std::vector<RoundTripCase> ContentCases()
{
    // A case names the element, and its lambda sets just the fields that matter to it. The
    // optional last argument gives the type code where one class stands for several kinds, as
    // cFigure does for LOGO1 and GLOSSFIG.
    return {
        Case<cBullet>("bullet", [](cBullet& e) {
            e.szText = kHtml;
            e.iLevel = 4;
            e.iKeepLines = 1;
        }),
        Case<cBullet>("bullet paragraph without text", [](cBullet& e) { e.iLevel = 0; }),
        Case<cLink>("link", [](cLink& e) {
            e.iTarget = 1;
            // The accented letter takes one byte in a Western single-byte code page, two in UTF-8
            // and one 16-bit unit in UTF-16, so a writer and a reader that disagree on the
            // encoding would give a different address here.
            e.szUrl = u"http://example.org/caf\u00e9?a=1&b=2";
            e.szText = u"Two\r\nlines\r\n";
        }),
        Case<cNetLink>("net link", [](cNetLink& e) { e.szUrl = u"http://example.org/"; }),
        Case<cFigure>("picture", [](cFigure& e) {
            e.szFile = u"caf\u00e9.png";
            e.szHeight = u"120";
            e.szWidth = u"50%";
            e.szCaption = u"A cat\non a mat\n";
            e.szOtherFiles = u"a.txt|b.txt\r\n";
        }),
        Case<cFigBull>("applet beside bullets", [](cFigBull& e) {
            e.iKind = FIG_APPLET;
            e.iAlign = 2;
            // Row 1 is blank in both parts but still counts, so the number of rows can't be
            // inferred from the rows that have text. The row count and the span differ, which
            // would show up a swap of the two.
            e.iRows = 2;
            e.iRowSpan = 5;
            e.szFile = u"app.jar";
            e.SetRow(0, u"speed", u"5");
            e.SetRow(1, u"", u"");
            e.szCaption = u"Main.class";
        }),
        Case<cFigure>("linked picture", [](cFigure& e) {
            e.iKind = FIG_LINKED;
            e.iLinkInPlace = 1;
            e.szFile = u"a.png";
            e.SetRow(0, u"http://example.org/", u"");
            e.szCaption = u"Go\n";
        }),
        Case<cFigure>("raw HTML", [](cFigure& e) {
            e.iKind = FIG_HTML;
            // With FIG_HTML, szFile holds the markup itself and not a path, so it follows the
            // multi-line rule and ends its lines with CR LF.
            e.szFile = u"<div>\r\n<p>x</p>\r\n</div>\r\n";
            e.szOtherFiles = u"x.css\r\n";
        }),
        Case<cFigure>("video", [](cFigure& e) {
            e.iKind = FIG_VIDEO;
            e.iRows = 1;
            e.szFile = u"v.mp4";
            e.SetRow(0, u"controls", u"controls");
            e.szCaption = u"Clip";
        }),
        Case<cFigure>("home-page logo", [](cFigure& e) { e.szFile = u"logo.png"; }, LOGO1),
        Case<cFigure>("glossary picture", [](cFigure& e) { e.szFile = u"term.png"; }, GLOSSFIG),
        Case<cAudio>("sound", [](cAudio& e) {
            e.iKind = 6;
            e.iPlayMode = 1;
            e.iHtml5 = 1;
            e.szFile = u"s.mp3";
            e.szAttr = u"loop";
            e.szCaption = u"Bird song";
        }),
        Case<cAudio>("side-bar sound without texts", [](cAudio&) {}, AUDIO2),
        Case<cTip>("tip", [](cTip& e) { e.szText = kHtml; }),
        Case<cItsTrue>("it's true", [](cItsTrue& e) { e.szText = kHtml; }),
    };
}

class ContentRoundTrip : public ::testing::TestWithParam<TextEncoding> {};

TEST_P(ContentRoundTrip, RecordReadsBackUnchanged)
{
    // The scope has to outlive both the write and the read, since the encoding is set around the
    // elements and not passed to the helper.
    EncodingScope scope(GetParam());
    ExpectRecordsReadBack(ContentCases());
}

// Google Test wants letters, digits and underscores in a parameter's name, so the encoding's
// number is put after a plain word.
INSTANTIATE_TEST_SUITE_P(Encodings, ContentRoundTrip, ::testing::Values(ENC_ANSI, ENC_UTF8, ENC_UNICODE),
    [](const auto& info) { return "Encoding" + std::to_string(info.param); });

TEST(ContentArchive, RecreatesEachClassByName)
{
    ExpectArchivesRecreateTheirClass(ContentCases());
}

TEST(ContentArchive, FigureRowsBeyondTheEditorsTwenty)
{
    cFigure figure;
    figure.iKind = FIG_OBJECT;
    figure.iRows = 23;
    // Rows count from 0, so 23 rows end at index 22 with the value v22, which is the row checked
    // below.
    for (int row = 0; row < 23; ++row)
        figure.SetRow(row, u"n" + CString(std::to_string(row)), u"v" + CString(std::to_string(row)));
    std::unique_ptr<cElem> copy = Unarchived(Archived(figure));
    auto* read = dynamic_cast<cFigure*>(copy.get());
    // A recreated object of another class gives null from the cast, and the fatal assertion stops
    // before the pointer is used.
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(23, read->iRows);
    EXPECT_EQ(CString(u"v22"), read->RowValue(22));
    EXPECT_EQ(Record(figure), Record(*read));
}

} // namespace

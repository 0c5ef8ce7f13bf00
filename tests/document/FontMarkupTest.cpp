// Font markup of the text styles: parsing start and end markup, colours by
// name and number, and building the markup again.

#include "document/FontMarkup.h"

#include <gtest/gtest.h>

namespace {

// Tables of literal markup drive ParseFontTag, ParseEndTag and BuildFontTag, and the results are
// compared as UTF-8 so that a mismatch prints readably. The parsers write through reference
// parameters, which the table tests fill with marker values beforehand; a marker that survives
// proves that the markup left that output alone. The closing test passes the builder's start
// markup to the parser, which holds the two directions together.
TEST(FontMarkup, ParseStartMarkup)
{
    // A COLORREF keeps red in its lowest byte, so #FF0000 is expected as 0x0000ff and #00a0ff as
    // 0xffa000. Three digits are doubled, while the two of #ab count as the number 0x0000ab, a
    // blue. Once a font tag is taken out the rest comes back in lower case; without one it keeps
    // its case.
    const struct {
        const char16_t* markup;
        const char16_t* face;  // "keep" when untouched
        long size;             // 9 when untouched
        COLORREF colour;       // 0x123456 when untouched
        const char16_t* rest;  // "keep" when untouched
    } cases[] = {
        {u"<FONT FACE=\"Arial\" SIZE=2 COLOR=#FF0000><B>", u"\"arial\"", 2, 0x0000ff, u"<b>"},
        {u"<font face=Verdana size=+3>", u"verdana", 3, 0x123456, u""},
        {u"<font size='-2' face='Times New Roman'>", u"'times new roman'", -2, 0x123456, u""},
        {u"<font color=\"Light Blue\">", u"keep", 9, 0xff0000, u""},
        {u"<font color=blue-green>", u"keep", 9, 0xff0000, u""},
        {u"<font color=Turquoise>", u"keep", 9, 0x00ff00, u""},
        {u"<font color=mauve>", u"keep", 9, 0x123456, u""},
        {u"<font color=#f00>", u"keep", 9, 0x0000ff, u""},
        {u"<font color='#00a0ff'>", u"keep", 9, 0xffa000, u""},
        {u"<font color=\"#ab\">", u"keep", 9, 0xab0000, u""},
        {u"<font size=big>", u"keep", 9, 0x123456, u""},
        {u"<i><font size=1>x</font></i>", u"keep", 1, 0x123456, u"<i>x</i>"},
        {u"<B>bold</B>", u"keep", 9, 0x123456, u"<B>bold</B>"},
        {u"   ", u"keep", 9, 0x123456, u"keep"},
        {u"", u"keep", 9, 0x123456, u"keep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.markup).ToUtf8());
        // Set anew for each case, since a value left by the case before would pass for an
        // untouched one.
        CString face = u"keep";
        long size = 9;
        COLORREF colour = 0x123456;
        CString rest = u"keep";
        ParseFontTag(c.markup, face, size, colour, rest);
        EXPECT_EQ(face.ToUtf8(), CString(c.face).ToUtf8());
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(rest.ToUtf8(), CString(c.rest).ToUtf8());
    }
}

TEST(FontMarkup, ParseEndMarkup)
{
    // Removing a font end tag also lower-cases the rest, but "</I>" without one returns as
    // written. Blank markup does not write to the output at all.
    const struct {
        const char16_t* markup;
        const char16_t* rest;
    } cases[] = {
        {u"</B></FONT>", u"</b>"},
        {u"</font></font>", u""},
        {u"</I>", u"</I>"},
        {u"  ", u"keep"},
    };
    for (const auto& c : cases) {
        CString rest = u"keep";
        ParseEndTag(c.markup, rest);
        EXPECT_EQ(rest.ToUtf8(), CString(c.rest).ToUtf8()) << CString(c.markup).ToUtf8();
    }
}

TEST(FontMarkup, Build)
{
    // Size 0 and an empty face each drop their attribute, and with both absent no font tag is
    // built. A positive size gets a plus sign. A face that brings its own quotes keeps them.
    const struct {
        const char16_t* face;
        long size;
        const char16_t* start;
        const char16_t* end;
    } cases[] = {
        {u"", 0, u"<b>", u"</b>"},
        {u"\"arial\"", 2, u"<font size=\"+2\" face=\"arial\" ><b>", u"</b></font>"},
        {u"Arial", 0, u"<font face=\"Arial\" ><b>", u"</b></font>"},
        // A face of two words stays one attribute value.
        {u"DejaVu Sans", 0, u"<font face=\"DejaVu Sans\" ><b>", u"</b></font>"},
        {u"'Times New Roman'", 0, u"<font face='Times New Roman' ><b>", u"</b></font>"},
        {u"Odd \"Name", 0, u"<font face=\"Odd &quot;Name\" ><b>", u"</b></font>"},
        {u"", -1, u"<font size=\"-1\" ><b>", u"</b></font>"},
    };
    for (const auto& c : cases) {
        CString start;
        CString end;
        BuildFontTag(c.face, c.size, u"<b>", u"</b>", start, end);
        EXPECT_EQ(start.ToUtf8(), CString(c.start).ToUtf8());
        EXPECT_EQ(end.ToUtf8(), CString(c.end).ToUtf8());
    }
}

// What the dialog writes reads back to the same face and size.
TEST(FontMarkup, BuiltMarkupReadsBack)
{
    CString start;
    CString end;
    // The face is passed with its quotes because the parser returns them as part of the value.
    BuildFontTag(u"\"georgia\"", -3, u"<i>", u"</i>", start, end);
    CString face;
    long size = 0;
    COLORREF colour = 0;
    CString rest;
    ParseFontTag(start, face, size, colour, rest);
    EXPECT_EQ(face.ToUtf8(), "\"georgia\"");
    EXPECT_EQ(size, -3);
    EXPECT_EQ(rest.ToUtf8(), "<i>");
}

} // namespace

// Upgrading old style-sheet selectors and mirroring style sheets for
// right-to-left languages.

#include "ElemTestKit.h"

#include "model/elements/CssText.h"

namespace {

// Drives the two style-sheet text functions through tables of input and expected output.
// UpgradeCssSelectors rewrites a CString in place, and its tables fix which selector forms are
// matched and in what order. MirrorCssRtl returns a new text and takes a direction, 1 for
// right-to-left and 0 for back. Its cases run as a round trip, the mirrored result being fed back
// in, so that the swap and the marker line must undo each other.
TEST(UpgradeCssSelectors, Cases)
{
    struct Case {
        const char* name;
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {"a qualified id before the general one", u".chapter #titleimg {", u"BODY.chapter .titleimg {"},
        {"the general id", u"#titleimg {", u"SPAN.titleimg {"},
        {"the up buttons keep their two ids", u"#upbtntop{} #upbtnbot{} #upbtn{}",
            u"#upbtntop{} #upbtnbot{} .upbtn{}"},
        {"title before a blank", u"#title {", u".title {"},
        {"title before a brace", u"#title{", u".title{"},
        {"an id no row names", u"#titlebar {", u"#titlebar {"},
        {"vertical centre", u"TD{vertical-align:center;}", u"TD{vertical-align:middle;}"},
        {"the row that starts a line", u"A{}\n.glossidx .sidetri{}", u"A{}\nBODY.glossidx SPAN.sidetri{}"},
        {"the same selector without the line feed", u".glossidx .sidetri{}", u".glossidx .sidetri{}"},
        {"a class that becomes an id", u".sndx{}", u"#sndx{}"},
        {"a later row works on an earlier row's result", u"SPAN#titletxt", u".titletxt"},
        {"case counts", u"#TITLEIMG #Bullet", u"#TITLEIMG #Bullet"},
        {"every occurrence", u"#bullet #bullet#bullet", u".bullet .bullet.bullet"},
        {"nothing to upgrade", u"BODY { color: red; }\r\n", u"BODY { color: red; }\r\n"},
        {"empty", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString text = c.in;
        // The result is 182 for every case, the empty text and the one with nothing to upgrade
        // included, so it can't be read as a count of replacements made.
        EXPECT_EQ(182, UpgradeCssSelectors(&text));
        EXPECT_EQ(CString(c.out), text);
    }
}

TEST(UpgradeCssSelectors, AWholeSheet)
{
    // The qualified and the bare form of one id stand in the same sheet: ".help #txtblk" must
    // become "BODY.help DIV.txtblk", while the bare "#txtblk" becomes ".txtblk". If the general
    // replacement ran first, the qualified selector would no longer be found.
    CString sheet = u".chapter #titleimg {}\n#link.step {}\n#linkdiv.tip {}\n#testans.testpref {}\n"
                    u".help #txtblk {}\n#txtblk {}\n#upbtntop {}\n#netlinkgrp {}\n";
    UpgradeCssSelectors(&sheet);
    EXPECT_EQ(CString(u"BODY.chapter .titleimg {}\nSPAN.link SPAN.step {}\nSPAN.tip DIV.linkdiv {}\n"
                      u"SPAN.testansgrp SPAN.testpref {}\nBODY.help DIV.txtblk {}\n.txtblk {}\n#upbtntop {}\n"
                      u"#groupnetlink {}\n"),
        sheet);
}

TEST(MirrorCssRtl, Cases)
{
    struct Case {
        const char* name;
        const char16_t* ltr;
        const char16_t* rtl;  // without the marker line
    };
    // Direction words are swapped inside longer words too, "bright" giving "bleft", unless the
    // word is a protected name. In ".txtleft { float: left; }" the class name therefore stays and
    // only the value turns into "right".
    const Case cases[] = {
        {"protected class, swapped value", u".txtleft { float: left; }", u".txtleft { float: right; }"},
        {"both ways", u"margin-left:1px; padding-right:2px", u"margin-right:1px; padding-left:2px"},
        {"protected names", u"copyright quizright txtright graphicleft graphicright rightans",
            u"copyright quizright txtright graphicleft graphicright rightans"},
        {"inside longer words", u"bright", u"bleft"},
        {"case counts", u"Left RIGHT", u"Left RIGHT"},
        {"no direction", u"A { color: red; }\r\n", u"A { color: red; }\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString mirrored = MirrorCssRtl(c.ltr, 1);
        EXPECT_EQ(CString(u"/* css_rtl */\r\n") + c.rtl, mirrored);
        // Mirroring back removes the marker and restores the text.
        EXPECT_EQ(CString(c.ltr), MirrorCssRtl(mirrored, 0));
    }
}

TEST(MirrorCssRtl, Marker)
{
    // Making a text right-to-left always adds the marker; callers look for
    // it first.
    EXPECT_EQ(CString(u"/* css_rtl */\r\n/* css_rtl */\r\nA{}"), MirrorCssRtl(u"/* css_rtl */\r\nA{}", 1));
    // Making it left-to-right removes every marker line, and only whole
    // marker lines.
    EXPECT_EQ(CString(u"A{}B{}/* css_rtl */"), MirrorCssRtl(u"/* css_rtl */\r\nA{}/* css_rtl */\r\nB{}/* css_rtl */", 0));
    // An empty text still gains the marker line, so the result is not empty.
    EXPECT_EQ(CString(u"/* css_rtl */\r\n"), MirrorCssRtl(u"", 1));
}

} // namespace

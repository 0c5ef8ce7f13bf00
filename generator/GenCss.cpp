// The site's style sheet: rules made from the course's fonts, colours,
// backgrounds and layout, then the eight style parts the course chose, and
// the landscape and portrait sheets of the two orientation parts.
//
// A style part is taken from the course's working css/ folder when the
// course has its own copy there, unchanged; otherwise from the program's
// css/ folder, each line brought up to the current selectors. Plain HTML
// sites get every part line in lower case.

#include "document/CTovrin1Doc.h"
#include "document/FontMarkup.h"
#include "document/StylePartFile.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "model/elements/CssText.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFont.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateFile.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// Options of the graphics set the sheet reads. The page, side-bar and menu
// options each hold two bits; bit 1 puts that area's background into the
// sheet (for the side bar also the glossary index's).
constexpr int kOptNoPageImage = 0;  // 1: no page background picture
constexpr int kOptPage = 1;
constexpr int kOptNoTitleColour = 2;  // 1: title tables keep no colour of their own
constexpr int kOptSide = 3;
constexpr int kOptMenu = 4;
constexpr int kOptNoSideImage = 7;  // not 0: no side-bar background picture
constexpr int kBackgroundInSheet = 2;

constexpr int kSlotListBullet = 18;
constexpr int kSlotBullet2 = 31;  // bullets of levels 2 to 6 follow

// Menu buttons that a graphics set may give pictures: the first slot of
// each pair, and the class stem of its text and picture variants.
struct MenuItem {
    int slot;
    const char16_t* stem;
};
constexpr MenuItem kMenuItems[] = {
    {42, u"home"}, {44, u"gloss"}, {46, u"help"}, {48, u"toc"}, {50, u"faq"}, {52, u"exit"},
};

constexpr const char16_t* kPageClasses[] = {
    u".bulletpage", u".tell", u".test", u".try",     u".exit", u".gloss", u".subpage", u".sbspage", u".chapter",
    u".trypage",    u".help", u".instr", u".faqs", u".map",  u".main",  u".quiz",    u".cert",    u".sst",
};

// The parts of the main sheet, in the order they are appended.
constexpr char16_t kMainParts[] = u"aecbdhfg";

CString VersionComment()
{
    CString line;
    line.Format(u"/* *nvlversion %s */\n", LoadResString(IDS_VERSION));
    return line;
}

CString PartName(const cCSS& css, char16_t letter)
{
    switch (letter) {
    case u'a': return css.GetStyleA();
    case u'b': return css.GetStyleB();
    case u'c': return css.GetStyleC();
    case u'd': return css.GetStyleD();
    case u'e': return css.GetStyleE();
    case u'f': return css.GetStyleF();
    case u'g': return css.GetStyleG();
    case u'h': return css.GetStyleH();
    case u'i': return css.GetStyleI();
    case u'j': return css.GetStyleJ();
    default: return CString();
    }
}

// The integer part of 1.2 to the power `step`, times 100, computed exactly
// as 100 * 6^s / 5^s (or 5^s / 6^s for a negative step). Steps beyond 20
// either way are taken as 20: font tags know seven sizes.
long SizePercent(int step)
{
    const int s = std::abs(step) > 20 ? 20 : std::abs(step);
    long long up = 100;
    long long down = 1;
    for (int i = 0; i < s; ++i) {
        up *= step > 0 ? 6 : 5;
        down *= step > 0 ? 5 : 6;
    }
    return static_cast<long>(up / down);
}

// A font element as the sheet uses it: its face ready for font-family (no
// double quotes, ';' as ','), its size step and its colours.
struct SheetFont {
    CString face;
    int step = 0;
    const cFont* font = nullptr;

    explicit SheetFont(const cFont& element) : font(&element)
    {
        CTovrin1Doc::FontTagToCss(element.szOpen, face, step);
        face.Remove(u'"');
        face.Replace(u';', u',');
    }
    long Percent() const { return SizePercent(step); }
};

// `rule` once per selector, its first "%s" the selector and its second the
// value.
CString ForEach(std::initializer_list<const char16_t*> selectors, const char16_t* rule, const CFormatArg& value)
{
    CString out;
    for (const char16_t* selector : selectors) {
        const CFormatArg args[] = {CFormatArg(selector), value, CFormatArg(0)};
        out.AppendFormatV(rule, args, 2);
    }
    return out;
}

CString PageFontRules(const SheetFont& f)
{
    CString out;
    out.Format(u"body {color:%s;}\nbody a {color:%s;}\nbody a:visited {color:%s;}\nbody a:hover {color:%s;}\n",
               HtmlColour(f.font->clrText), HtmlColour(f.font->clrLink), HtmlColour(f.font->clrVisited),
               HtmlColour(f.font->clrHover));
    CString block = u"{";
    if (!f.face.IsEmpty())
        block.AppendFormat(u"font-family:%s;", f.face);
    if (f.step != 0)
        block.AppendFormat(u"font-size:%ld%%;", f.Percent());
    block.AppendFormat(u"color:%s;", HtmlColour(f.font->clrText));
    block += u"}";
    if (block.GetLength() > 2)
        for (const char16_t* pageClass : kPageClasses)
            out.AppendFormat(u"body%s %s\n", pageClass, block);
    return out;
}

// The colour rules of a text, its links, visited links and links under the
// pointer, each step for every selector in turn.
CString ColourBlock(std::initializer_list<const char16_t*> selectors, const char16_t* link, const cFont& font)
{
    const CString a(link);
    const struct {
        CString tail;
        COLORREF colour;
    } steps[] = {{CString(), font.clrText},
                 {u" " + a, font.clrLink},
                 {u" " + a + u":visited", font.clrVisited},
                 {u" " + a + u":hover", font.clrHover}};
    CString out;
    for (const auto& step : steps)
        for (const char16_t* selector : selectors)
            out.AppendFormat(u"%s%s {color:%s;}\n", selector, step.tail, HtmlColour(step.colour));
    return out;
}

CString SideFontRules(const SheetFont& f)
{
    CString out;
    for (const char16_t* kind : {u"body", u"div"}) {
        const CString side = CString(kind) + u".side";
        const CString index = CString(kind) + u".glossidx";
        if (!f.face.IsEmpty())
            out.AppendFormat(u"%s {font-family:%s;}\n%s {font-family:%s;}\n", side, f.face, index, f.face);
    }
    if (f.step != 0)
        for (const char16_t* kind : {u"body", u"div"})
            out.AppendFormat(u"%s.side {font-size:%ld%%;}\n%s.glossidx {font-size:%ld%%;}\n"
                             u"%s.side A {font-size:%ld%%;}\n%s.glossidx A {font-size:%ld%%;}\n",
                             kind, f.Percent(), kind, f.Percent(), kind, f.Percent(), kind, f.Percent());
    out += ColourBlock({u"body.side", u"body.glossidx"}, u"A", *f.font);
    out += ColourBlock({u"div.side", u"div.glossidx"}, u"A", *f.font);
    return out;
}

// Without a side-bar font the side bar and the glossary index keep the
// colours their pages take without a sheet (gold text, white links), which
// read on the default side colour; the page's link colours would not.
CString DefaultSideColourRules()
{
    cFont side;
    side.clrText = RGB(0xff, 0xd7, 0x00);
    side.clrLink = RGB(0xff, 0xff, 0xff);
    side.clrVisited = RGB(0xff, 0xd7, 0x00);
    side.clrHover = RGB(0xff, 0xff, 0xff);
    return ColourBlock({u"body.side", u"body.glossidx"}, u"A", side) +
           ColourBlock({u"div.side", u"div.glossidx"}, u"A", side);
}

CString MenuFontRules(const SheetFont& f)
{
    CString out;
    if (!f.face.IsEmpty())
        out.AppendFormat(u"body.menu {font-family:%s;}\ndiv.menu {font-family:%s;}\n", f.face, f.face);
    if (f.step != 0) {
        out.AppendFormat(u"body.menu {font-size:%ld%%;}\nbody.menu a {font-size:%ld%%;}\n", f.Percent(), f.Percent());
        out.AppendFormat(u"div.menu {font-size:%ld%%;}\ndiv.menu a {font-size:%ld%%;}\n", f.Percent(), f.Percent());
    }
    out += ColourBlock({u"body.menu"}, u"a", *f.font);
    out += ColourBlock({u"div.menu"}, u"a", *f.font);
    return out;
}

// Where the side bar and the menu of a page without frames stand.
struct Geometry {
    int w = 0;          // layout number 0 to 8
    int s = 0;          // side size, signed
    int m = 0;          // menu size
    int gloss = 0;      // glossary index width, negative: the side size
    bool sideVertical = true;
    bool menuHorizontal = true;
    bool units = false;  // every chapter a unit of its own: no side bar

    int SidePlace() const { return w / 3; }  // 0 left or top, 1 none, 2 right or bottom
    int MenuPlace() const { return w % 3; }  // 0 bottom or right, 1 none, 2 top or left
};

int HeightPercent(int x)
{
    return (1000 - x) / 10;
}

int WidthPercent(int x)
{
    return (1200 - x) / 12;
}

CString Px(int value)
{
    CString text;
    text.Format(u"%dpx;", value);
    return text;
}

CString Percent(int value)
{
    CString text;
    text.Format(u"%d%%;", value);
    return text;
}

struct Margins {
    int top = 0;
    int right = 0;
    int bottom = 150;
    int left = 0;
};

CString SideDiv(const Geometry& g, Margins& margin)
{
    const int w = g.w;
    const int s = g.s;
    const int size = std::abs(s);
    const int m = g.m;
    if (g.SidePlace() == 1 || g.units)
        return u"display:none;";
    CString d;
    if (g.sideVertical) {
        d = u"width:" + Px(size) + u"position:absolute;";
        if (g.SidePlace() == 0) {
            margin.left = size;
            d += !g.menuHorizontal && s <= 0 ? u"left:" + Px(m) : CString(u"left:0;");
            d += s < 0 && w == 2 && g.menuHorizontal ? u"top:" + Px(m) + u"height:" + Percent(HeightPercent(m))
                                                     : CString(u"top:0;");
        } else {
            margin.right = size;
            d += s > 0 && w == 6 && !g.menuHorizontal ? u"right:" + Px(m) : CString(u"right:0;");
            d += s < 0 && w == 8 ? u"top:" + Px(m) : CString(u"top:0;");
        }
        d += g.menuHorizontal && (w == 6 || w == 8) && s < 0 ? u"height:" + Percent(HeightPercent(m))
                                                             : CString(u"height:100%;");
        return d;
    }
    d = u"height:" + Px(size);
    if (g.SidePlace() == 0) {
        d += u"position:absolute;";
        margin.top = size;
        if (s < 0 && w == 2)
            d += g.menuHorizontal ? u"left:0;top:" + Px(m) : u"top:0;left:" + Px(m);
        else
            d += u"top:0;";
    } else {
        d += u"position:fixed;";
        margin.bottom = 150 + size;
        if (s > 0 && w == 6 && g.menuHorizontal)
            d += u"bottom:" + Px(m);
        else if (s < 0 && w == 8 && !g.menuHorizontal)
            d += u"bottom:0;left:" + Px(m);
        else
            d += u"bottom:0;";
    }
    d += !g.menuHorizontal && w % 2 == 0 && s < 0 ? u"width:" + Percent(WidthPercent(m)) : CString(u"width:100%;");
    return d;
}

CString MenuDiv(const Geometry& g, Margins& margin)
{
    const int w = g.w;
    const int s = g.s;
    const int size = std::abs(s);
    const int m = g.m;
    const bool sideHorizontal = !g.sideVertical;
    if (g.MenuPlace() == 1)
        return u"display:none;";
    CString d;
    if (g.menuHorizontal) {
        d = u"height:" + Px(m);
        if (g.MenuPlace() == 2) {
            d += u"position:absolute;";
            margin.top += std::abs(m);
            d += sideHorizontal ? u"left:0;top:" : u"top:0;left:";
            d += s >= 0 && w == 2 && !g.units ? Px(size) : CString(u"0;");
        } else {
            margin.bottom += std::abs(m);
            d += sideHorizontal ? u"position:fixed;left:0;bottom:" : u"position:fixed;bottom:0;left:";
            const bool offset =
                !g.units && ((s > 0 && w == 0 && g.sideVertical) || (s < 0 && w == 6 && sideHorizontal));
            d += offset ? Px(size) : CString(u"0;");
        }
        d += g.sideVertical && !g.units && w % 2 == 0 && s > 0 ? u"width:" + Percent(WidthPercent(size))
                                                                : CString(u"width:100%;");
        return d;
    }
    d = u"width:" + Px(m) + u"position:absolute;";
    if (g.MenuPlace() == 0) {
        margin.right += std::abs(m);
        d += s > 0 && sideHorizontal && w == 0 && !g.units ? u"top:" + Px(size) : CString(u"top:0;");
        d += s < 0 && g.sideVertical && w == 6 && !g.units ? u"right:" + Px(size) : CString(u"right:0;");
    } else {
        margin.left += std::abs(m);
        if (s > 0 && w == 2 && !g.units)
            d += sideHorizontal ? u"left:0;top:" + Px(size) : u"top:0;left:" + Px(size);
        else
            d += u"top:0;left:0;";
    }
    d += sideHorizontal && !g.units && w % 2 == 0 && s > 0 ? u"height:" + Percent(HeightPercent(size))
                                                           : CString(u"height:100%;");
    return d;
}

CString FramelessRules(const Geometry& g)
{
    Margins margin;
    CString out;
    out.Format(u"div.side {z-index:3;%s}\n", SideDiv(g, margin));
    out += u"div.side .sidetri a img {border:none;}\n";
    out.AppendFormat(u"div.menu {z-index:2;%s}\n", MenuDiv(g, margin));
    out.AppendFormat(u"#pagediv {margin:%dpx %dpx %dpx %dpx;}\n", margin.top, margin.right, margin.bottom, margin.left);

    const int width = g.gloss < 0 ? std::abs(g.s) : g.gloss;
    int right = 0;
    int left = 0;
    CString index;
    if (g.SidePlace() == 1) {
        index = u"display:none;";
    } else if (g.SidePlace() == 0) {
        index = u"width:" + Px(width) + u"position:absolute;left:0;top:0;height:100%;";
        left = width;
    } else {
        index = u"width:" + Px(width) + u"position:absolute;right:0;top:0;height:100%;";
        right = width;
    }
    out.AppendFormat(u"div.glossidx {z-index:3;%s}\n", index);
    out.AppendFormat(u"body.gloss div #pagediv {margin:%dpx %dpx %dpx %dpx;}\n", 0, right, 0, left);
    return out;
}

CString BulletRules(const cGraphSet& set)
{
    CString out;
    out.Format(u"ol.bullet1 {list-style-image:url(\"images/%s\");}\n", set.szFile[kSlotListBullet]);
    out += u"ol.list {list-style-image:none;list-style-type:disc;}\n"
           u"ol.numlist {list-style-image:none;list-style-type:decimal;}\n"
           u"ol.letlist {list-style-image:none;list-style-type:upper-alpha;}\n";
    for (long level = 2; level <= 6; ++level)
        out.AppendFormat(u"ol.bullet%ld {list-style-image:url(\"images/%s\");}\n.bulletimg%ld {display:none}\n", level,
                         set.szFile[kSlotBullet2 + level - 2], level - 1);
    return out;
}

CString BoxColourRules(const cClassHead& head, COLORREF title, const cGraphSet& set)
{
    CString out;
    if (set.iOpt[kOptNoTitleColour] == 0)
        out.Format(u".bulletpage .titletable {background-color:%s}\n", HtmlColour(title));
    out.AppendFormat(u".bulletpage span.true .linkdiv{background-color:%s}\n"
                     u".bulletpage span.tip .linkdiv{background-color:%s}\n"
                     u".bulletpage span.step .linkdiv{background-color:%s}\n"
                     u".bulletpage span.try .linkdiv{background-color:%s}\n"
                     u".sbspage TR.sbsheadrow{background-color:%s}\n",
                     HtmlColour(head.clrTrue), HtmlColour(head.clrTip), HtmlColour(head.clrStep),
                     HtmlColour(head.clrTry), HtmlColour(head.clrStep));
    out.AppendFormat(u".bulletpage span.step span.linkdiv TABLE "
                     u"{background-color:%s;border:1px solid black;width:80%%;}\n",
                     HtmlColour(head.clrStep));
    out.AppendFormat(u".bulletpage span.try span.linkdiv table {background-color:%s;border:1px solid black;width:80%%}",
                     HtmlColour(head.clrTry));
    out += u"span.step span.linkdiv table td.firstcol {width:10%;}\n";
    return out;
}

CString MenuItemRules(const cGraphSet& set)
{
    CString out;
    for (const MenuItem& item : kMenuItems)
        out.AppendFormat(u".menu .%s%s {display:none}\n", item.stem, set.iFrom[item.slot] != 0 ? u"txt" : u"img");
    return out;
}

} // namespace

void CTovrin1Doc::FontTagToCss(const CString& markup, CString& face, int& size)
{
    CString text = markup;
    text.Trim();
    if (text.IsEmpty())
        return;
    text.MakeUpper();
    if (text.Find(u"<FONT") >= 0) {
        CString joined;
        for (int at = text.Find(u"<FONT"); at >= 0; at = text.Find(u"<FONT", at + 5)) {
            const int end = text.Find(u'>', at + 5);
            if (!joined.IsEmpty())
                joined += u' ';
            joined += end < 0 ? text.Mid(at + 5) : text.Mid(at + 5, end - at - 5);
        }
        text = joined;
    }
    text.MakeLower();
    long step = size;
    ReadFontAttributes(text, face, step, nullptr);
    size = static_cast<int>(step);
}

void CTovrin1Doc::AppendCssFragment(char16_t letter, const CString& variant, FILE* file)
{
    bool fromProgram = false;
    const CString path = StylePartFile::Of(*this).Locate(letter, variant, &fromProgram);
    if (path.IsEmpty())
        return;
    TemplateFile fragment(path);
    if (!fragment.IsOpen())
        return;

    if (!gen.skeleton)
        PreparePageSkeleton();
    const bool plain = Skeleton().IsPlainHtml() != 0;

    CString marker;
    marker.Format(u"/* *nv%c --------------------- */\n", letter);
    WriteTextString(file, marker);
    CString line;
    while (fragment.ReadLine(line)) {
        line.Remove(u'\r');
        if (line.IsEmpty() || line[line.GetLength() - 1] != u'\n')
            line += u'\n';
        if (fromProgram)
            UpgradeCssSelectors(&line);
        if (plain)
            line.MakeLower();
        WriteTextString(file, line);
    }
}

namespace {

// Where the site's encoding wants it, a sheet is written first into the
// run's private folder, then read back in the site's encoding (its first
// line with the byte-order mark as a character) and written with CR LF line
// ends into the site: each sheet takes its place there once.
CString SheetDraft(CTovrin1Doc& doc, const CString& sheet, bool rewrite)
{
    return rewrite ? doc.RunBuffer(u"css.tmp") : u"./" + sheet;
}

int RewriteSheetLines(CTovrin1Doc& doc, const CString& sheet)
{
    const CString draft = doc.RunBuffer(u"css.tmp");
    FILE* in = doc.OpenRunFile(draft, "rb");
    if (!in)
        return -1;
    // A sheet that cannot be made in the site is passed over, as when it
    // is written there directly.
    FILE* out = OpenFile(u"./" + sheet, "wb");
    if (out) {
        InEncodingScope encoding(doc.iHtmlEnc);
        CString line;
        while (ReadTextLine(in, line) != -1) {
            line.Replace(u"\n\n", u"\n");
            line.Remove(u'\r');
            line.Replace(u"\n", u"\r\n");
            WriteTextString(out, line);
        }
    }
    std::fclose(in);
    DeleteFile(draft);
    return doc.CloseRunFile(out, sheet);
}

} // namespace

int CTovrin1Doc::GenCss()
{
    if (!gen.skeleton)
        PreparePageSkeleton();
    OutEncodingScope encoding(iHtmlEnc);
    const bool rewrite = iHtmlEnc < ENC_UNICODE;
    int result = 0;

    const CString sheet = cssGen.szSheetName;
    if (FILE* file = OpenFile(SheetDraft(*this, sheet, rewrite), "wb")) {
        const cClassHead fallbackHead;
        const cClassHead& head = p_classHead ? *p_classHead : fallbackHead;
        const cGraphSet& set = graphSetGen;
        const bool frameless = gen.iFrameless == 1;

        WriteBom(file, iHtmlEnc);
        CString css = VersionComment() + u"/* Norvale generated stuff based on settings */\n\n";

        if (p_font)
            css += PageFontRules(SheetFont(*p_font));
        if (set.iOpt[kOptPage] & kBackgroundInSheet) {
            css += u"body {background:none;}\n";
            if (!set.iOpt[kOptNoPageImage])
                css.AppendFormat(u"body {background:URL(\"images/%s\");}\n", set.szFile[kSlotMainBack]);
            css.AppendFormat(u"body {background-color:%s;}\n", HtmlColour(set.clrBack));
        }
        if (p_font2)
            css += SideFontRules(SheetFont(*p_font2));
        else
            css += DefaultSideColourRules();
        if ((set.iOpt[kOptSide] & kBackgroundInSheet) || frameless) {
            css += u"body.side {background:none;}\nbody.glossidx {background:none;}\n";
            if (!set.iOpt[kOptNoSideImage]) {
                const CString& image = set.szFile[kSlotSideBack];
                css += ForEach({u"body.side", u"div.side"}, u"%s {background:URL(\"images/%s\");}\n", image);
                if (set.iOpt[kOptSide] & kBackgroundInSheet)
                    css += ForEach({u"body.glossidx", u"div.glossidx"}, u"%s {background:url(\"images/%s\");}\n",
                                   image);
            }
            css += ForEach({u"body.side", u"body.glossidx", u"div.side", u"div.glossidx"},
                           u"%s {background-color:%s;}\n", HtmlColour(clrSide));
        }
        if (p_font3)
            css += MenuFontRules(SheetFont(*p_font3));
        if ((set.iOpt[kOptMenu] & kBackgroundInSheet) || frameless) {
            css += u"body.menu {background:none;}\n";
            if (set.iFrom[kSlotMenuBack] != 0)
                css += ForEach({u"body.menu", u"div.menu"}, u"%s {background:url(\"images/%s\");}\n",
                               set.szFile[kSlotMenuBack]);
            css += ForEach({u"body.menu", u"div.menu"}, u"%s {background-color:%s;}\n", HtmlColour(clrServ));
        }
        if (frameless) {
            // A layout number outside 0 to 8 is taken as the nearer end.
            Geometry g;
            g.w = head.iFrame < 0 ? 0 : (head.iFrame > 8 ? 8 : head.iFrame);
            g.s = head.iSideWidth;
            g.m = head.iServHeight;
            g.gloss = head.iGlossWidth;
            g.sideVertical = head.iFramelessMode == 0;
            g.menuHorizontal = head.iFramelessMode2 == 0;
            g.units = gen.iChapUnits > 0 && ReportsThroughRunTime(gen.iReportMode);
            css += FramelessRules(g);
        }
        if (frameless && head.iFramelessMode != 0)
            css += u"div.side #logo {display:inline;}\ndiv.side table {display:inline;}\n"
                   u"div.side form {display:inline;}\ndiv.side table.branch {position:absolute;top:0;}\n"
                   u"div.side .sidetitle {display:inline;vertical-align:top;}\n";
        else
            css += u"#logo {display:block;}\n.sidetitle {display:block;}\n";
        if (cssGen.iLayout > 0)
            css += BulletRules(set);
        css += BoxColourRules(head, clrTitle, set);
        css += MenuItemRules(set);
        WriteTextString(file, css);

        for (const char16_t* letter = kMainParts; *letter; ++letter)
            AppendCssFragment(*letter, PartName(cssGen, *letter), file);

        if (CloseRunFile(file, sheet) != 0)
            result = -1;
        else if (rewrite && RewriteSheetLines(*this, sheet) != 0)
            result = -1;
    }

    const struct {
        char16_t letter;
        const char16_t* name;
    } orientations[] = {{u'i', u"nv_landscape.css"}, {u'j', u"nv_portrait.css"}};
    for (const auto& orientation : orientations) {
        CString variant = PartName(cssGen, orientation.letter);
        variant.Trim();
        if (variant.IsEmpty())
            continue;
        FILE* file = OpenFile(SheetDraft(*this, orientation.name, rewrite), "wb");
        if (!file)
            continue;
        WriteBom(file, iHtmlEnc);
        WriteTextString(file, VersionComment());
        AppendCssFragment(orientation.letter, PartName(cssGen, orientation.letter), file);
        if (CloseRunFile(file, orientation.name) != 0)
            result = -1;
        else if (rewrite && RewriteSheetLines(*this, orientation.name) != 0)
            result = -1;
    }
    return result;
}

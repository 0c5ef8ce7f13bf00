/*
 * Builds the frameset markup of a course's start page from the hub frame, an optional side bar, an
 * optional button bar and a "returns" frame. The layout number says where the bars stand, and the
 * sign of the side width says which frameset encloses the other. Text() prepares all fragments
 * first, then opens up to two framesets in two passes, adds the frames in the order the rows and
 * columns expect, and closes what is left. The writer's count of open framesets decides who gets
 * the load hook and how many closers are still due.
 */
#include "generator/StartFrameset.h"

#include "model/html/HtmlText.h"

#include <cstdlib>

namespace {

// Builds the text, counting the framesets left open.
class FramesetWriter {
public:
    explicit FramesetWriter(const StartFrameset& set) : m_set(set) {}

    int Open() const { return m_open; }

    // A frameset opener; the outermost gets the load hook and the LMS
    // attributes.
    void Opener(const CString& tag, const char16_t* hook)
    {
        m_text += tag;
        // Openers are passed without their closing '>' so that these attributes can still be
        // appended. Only the first opener meets a count of 0.
        if (m_open == 0) {
            if (!m_set.noLoadHook)
                m_text += hook;
            m_text += u" " + m_set.lmsAttrs;
        }
        m_text += u">\n";
        ++m_open;
    }
    void Add(const CString& text) { m_text += text; }
    void End()
    {
        m_text += u"</frameset>\n";
        --m_open;
    }
    // Text that closes a frameset itself.
    void AddClosing(const CString& text)
    {
        m_text += text;
        // The text must hold exactly one closing tag, wherever it stands in it; otherwise Finish()
        // would add too many or too few.
        --m_open;
    }
    // Closes what is still open.
    CString Finish()
    {
        while (m_open > 0)
            End();
        return m_text;
    }

private:
    // Held by reference, so the writer must not outlive the set; Text() keeps it as a local.
    const StartFrameset& m_set;
    CString m_text;
    int m_open = 0;
};

constexpr const char16_t* kHookSideLeft = u" OnLoad='javascript:loadstart();'";
constexpr const char16_t* kHook = u" onload='javascript:loadstart();'";

const char16_t* YesNo(int border)
{
    return border > 0 ? u"yes" : u"no";
}

// The title attribute of a frame, after a blank; none for an empty title.
CString TitleAttr(const CString& title)
{
    return title.IsEmpty() ? CString() : u" title=\"" + AttrEscape(title) + u"\"";
}

} // namespace

CString StartFrameset::Text() const
{
    // After this a negative `side` is always below -2. The sign picks the nesting and the absolute
    // value the width: -200 gives a 200 wide column inside the bar's frameset, 200 the same column
    // around it.
    const int side = sideWidth == -1 || sideWidth == -2 ? 0 : sideWidth;
    const int frame = layout < 0 || layout > 8 ? 7 : layout;
    const long width = std::labs(side);
    const bool hasSide = !sidePage.IsEmpty();
    const bool hasBar = !barPage.IsEmpty();
    const CString sideSrc = AttrEscape(sidePage);
    const CString barSrc = AttrEscape(barPage);

    // The border's sign survives only in `frameborder`: -3 gives border 3 with "no".
    CString sideLeft;
    sideLeft.Format(u"<frameset cols=\"%ld,*,0\" border=\"%ld\" framespacing=\"0\" frameborder=\"%s\" ", width,
        static_cast<long>(std::abs(sideBorder)), YesNo(sideBorder));
    CString sideRight;
    sideRight.Format(u"<frameset cols=\"*,%ld\" border=\"%ld\" framespacing=\"0\" frameborder=\"%s\"", width,
        static_cast<long>(sideBorder), YesNo(sideBorder));
    CString barBottom;
    barBottom.Format(u"<frameset rows=\"*,%ld,0\" border=\"%ld\" framespacing=\"0\" frameborder=\"%s\"",
        static_cast<long>(barHeight), static_cast<long>(barBorder), YesNo(barBorder));
    CString barTop;
    barTop.Format(u"<frameset rows=\"%ld,*,0\" border=\"%ld\" framespacing=\"0\" frameborder=\"%s\"",
        static_cast<long>(barHeight), static_cast<long>(barBorder), YesNo(barBorder));
    const CString sideName = u"name=\"sidebar\"" + TitleAttr(sideTitle);
    const CString barName = u"name=\"bottom\"" + TitleAttr(barTitle);
    CString returns;
    returns.Format(u"<frame src=\"\" name=\"returns\"%s onload=\"setaRes();\"/>\n", TitleAttr(returnsTitle));
    CString barFrame;
    barFrame.Format(u"<frame src=\"%s\" %s scrolling=\"no\" marginwidth=\"0\" marginheight=\"0\"/>\n", barSrc,
        barName);
    const CString barAndReturns = barFrame + returns + u"</frameset>\n";
    // For a side bar nested in the bar's frameset: the closer comes first, so that the bar becomes
    // a row below the side bar and hub rather than another column.
    CString closeAndBar;
    closeAndBar.Format(u"</frameset><frame src=\"%s\" %s scrolling=\"no\" marginwidth=\"0\" "
                       u"marginheight=\"0\"/>\n%s",
        barSrc, barName, returns);
    const CString filler = u"<frameset rows=\"*,1,0\" cols=\"*\" border=\"0\" framespacing=\"0\" frameborder=\"no\"";

    FramesetWriter out(*this);
    // The first pass opens the outer frameset, the second the inner one.
    const bool sideFirst = side >= 0;
    // Exactly one of the two passes is the side bar's: the first for a width of 0 or more, the
    // second for a negative one. The other pass belongs to the button bar.
    const auto sideStep = [&](int pass) { return pass == 1 ? sideFirst : side < -2; };
    if (frame <= 5) {
        bool sideOpen = false;
        for (int pass = 1; pass <= 2; ++pass) {
            if (sideStep(pass)) {
                // Layouts 0 to 2 show the side bar on the left; 3 to 5 leave it out even when it
                // has a page.
                if (hasSide && frame <= 2) {
                    sideOpen = true;
                    out.Opener(sideLeft, kHookSideLeft);
                    CString frameText;
                    frameText.Format(u"<frame src=\"%s\" %s\n marginwidth=\"0\" marginheight=\"0\"  "
                                     u"scrolling=\"auto\" />\n",
                        sideSrc, sideName);
                    out.Add(frameText);
                }
            } else if (hasBar && (frame == 0 || frame == 3)) {
                out.Opener(barBottom, kHook);
            } else if (hasBar && (frame == 2 || frame == 5)) {
                out.Opener(barTop + u"\n", kHook);
                out.Add(barFrame);
            }
        }
        // Without any bar the hub still needs a frameset around it, and the load hook an opener to
        // sit on.
        if (out.Open() == 0)
            out.Opener(filler + u" ", kHook);
        // Take layout 0, width -200 and both pages: the bar's frameset opens, then the side bar's,
        // so the count is 2. After the hub, `closeAndBar` closes the inner one and adds the bar
        // and returns frames; Finish() closes the outer one.
        out.Add(hubFrame);
        // The bar follows the side bar's frameset only when one is open
        // inside the bar's; else it would land outside every frameset.
        if (hasBar && (frame == 0 || frame == 3))
            out.AddClosing(side >= 0 || frame == 3 || !sideOpen ? barAndReturns : closeAndBar);
        else
            out.Add(returns);
        return out.Finish();
    }

    // Layouts 6 to 8 put the side bar on the right, so its frame can only follow the hub; the
    // passes just open its frameset.
    for (int pass = 1; pass <= 2; ++pass) {
        if (sideStep(pass)) {
            if (hasSide)
                out.Opener(sideRight, kHook);
            continue;
        }
        if (hasBar && frame == 6) {
            out.Opener(barBottom, kHook);
        } else if (hasBar && frame == 8) {
            out.Opener(barTop, kHook);
            out.Add(barFrame);
        }
        // Tested within the bar's pass, so with a negative width and no bar the filler opens first
        // and the side bar's frameset goes inside it.
        if (out.Open() == 0)
            out.Opener(filler, kHook);
    }
    out.Add(hubFrame);
    if (hasBar && frame == 6 && side >= 0)
        out.AddClosing(barAndReturns);
    // Here the bar's frameset is the inner one and must be closed before the side bar's frame is
    // added, or that frame would become one of its rows.
    if (hasBar && frame == 8 && side >= 0) {
        out.Add(returns);
        out.End();
    }
    if (hasSide) {
        CString frameText;
        frameText.Format(u"<frame  src=\"%s\" %s marginwidth=\"0\" marginheight=\"0\"  "
                         u"scrolling=\"auto\"/>\n",
            sideSrc, sideName);
        out.Add(frameText);
        if (frame == 7)
            out.Add(returns);
        out.End();
    }
    // With the bar outside, the returns frame waits until the side bar's frameset is closed, to
    // fill the bar's third row.
    if (hasBar && frame == 8 && side < 0) {
        out.Add(returns);
        out.End();
    }
    if (hasBar && frame == 6 && side < -2)
        out.AddClosing(barAndReturns);
    return out.Finish();
}

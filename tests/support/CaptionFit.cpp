#include "support/CaptionFit.h"

#include "platform/window/DC.h"
#include "platform/window/Wnd.h"

#include <algorithm>

namespace {

// The caption a person reads: the first line (a tip may follow a line
// feed), without the access key's '&'.
CString Readable(CString text)
{
    const int feed = text.Find(u'\n');
    if (feed >= 0)
        text = text.Left(feed);
    text.Replace(u"&&", u"\x1");
    text.Remove(u'&');
    text.Replace(u"\x1", u"&");
    return text;
}

struct Room {
    bool measured = false;
    int width = 0;      // for the text
    bool wraps = false; // may take more lines, as tall as the control
};

Room RoomOf(CWnd& control, const CRect& r)
{
    const CString kind = control.GetClassName();
    const DWORD style = control.GetStyle();
    if (kind.CompareNoCase(u"STATIC") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        if (type > SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
            return {};
        return {true, static_cast<int>(r.Width()), type <= SS_RIGHT};
    }
    if (kind.CompareNoCase(u"BUTTON") != 0)
        return {};
    const DWORD type = style & BS_TYPEMASK;
    // The layer's drawn text buttons keep their caption inside a 2-pixel
    // edge and a 4-pixel padding.
    if (type == BS_OWNERDRAW)
        return {true, static_cast<int>(r.Width()) - 12, false};
    const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
    // The button's edge, or the box or circle with its gap.
    const int frame = push ? 6 : 16;
    return {true, static_cast<int>(r.Width()) - frame, type != BS_GROUPBOX && (style & BS_MULTILINE) != 0};
}

} // namespace

std::vector<CString> CurrentCaption(CWnd& control) { return {control.GetWindowText()}; }

std::vector<std::string> CutCaptions(CWnd& dialog, const ShownTexts& texts, bool hiddenToo)
{
    std::vector<std::string> cut;
    CClientDC dc(&dialog);
    dc.SelectObject(dialog.GetFont());
    const int line = dc.GetTextExtent(u"Xg").cy;
    for (CWnd* control : dialog.Children()) {
        if (!hiddenToo && !(control->GetStyle() & WS_VISIBLE))
            continue;
        CRect r;
        control->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        const Room room = RoomOf(*control, r);
        if (!room.measured)
            continue;
        for (const CString& raw : texts(*control)) {
            const CString text = Readable(raw);
            if (text.IsEmpty())
                continue;
            bool fits = true;
            CSize needed = dc.GetTextExtent(text);
            if (room.wraps) {
                CRect wrapped(0, 0, room.width, 0);
                dc.DrawText(text, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
                needed = CSize(wrapped.Width(), wrapped.Height());
                fits = wrapped.Width() <= room.width && wrapped.Height() <= std::max<int>(r.Height(), line);
            } else {
                fits = needed.cx <= room.width;
            }
            if (!fits)
                cut.push_back("control " + std::to_string(control->GetDlgCtrlID()) + " \"" + text.ToUtf8() + "\" needs " +
                              std::to_string(needed.cx) + "x" + std::to_string(needed.cy) + ", has " +
                              std::to_string(room.width) + "x" + std::to_string(r.Height()));
        }
    }
    return cut;
}

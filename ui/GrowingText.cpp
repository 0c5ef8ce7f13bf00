#include "ui/GrowingText.h"

#include "platform/window/DC.h"
#include "platform/window/Wnd.h"

#include <algorithm>
#include <string_view>

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r';
}

// Where a cut leaves a path readable: after a folder separator, a dot, a
// dash or an underscore.
bool IsSeparator(char16_t c)
{
    return std::u16string_view(u"/\\.-_").find(c) != std::u16string_view::npos;
}

// The longest start of `word` that fits `width`, at least one character.
int FittingLength(const CDC& dc, const CString& word, int width)
{
    int low = 1;
    int high = word.GetLength();
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (dc.GetTextExtent(word.Left(middle)).cx <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// The text with each word wider than a line (a path has no blanks to wrap
// at) cut into lines that fit, after a separator in the second half of the
// line where there is one; the line breaks at blanks stay the control's.
CString BreakLongWords(const CString& text, const CDC& dc, int width)
{
    CString out;
    const int length = text.GetLength();
    for (int at = 0; at < length;) {
        if (IsBlank(text[at])) {
            out += text[at++];
            continue;
        }
        int end = at;
        while (end < length && !IsBlank(text[end]))
            ++end;
        CString word = text.Mid(at, end - at);
        while (word.GetLength() > 1 && dc.GetTextExtent(word).cx > width) {
            const int fit = FittingLength(dc, word, width);
            int cut = fit;
            for (int k = fit; k > fit / 2; --k) {
                if (IsSeparator(word[k - 1])) {
                    cut = k;
                    break;
                }
            }
            out += word.Left(cut) + u"\n";
            word = word.Mid(cut);
        }
        out += word;
        at = end;
    }
    return out;
}

} // namespace

CRect RectInDialog(CWnd& dialog, CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    dialog.ScreenToClient(&r);
    return r;
}

void ShowGrowingText(CWnd& dialog, CWnd& control, const CString& text, std::initializer_list<CWnd*> below)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(control.GetFont() ? control.GetFont() : dialog.GetFont());
    const CRect room = RectInDialog(dialog, control);
    const CString shown = BreakLongWords(text, dc, room.Width());
    control.SetWindowText(shown);

    CRect needed(0, 0, room.Width(), 0);
    dc.DrawText(shown, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    const int extra = needed.Height() - room.Height();
    if (extra <= 0)
        return;
    control.MoveWindow(CRect(room.left, room.top, room.right, room.bottom + extra));
    for (CWnd* other : below) {
        CRect r = RectInDialog(dialog, *other);
        r.OffsetRect(0, extra);
        other->MoveWindow(r);
    }
    CRect box;
    dialog.GetWindowRect(&box);
    const int top = std::max(0L, static_cast<long>(box.top - extra / 2));
    dialog.MoveWindow(CRect(box.left, top, box.right, top + box.Height() + extra));
}

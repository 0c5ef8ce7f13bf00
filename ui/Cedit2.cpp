/*
 * Runs a rich edit field that holds an element's HTML as source or as rich text; iForm tells
 * which, and szHtml carries the text between the two. Text comes in through Show, SetHTML or
 * ShowAgain and goes out through GetHTML, which converts back when the rich form is on. A pass
 * over the text is bracketed by StartSourcePass and ReturnTo. Focus notifications drive the size:
 * gaining the focus grows the field with its tab strip, resize requests adjust it, and losing the
 * focus brings the home size back. That size comes from rcHome, so Setup or SaveHomeRect has to
 * run before the field takes part in this.
 */
#include "ui/Cedit2.h"

#include "document/CTovrin1Doc.h"
#include "document/FontMarkup.h"
#include "model/elements/cFont.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/RoundHalfUp.h"
#include "platform/window/BackgroundPresses.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Menu.h"
#include "platform/window/TabCtrl.h"
#include "platform/window/WaitCursor.h"
#include "resources/menus/richedit.h"
#include "ui/BoxPlace.h"
#include "ui/Cedit2Doc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>

namespace {

// The notifications a control asks for while it is set up or focused.
constexpr DWORD kEditMask = ENM_CHANGE | ENM_SCROLL | ENM_SELCHANGE;
constexpr DWORD kEditMaskMore = 0x40703;
constexpr DWORD kCreateMask = 0x80005;
constexpr int kMinFocusedHeight = 310;
constexpr int kMaxFocusedHeight = 800;

// Blank lines inside script blocks go, and their line ends become LF, so
// that a script survives the page writers' line handling unchanged.
CString CleanScriptBlocks(CString text)
{
    // Positions found in the lower-cased copy are used in text itself, so the two have to match
    // character for character; the copy is therefore made again after each block is put back.
    CString lower = text;
    lower.MakeLower();
    int from = 0;
    for (;;) {
        const int start = lower.Find(u"<script", from);
        if (start < 0)
            break;
        const int close = lower.Find(u"</script", start + 7);
        // Without a closing tag the block runs to the end of the text. Otherwise it ends just
        // inside the closing tag, and the search goes on from there, where the rest of that tag
        // can't be taken for a new opening.
        const int end = close < 0 ? text.GetLength() : std::min(text.GetLength(), close + 3);
        CString block = text.Mid(start, end - start);
        block.Replace(u"\r\n", u"\n");
        // One replacement turns four line feeds into two, so it is repeated until no pair is left.
        while (block.Find(u"\n\n") >= 0)
            block.Replace(u"\n\n", u"\n");
        text = text.Left(start) + block + text.Mid(end);
        lower = text;
        lower.MakeLower();
        from = start + block.GetLength();
    }
    return text;
}

// The value of an attribute in collected font attributes: after the next
// "=" following the name, a quoted value to its closing quote (quotes
// kept), any other up to the first of the stop words (or the end).
CString AttributeValue(const CString& attrs, int namePos, std::initializer_list<const char16_t*> stops)
{
    const int eq = attrs.Find(u'=', namePos);
    if (eq < 0)
        return CString();
    int first = eq + 1;
    while (first < attrs.GetLength() && attrs[first] == u' ')
        ++first;
    if (first < attrs.GetLength() && (attrs[first] == u'"' || attrs[first] == u'\'')) {
        const int close = attrs.Find(attrs[first], first + 1);
        if (close > first)
            return attrs.Mid(first, close + 1 - first);
    }
    // An unquoted value, or one whose quote never closes, ends at the nearest stop word:
    // "face=arial size=3" with the stop "size" gives "arial " with its blank, which ParseFontTags
    // trims.
    int end = attrs.GetLength();
    for (const char16_t* stop : stops) {
        const int at = attrs.Find(stop, eq + 1);
        if (at >= 0 && at < end)
            end = at;
    }
    return attrs.Mid(eq + 1, end - eq - 1);
}

// Losing the focus leaves this set; OnDestroy and the destructor clear it, so that it doesn't
// outlive its control.
Cedit2* g_lastFocused = nullptr;

// The result is in the coordinates MoveWindow takes for a child window. Without a parent it stays
// in screen coordinates.
CRect RectInParent(const CWnd& wnd)
{
    CRect r;
    wnd.GetWindowRect(&r);
    if (CWnd* parent = wnd.GetParent())
        parent->ScreenToClient(&r);
    return r;
}

} // namespace

BEGIN_MESSAGE_MAP(Cedit2, CRichEditCtrl)
    ON_WM_DESTROY()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(ID_RICH_PASTE, OnPasteCommand)
    ON_COMMAND(ID_RICH_CUT, OnEditCut)
    ON_COMMAND(ID_RICH_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_RICH_CUT, OnUpdateEditCutCopy)
    ON_UPDATE_COMMAND_UI(ID_RICH_COPY, OnUpdateEditCutCopy)
    ON_UPDATE_COMMAND_UI(ID_RICH_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlwaysOn)
    ON_UPDATE_COMMAND_UI(ID_OLE_INSERT_NEW, OnUpdateNoObjects)
    ON_UPDATE_COMMAND_UI(ID_OLE_EDIT_PROPERTIES, OnUpdateNoObjects)
END_MESSAGE_MAP()

Cedit2::Cedit2() = default;

// The control owns the pictures in lstPict and deletes them here. p_oleDoc is null by now if
// OnDestroy has run, and deleting null does nothing.
Cedit2::~Cedit2()
{
    StopWatchingBackgroundPresses(this);
    if (g_lastFocused == this)
        g_lastFocused = nullptr;
    while (!lstPict.IsEmpty())
        delete lstPict.RemoveHead();
    delete p_oleDoc;
}

// Null when there is no parent or the parent is no Cedit2Host, so callers test the result before
// using it.
Cedit2Host* Cedit2::GetHost() const { return dynamic_cast<Cedit2Host*>(GetParent()); }

Cedit2* Cedit2::LastFocused() { return g_lastFocused; }

void Cedit2::PreSubclassWindow()
{
    CRichEditCtrl::PreSubclassWindow();
    Attached();
}

void Cedit2::OnWindowCreated()
{
    CRichEditCtrl::OnWindowCreated();
    Attached();
}

// Reached from PreSubclassWindow and from OnWindowCreated. The null test keeps a second run from
// leaking the first Cedit2Doc, and since OnDestroy resets the pointer, a window attached later
// gets a new one.
void Cedit2::Attached()
{
    if (!p_oleDoc)
        p_oleDoc = new Cedit2Doc;
    SetEventMask(kCreateMask);
    SetOLECallback(this);
    DragAcceptFiles(TRUE);
    SetOptions(ECOOP_OR, 0xC001);
    if (Cedit2Host* host = GetHost())
        p_tabs = host->GetFormTabs();
}

void Cedit2::SetEditMask()
{
    SetEventMask(kEditMask);
    SetEventMask(GetEventMask() | kEditMaskMore);
}

CString Cedit2::AsShown(CString text)
{
    // Everything goes to LF first, so that both kinds of line end come out as CR LF below;
    // replacing LF straight away would turn CR LF into CR CR LF.
    text.Replace(u"\r\n", u"\n");
    // A text read back from the project ends with its record's line end,
    // which the author never typed: shown, it would be an empty last line
    // that Ctrl+End and a click below the text put the caret on. It is kept
    // aside and given back with the text (WithRecordEnd).
    m_recordEnd = !text.IsEmpty() && text[text.GetLength() - 1] == u'\n';
    if (m_recordEnd)
        text = text.Left(text.GetLength() - 1);
    text.Replace(u"\n", u"\r\n");
    return text;
}

void Cedit2::SetHTML(CString text)
{
    CWaitCursor wait;
    szHtml = AsShown(text);
    szOrig = szHtml;
    iForm = 1;
    ShowSource();
}

void Cedit2::ShowAgain(CString text)
{
    CWaitCursor wait;
    // This comes before the comparison, because AsShown also renews m_recordEnd, which is needed
    // even when the field is left as it is.
    text = AsShown(text);
    // The place has to be taken while the old text is still in the control, since PutPlace works
    // out the change from that text.
    const Place place = TakePlace();
    if (iForm != 0) {
        if (text == place.text)
            return;
        szHtml = text;
        ShowSource();
    } else {
        szHtml = text;
        RichFromHtml();
    }
    PutPlace(place);
}

void Cedit2::Show(const CString& text, Showing how)
{
    if (how == Showing::WhereHeld) {
        // In the rich form the control's own text has no markup, so the comparison is with szHtml.
        // AsShown sets m_recordEnd here, and the call below sets it again from the same text, with
        // the same outcome.
        const CString held = iForm != 0 ? GetTextRange(0, -1) : szHtml;
        how = AsShown(text) == held ? Showing::Again : Showing::Anew;
    }
    if (how == Showing::Again)
        ShowAgain(text);
    else
        SetHTML(text);
}

Cedit2::Place Cedit2::TakePlace() const
{
    Place place;
    GetSel(place.start, place.end);
    place.firstLine = GetFirstVisibleLine();
    place.form = iForm;
    place.text = GetTextRange(0, -1);
    return place;
}

void Cedit2::PutPlace(const Place& place)
{
    // Offsets into the source mean nothing in the rich text, nor the other way round, so a place
    // from the other form is dropped.
    if (place.form != iForm)
        return;
    const CString now = GetTextRange(0, -1);
    SetSel(BoxPlace::Carried(place.start, place.text, now), BoxPlace::Carried(place.end, place.text, now));
    LineScroll(place.firstLine - GetFirstVisibleLine());
}

void Cedit2::RichFromHtml()
{
    Cedit2Host* host = GetHost();
    Cedit2* formatted = host ? host->p_edit : nullptr;
    ShowSource();
    HtmlToRtf();
    if (host)
        host->p_edit = formatted;
}

void Cedit2::Setup(CTovrin1Doc* doc, int rootPaths)
{
    iRootPaths = rootPaths;
    p_ownerDoc = doc;
    // The rest runs once. A later call could come while the field is grown, and would then take
    // the grown rectangle for the home one.
    if (!iFirstSetup)
        return;
    if (Cedit2Host* host = GetHost())
        p_tabs = host->GetFormTabs();
    rcHome = RectInParent(*this);
    // The control shows the source whatever the dialog's form: its form
    // follows the text shown.
    iForm = 1;
    iFixSource = 1;
    ModifyStyle(0, WS_VSCROLL);
    ShowText(szHtml);
    if (auto* tabs = dynamic_cast<CTabCtrl*>(p_tabs))
        tabs->SetCurSel(1);
    SetEditMask();
    SetOLECallback(this);
    iFirstSetup = 0;
}

void Cedit2::SaveHomeRect()
{
    rcHome = RectInParent(*this);
    // The shift changes the position alone. GrownBottom, OnRequestResize and OnKillFocusNotify
    // read only the width and height of rcHome, so it doesn't alter the sizes they work out.
    rcHome.OffsetRect(0, 24);
}

CString Cedit2::GetHTML()
{
    if (iForm != 0) {
        GetSourceText();
        // The clean-up works on a copy: szHtml and the field keep the blank lines of a script, and
        // only the returned text loses them.
        return WithRecordEnd(CleanScriptBlocks(szHtml));
    }
    // A store (every save runs one) leaves the author in the rich form where
    // they were: the HTML is taken as the source tab takes it, and the rich
    // text made from it again as the rich tab makes it.
    const Place place = TakePlace();
    RtfToHtml();
    // A copy of its own, so that the result doesn't depend on what making the rich text again does
    // with szHtml.
    const CString html = szHtml;
    RichFromHtml();
    PutPlace(place);
    return WithRecordEnd(CleanScriptBlocks(html));
}

CString Cedit2::WithRecordEnd(CString html) const
{
    if (m_recordEnd && !html.IsEmpty() && html[html.GetLength() - 1] != u'\n')
        html += u"\r\n";
    return html;
}

void Cedit2::CommitIfFocused()
{
    if (GetFocus() != this)
        return;
    // The focus doesn't move here: the kill-focus handling is called directly for its shrinking,
    // with the flag set for the focus notification that comes next.
    iCommitting = 1;
    OnKillFocusNotify();
}

Cedit2::Place Cedit2::StartSourcePass(CString& html)
{
    const Place place = TakePlace();
    if (iForm != 0) {
        GetSourceText();
    } else {
        // The order matters: ShowSource replaces the rich content by szHtml, so szHtml has to be
        // made from that content first.
        RtfToHtml();
        ShowSource();
        iForm = 1;
    }
    html = WithRecordEnd(szHtml);
    return place;
}

void Cedit2::ReturnTo(const Place& place)
{
    if (place.form == 0 && iForm != 0) {
        // What a pass replaced is in the control alone until it is read back; RichFromHtml would
        // otherwise convert the szHtml from before the pass.
        GetSourceText();
        RichFromHtml();
        // Set before PutPlace, which ignores a place whose form differs from iForm.
        iForm = 0;
    }
    PutPlace(place);
}

void Cedit2::GetSourceText()
{
    CWaitCursor wait;
    szHtml = GetTextRange(0, -1);
    iStreamLength = szHtml.GetLength();
}

void Cedit2::ShowPlain(const CString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.GetLength()) * 2);
    // Each UTF-16 unit goes out low byte first, as the Unicode text stream expects: U+0416 becomes
    // the bytes 16 04.
    for (char16_t ch : text.str()) {
        bytes.push_back(static_cast<char>(ch & 0xFF));
        bytes.push_back(static_cast<char>(ch >> 8));
    }
    StreamInBytes(SF_TEXT | SF_UNICODE, bytes);
    Invalidate();
}

void Cedit2::ShowText(const CString& text)
{
    ShowPlain(text);
    RequestResize();
    SetSel(0, 0);
}

// iForm is left alone, because RichFromHtml passes through here on its way to the rich form.
// SetHTML, StartSourcePass and OnDestroy, which turn to source for good, set it themselves.
void Cedit2::ShowSource()
{
    ShowText(szHtml);
    if (CWnd* parent = GetParent())
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(parent->GetFont()), TRUE);
    SetBackgroundColor(FALSE, 0xFFFFFF);
    RequestResize();
}

void Cedit2::RevertText()
{
    ShowText(szOrig);
    szHtml = szOrig;
    SetBackgroundColor(FALSE, 0xFFFFFF);
    RequestResize();
}

// Splits the markup in two: what stands inside font tags is gathered in attrs, the rest in
// otherTags. "<b><font size=2>" gives "size=2 " and "<b>". The values are then looked up in attrs.
// face, sizeStep and colour are not reset when their attribute is missing, so the caller puts its
// defaults in them first.
void Cedit2::ParseFontTags(CString text, CString& face, long& sizeStep, CString& otherTags, COLORREF& colour,
                           int& colourFound, int& faceFound, int& sizeFound)
{
    text.Trim();
    CString lower = text;
    lower.MakeLower();
    otherTags.Empty();
    CString attrs;
    int pos = lower.Find(u"font");
    if (pos < 0) {
        otherTags = text;
    } else {
        int previousEnd = 0;
        while (pos >= 0) {
            int tagEnd = lower.Find(u'>', pos);
            if (tagEnd < 0)
                tagEnd = lower.GetLength();
            // A closing font tag has nothing after its name and adds only the blank below, yet it
            // is cut out of otherTags like an opening one.
            if (pos + 5 < tagEnd)
                attrs += lower.Mid(pos + 5, tagEnd - pos - 5);
            attrs += u" ";
            // Goes back to the "<" of the tag, but not past the end of the previous one. If there
            // is none, the cut starts at the word itself.
            int open = pos;
            while (open > previousEnd && lower[open] != u'<')
                --open;
            if (lower[open] != u'<')
                open = pos;
            if (open > previousEnd)
                otherTags += text.Mid(previousEnd, open - previousEnd);
            // A tag without ">" ends at the end of the text, and the minimum keeps the position
            // from going one past it.
            previousEnd = std::min(tagEnd + 1, lower.GetLength());
            pos = lower.Find(u"font", previousEnd);
        }
        otherTags += text.Mid(previousEnd);
    }

    if (const int at = attrs.Find(u"face"); at >= 0) {
        CString value = AttributeValue(attrs, at, {u"color", u"size"});
        // Of a list such as "Arial, Helvetica" the first name is taken. The cut leaves the opening
        // quote without its partner, and the replacement and Trim below remove it.
        if (const int comma = value.Find(u','); comma >= 0)
            value = value.Left(comma);
        value.Replace(u"\"", u" ");
        value.Trim();
        value.MakeLower();
        face = value;
        faceFound = 1;
    }
    if (const int at = attrs.Find(u"color"); at >= 0) {
        CString value = AttributeValue(attrs, at, {u"face"});
        value.Remove(u'"');
        value.Remove(u'\'');
        value.Trim();
        if (const int hash = value.Find(u'#'); hash >= 0) {
            unsigned long number = 0;
            int digits = 0;
            for (int i = hash + 1; i < value.GetLength() && digits < 8 && std::iswxdigit(value[i]); ++i, ++digits)
                number = number * 16 + static_cast<unsigned long>(std::iswdigit(value[i]) ? value[i] - u'0'
                                                                                           : (value[i] | 0x20) - u'a' + 10);
            // Padding to six digits fills a short number from the left: "#80" becomes "000080", so
            // red 0, green 0, blue 128, while "#ff8000" gives 255, 128, 0.
            char six[16];
            std::snprintf(six, sizeof six, "%06lx", number);
            unsigned r = 0, g = 0, b = 0;
            if (std::sscanf(six, "%2x%2x%2x", &r, &g, &b) == 3)
                colour = RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
        } else {
            NamedColourIn(value, colour);
        }
        colourFound = 1;
    }
    if (const int at = attrs.Find(u"size"); at >= 0) {
        CString value = AttributeValue(attrs, at, {u"face", u"color"});
        value.Remove(u'"');
        value.Remove(u'\'');
        value.Trim();
        long step = 0;
        const std::string narrow = value.ToUtf8();
        // A signed value such as "+2" or "-1" is read as it stands. Without a number sizeStep
        // keeps the caller's value, though sizeFound is still set.
        if (std::sscanf(narrow.c_str(), "%ld", &step) == 1)
            sizeStep = step;
        sizeFound = 1;
    }
}

void Cedit2::ApplyDefaultFormat(BOOL keepSize)
{
    CString face;
    long sizeStep = 0;
    CString otherTags;
    int colourFound = 0, faceFound = 0, sizeFound = 0;
    crText = 0;
    cFont* font = p_ownerDoc ? p_ownerDoc->p_font : nullptr;
    if (font) {
        // The font's own colour goes in as the default, and a colour in the markup takes its
        // place.
        crText = font->clrText;
        ParseFontTags(font->GetText(), face, sizeStep, otherTags, crText, colourFound, faceFound, sizeFound);
    }

    CHARFORMAT cf;
    GetDefaultCharFormat(cf);
    cf.dwEffects = 0;
    cf.dwMask |= 0xE800000F;
    CString lowerTags = otherTags;
    lowerTags.MakeLower();
    // Both spellings are looked for with the character after the name, so that "<br>" or "<body>"
    // doesn't pass for "<b>".
    auto has = [&](const char16_t* closed, const char16_t* open) {
        return lowerTags.Find(closed) >= 0 || lowerTags.Find(open) >= 0;
    };
    if (has(u"<b>", u"<b "))
        cf.dwEffects |= CFE_BOLD;
    if (has(u"<i>", u"<i "))
        cf.dwEffects |= CFE_ITALIC;
    if (has(u"<u>", u"<u "))
        cf.dwEffects |= CFE_UNDERLINE;
    if (has(u"<strike>", u"<strike "))
        cf.dwEffects |= CFE_STRIKEOUT;

    if (font && crText != 0)
        cf.crTextColor = crText;
    else if (font)
        cf.crTextColor = 0;
    else
        cf.dwEffects |= CFE_AUTOCOLOR;

    crBack = 0xFFFFFF;
    if (p_ownerDoc && p_ownerDoc->p_graphSet)
        crBack = p_ownerDoc->p_graphSet->clrBack;
    // Light text would hardly show on white, so the background turns dark when all three parts are
    // above 170: (200, 200, 200) changes it, (200, 200, 100) doesn't.
    if (GetRValue(crText) > 170 && GetGValue(crText) > 170 && GetBValue(crText) > 170 && crBack == 0xFFFFFF)
        crBack = 0x444444;

    // Heights are in twips, so 240 is 12 points, and each step is a tenth more than the last: step
    // 2 gives 290.4, rounded to 290.
    if (!keepSize)
        cf.yHeight = RoundHalfUp(240.0 * std::pow(1.1, static_cast<double>(sizeStep)));

    const CString shown = faceFound ? face : CString(u"Arial");
    std::fill(std::begin(cf.szFaceName), std::end(cf.szFaceName), u'\0');
    // At most LF_FACESIZE - 1 characters are copied, so a zero from the fill above always ends the
    // name.
    for (int i = 0; i < shown.GetLength() && i + 1 < LF_FACESIZE; ++i)
        cf.szFaceName[i] = shown[i];

    // The format goes to the text already there and to the default for text to come. The whole
    // text is left selected, so a caller that needs the old selection has to put it back.
    SetSel(0, -1);
    SetSelectionCharFormat(cf);
    SetDefaultCharFormat(cf);
}

BOOL Cedit2::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (message == WM_COMMAND) {
        switch (HIWORD(static_cast<DWORD>(wp))) {
        case EN_SETFOCUS: OnSetFocusNotify(); return TRUE;
        case EN_KILLFOCUS: OnKillFocusNotify(); return TRUE;
        default: break;
        }
    } else if (message == WM_NOTIFY) {
        // REQRESIZE begins with an NMHDR, so the code can be checked through the header before lp
        // is read as the larger structure.
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        if (header && header->code == EN_REQUESTRESIZE) {
            OnRequestResize(*reinterpret_cast<const REQRESIZE*>(lp));
            if (result)
                *result = 0;
            return TRUE;
        }
    }
    return CRichEditCtrl::OnChildNotify(message, wp, lp, result);
}

void Cedit2::OnSetFocusNotify()
{
    g_lastFocused = this;
    if (iCommitting) {
        iCommitting = 0;
        return;
    }
    CWnd* parent = GetParent();
    Cedit2Host* host = GetHost();
    if (parent)
        parent->Invalidate();
    if (host) {
        host->p_edit = this;
        host->p_lastEdit = this;
        host->p_lastField = this;
        host->iFormatOn = IsRichMode();
    }
    SetEditMask();
    if (!iNoGrow && !m_growOnAct)
        Grow();
    iCommitting = 0;
}

void Cedit2::TakeKeysUngrown()
{
    if (GetFocus() == this)
        return;
    // Raised before SetFocus, since OnSetFocusNotify runs within that call and would grow the
    // field. If the focus didn't come, the flag is taken back, or the next ordinary focus would
    // leave the field small.
    m_growOnAct = true;
    SetFocus();
    if (GetFocus() != this)
        m_growOnAct = false;
}

void Cedit2::AuthorActs()
{
    if (!m_growOnAct || GetFocus() != this)
        return;
    // Lowered before Grow, because OnRequestResize ignores requests while it is set, including the
    // one Grow ends with.
    m_growOnAct = false;
    if (!iNoGrow)
        Grow();
}

void Cedit2::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    // Keys that only move the keyboard on or hold a modifier are no act in
    // the field.
    if (ch != VK_TAB && ch != VK_ESCAPE && ch != VK_SHIFT && ch != VK_CONTROL && ch != VK_MENU)
        AuthorActs();
    CRichEditCtrl::OnKeyDown(ch, repeat, flags);
}

void Cedit2::OnLButtonDown(UINT flags, CPoint point)
{
    AuthorActs();
    CRichEditCtrl::OnLButtonDown(flags, point);
}

void Cedit2::Grow()
{
    CWnd* parent = GetParent();
    ModifyStyle(WS_CLIPSIBLINGS, WS_HSCROLL);
    CRect grown = RectInParent(*this);
    grown.right += 10;
    grown.bottom = GrownBottom(grown.top, grown.bottom + 105);
    CRect strip = grown;
    strip.left -= 2;
    strip.top -= 2;
    strip.bottom += 2;
    strip.right += 50;
    if (p_tabs) {
        p_tabs->ShowWindow(SW_SHOW);
        p_tabs->ModifyStyle(0, WS_CLIPSIBLINGS);
        if (parent)
            parent->ModifyStyle(0, WS_CLIPSIBLINGS);
        p_tabs->MoveWindow(strip, FALSE);
    }
    // Moved without repainting, as the strip is above; the second moves and RedrawWindow below do
    // the painting.
    MoveWindow(grown, FALSE);
    m_grown = true;
    // A click beside the grown control, on the dialog itself, ends its turn.
    WatchBackgroundPresses(this, [this] {
        // Moving the focus brings the kill-focus notification, which does the shrinking. The
        // callback holds this, so watching has to stop before the control goes; OnKillFocusNotify,
        // OnDestroy and the destructor see to that.
        if (CWnd* dialog = GetParent(); dialog && m_grown)
            dialog->SetFocus();
    });
    // The tab indexes are the values of iForm: 0 for rich text, 1 for source.
    if (auto* tabs = dynamic_cast<CTabCtrl*>(p_tabs))
        tabs->SetCurSel(iForm);

    if (p_tabs) {
        CRect r = RectInParent(*p_tabs);
        r.top -= 1;
        p_tabs->MoveWindow(r, TRUE);
    }
    CRect mine = RectInParent(*this);
    mine.bottom -= 1;
    MoveWindow(mine, TRUE);
    if (parent)
        parent->RedrawWindow();
    if (p_tabs) {
        // The strip lies under the control: in the window layer a window
        // covers every sibling below it where they overlap, and the strip's
        // tabs stand out to the right of the control.
        p_tabs->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // Last, so that the height the content asks for is the one that stays.
    RequestResize();
}

void Cedit2::OnRequestResize(const REQRESIZE& request)
{
    if (GetFocus() != this || iNoGrow || m_growOnAct)
        return;
    const int homeHeight = rcHome.Height();
    // With a home height of 60 the least is 180, so content of 250 is raised to 310, 500 stays,
    // and 1000 is cut to 800.
    int height = std::max<int>(request.rc.bottom - request.rc.top, 3 * homeHeight);
    height = std::clamp(height, kMinFocusedHeight, kMaxFocusedHeight);
    CRect r = RectInParent(*this);
    const int oldHeight = r.Height();
    // A home height above 800 exceeds the clamped height; the bottom then stays where it is.
    if (height >= homeHeight)
        r.bottom = GrownBottom(r.top, r.top + height);
    int width = rcHome.Width();
    if (auto* tabs = dynamic_cast<CTabCtrl*>(p_tabs); tabs && tabs->GetRowCount() > 1)
        width -= 35;
    r.right = r.left + width;
    if (p_tabs) {
        CRect strip = r;
        strip.left -= 2;
        strip.top -= 2;
        strip.bottom += 2;
        strip.right += 25;
        p_tabs->MoveWindow(strip, TRUE);
        p_tabs->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (r.Height() != oldHeight) {
        // Moved before the host is asked for its extent, so that the answer can take in the new
        // height.
        MoveWindow(r, TRUE);
        if (Cedit2Host* host = GetHost())
            GetParent()->SetScrollRange(SB_VERT, 0, host->GetScrollExtent());
    }
    MoveWindow(r, TRUE);
}

int Cedit2::GrownBottom(int top, int wanted) const
{
    // A grown control stays inside its dialog's client area: past the
    // bottom it would lie under the scroll bar and beyond the window. It
    // never gets lower than its home, nor than the height its form tabs
    // beside it need: near the bottom it grows past it, and the dialog
    // scrolls.
    CWnd* parent = GetParent();
    if (!parent)
        return wanted;
    CRect client;
    parent->GetClientRect(&client);
    // With the top at 100, a client bottom of 600, a home height of 60 and tabs, a wanted 700
    // becomes 598. With the top at 400 the least, 710, wins over 598.
    const int least = top + std::max<int>(rcHome.Height(), p_tabs ? kMinFocusedHeight : 0);
    return std::max<int>(std::min<int>(wanted, client.bottom - 2), least);
}

void Cedit2::OnKillFocusNotify()
{
    m_grown = false;
    m_growOnAct = false;
    StopWatchingBackgroundPresses(this);
    // Only the size comes from rcHome. The corner is where the control is now, as the dialog may
    // have scrolled since rcHome was taken.
    CRect r = RectInParent(*this);
    r.right = r.left + rcHome.Width();
    r.bottom = r.top + rcHome.Height();
    if (Cedit2Host* host = GetHost(); host && host->p_edit == this)
        host->p_edit = nullptr;
    ModifyStyle(WS_HSCROLL, WS_CLIPSIBLINGS);
    CWnd* parent = GetParent();
    if (p_tabs) {
        const CRect strip = RectInParent(*p_tabs);
        p_tabs->ShowWindow(SW_HIDE);
        MoveWindow(r, FALSE);
        if (parent)
            parent->InvalidateRect(&strip);
    } else {
        MoveWindow(r, FALSE);
    }
    Invalidate();
    if (parent)
        parent->Invalidate();
}

void Cedit2::OnDestroy()
{
    StopWatchingBackgroundPresses(this);
    if (g_lastFocused == this)
        g_lastFocused = nullptr;
    if (Cedit2Host* host = GetHost(); host && host->p_lastEdit == this)
        host->p_lastEdit = nullptr;
    if (Cedit2Host* host = GetHost(); host && host->p_lastField == this)
        host->p_lastField = nullptr;
    // The window still has its content here, and the members outlive it: this is the last moment
    // to turn rich text into szHtml for whoever reads it afterwards.
    if (iForm == 0) {
        RtfToHtml();
        ShowSource();
        iForm = 1;
    }
    delete p_oleDoc;
    p_oleDoc = nullptr;
    CRichEditCtrl::OnDestroy();
}

void Cedit2::OnRButtonDown(UINT flags, CPoint point)
{
    CRichEditCtrl::OnRButtonDown(flags, point);
    if (GetFocus() != this)
        SetFocus();
    CMenu menu;
    if (!menu.LoadMenu(IDR_RICHEDIT_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // Runs the update handlers before the menu opens, so that Cut and Copy are greyed without a
    // selection and Undo with nothing to undo.
    UpdateMenuCommands(*popup, this, TRUE);
    CPoint screen = point;
    ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    menu.DestroyMenu();
}

void Cedit2::OnKeyUp(UINT ch, UINT repeat, UINT flags)
{
    // The first Backspace or Delete after a paste into the source streams the whole text in again
    // as plain text, which drops formatting that came with the paste. iFixSource then keeps later
    // keys from repeating this.
    if (iForm == 1 && iFixSource == 0 && (ch == VK_BACK || ch == VK_DELETE)) {
        long start = 0, end = 0;
        GetSel(start, end);
        GetSourceText();
        ShowSource();
        // ShowSource has put the caret at the start of the text, so it goes back to where the
        // deletion left it.
        SetSel(start, start);
        iFixSource = 1;
    }
    CRichEditCtrl::OnKeyUp(ch, repeat, flags);
}

BOOL Cedit2::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (Cedit2Host* host = GetHost())
        return host->WheelFromEdit(flags, delta, point);
    return CRichEditCtrl::OnMouseWheel(flags, delta, point);
}

void Cedit2::OnPasteCommand()
{
    if (iForm == 1 && !IsClipboardFormatAvailable(RegisterClipboardFormat(u"Rich Text Format")) &&
        !IsClipboardFormatAvailable(RegisterClipboardFormat(u"RichEdit Text and Objects")) &&
        !IsClipboardFormatAvailable(RegisterClipboardFormat(u"HTML Format")))
        return;
    // The control's own paste handling asks the callback set in Attached, so QueryAcceptData
    // decides what becomes of the data.
    SendMessage(WM_PASTE);
}

void Cedit2::OnEditCut() { Cut(); }
void Cedit2::OnEditCopy() { Copy(); }
void Cedit2::OnEditSelectAll() { SetSel(0, -1); }
void Cedit2::OnEditUndo() { Undo(); }

void Cedit2::OnUpdateEditCutCopy(CCmdUI* cmdUI)
{
    long start = 0, end = 0;
    GetSel(start, end);
    cmdUI->Enable(start != end);
}

void Cedit2::OnUpdateEditPaste(CCmdUI* cmdUI) { cmdUI->Enable(CanPaste(iForm == 0 ? 0 : 1)); }
void Cedit2::OnUpdateEditUndo(CCmdUI* cmdUI) { cmdUI->Enable(CanUndo()); }
void Cedit2::OnUpdateAlwaysOn(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }
void Cedit2::OnUpdateNoObjects(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }

/*
 * Paints a push button that carries a picture, a badge, a caption or several of these, as iMode
 * decides. OnPaint leads: ResolvePicture turns the slot or file name into a path, DrawPicture
 * draws it, then PaintOverlay and PaintCaption go on top. Painting also changes state, among it
 * iHasPicture, iOverlay and szShown. SetFigure and SetAudio just store what the next paint reads,
 * and do not ask for a repaint themselves.
 */
#include "ui/PictureBtn.h"

#include "document/GraphicsSetList.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/pictures.h"
#include "resources/dialogs/ui.h"
#include "ui/DialogBrush.h"
#include "ui/PictureDrawing.h"

#include <algorithm>
#include <array>
#include <exception>

namespace {

// The position is the slot number, so an entry cannot be put in or taken out without shifting all
// that follow. An empty string stands for a slot with no default picture.
constexpr std::array<const char16_t*, cGraphSet::kSlotCount> kSlotNames = {
    u"backbtn0.png", u"backbtn1.png", u"nextbtn0.png", u"nextbtn1.png", u"tellbtn0.png", u"tellbtn1.png",
    u"trybtn0.png",  u"trybtn1.png",  u"quizbtn0.png", u"quizbtn1.png", u"tstbtn0.png",  u"tstbtn1.png",
    u"srvbtn0.png",  u"srvbtn1.png",  u"stepbtn0.png", u"stepbtn1.png", u"linkbtn.png",  u"circle.png",
    u"bullet.png",   u"goldtri.png",  u"true.png",     u"tip.png",      u"drpshad.png",  u"mainbkg.png",
    u"q.png",        u"qzcov0.png",   u"lcap.png",     u"audio.jpg",    u"sidebkg.jpg",  u"",
    u"",             u"bullet2.png",  u"bullet3.png",  u"bullet4.png",  u"bullet5.png",  u"bullet6.png",
    u"pl.png",       u"mn.png",       u"x.png",        u"v.png",        u"upbtn0.png",   u"upbtn1.png",
    u"",             u"",             u"",             u"",             u"",             u"",
    u"",             u"",             u"",             u"",             u"",             u"",
    u"",             u"",             u"",             u"",             u"flowchart.png",
};

constexpr int kSwatchWidth = 25;
constexpr COLORREF kGreyText = 0x7F7F7F;
// The index of "sidebkg.jpg" in kSlotNames; the two must change together.
constexpr int kSidebkgSlot = 28;

// The first candidate that exists, else the last one.
CString FirstExisting(const CString (&candidates)[3])
{
    for (const CString& candidate : candidates) {
        if (PathExists(candidate)) {
            return candidate;
        }
    }
    return candidates[2];
}

} // namespace

BEGIN_MESSAGE_MAP(PictureBtn, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

PictureBtn::PictureBtn() : clrBack1(DIALOG_COLOR), clrBack2(DIALOG_COLOR) {}

PictureBtn::~PictureBtn()
{
    if (iMode == 3) {
        brFill.DeleteObject();
        brFill2.DeleteObject();
    }
}

CString PictureBtn::SlotDefaultName(int slot)
{
    if (slot < 0 || slot >= cGraphSet::kSlotCount) {
        return CString();
    }
    return CString(kSlotNames[static_cast<std::size_t>(slot)]);
}

// Two neighbouring slots share one iFrom entry, kept at the even slot: 5 gives 4 and 41 gives 40,
// while 17 stays 17. Clearing the lowest bit works because both ranges begin at an even slot.
int PictureBtn::SlotPairIndex(int slot)
{
    if (slot < 16 || (slot >= 40 && slot <= 53)) {
        return slot & ~1;
    }
    return slot;
}

void PictureBtn::SetFigure(const cFigBull* figure)
{
    if (!figure) {
        iFigKind = 0;
        iHasPicture = 0;
        szFile.Empty();
        return;
    }
    iHasPicture = 1;
    iFigKind = figure->iKind;
    // Only kinds 0 and 4 are drawn from a file. The others keep iHasPicture at 1 with an empty
    // name, so in modes 0 and 1 the button shows the badge for a picture without drawing one.
    if (iFigKind == 0 || iFigKind == 4) {
        szFile = figure->szFile;
    } else {
        szFile.Empty();
    }
}

void PictureBtn::SetAudio(const cAudio* audio) { iHasAudio = audio ? 1 : 0; }

void PictureBtn::DrawPicture(CDC* dc, const CString& path, const CString& shown)
{
    CRect client;
    GetClientRect(&client);
    PictureLoadOptions options = PictureButtonOptions(client, iMode, DIALOG_COLOR);
    options.shownName = shown;
    DrawPictureFile(*dc, path, options, &iErrShown);
}

// Lays down just the background; the picture and the caption come from OnPaint.
void PictureBtn::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    dc->FillRect(&drawItem->rcItem, GetDialogBrush());
    dc->SetBkColor(DIALOG_COLOR);
    dc->SetBkMode(TRANSPARENT);
}

// True when the graphics set marks the picture with 1, as the course's own. ResolvePicture then
// looks in the working folder's images first, and PaintCaption writes a mode 2 caption in black
// instead of grey.
bool PictureBtn::OwnPicture() const
{
    const cGraphSet* set = pDoc ? pDoc->p_graphSet : nullptr;
    if (!set) {
        return false;
    }
    if (iSlot == kSampleSlot) {
        return set->iNumbersFrom == 1;
    }
    if (iSlot < 0 || iSlot >= cGraphSet::kSlotCount) {
        return false;
    }
    return set->iFrom[static_cast<std::size_t>(SlotPairIndex(iSlot))] == 1;
}

PictureBtn::Resolved PictureBtn::ResolvePicture()
{
    Resolved r;
    const cGraphSet* set = pDoc ? pDoc->p_graphSet : nullptr;
    if (iMode == 2) {
        if (set && iSlot >= 0 && iSlot < cGraphSet::kSlotCount) {
            r.name = set->szFile[static_cast<std::size_t>(iSlot)];
            const int pair = SlotPairIndex(iSlot);
            // An empty name gets the slot's default, except where the set marks the picture as the
            // course's own; that slot stays without a picture.
            if (r.name.IsEmpty() && set->iFrom[static_cast<std::size_t>(pair)] != 1) {
                r.name = SlotDefaultName(iSlot);
            }
            // The stock side background counts as no picture, so the button shows its caption
            // alone.
            if (iSlot == kSidebkgSlot && r.name.CompareNoCase(u"sidebkg.jpg") == 0) {
                r.name.Empty();
            }
        } else if (iSlot == kSampleSlot) {
            r.name = set && !set->szNumbers.IsEmpty() && set->iNumbersFrom != 0 ? set->szNumbers : CString(u"1.png");
        }
        // Worked out anew at each paint in mode 2, whatever SetFigure stored; a name of one
        // character counts as none.
        iHasPicture = r.name.GetLength() >= 2 ? 1 : 0;
    } else {
        r.name = szFile;
    }
    if (iMode == 5) {
        iHasPicture = szFile.GetLength() >= 2 ? 1 : 0;
    }
    // r.draw is still false at every early return, so OnPaint draws only when a path has been
    // chosen.
    if (iHasPicture != 1 || r.name.IsEmpty() || (iFigKind != 0 && iFigKind != 4)) {
        return r;
    }
    r.name.Replace(u'\\', u'/');
    // Both folders are put before names as they stand, so they must end in a slash.
    const CString work = pDoc ? pDoc->szTempDir : CString();
    const CString prog = pDoc ? pDoc->szProgDir : CString();
    const CString setFolder = set && !set->szSetName.IsEmpty() ? set->szSetName + u"/" : CString();
    if (iMode == 0 || iMode == 1 || iMode == 5) {
        // Figure pictures live in the working folder; a name with a folder
        // part is not one of them.
        if (r.name.Find(u'/') >= 0) {
            return r;
        }
        r.path = work + r.name;
    } else if (iSlot >= 0 && iSlot < cGraphSet::kSlotCount) {
        // The set's folder (the user's copy of a saved set first), the
        // course's own pictures in the working images/ before it.
        const CString images = prog + u"images/";
        CString chosen = set ? GraphicsSetFolder(prog, set->szSetName) : CString();
        if (chosen.IsEmpty())
            chosen = images;
        // For an own picture "a.png" the order is the working images/a.png, the set folder's
        // a.png, then the program's images/a.png. Otherwise the set folder stands in the first two
        // places, which changes nothing in the result. If no file exists, the last path is still
        // returned.
        const CString candidates[3] = {OwnPicture() ? work + u"images/" + r.name : chosen + r.name, chosen + r.name,
                                       images + r.name};
        r.path = FirstExisting(candidates);
    } else if (iSlot == kSampleSlot) {
        const bool flag = set && set->iNumbersFrom == 1;
        const bool hasFolder = r.name.Find(u'/') >= 0;
        CString first;
        CString second;
        // A bare "1.png" is sought in images/ of the working folder if the flag is set, else of
        // the set's folder. A flagged name with a folder, such as "nums/1.png", is tried as it
        // stands, then in the set's folder without the part up to its first slash, as "1.png".
        if (!hasFolder || !flag) {
            first = (flag ? work : prog + setFolder) + u"images/" + r.name;
            second = prog + setFolder + r.name;
        } else {
            first = r.name;
            second = prog + setFolder + r.name.Mid(r.name.Find(u'/') + 1);
        }
        const CString candidates[3] = {first, second, prog + r.name};
        r.path = FirstExisting(candidates);
    } else {
        return r;
    }
    r.draw = true;
    return r;
}

void PictureBtn::PaintOverlay(CDC& dc, const CRect& client, DWORD rop)
{
    if (iOverlay == 0 || iMode == 3 || iMode == 6) {
        return;
    }
    CBitmap overlay;
    if (!overlay.LoadBitmap(static_cast<UINT>(iOverlay))) {
        return;
    }
    BITMAP bm;
    overlay.GetBitmap(&bm);
    // Badges are drawn at their own size from the inner corner: stretched
    // over the whole button they would hide the picture and blur.
    CRect inner = client;
    inner.DeflateRect(2, 2);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&overlay);
    // A badge larger than the inner area is cut off, not shrunk: one 40 pixels wide shows its left
    // 30 in an area of 30.
    dc.BitBlt(inner.left, inner.top, std::min<int>(bm.bmWidth, inner.Width()), std::min<int>(bm.bmHeight, inner.Height()),
              &memory, 0, 0, rop);
    // The bitmap must leave the memory context before either of them is destroyed.
    memory.SelectObject(old);
}

void PictureBtn::PaintCaption(CDC& dc, const CRect& client)
{
    CString caption = iMode == 2 || iMode == 6 ? GetWindowText() : szCaption;
    if (caption.IsEmpty()) {
        caption = LoadResString(iMode == 2 ? IDS_PICTBTN_NOSLOT : 17105);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(clrBack2);
    CRect text = client;
    if (iMode == 3 || iMode == 6) {
        // These modes stand for the numbers sample, whatever slot was set. ResolvePicture has
        // already run for this paint, so it sees the change from the next one on.
        iSlot = kSampleSlot;
        dc.SetBkColor(iMode == 6 ? DIALOG_COLOR : (iColorSet == 1 ? clrBack1 : clrBack2));
    }
    COLORREF colour = kGreyText;
    if (iMode == 2 && OwnPicture()) {
        colour = RGB(0, 0, 0);
    }
    if (iMode == 3 || iMode == 6) {
        text.DeflateRect(4, 4);
        if (iMode == 6) {
            dc.FillRect(&text, GetDialogBrush());
        } else if (iColorSet == 1 && brFill.IsValid()) {
            dc.FillRect(&text, &brFill);
        }
        colour = RGB(0, 0, 0);
    }
    if (iMode == 4 || iMode == 5) {
        colour = RGB(0, 0, 0);
    }
    const COLORREF oldColour = dc.SetTextColor(colour);
    // Leaves a strip free at the left: a client area starting at 0 has its text at 25. Mode 4
    // takes the strip back to centre the caption along the bottom, and mode 5 sets its own left
    // edge at 35.
    text.left += kSwatchWidth;
    if (iMode == 4) {
        text.bottom -= 5;
        text.left -= kSwatchWidth;
        dc.DrawText(caption, &text, DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_NOPREFIX);
    } else if (iMode == 5) {
        text.top += 10;
        text.right -= 10;
        text.left = client.left + 35;
        dc.SetBkColor(clrBack1);
        dc.DrawText(caption, &text, DT_WORDBREAK | DT_NOPREFIX);
    } else {
        dc.DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    dc.SetTextColor(oldColour);
}

void PictureBtn::OnPaint()
{
    CPaintDC dc(this);
    CFont* oldFont = nullptr;
    if (CWnd* parent = GetParent()) {
        // The old font is kept and selected again at the end, before the paint context goes.
        oldFont = dc.SelectObject(parent->GetFont() ? parent->GetFont() : GetDialogFont());
    }
    CRect client;
    GetClientRect(&client);
    CRect frame = client;
    dc.DrawFrameControl(&frame, DFC_BUTTON, DFCS_BUTTONPUSH | ((GetState() & BST_CHECKED) ? DFCS_PUSHED : 0));
    CRect inner = client;
    inner.DeflateRect(2, 2);
    dc.FillRect(&inner, GetDialogBrush());
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(DIALOG_COLOR);

    // The tool-bar picture inside the frame, so that the frame stays seen.
    CBitmap background;
    if (background.LoadBitmap(IDB_TOOLBAR_BACKGROUND)) {
        BITMAP bm;
        background.GetBitmap(&bm);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap* old = memory.SelectObject(&background);
        dc.StretchBlt(inner.left, inner.top, inner.Width(), inner.Height(), &memory, 0, 0, bm.bmWidth, bm.bmHeight,
                      SRCCOPY);
        memory.SelectObject(old);
    }

    DWORD rop = SRCCOPY;
    const Resolved picture = ResolvePicture();
    if (picture.draw) {
        // A picture that fails to load must not stop the rest of the button from being painted;
        // the badge and szShown are then set as if it had been drawn.
        try {
            DrawPicture(&dc, picture.path, picture.name);
        } catch (const std::exception&) {
        }
        iOverlay = iMode == 1 ? IDB_PICTBTN_OVER_MODE1
                 : (iMode == 2 || iMode == 5) ? 0
                 : (iHasAudio == 1 ? IDB_PICTBTN_OVER_AUDIO : IDB_PICTBTN_OVER_PICTURE);
        szShown = picture.name;
        // Combined by AND, the white parts of a badge let the picture show through. Without a
        // picture the badge is simply copied.
        rop = SRCAND;
    } else if (iMode == 1) {
        iOverlay = iHasPicture == 1 ? IDB_PICTBTN_FULL1 : IDB_PICTBTN_EMPTY1;
    } else if (iMode == 0) {
        // Picture and audio each have a say, which gives four badges. Modes other than 0 and 1
        // keep the iOverlay they had when no picture is drawn.
        iOverlay = iHasPicture == 1 ? (iHasAudio == 1 ? IDB_PICTBTN_BOTH : IDB_PICTBTN_PICTURE)
                                    : (iHasAudio == 1 ? IDB_PICTBTN_AUDIO : IDB_PICTBTN_NONE);
    }
    if (iMode == 4) {
        // Mode 4 copies its badge opaque, even over a drawn picture.
        rop = SRCCOPY;
    }
    PaintOverlay(dc, client, rop);
    // Modes 0 and 1 speak through badges alone. In the others the caption comes last, so that no
    // badge covers it.
    if (iMode != 0 && iMode != 1) {
        PaintCaption(dc, client);
    }
    if (oldFont) {
        dc.SelectObject(oldFont);
    }
}

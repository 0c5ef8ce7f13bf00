/*
 * Edits a head element and the items that follow it in the document's course list; what differs
 * between the three editors is held in ItemsKind tables. Open records the items' positions in
 * posItem and Refill builds rows from them, so index r means the same item in both. Edited values
 * reach the course through StoreTexts, which has to run before Refill, since Refill overwrites the
 * rows from the elements.
 */
#include "editors/ItemsCtl.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cActivityTxt.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTryTxt.h"
#include "platform/core/MessageBox.h"
#include "ui/KeepChangesQuestion.h"

namespace {

CString TrimmedRight(CString text)
{
    text.TrimRight();
    return text;
}

const ItemsKind kTellMore{
    TMMHEAD,
    TMMTXT,
    false,
    u"TellMore",
    [](const cElem& h, std::array<CString, 3>& t) { t[0] = TrimmedRight(static_cast<const cTmmHead&>(h).szTitle); },
    [](cElem& h, const std::array<CString, 3>& t) { static_cast<cTmmHead&>(h).SetTitle(t[0]); },
    {0},
    []() -> cElem* { return new cTmmTxt(); },
};

// The try-this head: text 0 the box text, text 1 the one-line title, which
// is checked first.
const ItemsKind kTryThis{
    TRYHEAD,
    TRYTXT,
    false,
    u"TryDlg",
    [](const cElem& h, std::array<CString, 3>& t) {
        const auto& head = static_cast<const cTryHead&>(h);
        t[0] = TrimmedRight(head.szTitle);
        t[1] = TrimmedRight(head.szLinkText);
    },
    [](cElem& h, const std::array<CString, 3>& t) {
        auto& head = static_cast<cTryHead&>(h);
        head.SetTitle(t[0]);
        head.SetLinkText(t[1]);
    },
    {1, 0},
    []() -> cElem* { return new cTryTxt(); },
};

// The drill-down head: text 0 the sub-pages' heading, text 1 the
// description beside the link, text 2 the link's caption; checked from the
// caption down.
const ItemsKind kDrillDownRows{
    DDHEAD,
    DDTXT,
    true,
    u"drilldown",
    [](const cElem& h, std::array<CString, 3>& t) {
        const auto& head = static_cast<const cDDHead&>(h);
        t[0] = head.szTitle;
        t[1] = head.szText;
        t[2] = head.szLabel;
    },
    [](cElem& h, const std::array<CString, 3>& t) {
        auto& head = static_cast<cDDHead&>(h);
        head.szTitle = t[0];
        head.szText = t[1];
        head.szLabel = t[2];
    },
    {2, 1, 0},
    []() -> cElem* { return new cDDTxt(); },
};

// Open calls this only for figures and sounds. A figure that no item owns in a tell-me-more box
// gives "TellMore:OnInit- Unexpected FIGURE".
void ReportStrayItemElem(const char16_t* owner, int type)
{
    CString text;
    text.Format(u"%s:OnInit- Unexpected %s", owner, type == FIGURE ? u"FIGURE" : u"AUDIO");
    AfxMessageBox(text, MB_OK);
}

} // namespace

const ItemsKind& TellMoreKind()
{
    return kTellMore;
}

const ItemsKind& TryThisKind()
{
    return kTryThis;
}

const ItemsKind& DrillDownRowsKind()
{
    return kDrillDownRows;
}

// The kind is held by reference and must outlive the controller; the three kinds above last as
// long as the program.
ItemsCtl::ItemsCtl(CTovrin1Doc& doc, POSITION h, const ItemsKind& k, ActivityUi& ui) : run(doc, h, ui), kind(k) {}

ItemsCtl::~ItemsCtl() = default;

void ItemsCtl::Open()
{
    run.FindHeading();
    posItem.clear();
    headMedia = AnchorMedia();
    if (cElem* h = run.At(run.posHead))
        kind.loadHead(*h, head);
    POSITION pos = run.NextInRun(run.posHead);
    // Only the element directly after the head can be its own figure. Stepping past it keeps the
    // loop below from reporting it as stray.
    if (kind.headFigure && pos && run.TypeAt(pos) == FIGURE) {
        headMedia.posFig = pos;
        headMedia.fig = static_cast<cFigBull*>(run.At(pos));
        pos = run.NextInRun(pos);
    }
    while (pos) {
        const int type = run.TypeAt(pos);
        if (type == kind.itemType) {
            // Items past the limit are not shown; their media are theirs.
            if (ItemCount() < kMaxItems)
                posItem.push_back(pos);
            const AnchorMedia media = run.MediaAfter(pos);
            // Goes on from the item's last medium, the sound if there is one, so that its media
            // are not met again as stray. For item, figure, sound, item the walk jumps from the
            // first item to the sound and then reaches the second item.
            if (media.posAudio)
                pos = media.posAudio;
            else if (media.posFig)
                pos = media.posFig;
        } else if (type == FIGURE || type == AUDIO) {
            ReportStrayItemElem(kind.owner, type);
        }
        pos = run.NextInRun(pos);
    }
    Refill();
}

void ItemsCtl::Refill()
{
    rows.assign(posItem.size(), Row());
    for (std::size_t r = 0; r < posItem.size(); ++r) {
        const auto* item = static_cast<const cActivityTxt*>(run.At(posItem[r]));
        rows[r].text = item->szText;
        rows[r].lineBreaks = item->iLineBreaks;
        rows[r].media = run.MediaAfter(posItem[r]);
    }
}

void ItemsCtl::StoreTexts()
{
    if (cElem* h = run.At(run.posHead))
        kind.storeHead(*h, head);
    for (std::size_t r = 0; r < posItem.size() && r < rows.size(); ++r) {
        auto* item = static_cast<cActivityTxt*>(run.At(posItem[r]));
        item->SetText(rows[r].text);
        item->iLineBreaks = rows[r].lineBreaks != 0 ? 1 : 0;
    }
}

bool ItemsCtl::Unstored() const
{
    if (const cElem* h = run.At(run.posHead)) {
        std::array<CString, 3> stored;
        // The stored texts pass through loadHead as they did in Open, so trailing blanks that it
        // trims do not count as a change.
        kind.loadHead(*h, stored);
        for (std::size_t t = 0; t < head.size(); ++t)
            if (!SameText(head[t], stored[t]))
                return true;
    }
    for (std::size_t r = 0; r < posItem.size() && r < rows.size(); ++r) {
        const auto* item = static_cast<const cActivityTxt*>(run.At(posItem[r]));
        if (!SameText(rows[r].text, item->szText) || item->iLineBreaks != (rows[r].lineBreaks != 0 ? 1 : 0))
            return true;
    }
    return false;
}

void ItemsCtl::OnMedia(int row)
{
    if (row < 0 || row >= ItemCount())
        return;
    // Typed text must be in the elements first: MergeIntoNext reads it there, and Refill replaces
    // the rows from there.
    StoreTexts();
    const std::size_t r = static_cast<std::size_t>(row);
    const AnchorMedia before = run.MediaAfter(posItem[r]);
    const bool hadMedia = before.fig || before.audio;
    AnchorMedia after;
    const int result = run.RunMedia(posItem[r], row == 0 ? 4 : 2, true, after);
    const bool hasMedia = after.fig || after.audio;
    // A first medium opens an empty item behind it, up to the limit. With items 0 to 2 and a first
    // picture for row 2, the new item goes after that picture in the list and to index 3 in
    // posItem.
    if (result == 0 && !hadMedia && hasMedia && ItemCount() < kMaxItems) {
        const POSITION at = after.posAudio ? after.posAudio : after.posFig;
        posItem.insert(posItem.begin() + row + 1, run.List().InsertAfter(at, kind.newItem()));
    } else if (result == 0 && hadMedia && !hasMedia && row < ItemCount() - 1) {
        MergeIntoNext(row);
    }
    Refill();
}

// Expects an item after this row, which OnMedia checks. With items A, B, C and row 0, B's text
// becomes A, a blank line and B, and posItem keeps B and C. B keeps its own flag and media; if A
// has no visible text, B's text stays as it is.
void ItemsCtl::MergeIntoNext(int row)
{
    const std::size_t r = static_cast<std::size_t>(row);
    auto* item = static_cast<cActivityTxt*>(run.At(posItem[r]));
    auto* next = static_cast<cActivityTxt*>(run.At(posItem[r + 1]));
    CString merged = item->szText;
    if (HasVisibleText(merged)) {
        // A text read from a project ends with its line end: one blank line
        // between the two, however the first one ended.
        merged.TrimRight(u"\r\n");
        next->SetText(merged + u"\r\n\r\n" + next->szText);
    }
    run.RemoveElem(posItem[r]);
    posItem.erase(posItem.begin() + row);
}

void ItemsCtl::OnPageHead()
{
    StoreTexts();
    // Open takes a figure for the head's own only directly after the head, so where there is one,
    // its position is handed on instead of the head's.
    run.OnPageHead(kind.headFigure && headMedia.posFig ? headMedia.posFig : run.posHead);
}

bool ItemsCtl::Delete(UINT question)
{
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    StoreTexts();
    run.DeleteRun({kind.itemType, FIGURE, AUDIO, HEAD});
    // These positions belong to removed elements and must not be used again.
    posItem.clear();
    rows.clear();
    headMedia = AnchorMedia();
    return true;
}

// A try-this box with two rows and a picture on the first gives 1, 0, 100, then -1 with the
// picture's element, then 101. An item beyond the shown rows gets no step.
std::vector<SpellStep> ItemsCtl::SpellOrder() const
{
    std::vector<SpellStep> steps;
    for (int text : kind.headSpelling)
        steps.push_back({text, nullptr});
    for (POSITION pos : run.Body()) {
        const int type = run.TypeAt(pos);
        if (type == FIGURE || type == AUDIO) {
            steps.push_back({-1, run.At(pos)});
            continue;
        }
        for (std::size_t r = 0; r < posItem.size(); ++r)
            if (posItem[r] == pos)
                steps.push_back({kRowText + static_cast<int>(r), nullptr});
    }
    return steps;
}

void ItemsCtl::Preview(int chapter, int tab)
{
    StoreTexts();
    run.Preview(chapter, tab);
}

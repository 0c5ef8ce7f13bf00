/*
 * Mirrors the links of one page as plain rows and copies edited rows back into the course's
 * element list. Open pairs posLink[i] with rows[i] for the first iLinks entries; storing,
 * comparing and removing rely on that pairing, so Open has to run first. A count change stores the
 * rows, then alters the list and both arrays together, after which callers have to read iLinks and
 * posFirstLink again.
 */
#include "editors/LinkCtl.h"

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/UnitHeads.h"
#include "model/elements/cLink.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/linkdialog.h"
#include "ui/KeepChangesQuestion.h"

#include <algorithm>

LinkCtl::LinkCtl(CTovrin1Doc& d, POSITION firstLink) : doc(d), posFirstLink(firstLink) {}

std::vector<POSITION> LinkCtl::PageLinks() const
{
    std::vector<POSITION> links;
    POSITION pos = posFirstLink;
    while (pos) {
        // GetNext moves pos on, so the element's own position is kept first. Elements of other
        // types between the links are passed over; a null first link gives an empty result.
        const POSITION at = pos;
        const int type = static_cast<cElem*>(doc.lstElem.GetNext(pos))->iType;
        if (IsUnitHead(type))
            break;
        if (type == NETLINK)
            links.push_back(at);
    }
    return links;
}

cNetLink* LinkCtl::LinkAt(int row) const
{
    return static_cast<cNetLink*>(doc.lstElem.GetAt(posLink[static_cast<std::size_t>(row)]));
}

void LinkCtl::FillRow(int row)
{
    const cNetLink* link = LinkAt(row);
    Row& r = rows[static_cast<std::size_t>(row)];
    r.url = link->GetUrl();
    r.text = link->GetLinkText();
    r.newWindow = link->GetTarget() == 0 ? 1 : 0;
}

void LinkCtl::Open()
{
    iLinks = 0;
    posLink.fill(nullptr);
    for (POSITION pos : PageLinks()) {
        // With seven links on the page the first five get rows; the other two stay in the course,
        // untouched by Store, and go with Delete.
        if (iLinks >= kMaxRows)
            break;
        posLink[static_cast<std::size_t>(iLinks)] = pos;
        FillRow(iLinks);
        ++iLinks;
    }
}

void LinkCtl::Store()
{
    for (int row = 0; row < iLinks; ++row) {
        cNetLink* link = LinkAt(row);
        const Row& r = rows[static_cast<std::size_t>(row)];
        link->SetUrl(r.url);
        link->SetLinkText(r.text);
        link->SetTarget(r.newWindow ? 0 : 1);
    }
    doc.SetModifiedFlag();
}

bool LinkCtl::Unstored() const
{
    for (int row = 0; row < iLinks; ++row) {
        const cNetLink* link = LinkAt(row);
        const Row& r = rows[static_cast<std::size_t>(row)];
        if (!SameText(r.url, link->GetUrl()) || !SameText(r.text, link->GetLinkText()) ||
            (r.newWindow != 0) != (link->GetTarget() == 0))
            return true;
    }
    return false;
}

void LinkCtl::RemoveRow(int row)
{
    // The element is fetched first, as its position cannot be used once removed. Dropping row 0 of
    // 3 moves rows 1 and 2 to 0 and 1, and entry 2 is reset.
    cElem* link = LinkAt(row);
    doc.lstElem.RemoveAt(posLink[static_cast<std::size_t>(row)]);
    delete link;
    for (int r = row; r < iLinks - 1; ++r) {
        posLink[static_cast<std::size_t>(r)] = posLink[static_cast<std::size_t>(r) + 1];
        rows[static_cast<std::size_t>(r)] = rows[static_cast<std::size_t>(r) + 1];
    }
    --iLinks;
    posLink[static_cast<std::size_t>(iLinks)] = nullptr;
    rows[static_cast<std::size_t>(iLinks)] = Row();
}

void LinkCtl::OnCountChange(int count)
{
    if (iLinks == 0)
        return;
    // At least one link stays, so posLink[0] is valid below; a count of 0 acts as 1. One call adds
    // or drops a single link, however far count is from iLinks.
    count = std::clamp(count, 1, kMaxRows);
    if (count == iLinks)
        return;
    Store();
    if (count < iLinks) {
        int blank = -1;
        for (int row = 0; row < iLinks && blank < 0; ++row) {
            const Row& r = rows[static_cast<std::size_t>(row)];
            if (BackMatter::Blank(r.url) && BackMatter::Blank(r.text))
                blank = row;
        }
        if (blank < 0) {
            const Row& last = rows[static_cast<std::size_t>(iLinks) - 1];
            CString question;
            question.Format(LoadResString(IDS_ASK_DELETE_LINK).GetString(), last.url, last.text);
            if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                return;
            blank = iLinks - 1;
        }
        RemoveRow(blank);
        // Dropping row 0 frees the old first link, so the page's start moves to the link now in
        // front.
        posFirstLink = posLink[0];
    } else {
        auto* link = new cNetLink();
        const POSITION at = doc.lstElem.InsertAfter(posLink[static_cast<std::size_t>(iLinks) - 1], link);
        posLink[static_cast<std::size_t>(iLinks)] = at;
        rows[static_cast<std::size_t>(iLinks)] = Row();
        ++iLinks;
    }
    doc.SetModifiedFlag();
}

bool LinkCtl::Delete()
{
    if (AfxMessageBox(LoadResString(IDS_ASK_DELETE_LINKS), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    Store();
    // PageLinks returns a finished copy of the positions, so removing elements does not disturb
    // the loop.
    for (POSITION pos : PageLinks()) {
        cElem* link = static_cast<cElem*>(doc.lstElem.GetAt(pos));
        doc.lstElem.RemoveAt(pos);
        delete link;
    }
    iLinks = 0;
    posLink.fill(nullptr);
    posFirstLink = nullptr;
    doc.SetModifiedFlag();
    return true;
}

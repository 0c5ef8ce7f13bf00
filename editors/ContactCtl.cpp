/*
 * Copies the contact list from the course's elements into rows and back. Each row keeps the list
 * position of its element, so adding or removing a contact is followed by ReadRows. That reading
 * replaces the rows with the elements' texts, which is why Store has to run before the change.
 * Store marks the document modified only when something differs.
 */
#include "editors/ContactCtl.h"

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cHead.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/backmatter.h"

#include <algorithm>

using namespace BackMatter;

ContactCtl::ContactCtl(CTovrin1Doc& d) : doc(d) {}

void ContactCtl::Open()
{
    bool created = false;
    posConHead = EnsureConHead(doc.lstElem2, &created);
    if (created)
        doc.SetModifiedFlag();
    ReadRows();
}

void ContactCtl::ReadRows()
{
    const CObList& list = doc.lstElem2;
    contacts.clear();
    posConPage = posConHead ? PageHeadAfter(list, posConHead) : nullptr;
    if (!posConHead)
        return;
    szIntro = static_cast<const cConHead*>(ElemAt(list, posConHead))->szText;
    for (POSITION pos : ContactRun(list, posConHead)) {
        const cElem* elem = ElemAt(list, pos);
        // Contacts beyond the tenth get no row, so Store never writes to them.
        if (elem->GetType() != CONTACT || static_cast<int>(contacts.size()) >= kMaxContacts)
            continue;
        const auto* c = static_cast<const cContact*>(elem);
        // The kind is forced into 0 to 4, the entries the editor offers: a stored 7 is read as 4,
        // and the next Store writes that 4 back.
        contacts.push_back({pos, std::clamp<int>(c->iHasLink, 0, kKinds - 1), c->szLink, c->szText});
    }
}

void ContactCtl::Store()
{
    CObList& list = doc.lstElem2;
    if (!posConHead)
        return;
    bool changed = false;
    auto* head = static_cast<cConHead*>(ElemAt(list, posConHead));
    if (head->szText != szIntro) {
        head->szText = szIntro;
        changed = true;
    }
    for (const Contact& c : contacts) {
        auto* elem = static_cast<cContact*>(ElemAt(list, c.pos));
        CString link = c.link;
        // The address must stay one line, so line ends are taken out before it is compared and
        // written.
        link.Remove(u'\r');
        link.Remove(u'\n');
        if (elem->iHasLink != c.kind || elem->szLink != link || elem->szText != c.text) {
            elem->iHasLink = static_cast<short>(c.kind);
            elem->szLink = link;
            elem->szText = c.text;
            changed = true;
        }
    }
    if (changed)
        doc.SetModifiedFlag();
}

bool ContactCtl::ChangeContactCount(int delta)
{
    Store();
    CObList& list = doc.lstElem2;
    if (delta < 0) {
        if (contacts.empty())
            return false;
        POSITION victim = nullptr;
        // Walks back from the last row's element; GetPrev moves pos on, so `at` keeps the position
        // being looked at. Contacts with content are passed over: with A, an empty one, B and C,
        // the empty one is removed and C stays. The first element that is not a contact ends the
        // search.
        POSITION pos = contacts.back().pos;
        while (pos && !victim) {
            const POSITION at = pos;
            const cElem* elem = static_cast<cElem*>(list.GetPrev(pos));
            if (elem->GetType() != CONTACT)
                break;
            const auto* c = static_cast<const cContact*>(elem);
            if (Blank(c->szText) && Blank(c->szLink))
                victim = at;
        }
        if (!victim) {
            const Contact& last = contacts.back();
            CString question;
            question.Format(LoadResString(IDS_ASK_DELETE_CONTACT).GetString(), last.text, last.link);
            if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                return false;
            victim = last.pos;
        }
        RemoveElem(list, victim);
    } else if (delta > 0) {
        if (static_cast<int>(contacts.size()) >= kMaxContacts || !posConHead)
            return false;
        list.AddTail(new cContact());
    }
    doc.SetModifiedFlag();
    ReadRows();
    return true;
}

void ContactCtl::SetContactCount(int count)
{
    count = std::clamp(count, 0, kMaxContacts);
    while (static_cast<int>(contacts.size()) != count) {
        const int before = static_cast<int>(contacts.size());
        // Going from 5 to 3 takes two steps, and each may ask. A refusal leaves the count reached
        // so far, and the size test ends the loop if a step succeeds without changing the rows.
        if (!ChangeContactCount(count > before ? 1 : -1) || static_cast<int>(contacts.size()) == before)
            break;
    }
}

bool ContactCtl::Delete()
{
    if (AfxMessageBox(LoadResString(IDS_ASK_DELETE_CONTACTS), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    if (posConHead)
        for (POSITION pos : ContactRun(doc.lstElem2, posConHead))
            RemoveElem(doc.lstElem2, pos);
    // With the head position null, a later Store returns at once instead of using positions that
    // are gone.
    posConHead = posConPage = nullptr;
    contacts.clear();
    doc.SetModifiedFlag();
    return true;
}

cHead& ContactCtl::PageHead()
{
    Store();
    bool created = false;
    posConPage = EnsurePageHead(doc.lstElem2, posConHead, &created);
    if (created)
        doc.SetModifiedFlag();
    // The reference is to the element in the course's list, so it must not be used after
    // RemovePageHead.
    return *static_cast<cHead*>(ElemAt(doc.lstElem2, posConPage));
}

void ContactCtl::RemovePageHead()
{
    if (!posConPage)
        return;
    RemoveElem(doc.lstElem2, posConPage);
    posConPage = nullptr;
    doc.SetModifiedFlag();
}

/*
 * Works on one flat element list in which order alone says what belongs together, so each function
 * walks the list by element type and stops at the types that begin a later run. Nothing is cached:
 * runs, terms and parts are gathered anew on each call as list positions, and a position is dead
 * once its element has been removed. The editing functions first find an anchor position and then
 * insert after it, a null anchor meaning the head of the list. The copy functions gather such a
 * run and hand out pointers without taking ownership.
 */
#include "document/BackMatter.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemTypeChecks.h"
#include "model/elements/ElemType.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cHead.h"
#include "model/text/StripTags.h"
#include "platform/core/Collation.h"

#include <initializer_list>

namespace BackMatter {

namespace {

// Keys are cut to this many characters, so two terms that differ only further on get equal keys
// and PlaceOf reports the one as found for the other.
constexpr int kKeyLength = 254;

// The last element of one of `types` before the first CONHEAD.
POSITION LastOf(const CObList& list, std::initializer_list<int> types)
{
    // Stays null when nothing matches, which InsertAfterOrHead then takes as the head of the list.
    POSITION last = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
        if (type == CONHEAD)
            break;
        if (OneOf(type, types))
            last = at;
    }
    return last;
}

// Returns the position of the inserted element, so a caller can pass it back as the next anchor
// and keep a group in order.
POSITION InsertAfterOrHead(CObList& list, POSITION after, cElem* elem)
{
    return after ? list.InsertAfter(after, elem) : list.AddHead(elem);
}

CopyBlock CopyElements(CTovrin1Doc& doc, const std::vector<POSITION>& run)
{
    CopyBlock block;
    for (POSITION pos : run) {
        cElem* elem = ElemAt(doc.lstElem2, pos);
        // The first element alone sets the type of the whole block, so the order of `run` matters:
        // a single term must come before its parts.
        if (block.elems.empty())
            block.copyType = elem->GetType();
        CString text;
        elem->GetPlainText(0, &text, &doc);
        block.text += text;
        block.elems.push_back(elem);
    }
    return block;
}

} // namespace

// Tags go before the cut, so markup does not use up the key's length, and a term such as
// "<b>Zebra</b>" sorts as "zebra".
CString GlossKey(const CString& term)
{
    CString key = term;
    StripTagsInPlace(key);
    key.MakeLower();
    return key.Left(kKeyLength);
}

int CompareKeys(const CString& a, const CString& b)
{
    return CollateCompare(a, b);
}

cElem* ElemAt(const CObList& list, POSITION pos)
{
    return static_cast<cElem*>(list.GetAt(pos));
}

void RemoveElem(CObList& list, POSITION pos)
{
    // The pointer has to be fetched first: RemoveAt ends the position and only unlinks the
    // element, which is then deleted here.
    cElem* elem = ElemAt(list, pos);
    list.RemoveAt(pos);
    delete elem;
}

std::optional<int> ParseCount(const CString& text)
{
    CString digits = text;
    digits.Trim();
    // Nine digits give at most 999,999,999, which fits an int, so the loop below cannot overflow.
    // Leading zeros count towards the nine.
    if (digits.IsEmpty() || digits.GetLength() > 9)
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < digits.GetLength(); ++i) {
        const char16_t c = digits[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // For "42" the value goes 0, 4, then 4 * 10 + 2 = 42.
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Takes its text by value, because the test removes characters until only non-blank ones are left.
bool Blank(CString text)
{
    for (char16_t c : {u' ', u'\t', u'\r', u'\n'})
        text.Remove(c);
    return text.IsEmpty();
}

std::vector<POSITION> GlossaryRun(const CObList& list, bool whole)
{
    std::vector<POSITION> run;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
        // Without `whole`, a question, category or contact standing before its run head is passed
        // over and the walk goes on behind it.
        if (type == FAQHEAD || type == CONHEAD || (whole && OneOf(type, {FAQQUEST, FAQCAT, CONTACT})))
            break;
        if (OneOf(type, {GLOSSHEAD, HEAD, GLOSSFIG, GLOSSAUDIO}))
            run.push_back(at);
    }
    return run;
}

std::vector<POSITION> Terms(const CObList& list)
{
    std::vector<POSITION> terms;
    for (POSITION pos : GlossaryRun(list))
        if (TypeAt(list, pos) == GLOSSHEAD)
            terms.push_back(pos);
    return terms;
}

TermParts PartsOf(const CObList& list, POSITION term)
{
    TermParts parts;
    POSITION pos = term;
    // Steps past the term itself; otherwise the loop would end at once on the term's own
    // GLOSSHEAD.
    list.GetNext(pos);
    while (pos) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
        if (OneOf(type, {GLOSSHEAD, FAQHEAD, CONHEAD}))
            break;
        POSITION* slot = type == HEAD ? &parts.head : type == GLOSSFIG ? &parts.figure
                       : type == GLOSSAUDIO ? &parts.sound : nullptr;
        if (!slot)
            continue;
        // The first element of a kind fills the slot. A second one goes into `all` only, so that
        // moving or copying the term still takes it along.
        if (!*slot)
            *slot = at;
        parts.all.push_back(at);
    }
    return parts;
}

// Walks the whole run and keeps the last place that sorts before `key`. With terms "apple" and
// "cherry" and the key "banana", `after` becomes apple, moves on over apple's parts, and stays
// there when cherry compares as greater.
TermPlace PlaceOf(const CObList& list, const CString& key, POSITION ignore)
{
    TermPlace place;
    bool passed = false;
    bool skipping = false;
    CString lastKey;
    for (POSITION pos : GlossaryRun(list)) {
        const cElem* elem = ElemAt(list, pos);
        // Set anew at each term, so it covers the ignored term and the parts after it up to the
        // next term.
        if (elem->GetType() == GLOSSHEAD)
            skipping = pos == ignore;
        if (skipping)
            continue;
        if (elem->GetType() == GLOSSHEAD) {
            lastKey = GlossKey(static_cast<const cGlossHead*>(elem)->szTerm);
            const int order = CompareKeys(key, lastKey);
            if (order == 0) {
                place.found = pos;
                return place;
            }
            if (order > 0) {
                place.after = pos;
                // Until a smaller term has been met, parts at the head of the run must not become
                // the anchor, though any key with text sorts after the still empty `lastKey`.
                passed = true;
            }
        } else if (passed && CompareKeys(key, lastKey) > 0) {
            place.after = pos;
        }
    }
    return place;
}

POSITION MoveToSortedPlace(CObList& list, POSITION term)
{
    const TermParts parts = PartsOf(list, term);
    auto* moved = static_cast<cGlossHead*>(ElemAt(list, term));
    // Found while the term is still in the list. Because the term and its parts are ignored, the
    // anchor cannot be one of the positions removed below.
    TermPlace place = PlaceOf(list, GlossKey(moved->szTerm), term);
    POSITION after = place.after;
    if (place.found) {
        const TermParts twin = PartsOf(list, place.found);
        // Goes behind the twin's last part; directly after the twin, the moved term would cut it
        // off from its parts and take them over.
        after = twin.all.empty() ? place.found : twin.all.back();
    }
    // Holds the element pointers, since the positions end with the removal. The elements
    // themselves are kept and linked in again, term first.
    std::vector<cElem*> group{moved};
    for (POSITION pos : parts.all)
        group.push_back(ElemAt(list, pos));
    for (POSITION pos : parts.all)
        list.RemoveAt(pos);
    list.RemoveAt(term);
    POSITION first = nullptr;
    for (cElem* elem : group) {
        // Each insertion becomes the anchor of the next one, which keeps the parts behind their
        // term in their old order.
        after = InsertAfterOrHead(list, after, elem);
        if (!first)
            first = after;
    }
    return first;
}

POSITION FindFaqHead(const CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
        if (type == CONHEAD)
            break;
        if (type == FAQHEAD)
            return at;
    }
    return nullptr;
}

POSITION FindConHead(const CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (static_cast<cElem*>(list.GetNext(pos))->GetType() == CONHEAD)
            return at;
    }
    return nullptr;
}

// The start need not be a FAQHEAD: CopyFaq also passes a question or category when that comes
// first.
std::vector<POSITION> FaqRun(const CObList& list, POSITION faqHead)
{
    std::vector<POSITION> run;
    for (POSITION pos = faqHead; pos;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
        if (type == CONHEAD || type == CONTACT)
            break;
        if (OneOf(type, {FAQHEAD, HEAD, FAQQUEST, FAQCAT}))
            run.push_back(at);
    }
    return run;
}

std::vector<POSITION> ContactRun(const CObList& list, POSITION conHead)
{
    std::vector<POSITION> run;
    for (POSITION pos = conHead; pos;) {
        const POSITION at = pos;
        if (OneOf(static_cast<cElem*>(list.GetNext(pos))->GetType(), {CONHEAD, HEAD, CONTACT}))
            run.push_back(at);
    }
    return run;
}

POSITION PageHeadAfter(const CObList& list, POSITION runHead)
{
    POSITION next = runHead;
    list.GetNext(next);
    return next && TypeAt(list, next) == HEAD ? next : nullptr;
}

POSITION EnsureFaqHead(CObList& list, bool* created)
{
    POSITION head = FindFaqHead(list);
    if (created)
        *created = !head;
    // With no FAQHEAD before the contacts, any HEAD that LastOf meets there counts as glossary, so
    // the new head lands behind the last term's parts.
    if (!head)
        head = InsertAfterOrHead(list, LastOf(list, {HEAD, GLOSSHEAD, GLOSSFIG, GLOSSAUDIO}), new cFaqHead());
    return head;
}

POSITION EnsureConHead(CObList& list, bool* created)
{
    POSITION head = FindConHead(list);
    if (created)
        *created = !head;
    if (!head) {
        head = InsertAfterOrHead(
            list, LastOf(list, {HEAD, GLOSSHEAD, GLOSSFIG, GLOSSAUDIO, FAQHEAD, FAQQUEST, FAQCAT}), new cConHead());
        // Inserted directly after the new head, so a contacts run made here starts with one entry
        // to edit.
        list.InsertAfter(head, new cContact());
    }
    return head;
}

POSITION EnsurePageHead(CObList& list, POSITION runHead, bool* created)
{
    POSITION head = PageHeadAfter(list, runHead);
    if (created)
        *created = !head;
    return head ? head : list.InsertAfter(runHead, new cHead());
}

CopyBlock CopyGlossary(CTovrin1Doc& doc, POSITION term)
{
    const CObList& list = doc.lstElem2;
    std::vector<POSITION> run;
    if (!term) {
        run = GlossaryRun(list, true);
    } else {
        run.push_back(term);
        const TermParts parts = PartsOf(list, term);
        run.insert(run.end(), parts.all.begin(), parts.all.end());
    }
    return CopyElements(doc, run);
}

// Starts at whichever FAQ element comes first, so questions without a head are still copied. With
// none before the contacts, the block comes back empty with type 0.
CopyBlock CopyFaq(CTovrin1Doc& doc)
{
    const CObList& list = doc.lstElem2;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
        if (type == CONHEAD || type == CONTACT)
            break;
        if (OneOf(type, {FAQHEAD, FAQQUEST, FAQCAT}))
            return CopyElements(doc, FaqRun(list, at));
    }
    return {};
}

CopyBlock CopyContacts(CTovrin1Doc& doc)
{
    const CObList& list = doc.lstElem2;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (OneOf(static_cast<cElem*>(list.GetNext(pos))->GetType(), {CONHEAD, CONTACT}))
            return CopyElements(doc, ContactRun(list, at));
    }
    return {};
}

void Preview(CTovrin1Doc& doc, POSITION elem)
{
    // The document's Preview reads these members, so they are set before the call, and the flag is
    // cleared afterwards so that a later run is not taken for a preview.
    doc.iPreview = 1;
    doc.posPreview = elem;
    doc.Preview();
    doc.iPreview = 0;
}

} // namespace BackMatter

#pragma once
// The layout of the course's back matter in the document's second list, and
// the walks every back-matter editor makes over it. The list holds at most
// three runs, in this order, each of which may be missing:
//
//   glossary: terms (GLOSSHEAD), each followed by its own page head (HEAD),
//             figure (GLOSSFIG) and sound (GLOSSAUDIO), at most one of each;
//   FAQ:      FAQHEAD, its page head, then questions and categories;
//   contacts: CONHEAD, its page head, then the contacts.
//
// Nothing points from one element to another: what belongs to what is the
// order alone. Elements of other kinds met inside a run are passed over and
// left in place. Terms stand in the order of their keys (GlossKey) under
// one fixed collation, whatever the locale; a term with an empty text may
// stand at the head: the placeholder of a term being typed.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <optional>
#include <vector>

class CTovrin1Doc;
class cElem;

namespace BackMatter {

// A term's sort key: its text without tags, lower-cased, the first 254
// characters.
CString GlossKey(const CString& term);
// Below 0, 0 or above 0 as key `a` sorts before, with or after `b`.
int CompareKeys(const CString& a, const CString& b);

cElem* ElemAt(const CObList& list, POSITION pos);
// Removes the element at `pos` from the list and deletes it.
void RemoveElem(CObList& list, POSITION pos);

// The glossary run from the head of the list: it ends at the first FAQHEAD
// or CONHEAD; a whole-glossary walk (copy, spelling, delete) also at the
// first FAQQUEST, FAQCAT or CONTACT.
std::vector<POSITION> GlossaryRun(const CObList& list, bool whole = false);
// The terms of the glossary run, in list order.
std::vector<POSITION> Terms(const CObList& list);

// What belongs to one term: the elements after it up to the next term or
// run head.
struct TermParts {
    POSITION head = nullptr;
    POSITION figure = nullptr;
    POSITION sound = nullptr;
    std::vector<POSITION> all;  // every HEAD, GLOSSFIG and GLOSSAUDIO of the term
};
TermParts PartsOf(const CObList& list, POSITION term);

// Where a term of `key` belongs: `found` when a term of an equal key exists;
// otherwise the element to insert it after (null: the head of the list).
struct TermPlace {
    POSITION found = nullptr;
    POSITION after = nullptr;
};
// The term at `ignore` and its parts take no part in the search.
TermPlace PlaceOf(const CObList& list, const CString& key, POSITION ignore = nullptr);
// Moves a term with its parts to the place of its key; a term of an equal
// key keeps its place and the moved term goes right after it. Returns the
// term's new position.
POSITION MoveToSortedPlace(CObList& list, POSITION term);

// The FAQ head (searched up to the first CONHEAD) and the contacts head.
POSITION FindFaqHead(const CObList& list);
POSITION FindConHead(const CObList& list);
// The FAQ run from its head up to the first CONHEAD or CONTACT, the head
// included; empty without a head.
std::vector<POSITION> FaqRun(const CObList& list, POSITION faqHead);
// The contacts run from its head to the end of the list, the head included.
std::vector<POSITION> ContactRun(const CObList& list, POSITION conHead);
// The page head directly after a run head, or null.
POSITION PageHeadAfter(const CObList& list, POSITION runHead);

// The FAQ head, inserted with empty texts after the glossary run (or at the
// head of the list) when the list has none; `created` tells which.
POSITION EnsureFaqHead(CObList& list, bool* created = nullptr);
// The contacts head, inserted after the glossary and FAQ runs (or at the
// head) with one empty contact after it when the list has none.
POSITION EnsureConHead(CObList& list, bool* created = nullptr);

// The page head of a run head or a term: the one directly after it, or a new
// empty one inserted there.
POSITION EnsurePageHead(CObList& list, POSITION runHead, bool* created = nullptr);

// What a copy command puts on the clipboard: the elements (still owned by
// the list), the copied item type and their plain texts joined.
struct CopyBlock {
    std::vector<cElem*> elems;
    int copyType = 0;
    CString text;
};
// The whole glossary (`term` null) or one term with its parts.
CopyBlock CopyGlossary(CTovrin1Doc& doc, POSITION term);
CopyBlock CopyFaq(CTovrin1Doc& doc);
CopyBlock CopyContacts(CTovrin1Doc& doc);

// An editor's preview of one back-matter element (a term, the FAQ head, the
// contacts head).
void Preview(CTovrin1Doc& doc, POSITION elem);

// A count typed into a count box: a whole number of at most 9 digits,
// blanks around it allowed; nothing for anything else (a sign included).
std::optional<int> ParseCount(const CString& text);

// Texts that hold nothing but blanks, tabs and line breaks.
bool Blank(CString text);

} // namespace BackMatter

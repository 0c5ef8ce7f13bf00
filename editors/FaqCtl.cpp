/*
 * Edits the FAQ part of the document's element list through copies of its texts, each kept with
 * the list position it came from. Open finds the head and ReadRows fills the copies; Store writes
 * them back through those positions. Commands that add or remove a row go Store, list change,
 * ReadRows: without the first step typed text would be lost on rereading, and without the last the
 * positions and indexes would be stale.
 */
#include "editors/FaqCtl.h"

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cHead.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/backmatter.h"

#include <algorithm>

using namespace BackMatter;

namespace {

// Replaces character for character, so a CR LF pair becomes two spaces and the length stays the
// same.
CString FaqOneLine(CString text)
{
    text.Replace(u'\r', u' ');
    text.Replace(u'\n', u' ');
    return text;
}

bool AskDeleteFaqEntry(UINT id, const CString& text)
{
    CString question;
    question.Format(LoadResString(id).GetString(), text);
    return AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

} // namespace

FaqCtl::FaqCtl(CTovrin1Doc& d) : doc(d) {}

void FaqCtl::Open()
{
    bool created = false;
    posFaqHead = EnsureFaqHead(doc.lstElem2, &created);
    if (created)
        doc.SetModifiedFlag();
    ReadRows();
}

// Rebuilds the three vectors together, so indexes and positions held from before are no longer
// valid. Without a head the rows end up empty, but the title and introduction keep their last
// values.
void FaqCtl::ReadRows()
{
    const CObList& list = doc.lstElem2;
    questions.clear();
    categories.clear();
    rows.clear();
    posFaqPage = posFaqHead ? PageHeadAfter(list, posFaqHead) : nullptr;
    if (!posFaqHead)
        return;
    const auto* head = static_cast<const cFaqHead*>(ElemAt(list, posFaqHead));
    szTitle = head->szTitle;
    szIntro = head->szText;
    for (POSITION pos : FaqRun(list, posFaqHead)) {
        const cElem* elem = ElemAt(list, pos);
        if (elem->GetType() == FAQQUEST && static_cast<int>(questions.size()) < kMaxQuestions) {
            const auto* q = static_cast<const cFaqQuest*>(elem);
            // The size before the push is the new entry's index, so the row goes in first. A list
            // of question, category, question gives the rows question 0, category 0, question 1.
            rows.push_back({false, static_cast<int>(questions.size())});
            questions.push_back({pos, q->szQuestion, q->szAnswer});
        } else if (elem->GetType() == FAQCAT && static_cast<int>(categories.size()) < kMaxCategories) {
            rows.push_back({true, static_cast<int>(categories.size())});
            categories.push_back({pos, static_cast<const cFaqCat*>(elem)->szName});
        }
    }
}

void FaqCtl::Store()
{
    CObList& list = doc.lstElem2;
    if (!posFaqHead)
        return;
    bool changed = false;
    // Assigns only on a difference, so storing unchanged texts does not mark the document as
    // modified.
    auto set = [&changed](CString& field, const CString& value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    auto* head = static_cast<cFaqHead*>(ElemAt(list, posFaqHead));
    set(head->szTitle, FaqOneLine(szTitle));
    set(head->szText, szIntro);
    for (const Question& q : questions) {
        auto* elem = static_cast<cFaqQuest*>(ElemAt(list, q.pos));
        set(elem->szQuestion, FaqOneLine(q.question));
        set(elem->szAnswer, q.answer);
    }
    for (const Category& c : categories)
        set(static_cast<cFaqCat*>(ElemAt(list, c.pos))->szName, c.title);
    if (changed)
        doc.SetModifiedFlag();
}

// The FAQ reaches up to the first contacts element after its head. A null result means there is
// none, and a new question then goes to the tail of the list.
POSITION FaqCtl::FaqEnd() const
{
    const CObList& list = doc.lstElem2;
    for (POSITION pos = posFaqHead; pos;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
        if (type == CONHEAD || type == CONTACT)
            return at;
    }
    return nullptr;
}

// Only the sign of delta counts: -5 still removes one question. Storing first matters for removal
// too, because the search for an empty question reads the elements, not the copies.
bool FaqCtl::ChangeQuestionCount(int delta)
{
    Store();
    CObList& list = doc.lstElem2;
    if (delta < 0) {
        if (questions.empty())
            return false;
        // The last empty question among the trailing questions and categories.
        POSITION victim = nullptr;
        // Walks backwards over categories and filled questions alike until a blank question turns
        // up or another type ends the walk. With questions A, blank, B it passes B and takes the
        // blank one; with only A and B it finds none and asks about B.
        POSITION pos = questions.back().pos;
        while (pos && !victim) {
            const POSITION at = pos;
            const cElem* elem = static_cast<cElem*>(list.GetPrev(pos));
            if (elem->GetType() == FAQCAT)
                continue;
            if (elem->GetType() != FAQQUEST)
                break;
            const auto* q = static_cast<const cFaqQuest*>(elem);
            if (Blank(q->szQuestion) && Blank(q->szAnswer))
                victim = at;
        }
        if (!victim) {
            if (!AskDeleteFaqEntry(IDS_ASK_DELETE_QUESTION, questions.back().question))
                return false;
            victim = questions.back().pos;
        }
        RemoveElem(list, victim);
    } else if (delta > 0) {
        if (static_cast<int>(questions.size()) >= kMaxQuestions || !posFaqHead)
            return false;
        const POSITION end = FaqEnd();
        if (end)
            list.InsertBefore(end, new cFaqQuest());
        else
            list.AddTail(new cFaqQuest());
    }
    doc.SetModifiedFlag();
    ReadRows();
    return true;
}

// A count of 55 is cut to 40, so from 38 questions it adds two. The loop also ends when a step
// leaves the number shown unchanged, as when removing one of 41 questions brings the hidden one
// into view and 40 are still shown.
void FaqCtl::SetQuestionCount(int count)
{
    count = std::clamp(count, 0, kMaxQuestions);
    while (static_cast<int>(questions.size()) != count) {
        const int before = static_cast<int>(questions.size());
        if (!ChangeQuestionCount(count > before ? 1 : -1) || static_cast<int>(questions.size()) == before)
            break;
    }
}

// The new question gets index k + 1 and the later ones move up by one. At the limit nothing is
// added, though the texts have been stored.
void FaqCtl::AddQuestion(int k)
{
    Store();
    if (k < 0 || k >= static_cast<int>(questions.size()) || static_cast<int>(questions.size()) >= kMaxQuestions)
        return;
    doc.lstElem2.InsertAfter(questions[static_cast<std::size_t>(k)].pos, new cFaqQuest());
    doc.SetModifiedFlag();
    ReadRows();
}

bool FaqCtl::DeleteQuestion(int k)
{
    Store();
    if (k < 0 || k >= static_cast<int>(questions.size()))
        return false;
    // q refers into questions, so it may be used only until ReadRows clears that vector.
    const Question& q = questions[static_cast<std::size_t>(k)];
    if (!(Blank(q.question) && Blank(q.answer)) && !AskDeleteFaqEntry(IDS_ASK_DELETE_QUESTION, q.question))
        return false;
    RemoveElem(doc.lstElem2, q.pos);
    doc.SetModifiedFlag();
    ReadRows();
    return true;
}

// The category goes in front of question k and so heads it and the questions up to the next
// category.
void FaqCtl::AddCategory(int k)
{
    Store();
    if (k < 0 || k >= static_cast<int>(questions.size()) || static_cast<int>(categories.size()) >= kMaxCategories)
        return;
    doc.lstElem2.InsertBefore(questions[static_cast<std::size_t>(k)].pos, new cFaqCat());
    doc.SetModifiedFlag();
    ReadRows();
}

// Takes out the category element alone. Its questions stay in the list and fall under the category
// before it, if there is one.
bool FaqCtl::DeleteCategory(int j)
{
    Store();
    if (j < 0 || j >= static_cast<int>(categories.size()))
        return false;
    const Category& c = categories[static_cast<std::size_t>(j)];
    if (!Blank(c.title) && !AskDeleteFaqEntry(IDS_ASK_DELETE_CATEGORY, c.title))
        return false;
    RemoveElem(doc.lstElem2, c.pos);
    doc.SetModifiedFlag();
    ReadRows();
    return true;
}

bool FaqCtl::Delete()
{
    if (AfxMessageBox(LoadResString(IDS_ASK_DELETE_FAQ), MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    if (posFaqHead)
        for (POSITION pos : FaqRun(doc.lstElem2, posFaqHead))
            RemoveElem(doc.lstElem2, pos);
    // With the head position null, a later Store returns at once instead of writing through
    // positions that are gone.
    posFaqHead = posFaqPage = nullptr;
    questions.clear();
    categories.clear();
    rows.clear();
    doc.SetModifiedFlag();
    return true;
}

// The reference points at the element in the list, so it must not be used after RemovePageHead or
// Delete.
cHead& FaqCtl::PageHead()
{
    Store();
    bool created = false;
    posFaqPage = EnsurePageHead(doc.lstElem2, posFaqHead, &created);
    if (created)
        doc.SetModifiedFlag();
    return *static_cast<cHead*>(ElemAt(doc.lstElem2, posFaqPage));
}

void FaqCtl::RemovePageHead()
{
    if (!posFaqPage)
        return;
    RemoveElem(doc.lstElem2, posFaqPage);
    posFaqPage = nullptr;
    doc.SetModifiedFlag();
}

/*
 * Edits one question of a test in place, inside the document's single list of elements. Walk sorts
 * the question's elements into position arrays, Show creates the ones its kind needs and fills
 * form, frames and iSel, and GetData writes those three back into the elements. A handler that
 * adds or removes elements stores with GetData first, changes the list, then calls Refresh,
 * because cached positions and row numbers no longer match after the change. A byte image of the
 * question's run, taken when another question is opened, tells whether it changed and lets
 * RestoreKept put it back.
 */
#include "assessment/TstQuestCtl.h"

#include "assessment/NumberText.h"
#include "assessment/TestNumbers.h"
#include "assessment/TestRun.h"
#include "assessment/TstCtl.h"
#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/text/NumberText.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/PictureImport.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace {

// The labels of a text answer's longest answer and a numeric answer's bounds.
constexpr UINT kLongestAnswerLabel = 25274;
constexpr UINT kFromLabel = 25276;
constexpr UINT kToLabel = 25277;

// A scale label taken over from another question.
void CopyLabel(const cTstAns& from, cTstAns& to)
{
    // The list number goes along with the text and the box, but the target element keeps its own
    // place in the document list, so positions held for it remain valid.
    to.szText = from.szText;
    to.iLeft = from.iLeft;
    to.iTop = from.iTop;
    to.iWidth = from.iWidth;
    to.iHeight = from.iHeight;
    to.iList = from.iList;
}

using TestRun::HasWords;

} // namespace

// Construction finds positions only. The form, the frames and the kept image are filled by
// Refresh, so Refresh has to run before the question can be shown, stored or compared.
TstQuestCtl::TstQuestCtl(CTovrin1Doc& d, POSITION head, int quest) : doc(d), posHead(head), iQuest(quest)
{
    iSel.fill(-1);
    Walk(quest);
}

// --- Kinds ---

bool TstQuestCtl::PictureKind(int kind)
{
    // These kinds give their answers a rectangle on a picture. For them Show builds frames from
    // the answers' boxes and GetData writes the frames back.
    return kind == TSTQ_PICCLICK || kind == TSTQ_HOTSPOT || kind == TSTQ_DRAG || kind == TSTQ_APPLET;
}

// In these kinds form.answers holds the answers' own texts. Other kinds reuse the same rows for
// different values, for instance the two bounds of a number question, and those must not be
// written into answer elements as text.
bool TstQuestCtl::RowKind(int kind)
{
    switch (kind) {
    case TSTQ_CHOICE: case TSTQ_MULTISEL: case TSTQ_RANKING: case TSTQ_MATCHING: case TSTQ_LINES:
    case TSTQ_LISTMULTI: case TSTQ_LISTONE:
        return true;
    default:
        return false;
    }
}

// Each kind here is also a RowKind. True/false and picture click have a right key too but are left
// out, since they have no text rows.
bool TstQuestCtl::KeyRowKind(int kind)
{
    return kind == TSTQ_CHOICE || kind == TSTQ_MULTISEL || kind == TSTQ_LISTMULTI || kind == TSTQ_LISTONE;
}

// The right answer of these kinds is one number in iRight, not letters in szRight, and OnKeyButton
// therefore clears the other keys before setting one.
bool TstQuestCtl::SingleKey(int kind)
{
    return kind == TSTQ_CHOICE || kind == TSTQ_TRUEFALSE || kind == TSTQ_PICCLICK || kind == TSTQ_LISTONE;
}

// With iSurvey at 1 there is no score box for any kind, which matches GetData forcing iParam to 0
// and the weight to 1 in that case.
bool TstQuestCtl::HasScoreCheck() const
{
    return (iSurvey == 0 && !TstCtl::Unweighted(iKind)) || (iSurvey == 2 && TstCtl::SurveyScored(iKind));
}

// An iScored of 1 means the question is left out of the score, so the weight is shown while it is
// 0.
bool TstQuestCtl::ShowsWeight() const
{
    if (!HasScoreCheck())
        return false;
    return iSurvey == 0 ? iScored == 0 : iScored != 1;
}

// Right answers and the right/wrong feedback pair have a meaning only here. GetData leaves most
// stored keys untouched when this is false, so a question taken out of the score keeps its key for
// when it counts again.
bool TstQuestCtl::GradedCounted() const
{
    return iSurvey == 0 && iScored == 0;
}

// The answer depends on the current iKind. Code that compares two kinds, as OnChangeKind does, has
// to work the test out for each kind itself.
bool TstQuestCtl::PerAnswerFeedback() const
{
    return iFdb == 2 && TstCtl::PerAnswer(iKind);
}

// An iFdb of 2 with a kind that has no per-answer feedback still ends up here and uses the pair. A
// question left out of the score has no pair, because GradedCounted is part of the test.
bool TstQuestCtl::PairApplies() const
{
    return iFdb > 0 && !TstCtl::NoRightWrong(iKind) && GradedCounted() && !PerAnswerFeedback();
}

// --- Elements ---

cElem* TstQuestCtl::At(POSITION pos) const
{
    return pos ? static_cast<cElem*>(doc.lstElem.GetAt(pos)) : nullptr;
}

// Deletes the element as well as unlinking it. A null position is ignored, so callers can pass
// unfilled slots, but they must clear or rebuild the cached position afterwards.
void TstQuestCtl::Remove(POSITION pos)
{
    if (!pos)
        return;
    cElem* elem = At(pos);
    doc.lstElem.RemoveAt(pos);
    delete elem;
    doc.SetModifiedFlag();
}

// The list takes ownership of the element. A null position appends at the tail of the whole list,
// not at the end of the question.
POSITION TstQuestCtl::After(POSITION pos, cElem* elem)
{
    doc.SetModifiedFlag();
    return pos ? doc.lstElem.InsertAfter(pos, elem) : doc.lstElem.AddTail(elem);
}

// A null position appends at the tail, which fits QuestionEnd returning null when the question's
// run is the last in the list.
POSITION TstQuestCtl::Before(POSITION pos, cElem* elem)
{
    doc.SetModifiedFlag();
    return pos ? doc.lstElem.InsertBefore(pos, elem) : doc.lstElem.AddTail(elem);
}

// There is no null check, so posHead must name a test head for as long as this object is used.
cTstHead& TstQuestCtl::Head() const
{
    return *static_cast<cTstHead*>(At(posHead));
}

cTstQuest* TstQuestCtl::Quest() const
{
    return static_cast<cTstQuest*>(At(posTstQuest));
}

cTstRight* TstQuestCtl::Right() const
{
    return static_cast<cTstRight*>(At(posTstRight));
}

// Returns null for a row out of range or without an element, which lets loops run to kMaxAns or to
// the longer of two lists without checking first.
cTstAns* TstQuestCtl::Ans(int k) const
{
    return k >= 0 && k < kMaxAns ? static_cast<cTstAns*>(At(posTstAns[static_cast<std::size_t>(k)])) : nullptr;
}

cTstAns* TstQuestCtl::Ans2(int k) const
{
    return k >= 0 && k < kMaxAns ? static_cast<cTstAns*>(At(posTstAns2[static_cast<std::size_t>(k)])) : nullptr;
}

cTstFdb* TstQuestCtl::Fdb(int k) const
{
    return k >= 0 && k < kMaxAns ? static_cast<cTstFdb*>(At(posFdb[static_cast<std::size_t>(k)])) : nullptr;
}

cTstFdb* TstQuestCtl::Fdb2(int k) const
{
    return k >= 0 && k < kMaxAns ? static_cast<cTstFdb*>(At(posFdb2[static_cast<std::size_t>(k)])) : nullptr;
}

cTstHint* TstQuestCtl::Hint() const
{
    return static_cast<cTstHint*>(At(posTstHint));
}

// Looks at the stored element, not at the form. Text typed but not yet stored has to be tested
// separately or written by GetData beforehand.
bool TstQuestCtl::HoldsText(POSITION pos) const
{
    return pos && HasWords(At(pos)->GetText());
}

// --- The walk ---

void TstQuestCtl::RecordFeedback(POSITION at, int lastAnswer, int& f)
{
    if (iFdb == 0 || TstCtl::NoRightWrong(iKind))
        return;
    const int kind = static_cast<cTstFdb*>(At(at))->GetKind();
    if (PerAnswerFeedback()) {
        // Kind 3 is the second text of a multiple-selection answer and belongs to the answer
        // walked last. The other texts fill posFdb in the order they are met. For the run A, 0, 3,
        // B, 0, 3 both arrays get slots 0 and 1.
        if (iKind == TSTQ_MULTISEL && kind == 3) {
            if (lastAnswer >= 0 && !posFdb2[static_cast<std::size_t>(lastAnswer)])
                posFdb2[static_cast<std::size_t>(lastAnswer)] = at;
            return;
        }
        if (f < kMaxAns)
            posFdb[static_cast<std::size_t>(f++)] = at;
        return;
    }
    // The pair by its kinds: the right text (1) first, the wrong one (0 or 2)
    // second, in whatever order the list holds them.
    const std::size_t slot = kind == 1 ? 0 : 1;
    // The first text found for a slot wins, and kind 3 has no place in the pair.
    if (kind != 3 && !posFdb[slot])
        posFdb[slot] = at;
    ++f;
}

// Rebuilds all cached positions from the list for the question at `index`. When there is no such
// question, posTstQuest stays null and iKind keeps its old value, so callers test the position and
// not the kind.
void TstQuestCtl::Walk(int index)
{
    posQuest.fill(nullptr);
    posTstAns.fill(nullptr);
    posTstAns2.fill(nullptr);
    posFdb.fill(nullptr);
    posFdb2.fill(nullptr);
    posTstQuest = posTstRight = posTstHint = posTstColors = posTstParm = posTstJump = nullptr;
    posTstPts = posTstPts2 = nullptr;
    iAns = iAns2 = 0;
    iScored = 0;
    // Read before the walk starts, because RecordFeedback sorts feedback by iFdb while the
    // elements go by.
    iSurvey = Head().iSurvey;
    iFdb = Head().iFeedback;
    TestRun::Wide wide;
    int n = 0;
    int cur = -1;
    int f = 0;
    int lastAnswer = -1;
    TestRun::ForEach(doc.lstElem, posHead, false, [&](POSITION at, cElem* elem) {
        const int type = elem->GetType();
        // An element that Take claims is not looked at again by the switch below.
        if (wide.Take(at, type, n))
            return;
        // `cur` is the question the element belongs to, and it is -1 before the first question, so
        // elements ahead of it are counted to none.
        const bool mine = cur >= 0 && cur == index;
        switch (type) {
        case TSTPTS:
            if (mine && !posTstPts2)
                posTstPts2 = at;
            break;
        case TSTQUEST:
            // Past the limit `cur` goes back to -1. Without this the elements of a surplus
            // question would be credited to the last one accepted.
            if (n >= kMaxQuest) {
                cur = -1;
                break;
            }
            posQuest[static_cast<std::size_t>(n)] = at;
            if (n == index) {
                posTstQuest = at;
                // The kind must be known before the question's feedback is reached, since
                // RecordFeedback chooses the slots by it.
                iKind = static_cast<cTstQuest*>(elem)->iKind;
                f = 0;
                lastAnswer = -1;
            }
            cur = n++;
            break;
        case TSTRIGHT:
            if (mine && !posTstRight) {
                posTstRight = at;
                // Any value other than 1 counts as 0, here and in StoredForm.
                iScored = static_cast<cTstRight*>(elem)->iParam == 1 ? 1 : 0;
            }
            break;
        case TSTFDB:
            if (mine)
                RecordFeedback(at, lastAnswer, f);
            break;
        case TSTANS:
            if (!mine)
                break;
            // Both lists of a paired question lie in the same run and are told apart by iList
            // alone. Their pairing comes from the order within each list, not from being
            // neighbours.
            if (static_cast<cTstAns*>(elem)->iList == 1) {
                if (iAns2 < kMaxAns)
                    posTstAns2[static_cast<std::size_t>(iAns2++)] = at;
            } else if (iAns < kMaxAns) {
                posTstAns[static_cast<std::size_t>(iAns++)] = at;
                lastAnswer = iAns - 1;
            } else {
                // An answer beyond kMaxAns is not recorded, so the kind 3 text behind it must not
                // fall to the last answer that was.
                lastAnswer = -1;
            }
            break;
        case TSTHINT:
            if (mine && !posTstHint)
                posTstHint = at;
            break;
        default:
            break;
        }
    });
    Keep(wide);
    iQuestCnt = n;
}

// The image is renewed only when a different question has been opened, so adding an answer and
// refreshing keeps the earlier state to go back to. It is taken after Show, so elements Show had
// to create do not count as a change.
void TstQuestCtl::Refresh(int index)
{
    iQuest = index;
    Walk(index);
    Show();
    if (posTstQuest != m_keptQuest)
        MarkKept();
}

// Needs a selected question, which is put in ahead of the elements of its run. The temporary list
// only borrows the pointers: RemoveAll empties it without deleting the elements, which still
// belong to the document.
std::vector<BYTE> TstQuestCtl::RunImage() const
{
    CObList run;
    run.AddTail(doc.lstElem.GetAt(posTstQuest));
    TestRun::ForEach(doc.lstElem, posTstQuest, true, [&run](POSITION, const cElem* elem) {
        run.AddTail(const_cast<cElem*>(elem));
    });
    std::vector<BYTE> image = StoreElemList(run);
    run.RemoveAll();
    return image;
}

void TstQuestCtl::MarkKept()
{
    m_keptQuest = posTstQuest;
    m_kept = posTstQuest ? RunImage() : std::vector<BYTE>();
}

// Puts the question back as it was when opened, including elements added or removed since. Nothing
// happens when the image belongs to another question or already equals the current run.
void TstQuestCtl::RestoreKept()
{
    if (!posTstQuest || posTstQuest != m_keptQuest || RunImage() == m_kept)
        return;
    CObList kept;
    // The image is read before anything is deleted, so when loading reports a problem the question
    // stays as it is.
    if (LoadElemList(m_kept, kept))
        return;
    CObList& list = doc.lstElem;
    // Has to be found now, because the search starts from the question element, which is the first
    // one deleted below.
    const POSITION end = QuestionEnd();
    // GetNext moves `pos` on before the node at `at` is removed, so the loop does not step from a
    // removed node.
    for (POSITION pos = posTstQuest; pos && pos != end;) {
        const POSITION at = pos;
        delete static_cast<cElem*>(list.GetNext(pos));
        list.RemoveAt(at);
    }
    // Each element goes in front of the same end position, so they come out in their stored order.
    // Ownership passes from the temporary list to the document.
    while (!kept.IsEmpty()) {
        CObject* elem = kept.RemoveHead();
        if (end)
            list.InsertBefore(end, elem);
        else
            list.AddTail(elem);
    }
    doc.SetModifiedFlag();
    // The cached positions point at removed nodes, so the question is looked up again by its
    // index.
    Refresh(iQuest);
}

// The last element that belongs to answer k: the answer, or its feedback
// after it.
POSITION TstQuestCtl::LastOfAnswer(int k) const
{
    // OnChangeAnsCnt inserts a new answer behind this position. For a multiple-selection answer
    // followed by its texts of kinds 0 and 3 the result is the kind 3 text.
    POSITION last = posTstAns[static_cast<std::size_t>(k)];
    if (!PerAnswerFeedback())
        return last;
    for (const POSITION p : {posFdb[static_cast<std::size_t>(k)], posFdb2[static_cast<std::size_t>(k)]}) {
        if (!p || !last)
            continue;
        // The later of the two in list order.
        for (POSITION walk = last; walk;) {
            // The search only goes forward from the current last element, so a feedback lying
            // before it is not found and changes nothing. It stops at the next question or at the
            // end of the run.
            if (walk == p) {
                last = p;
                break;
            }
            const cElem* e = static_cast<const cElem*>(doc.lstElem.GetNext(walk));
            if (e->GetType() == TSTQUEST || TestRun::EndsRun(e->GetType()))
                break;
        }
    }
    return last;
}

// The element before which a question's run ends: the next question or unit
// head (null at the end of the list).
POSITION TstQuestCtl::QuestionEnd() const
{
    return posTstQuest ? TestRun::End(doc.lstElem, posTstQuest, true) : nullptr;
}

// The steps follow the list, so the check goes through the elements in document order after the
// question's own texts. Elements the form does not show, such as the feedback of a question left
// out of the score, give no step.
std::vector<TstQuestCtl::SpellStep> TstQuestCtl::SpellOrder() const
{
    using Step = SpellStep;
    std::vector<Step> steps{{Step::Text}};
    if (!posTstQuest)
        return steps;
    if (iKind == TSTQ_LISTMULTI || iKind == TSTQ_LISTONE || iKind == TSTQ_APPLET)
        steps.push_back({Step::Text2});
    // Script values and the rows of number answers are not words.
    const bool answerTexts = RowKind(iKind) || TstCtl::Paired(iKind) || iKind == TSTQ_SCALE;
    // Gives -1 for an element Walk did not record, for instance an answer past the limit, and such
    // an element is skipped.
    auto rowOf = [](const std::array<POSITION, kMaxAns>& positions, POSITION at) {
        const auto found = std::find(positions.begin(), positions.end(), at);
        return found == positions.end() ? -1 : static_cast<int>(found - positions.begin());
    };
    TestRun::ForEach(doc.lstElem, posTstQuest, true, [&](POSITION at, const cElem* elem) {
        int row = -1;
        switch (elem->GetType()) {
        case FIGURE:
        case AUDIO:
            steps.push_back({Step::Element, 0, at});
            break;
        case TSTRIGHT:
            if (iKind == TSTQ_TEXT && GradedCounted())
                steps.push_back({Step::RightKey});
            break;
        case TSTANS:
            if (!answerTexts)
                break;
            if ((row = rowOf(posTstAns, at)) >= 0)
                steps.push_back({Step::Answer, row});
            else if ((row = rowOf(posTstAns2, at)) >= 0)
                steps.push_back({Step::Answer2, row});
            break;
        case TSTFDB:
            if (!PerAnswerFeedback() && !PairApplies())
                break;
            // A picture click shows the selected rectangle's text alone.
            if ((row = rowOf(posFdb, at)) >= 0 && (iKind != TSTQ_PICCLICK || row == iCurFrame))
                steps.push_back({Step::Feedback, row});
            else if ((row = rowOf(posFdb2, at)) >= 0)
                steps.push_back({Step::Feedback2, row});
            break;
        case TSTHINT:
            // Only a hint that is switched on is checked.
            if (at == posTstHint && form.hint)
                steps.push_back({Step::HintText});
            break;
        default:
            break;
        }
    });
    return steps;
}

POSITION TstQuestCtl::FirstAnswerPlace() const
{
    return posTstPts2 ? posTstPts2 : posTstQuest;
}

// Each text goes directly behind its answer, as RecordFeedback assigns slots by list order. The
// kind 0 text is made first because the kind 3 text is placed after it.
void TstQuestCtl::MakeAnswerFeedback()
{
    for (int k = 0; k < iAns; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (!posFdb[i])
            posFdb[i] = After(posTstAns[i], new cTstFdb(CString(), 0));
        if (iKind == TSTQ_MULTISEL && !posFdb2[i])
            posFdb2[i] = After(posFdb[i], new cTstFdb(CString(), 3));
    }
}

// The right text is made first because the wrong one is inserted behind it. Both lie ahead of the
// right-answer element when there is one, otherwise at the end of the run.
void TstQuestCtl::MakePair()
{
    if (!posFdb[0])
        posFdb[0] = Before(posTstRight ? posTstRight : QuestionEnd(), new cTstFdb(CString(), 1));
    if (!posFdb[1])
        posFdb[1] = After(posFdb[0], new cTstFdb(CString(), 2));
}

// --- Showing a question ---

void TstQuestCtl::Show()
{
    // Cleared before the check for a question, so with none selected the form and the rectangles
    // are empty and do not hold the last question's values.
    frames.fill(Frame());
    iFrameCnt = 0;
    iCurFrame = 0;
    form = Form();
    if (!posTstQuest)
        return;
    cTstQuest& q = *Quest();
    iKind = q.iKind;
    cTstRight* rule = Right();
    if (iKind == TSTQ_SCALE) {
        // A scale has at least its low and high labels. With iAns at 1 the loop runs once and puts
        // the high label behind the existing one; with 0 it makes both in order.
        while (iAns < 2) {
            auto* label = new cTstAns();
            label->szText = LoadResString(iAns == 0 ? IDS_TST_SCALE_LOW : IDS_TST_SCALE_HIGH);
            const POSITION place = iAns > 0 ? posTstAns[static_cast<std::size_t>(iAns - 1)] : nullptr;
            posTstAns[static_cast<std::size_t>(iAns)] = place ? After(place, label)
                                                              : Before(posTstRight ? posTstRight : QuestionEnd(), label);
            ++iAns;
        }
    }
    if (iKind == TSTQ_SCRIPT) {
        // A script question has five value rows. Missing ones are made one behind the other, so
        // that the next walk reads them back in the same rows.
        for (int k = 0; k < 5; ++k) {
            if (!posTstAns[static_cast<std::size_t>(k)]) {
                const POSITION place = k == 0 ? FirstAnswerPlace() : posTstAns[static_cast<std::size_t>(k - 1)];
                posTstAns[static_cast<std::size_t>(k)] = After(place, new cTstAns());
            }
        }
        iAns = std::max(iAns, 5);
    }
    if (PerAnswerFeedback()) {
        if (iKind == TSTQ_PICCLICK) {
            for (int k = 0; k < iAns; ++k)
                if (!posFdb[static_cast<std::size_t>(k)])
                    posFdb[static_cast<std::size_t>(k)] = After(posTstAns[static_cast<std::size_t>(k)],
                                                                new cTstFdb(CString(), 0));
        } else {
            MakeAnswerFeedback();
        }
    } else if (PairApplies() && posTstRight) {
        MakePair();
    }
    // A key naming no existing answer becomes answer A in the element itself, not just on screen.
    // When another question is being opened this comes before the image is taken, so it does not
    // count as the user's change.
    if (rule && GradedCounted() && (iKind == TSTQ_CHOICE || iKind == TSTQ_PICCLICK || iKind == TSTQ_LISTONE)
        && (rule->iRight >= iAns || rule->iRight < 0))
        rule->iRight = 0;
    if (PictureKind(iKind)) {
        for (int k = 0; k < iAns && k < kMaxFrames; ++k) {
            const cTstAns& a = *Ans(k);
            // A rectangle begun by its boxes shows the corner it has; an edge
            // past the most an int holds (a course file's) is kept there.
            const auto edge = [](int from, int size) {
                // The sum is done in long long and capped, since a left edge near INT_MAX plus a
                // width would overflow an int. A left of 10 with a width of 50 gives 60, while a
                // width of -1 gives -1, a side not yet set.
                return from >= 0 && size >= 0 ? static_cast<int>(std::min<long long>(1LL * from + size, INT_MAX)) : -1;
            };
            frames[static_cast<std::size_t>(k)] = Frame{a.iLeft >= 0 ? a.iLeft : -1, a.iTop >= 0 ? a.iTop : -1,
                                                        edge(a.iLeft, a.iWidth), edge(a.iTop, a.iHeight)};
        }
        // A hot spot has one rectangle whatever its number of answers; the other picture kinds
        // have one for each answer.
        iFrameCnt = iKind == TSTQ_HOTSPOT ? 1 : iAns;
        picture = q.szPicture;
    }
    // Filled before StoredForm runs, because that turns iSel into the checked key rows for the
    // multiple-selection kinds.
    iSel.fill(-1);
    if (iKind == TSTQ_MULTISEL || iKind == TSTQ_LISTMULTI || iKind == TSTQ_RANKING || iKind == TSTQ_MATCHING
        || iKind == TSTQ_DRAG || iKind == TSTQ_LINES)
        LoadAnswerKey();
    form = StoredForm();
}

// Builds the form from the elements and changes nothing. Show and Unstored both use it, so stored
// values are formatted in one way and an untouched form compares equal. Quest() must not be null.
TstQuestCtl::Form TstQuestCtl::StoredForm() const
{
    Form shown;
    const cTstQuest& q = *Quest();
    const cTstRight* rule = Right();
    shown.text = q.szText;
    shown.text2 = q.szText2;
    if (rule) {
        // The box has opposite senses. With iSurvey at 0 a tick means left out of the score, so
        // iParam 1 shows as ticked; otherwise a tick means scored, so iParam 1 shows as clear.
        shown.scoreCheck = iSurvey == 0 ? (rule->iParam == 1 ? 1 : 0) : (rule->iParam == 1 ? 0 : 1);
        shown.weight = ShowsWeight() ? Number(rule->iWeight) : CString(u"0");
    } else {
        shown.weight = u"1";
    }
    for (int k = 0; k < iAns; ++k)
        shown.answers[static_cast<std::size_t>(k)] = Ans(k)->szText;
    for (int k = 0; k < iAns2; ++k)
        shown.answers2[static_cast<std::size_t>(k)] = Ans2(k)->szText;
    for (int k = 0; k < kMaxAns; ++k) {
        if (const cTstFdb* fdb = Fdb(k))
            shown.feedback[static_cast<std::size_t>(k)] = fdb->szText;
        if (const cTstFdb* fdb = Fdb2(k))
            shown.feedback2[static_cast<std::size_t>(k)] = fdb->szText;
    }
    if (rule) {
        // Comes after the answer loop on purpose: text and number questions put values of the
        // right-answer element into rows 0 and 1, over whatever answer texts were copied there.
        switch (iKind) {
        case TSTQ_TEXT:
            // For a text question iRight is the longest answer accepted and szRight is the right
            // answer, unlike the choice kinds, where iRight is the number of the right row.
            shown.answers[0] = Number(rule->iRight);
            shown.answers[1] = rule->szRight;
            break;
        case TSTQ_NUMBER:
            shown.answers[0] = NumberText(rule->dLow);
            shown.answers[1] = NumberText(rule->dHigh);
            break;
        case TSTQ_TRUEFALSE:
            shown.keys[rule->iRight == 1 ? 1 : 0] = 1;
            break;
        case TSTQ_CHOICE: case TSTQ_PICCLICK: case TSTQ_LISTONE:
            // A number that names none of the question's answers shows as
            // answer A, never as a row the question does not show.
            shown.keys[rule->iRight >= 0 && rule->iRight < iAns ? static_cast<std::size_t>(rule->iRight) : 0] = 1;
            break;
        case TSTQ_MULTISEL: case TSTQ_LISTMULTI:
            // iSel is a packed list of right rows here, ended by the first -1, so {0, 2, -1}
            // checks rows 0 and 2.
            for (int i = 0; i < kMaxAns && iSel[static_cast<std::size_t>(i)] >= 0; ++i)
                if (iSel[static_cast<std::size_t>(i)] < iAns)
                    shown.keys[static_cast<std::size_t>(iSel[static_cast<std::size_t>(i)])] = 1;
            break;
        default:
            break;
        }
    }
    shown.partner = q.iRowHeight >= 1 ? Number(q.iRowHeight) : CString();
    shown.lineOption = q.iOption == 1 ? 1 : 0;
    shown.continued = iKind == TSTQ_SCALE && iQuest > 0 && q.iOption == 1 ? 1 : 0;
    shown.thirdLabel = iKind == TSTQ_SCALE && iAns > 2 ? 1 : 0;
    // count2 means different things by kind: the columns or choices stored in iCount, with 6 or 5
    // standing in for a count below 1, or the length of the second list of a paired question.
    if (iKind == TSTQ_SCALE)
        shown.count2 = q.iCount < 1 ? 6 : q.iCount;
    else if (iKind == TSTQ_LISTMULTI)
        shown.count2 = q.iCount < 1 ? 5 : q.iCount;
    else if (TstCtl::Paired(iKind))
        shown.count2 = iAns2;
    if (const cTstHint* hint = Hint()) {
        shown.hint = hint->iOff == 0 ? 1 : 0;
        shown.hintText = hint->szHint;
        shown.hintShow = hint->szShow;
        shown.hintHide = hint->szHide;
    }
    shown.picWidth = q.iPicWidth >= 0 ? Number(q.iPicWidth) : CString();
    shown.picHeight = q.iPicHeight >= 0 ? Number(q.iPicHeight) : CString();
    return shown;
}

// True when the form differs from the elements, or when the elements differ from the image taken
// on opening. Text already stored by GetData therefore still counts as a change. The score box,
// the third label and the continued table are not compared by value, as their handlers change the
// elements at once and the image comparison catches that.
bool TstQuestCtl::Unstored() const
{
    if (!Quest())
        return false;
    const Form stored = StoredForm();
    const auto differ = [](const auto& shown, const auto& kept) {
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (!SameText(shown[k], kept[k]))
                return true;
        return false;
    };
    for (const auto& [shown, kept] : {std::pair{&form.text, &stored.text}, {&form.text2, &stored.text2},
                                      {&form.weight, &stored.weight}, {&form.partner, &stored.partner},
                                      {&form.hintText, &stored.hintText}, {&form.hintShow, &stored.hintShow},
                                      {&form.hintHide, &stored.hintHide}, {&form.picWidth, &stored.picWidth},
                                      {&form.picHeight, &stored.picHeight}})
        if (!SameText(*shown, *kept))
            return true;
    if (differ(form.answers, stored.answers) || differ(form.answers2, stored.answers2)
        || differ(form.feedback, stored.feedback) || differ(form.feedback2, stored.feedback2)
        || form.keys != stored.keys || form.count2 != stored.count2 || form.lineOption != stored.lineOption
        || form.hint != stored.hint)
        return true;
    // In these kinds iSel is what the user arranges. It is compared only when the question counts,
    // the condition under which GetData would store it.
    const bool ordered = iKind == TSTQ_RANKING || iKind == TSTQ_MATCHING || iKind == TSTQ_LINES
                         || iKind == TSTQ_DRAG;
    if (ordered && Right() && GradedCounted() && iSel != StoredSel())
        return true;
    return FramesUnstored() || RunImage() != m_kept;
}

// Uses the same conversion as GetData, with -1 for the size of an unset rectangle, so that a
// rectangle begun but not finished does not show as changed after it was stored.
bool TstQuestCtl::FramesUnstored() const
{
    if (!PictureKind(iKind))
        return false;
    if (picture != Quest()->szPicture)
        return true;
    for (int k = 0; k < iAns && k < iFrameCnt && k < kMaxFrames; ++k) {
        const Frame& fr = frames[static_cast<std::size_t>(k)];
        const cTstAns& a = *Ans(k);
        if (a.iLeft != fr.left || a.iTop != fr.top || a.iWidth != (fr.IsSet() ? fr.right - fr.left : -1)
            || a.iHeight != (fr.IsSet() ? fr.bottom - fr.top : -1))
            return true;
    }
    return false;
}

// Gives one letter per row, with @ holding the place of a row without a choice. An iSel of 2, -1,
// 0 becomes C@A, and StoredSel reads the @ back as -1, so later rows do not move up.
CString TstQuestCtl::SelKey(int rows) const
{
    CString key;
    for (int k = 0; k < rows && k < kMaxAns; ++k) {
        const int s = iSel[static_cast<std::size_t>(k)];
        key += s >= 0 ? static_cast<char16_t>(u'A' + s) : u'@';
    }
    return key;
}

// --- Storing ---

void TstQuestCtl::StoreFeedback()
{
    if (PerAnswerFeedback()) {
        for (int k = 0; k < iAns; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (!posFdb[i])
                posFdb[i] = After(posTstAns[i], new cTstFdb(CString(), 0));
            Fdb(k)->SetKind(0);
            Fdb(k)->SetText(form.feedback[i]);
            if (iKind == TSTQ_MULTISEL) {
                if (!posFdb2[i])
                    posFdb2[i] = After(posFdb[i], new cTstFdb(CString(), 3));
                Fdb2(k)->SetKind(3);
                Fdb2(k)->SetText(form.feedback2[i]);
            }
        }
    } else if (PairApplies()) {
        MakePair();
        Fdb(0)->SetKind(1);
        Fdb(0)->SetText(form.feedback[0]);
        // A wrong text may carry kind 0 or kind 2, and RecordFeedback takes both. An existing 0 is
        // left alone.
        if (Fdb(1)->GetKind() != 0)
            Fdb(1)->SetKind(2);
        Fdb(1)->SetText(form.feedback[1]);
    }
}

// Writes the whole form into the elements of the shown question, so the form must belong to that
// question when this is called. It also brings values that were adjusted on the way back into the
// form, and it marks the document as modified even when nothing differed.
void TstQuestCtl::GetData()
{
    cTstQuest* q = Quest();
    cTstRight* rule = Right();
    if (!q)
        return;
    iKind = q->iKind;
    q->szText = form.text;
    if (rule) {
        bool set = false;
        // With iSurvey at 2 and a kind that is not scored, neither branch applies and the stored
        // flag and weight stay as they are.
        if (iSurvey == 0) {
            if (TstCtl::Unweighted(iKind)) {
                rule->iParam = 0;
                rule->iWeight = 1;
            } else {
                rule->iParam = form.scoreCheck ? 1 : 0;
                set = true;
            }
        } else if (iSurvey == 1) {
            rule->iParam = 0;
            rule->iWeight = 1;
        } else if (TstCtl::SurveyScored(iKind)) {
            rule->iParam = form.scoreCheck ? 0 : 1;
            set = true;
        }
        // Must be up to date before `keyed` below and before StoreFeedback, since both depend on
        // it through GradedCounted.
        iScored = rule->iParam == 1 ? 1 : 0;
        // The weight box is read only while the question counts. One left out gets weight 1, as
        // its box shows 0 and that must not be stored.
        if (set && rule->iParam == 1)
            rule->iWeight = 1;
        else if (set)
            rule->iWeight = TestNumbers::TakeWhole(form.weight, IDC_TSQ_WEIGHT_LABEL, TestNumbers::kLeastWeight,
                                                   TestNumbers::kMostWeight, 1,
                                      rule->iWeight, Number(rule->iWeight));
    }
    const bool keyed = rule && GradedCounted();
    // Gives the highest checked row, or -1 when none is checked.
    auto firstChecked = [this](int rows) {
        int last = -1;
        for (int k = 0; k < rows && k < kMaxAns; ++k)
            if (form.keys[static_cast<std::size_t>(k)])
                last = k;
        return last;
    };
    if (PictureKind(iKind)) {
        // Nothing shows the picture at its own size.
        for (auto [typed, side, label] : {std::tuple{&form.picWidth, &q->iPicWidth, IDC_TSQ_PIC_WIDTH_LABEL},
                                          {&form.picHeight, &q->iPicHeight, IDC_TSQ_PIC_HEIGHT_LABEL}})
            *side = TestNumbers::TakeWhole(*typed, label, 0, TestNumbers::kMostPixels, -1, *side,
                              *side >= 0 ? Number(*side) : CString());
        q->szPicture = picture;
        if (iKind == TSTQ_DRAG && keyed)
            rule->szRight = SelKey(iAns);
        // Rectangles are kept as edges but stored as position and size: left 10 and right 60 give
        // a width of 50. Both sizes of an unset rectangle become -1, while the corner it already
        // has is kept.
        for (int k = 0; k < iAns && k < iFrameCnt; ++k) {
            const Frame& fr = frames[static_cast<std::size_t>(k)];
            cTstAns* a = Ans(k);
            a->iLeft = fr.left;
            a->iTop = fr.top;
            a->iWidth = fr.IsSet() ? fr.right - fr.left : -1;
            a->iHeight = fr.IsSet() ? fr.bottom - fr.top : -1;
        }
    }
    if (RowKind(iKind)) {
        for (int k = 0; k < iAns; ++k)
            Ans(k)->szText = form.answers[static_cast<std::size_t>(k)];
        if (keyed && (iKind == TSTQ_RANKING || iKind == TSTQ_MATCHING || iKind == TSTQ_LINES))
            rule->szRight = SelKey(iAns);
    }
    if (TstCtl::Paired(iKind)) {
        // Runs to the longer of the two lists, and Ans and Ans2 return null past the end of the
        // shorter one. A drag question is not a RowKind, so its first-list texts are stored here.
        for (int k = 0; k < std::max(iAns, iAns2); ++k) {
            if (cTstAns* a = Ans2(k)) {
                a->szText = form.answers2[static_cast<std::size_t>(k)];
                a->iList = 1;
            }
            if (cTstAns* a = Ans(k)) {
                if (iKind == TSTQ_DRAG)
                    a->szText = form.answers[static_cast<std::size_t>(k)];
                a->iList = 0;
            }
        }
    }
    if (iKind == TSTQ_MATCHING || iKind == TSTQ_LINES) {
        q->iRowHeight = TestNumbers::TakeWhole(form.partner, IDC_TSQ_PARTNER_LABEL, 1, TestNumbers::kMostPixels, -1,
                                  q->iRowHeight, q->iRowHeight >= 1 ? Number(q->iRowHeight) : CString());
    }
    if (iKind == TSTQ_SCRIPT) {
        for (int k = 0; k < 5; ++k) {
            if (!posTstAns[static_cast<std::size_t>(k)]) {
                const POSITION place = k == 0 ? FirstAnswerPlace() : posTstAns[static_cast<std::size_t>(k - 1)];
                posTstAns[static_cast<std::size_t>(k)] = After(place, new cTstAns());
            }
            Ans(k)->szText = form.answers[static_cast<std::size_t>(k)];
        }
        iAns = std::max(iAns, 5);
    }
    if (keyed && SingleKey(iKind) && iKind != TSTQ_TRUEFALSE) {
        const int row = firstChecked(iAns);
        // With no row checked the stored key stays, so iRight does not become -1.
        if (row >= 0)
            rule->iRight = row;
    }
    if (rule && (iKind == TSTQ_MULTISEL || iKind == TSTQ_LISTMULTI)) {
        // Rows 0 and 2 checked give {A, C}, and none gives {}. StoredSel skips the braces, commas
        // and spaces because their codes lie outside the letters it accepts.
        CString key = u"{";
        bool first = true;
        for (int k = 0; k < iAns; ++k) {
            if (!form.keys[static_cast<std::size_t>(k)])
                continue;
            if (!first)
                key += u", ";
            key += static_cast<char16_t>(u'A' + k);
            first = false;
        }
        rule->szRight = key + u"}";
    }
    // The count cannot exceed the answers there are: with 4 answers, 9 becomes 4. It stays at 1
    // even when there are no answers.
    if (iKind == TSTQ_LISTMULTI)
        q->iCount = std::clamp(form.count2, 1, std::max(iAns, 1));
    if (keyed && iKind == TSTQ_TRUEFALSE)
        rule->iRight = form.keys[1] ? 1 : 0;
    if (rule && iKind == TSTQ_TEXT) {
        // The longest answer a page takes: -1 for any, 0 for its default.
        long m =
            TestNumbers::TakeWhole(form.answers[0], kLongestAnswerLabel, -1, 1000, -1, rule->iRight, Number(rule->iRight));
        if (GradedCounted()) {
            rule->szRight = form.answers[1];
            // 0 is the page's default length of 50.
            const long limit = m == 0 ? 50 : m;
            // The limit must let the right answer through. With m at 0 and a right answer of 60
            // characters, 60 is over 50 and m becomes 65; with m at -1 there is no limit and
            // nothing is raised.
            if (m != -1 && rule->szRight.GetLength() > limit)
                m = rule->szRight.GetLength() + 5;
        }
        rule->iRight = static_cast<int>(m);
        form.answers[0] = Number(m);
    }
    if (rule && iKind == TSTQ_NUMBER) {
        TestNumbers::TakeBound(form.answers[0], kFromLabel, rule->dLow);
        TestNumbers::TakeBound(form.answers[1], kToLabel, rule->dHigh);
        // Runs after both bounds have been taken, as it works on the pair. The form is then filled
        // from the result, so it shows what is stored.
        TestNumbers::OrderBounds(rule->dLow, rule->dHigh, kFromLabel, kToLabel);
        form.answers[0] = NumberText(rule->dLow);
        form.answers[1] = NumberText(rule->dHigh);
    }
    if (iKind == TSTQ_SCALE) {
        for (int k = 0; k < 2 && k < iAns; ++k)
            Ans(k)->szText = form.answers[static_cast<std::size_t>(k)];
        if (iQuest > 0)
            q->iOption = form.continued ? 1 : 0;
        if (form.thirdLabel && iAns > 2)
            Ans(2)->szText = form.answers[2];
        // There are at least as many columns as labels, so 3 labels with a count of 2 give 3.
        q->iCount = std::clamp(form.count2, std::max(iAns, 1), kMaxAns);
        // Comes last in this block because it reads the labels and the count from the elements,
        // not from the form.
        CopyScaleForward();
    }
    if (iKind == TSTQ_LISTMULTI || iKind == TSTQ_LISTONE || iKind == TSTQ_APPLET)
        q->szText2 = form.text2;
    StoreFeedback();
    if (iKind == TSTQ_LINES)
        q->iOption = form.lineOption ? 1 : 0;
    // With the hint off its element is left alone, so its texts are still there when it is
    // switched on again.
    if (form.hint) {
        if (!posTstHint)
            posTstHint = Before(posTstRight ? posTstRight : QuestionEnd(), new cTstHint());
        cTstHint* hint = Hint();
        hint->szHint = form.hintText;
        hint->szShow = form.hintShow;
        hint->szHide = form.hintHide;
    }
    doc.SetModifiedFlag();
}

// --- Navigation ---

bool TstQuestCtl::Select(int index)
{
    GetData();
    if (index >= iQuestCnt)
        return AddQuestion();
    if (index < 0 || index == iQuest)
        return false;
    Refresh(index);
    return true;
}

// Previous and Next store the form even at the first or last question, where they return false and
// stay.
bool TstQuestCtl::Previous()
{
    GetData();
    if (iQuest <= 0)
        return false;
    Refresh(iQuest - 1);
    return true;
}

bool TstQuestCtl::Next()
{
    GetData();
    if (iQuest >= iQuestCnt - 1)
        return false;
    Refresh(iQuest + 1);
    return true;
}

// --- Kinds ---

bool TstQuestCtl::OnChangeKind(int kind)
{
    const int old = Quest() ? Quest()->iKind : iKind;
    if (kind == old || kind < 0 || kind > TSTQ_APPLET || !Quest())
        return kind == old;
    // HoldsText reads the elements, so the typed text must be in them before the question is
    // asked.
    GetData();
    // What the change would delete, asked about when it holds text.
    std::vector<POSITION> going;
    // The list may take in null positions, since HoldsText returns false for them.
    if (TstCtl::Paired(old) && !TstCtl::Paired(kind))
        for (int k = 0; k < iAns2; ++k)
            going.push_back(posTstAns2[static_cast<std::size_t>(k)]);
    const bool oldPer = iFdb == 2 && TstCtl::PerAnswer(old);
    const bool newPer = iFdb == 2 && TstCtl::PerAnswer(kind);
    if (iFdb > 0 && TstCtl::NoRightWrong(kind)) {
        for (int k = 0; k < kMaxAns; ++k) {
            going.push_back(posFdb[static_cast<std::size_t>(k)]);
            going.push_back(posFdb2[static_cast<std::size_t>(k)]);
        }
    } else if (oldPer && !newPer) {
        const bool keepsPair = GradedCounted() && iSurvey != 1;
        // When the answers' texts give way to the pair, the first two survive as right and wrong
        // text. With four answers, the texts of the third and fourth are what the user is asked
        // about.
        for (int k = 0; k < kMaxAns; ++k) {
            if (k >= 2 || !keepsPair)
                going.push_back(posFdb[static_cast<std::size_t>(k)]);
            going.push_back(posFdb2[static_cast<std::size_t>(k)]);
        }
    } else if (!oldPer && newPer) {
        // In the other direction the pair's two texts go to the first two answers. With a single
        // answer the wrong text has nowhere to go and is asked about.
        for (int k = 0; k < 2; ++k)
            if (k >= iAns || !GradedCounted())
                going.push_back(posFdb[static_cast<std::size_t>(k)]);
    } else if (old == TSTQ_MULTISEL && newPer) {
        for (int k = 0; k < kMaxAns; ++k)
            going.push_back(posFdb2[static_cast<std::size_t>(k)]);
    }
    bool words = false;
    for (const POSITION p : going)
        words = words || HoldsText(p);
    if (words && AfxMessageBox(IDS_TSQ_ASK_DELETE_TEXT, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    cTstQuest& q = *Quest();
    iKind = kind;
    // Second list.
    if (TstCtl::Paired(old) && !TstCtl::Paired(kind)) {
        for (int k = 0; k < iAns2; ++k)
            Remove(posTstAns2[static_cast<std::size_t>(k)]);
        posTstAns2.fill(nullptr);
        iAns2 = 0;
    } else if (!TstCtl::Paired(old) && TstCtl::Paired(kind)) {
        // Each answer gets a partner directly behind it. Walk sorts by iList, so the run A, a, B,
        // b reads back as the lists A, B and a, b with the pairs intact.
        for (int k = 0; k < iAns && k < kMaxAns; ++k) {
            if (posTstAns2[static_cast<std::size_t>(k)])
                continue;
            auto* partner = new cTstAns();
            partner->iList = 1;
            posTstAns2[static_cast<std::size_t>(k)] = After(posTstAns[static_cast<std::size_t>(k)], partner);
        }
        iAns2 = std::max(iAns2, iAns);
    }
    if ((old == TSTQ_SCALE || old == TSTQ_APPLET) && Right())
        Right()->iWeight = 1;
    // iOption is the line option of a lines question but the continued-table flag of a scale. It
    // is reset on leaving either kind, so that the one is not read as the other.
    if (kind == TSTQ_LINES && old != TSTQ_LINES)
        q.iOption = 1;
    else if (old == TSTQ_LINES)
        q.iOption = 0;
    else if (old == TSTQ_SCALE)
        q.iOption = 0;
    // Feedback: what the old kind had and the new one does not use goes;
    // the answers' first two texts become the right and wrong pair when
    // per-answer feedback gives way to it.
    if (iFdb > 0) {
        if (TstCtl::NoRightWrong(kind)) {
            for (int k = 0; k < kMaxAns; ++k) {
                Remove(posFdb[static_cast<std::size_t>(k)]);
                Remove(posFdb2[static_cast<std::size_t>(k)]);
            }
            posFdb.fill(nullptr);
            posFdb2.fill(nullptr);
        } else if (oldPer && !newPer) {
            const bool keepsPair = GradedCounted();
            for (int k = 0; k < kMaxAns; ++k) {
                Remove(posFdb2[static_cast<std::size_t>(k)]);
                const POSITION p = posFdb[static_cast<std::size_t>(k)];
                if (!p)
                    continue;
                if (k < 2 && keepsPair && posTstRight) {
                    auto* fdb = static_cast<cTstFdb*>(At(p));
                    // The element is moved, not deleted: it leaves its place behind the answer and
                    // goes in ahead of the right-answer element. Row 0 becomes kind 1 and row 1
                    // becomes kind 2, inserted in that order.
                    doc.lstElem.RemoveAt(p);
                    fdb->SetKind(k + 1);
                    doc.lstElem.InsertBefore(posTstRight, fdb);
                } else {
                    Remove(p);
                }
            }
        } else if (!oldPer && newPer) {
            // The pair's texts become the first two answers' texts.
            for (int k = 0; k < 2; ++k) {
                const POSITION p = posFdb[static_cast<std::size_t>(k)];
                if (!p)
                    continue;
                auto* fdb = static_cast<cTstFdb*>(At(p));
                doc.lstElem.RemoveAt(p);
                // The text moves behind its answer as kind 0. An answer left without a text gets
                // an empty one when Refresh reaches Show.
                if (k < iAns && GradedCounted()) {
                    fdb->SetKind(0);
                    doc.lstElem.InsertAfter(posTstAns[static_cast<std::size_t>(k)], fdb);
                } else {
                    delete fdb;
                }
            }
        } else if (old == TSTQ_MULTISEL && newPer) {
            for (int k = 0; k < kMaxAns; ++k)
                Remove(posFdb2[static_cast<std::size_t>(k)]);
        }
    }
    // The kind is held in both the question and the right-answer element, and the two must stay
    // equal.
    q.iKind = kind;
    if (Right())
        Right()->iKind = kind;
    doc.SetModifiedFlag();
    Refresh(iQuest);
    return true;
}

// Changes whether the question counts, and the feedback pair along with it. False means the user
// cancelled or there is nothing to change.
bool TstQuestCtl::OnScoreCheck(int checked)
{
    cTstRight* rule = Right();
    if (!rule || !Quest())
        return false;
    iKind = Quest()->iKind;
    const int before = iSurvey == 0 ? (rule->iParam == 1 ? 1 : 0) : (rule->iParam == 1 ? 0 : 1);
    // The form is set to the state before the click, so cancelling leaves it right and GetData
    // below stores the weight and the feedback under the old state.
    form.scoreCheck = before;
    // With iSurvey at 0 a tick stores 1, left out of the score; otherwise a tick stores 0, scored.
    const int flag = iSurvey == 0 ? (checked ? 1 : 0) : (checked ? 0 : 1);
    // PairApplies cannot be used here, because it depends on the very flag that is about to
    // change.
    const bool pair = iSurvey == 0 && iFdb > 0 && !TstCtl::NoRightWrong(iKind) && !PerAnswerFeedback();
    if (pair && flag == 1 && (HoldsText(posFdb[0]) || HoldsText(posFdb[1]) || HasWords(form.feedback[0])
                              || HasWords(form.feedback[1]))
        && AfxMessageBox(IDS_TST_ASK_DROP_FEEDBACK, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    // Stored as the box was; the weight of a question that now counts is
    // the one it had.
    GetData();
    rule->iParam = flag;
    if (flag == 1)
        rule->iWeight = 1;
    iScored = flag;
    if (pair) {
        if (flag == 0) {
            MakePair();
        } else {
            Remove(posFdb[0]);
            Remove(posFdb[1]);
            posFdb[0] = posFdb[1] = nullptr;
        }
    }
    doc.SetModifiedFlag();
    Refresh(iQuest);
    return true;
}

// --- Answers ---

bool TstQuestCtl::OnChangeAnsCnt(int n, bool asked)
{
    if (iQuestCnt == 0 || !posTstQuest)
        return false;
    n = std::clamp(n, 0, kMaxAns);
    if (n == iAns)
        return true;
    if (n < iAns && iAns > 0) {
        const auto last = static_cast<std::size_t>(iAns - 1);
        // Kinds 2, 3, 5 and 12 show other values in the rows.
        const bool rows = RowKind(iKind) || PictureKind(iKind);
        // Both the form and the elements are searched for words, as typed text may not have been
        // stored yet.
        const bool words = (rows && HasWords(form.answers[last])) || HoldsText(posTstAns[last])
                           || (PerAnswerFeedback() && (HoldsText(posFdb[last]) || HoldsText(posFdb2[last])
                                                       || HasWords(form.feedback[last])
                                                       || HasWords(form.feedback2[last])));
        if (!asked && words && AfxMessageBox(IDS_TSQ_ASK_DELETE_TEXT, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
    }
    // Has to run while iAns still matches the rows of the form.
    GetData();
    if (n > iAns) {
        // The new answer goes behind the feedback of the one before. Put directly behind the
        // answer itself, it would take over that answer's kind 3 text, which Walk gives to the
        // last answer it has passed.
        const POSITION place = iAns == 0 ? FirstAnswerPlace() : LastOfAnswer(iAns - 1);
        const POSITION at = After(place, new cTstAns());
        posTstAns[static_cast<std::size_t>(iAns)] = at;
        ++iAns;
        if (PerAnswerFeedback()) {
            const POSITION fdb = After(at, new cTstFdb(CString(), 0));
            if (iKind == TSTQ_MULTISEL)
                After(fdb, new cTstFdb(CString(), 3));
        }
        // The new answer's partner goes at the end of the second list: the
        // list is read in list order, so a partner placed in front of the
        // others would shift every pair and the keys would name other items.
        if (TstCtl::Paired(iKind) && iAns2 < iAns) {
            auto* partner = new cTstAns();
            partner->iList = 1;
            After(iAns2 > 0 ? posTstAns2[static_cast<std::size_t>(iAns2 - 1)] : at, partner);
        }
    } else {
        // Takes the last answer with its feedback. The second list of a paired question is left as
        // it is, since it may be longer than the first.
        const auto last = static_cast<std::size_t>(iAns - 1);
        Remove(posTstAns[last]);
        if (PerAnswerFeedback()) {
            Remove(posFdb[last]);
            Remove(posFdb2[last]);
        }
    }
    Refresh(iQuest);
    return true;
}

// Returns the count now in force, for the control to show. For a paired question it adds or
// removes one item of the second list; for other kinds it only bounds form.count2, which GetData
// stores later.
int TstQuestCtl::OnChangeAnsCnt2(int n)
{
    if (iQuestCnt == 0 || !posTstQuest)
        return n;
    if (TstCtl::Paired(iKind)) {
        // The second list may be longer than the first but not shorter, so that no answer lacks a
        // partner.
        n = std::clamp(n, iAns, kMaxAns);
        if (n == iAns2)
            return iAns2;
        if (n < iAns2) {
            const auto last = static_cast<std::size_t>(iAns2 - 1);
            if ((HasWords(form.answers2[last]) || HoldsText(posTstAns2[last]))
                && AfxMessageBox(IDS_TSQ_ASK_DELETE_TEXT, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                return iAns2;
        }
        GetData();
        if (n > iAns2) {
            // A new item goes behind the last of the second list, to keep the existing pairs in
            // order. An empty list starts behind the first answer, or where the first answer would
            // go.
            const POSITION place = iAns2 > 0 ? posTstAns2[static_cast<std::size_t>(iAns2 - 1)]
                                             : iAns > 0 ? posTstAns[0] : FirstAnswerPlace();
            auto* item = new cTstAns();
            item->iList = 1;
            After(place, item);
        } else {
            Remove(posTstAns2[static_cast<std::size_t>(iAns2 - 1)]);
        }
        Refresh(iQuest);
        return iAns2;
    }
    if (iKind == TSTQ_SCALE)
        n = std::clamp(n, std::max(iAns, 1), kMaxAns);
    else if (iKind == TSTQ_LISTMULTI)
        n = std::clamp(n, 1, std::max(iAns, 1));
    form.count2 = n;
    return n;
}

void TstQuestCtl::OnKeyButton(int row)
{
    if (row < 0 || row >= kMaxAns)
        return;
    if (SingleKey(iKind)) {
        form.keys.fill(0);
        form.keys[static_cast<std::size_t>(row)] = 1;
        return;
    }
    form.keys[static_cast<std::size_t>(row)] = form.keys[static_cast<std::size_t>(row)] ? 0 : 1;
}

// iSel is read in two ways. For ranking it is indexed by rank and holds rows: taking rows 2, 0, 1
// in turn gives {2, 0, 1}, and a row already ranked is ignored. For the other kinds it is indexed
// by row and holds the chosen item.
void TstQuestCtl::OnOrderRow(int row, int choice)
{
    if (row < 0 || row >= iAns)
        return;
    if (iKind == TSTQ_RANKING) {
        for (int i = 0; i < kMaxAns && iSel[static_cast<std::size_t>(i)] >= 0; ++i)
            if (iSel[static_cast<std::size_t>(i)] == row)
                return;
        for (int i = 0; i < kMaxAns; ++i) {
            if (iSel[static_cast<std::size_t>(i)] < 0) {
                iSel[static_cast<std::size_t>(i)] = row;
                return;
            }
        }
        return;
    }
    const int range = std::max(iAns, iAns2);
    if (choice >= 0 && choice < range)
        iSel[static_cast<std::size_t>(row)] = choice;
}

void TstQuestCtl::OnResetOrder()
{
    iSel.fill(-1);
}

// A row that has a choice offers just that one; an open row offers what no other row has taken.
// With 3 answers, 4 items and iSel at {1, -1, -1}, row 1 can have 0, 2 or 3.
std::vector<int> TstQuestCtl::Choices(int row) const
{
    std::vector<int> out;
    if (row < 0 || row >= kMaxAns)
        return out;
    const int own = iSel[static_cast<std::size_t>(row)];
    if (own >= 0)
        return {own};
    const int range = std::max(iAns, iAns2);
    for (int v = 0; v < range; ++v) {
        bool taken = false;
        for (int k = 0; k < iAns && !taken; ++k)
            taken = iSel[static_cast<std::size_t>(k)] == v;
        if (!taken)
            out.push_back(v);
    }
    return out;
}

// Ranks count from 1, and 0 means the row has none yet. The ranks are filled without gaps, so the
// first -1 ends the search.
int TstQuestCtl::RankOf(int row) const
{
    for (int i = 0; i < kMaxAns && iSel[static_cast<std::size_t>(i)] >= 0; ++i)
        if (iSel[static_cast<std::size_t>(i)] == row)
            return i + 1;
    return 0;
}

void TstQuestCtl::LoadAnswerKey()
{
    iSel = StoredSel();
}

// Reads the stored key into row numbers without touching iSel, so that Unstored can compare the
// two.
std::array<int, TstQuestCtl::kMaxAns> TstQuestCtl::StoredSel() const
{
    std::array<int, kMaxAns> sel;
    sel.fill(-1);
    const cTstRight* rule = Right();
    if (!rule)
        return sel;
    CString key = rule->szRight;
    key.MakeUpper();
    const int range = std::max(iAns, iAns2);
    int next = 0;
    for (int i = 0; i < key.GetLength() && next < iAns && next < kMaxAns; ++i) {
        const int code = key[i];
        // Accepts the codes from @ to T, that is an empty place and rows 0 to 19. Other characters
        // are skipped without using up a row, so {A, C} gives 0 and 2.
        if (code < 64 || code > 84)
            continue;
        const int value = code - 65;
        // A letter beyond the existing answers and items becomes -1 but still uses its place,
        // which keeps the entries behind it in line with their rows.
        sel[static_cast<std::size_t>(next++)] = value < range ? value : -1;
    }
    if (iKind == TSTQ_MULTISEL || iKind == TSTQ_LISTMULTI) {
        // The key lists the right rows, not one entry per row.
        std::array<int, kMaxAns> rows;
        rows.fill(-1);
        int used = 0;
        // The copy ends at the first -1, so the packed list has no gaps.
        for (int i = 0; i < kMaxAns && sel[static_cast<std::size_t>(i)] >= 0; ++i)
            rows[static_cast<std::size_t>(used++)] = sel[static_cast<std::size_t>(i)];
        sel = rows;
    }
    return sel;
}

void TstQuestCtl::OnThirdLabel(int checked)
{
    if (iKind != TSTQ_SCALE || !posTstQuest)
        return;
    // Removing the label is asked about only when it has words of its own; the default middle text
    // goes without a question.
    if (!checked && iAns > 2 && HasWords(form.answers[2]) && form.answers[2] != LoadResString(IDS_TSQ_SCALE_MIDDLE)
        && AfxMessageBox(IDS_TSQ_ASK_DELETE_TEXT, MB_OKCANCEL | MB_ICONWARNING) != IDOK) {
        form.thirdLabel = 1;
        return;
    }
    GetData();
    if (checked) {
        if (iAns < 3 && iAns >= 2) {
            auto* middle = new cTstAns();
            middle->szText = LoadResString(IDS_TSQ_SCALE_MIDDLE);
            posTstAns[2] = After(posTstAns[1], middle);
            iAns = 3;
        }
    } else {
        // Removes from the back down to index 2, so the low and high labels stay.
        for (int k = iAns - 1; k >= 2; --k) {
            Remove(posTstAns[static_cast<std::size_t>(k)]);
            posTstAns[static_cast<std::size_t>(k)] = nullptr;
            form.answers[static_cast<std::size_t>(k)].Empty();
        }
        iAns = std::min(iAns, 2);
    }
    Refresh(iQuest);
}

// Switching off clears the flag and keeps the labels. Switching on needs a scale directly before
// this question and the user's consent, then takes over that question's count and labels.
bool TstQuestCtl::OnContinueTable(int checked)
{
    if (iKind != TSTQ_SCALE || !Quest())
        return false;
    if (!checked) {
        Quest()->iOption = 0;
        form.continued = 0;
        return true;
    }
    // Cleared first, so the box is off after each of the refusals below.
    form.continued = 0;
    if (iQuest == 0 || !posQuest[static_cast<std::size_t>(iQuest - 1)])
        return false;
    const auto* prev = static_cast<const cTstQuest*>(At(posQuest[static_cast<std::size_t>(iQuest - 1)]));
    if (prev->iKind != TSTQ_SCALE)
        return false;
    if (AfxMessageBox(IDS_TST_ASK_CONTINUE_TABLE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    GetData();
    // Must follow GetData, which has just written iOption from the cleared form.continued.
    Quest()->iOption = 1;
    Quest()->iCount = prev->iCount;
    // The labels of the question before.
    std::vector<const cTstAns*> labels;
    POSITION pos = posQuest[static_cast<std::size_t>(iQuest - 1)];
    // Steps over the question element itself, since a question type ends the loop below.
    doc.lstElem.GetNext(pos);
    while (pos) {
        const cElem* e = static_cast<const cElem*>(doc.lstElem.GetNext(pos));
        if (e->GetType() == TSTRIGHT || e->GetType() == TSTQUEST || TestRun::EndsRun(e->GetType()))
            break;
        if (e->GetType() == TSTANS)
            labels.push_back(static_cast<const cTstAns*>(e));
    }
    for (std::size_t k = 0; k < labels.size() && k < 3; ++k) {
        // Labels the previous question has and this one lacks are made here. The loop stops at
        // three, the most a scale shows.
        if (!posTstAns[k]) {
            const POSITION place = k == 0 ? FirstAnswerPlace() : posTstAns[k - 1];
            posTstAns[k] = After(place, new cTstAns());
            iAns = static_cast<int>(k) + 1;
        }
        CopyLabel(*labels[k], *Ans(static_cast<int>(k)));
    }
    if (labels.size() < 3 && iAns > 2) {
        for (int k = iAns - 1; k >= 2; --k) {
            Remove(posTstAns[static_cast<std::size_t>(k)]);
            posTstAns[static_cast<std::size_t>(k)] = nullptr;
        }
        iAns = 2;
    }
    // Questions that continue this one must take over the new labels too, or the table would no
    // longer agree with itself.
    CopyScaleForward();
    doc.SetModifiedFlag();
    Refresh(iQuest);
    return true;
}

// Passes this question's count and labels on to the scale questions after it for as long as each
// continues the one before. If questions 2 and 3 continue question 1 and question 4 does not, the
// walk ends at question 4.
void TstQuestCtl::CopyScaleForward()
{
    if (iQuest + 1 >= iQuestCnt || iAns < 1)
        return;
    std::vector<const cTstAns*> mine;
    for (int k = 0; k < iAns; ++k)
        mine.push_back(Ans(k));
    const int count = Quest()->iCount;
    POSITION pos = posQuest[static_cast<std::size_t>(iQuest + 1)];
    std::size_t j = 0;
    while (pos) {
        // The position is kept before GetNext moves on, so removing a surplus label does not
        // disturb the walk.
        const POSITION at = pos;
        cElem* e = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        const int type = e->GetType();
        if (TestRun::EndsRun(type))
            break;
        if (type == TSTQUEST) {
            auto* q = static_cast<cTstQuest*>(e);
            if (q->iKind != TSTQ_SCALE || q->iOption != 1)
                break;
            q->iCount = count;
            j = 0;
        } else if (type == TSTANS) {
            if (j < mine.size())
                CopyLabel(*mine[j++], *static_cast<cTstAns*>(e));
            else
                Remove(at);
        } else if (type == TSTRIGHT) {
            // Labels still missing when the right-answer element is reached go in ahead of it.
            // With 3 labels here and 2 there, one is made. This relies on a scale's labels lying
            // before its right-answer element.
            while (j < mine.size()) {
                auto* made = new cTstAns();
                CopyLabel(*mine[j++], *made);
                doc.lstElem.InsertBefore(at, made);
            }
        }
    }
    doc.SetModifiedFlag();
}

// Switching the hint off sets a flag and keeps the element with its texts.
void TstQuestCtl::OnHintCheck(int checked)
{
    form.hint = checked ? 1 : 0;
    if (cTstHint* hint = Hint()) {
        hint->iOff = checked ? 0 : 1;
        doc.SetModifiedFlag();
    } else if (checked && posTstQuest) {
        posTstHint = Before(posTstRight ? posTstRight : QuestionEnd(), new cTstHint());
    }
}

// --- Rectangles ---

void TstQuestCtl::SelectFrame(int index)
{
    // Index 0 is accepted even with no rectangle, so there is a current one to work on.
    if (index < 0 || index >= std::max(iFrameCnt, 1))
        return;
    iCurFrame = index;
}

bool TstQuestCtl::Overlaps(const Frame& frame, int self) const
{
    for (int i = 0; i < iFrameCnt; ++i) {
        const Frame& o = frames[static_cast<std::size_t>(i)];
        if (i == self || !o.IsSet())
            continue;
        // The comparisons are strict, so rectangles may touch: one ending at 60 and another
        // starting at 60 do not overlap.
        if (frame.left < o.right && o.left < frame.right && frame.top < o.bottom && o.top < frame.bottom)
            return true;
    }
    return false;
}

// Moves the selected rectangle's left (top) edge towards `value`, keeping its
// size, as far as it stays off the other rectangles and at or beyond 0.
int TstQuestCtl::MoveFrame(bool vertical, int value)
{
    Frame& fr = frames[static_cast<std::size_t>(iCurFrame)];
    int& lead = vertical ? fr.top : fr.left;
    int& trail = vertical ? fr.bottom : fr.right;
    if (!fr.IsSet()) {
        // An unfinished rectangle just gets its corner, without a check against the others, as it
        // has no area yet to compare.
        lead = std::max(value, 0);
        return lead;
    }
    const int size = trail - lead;
    const int from = lead;
    const int target = std::max(value, 0);
    const int step = target > from ? 1 : -1;
    // Moves by one pixel at a time, so a rectangle stops at a neighbour and does not jump over it.
    // One from 0 to 50 sent to 60, with a neighbour at the same height starting at 80, stops at
    // 30.
    for (int v = from; v != target;) {
        Frame next = fr;
        (vertical ? next.top : next.left) = v + step;
        (vertical ? next.bottom : next.right) = v + step + size;
        if (Overlaps(next, iCurFrame))
            break;
        v += step;
        lead = v;
        trail = v + size;
    }
    return lead;
}

// Moves the right or bottom edge one pixel at a time until the size is reached or a neighbour is
// in the way. Returns the size reached, or -1 when the left or top edge it starts from is not set.
int TstQuestCtl::SizeFrame(bool vertical, int value)
{
    Frame& fr = frames[static_cast<std::size_t>(iCurFrame)];
    const int lead = vertical ? fr.top : fr.left;
    if (lead < 0)
        return -1;
    int& trail = vertical ? fr.bottom : fr.right;
    if (trail < 0)
        trail = lead;
    if (!fr.IsSet()) {
        // The other direction gets an end no smaller than its start. Setting a width of 30 on a
        // corner at left 10, top 5 first puts the bottom at 5, then moves the right edge from 10
        // towards 40.
        Frame started = fr;
        (vertical ? started.right : started.bottom) = vertical ? std::max(fr.right, fr.left) : std::max(fr.bottom, fr.top);
        fr = started;
    }
    const int target = lead + std::max(value, 0);
    const int step = target > trail ? 1 : -1;
    for (int v = trail; v != target;) {
        Frame next = fr;
        (vertical ? next.bottom : next.right) = v + step;
        if (Overlaps(next, iCurFrame))
            break;
        v += step;
        trail = v;
    }
    return trail - lead;
}

// Like the three setters after it, returns the value reached, which can differ from the one asked
// for when a neighbour stops the move. The caller should show the result.
int TstQuestCtl::SetFrameX(int x)
{
    return MoveFrame(false, x);
}

int TstQuestCtl::SetFrameY(int y)
{
    return MoveFrame(true, y);
}

int TstQuestCtl::SetFrameWidth(int width)
{
    return SizeFrame(false, width);
}

int TstQuestCtl::SetFrameHeight(int height)
{
    return SizeFrame(true, height);
}

void TstQuestCtl::SetFrame(int index, const Frame& frame)
{
    if (index >= 0 && index < kMaxFrames)
        frames[static_cast<std::size_t>(index)] = frame;
}

// Keeps the rectangles and the answers at the same number, going one step at a time until n is
// reached or the user declines a deletion. Returns the count in force.
int TstQuestCtl::OnChangeFrameCnt(int n)
{
    n = std::clamp(n, 1, kMaxFrames);
    if (iKind == TSTQ_HOTSPOT)
        return iFrameCnt;
    GetData();
    if (n < iFrameCnt) {
        while (iFrameCnt > n) {
            iCurFrame = iFrameCnt - 1;
            if (!DeleteFrame())
                break;
            // DeleteFrame has asked already, so the answer goes without a second question. GetData
            // inside this call writes the remaining rectangles to their answers before the last
            // answer is removed.
            OnChangeAnsCnt(iFrameCnt, true);
        }
        if (cTstRight* rule = Right(); rule && rule->iRight >= iFrameCnt)
            rule->iRight = 0;
    } else {
        while (iFrameCnt < n && iFrameCnt < kMaxFrames) {
            // Raised before the answer exists; the Show that follows the insertion sets the count
            // again from the answers.
            ++iFrameCnt;
            if (iAns < iFrameCnt)
                OnChangeAnsCnt(iFrameCnt, true);
        }
    }
    return iFrameCnt;
}

// Removes the selected rectangle and moves the later ones down by one. The answers are not
// touched, so the caller has to drop one as well. The last rectangle left cannot be deleted.
bool TstQuestCtl::DeleteFrame()
{
    if (iFrameCnt < 2)
        return false;
    if (AfxMessageBox(IDS_TSQ_ASK_DELETE_FRAME, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    for (int i = iCurFrame; i < iFrameCnt - 1; ++i)
        frames[static_cast<std::size_t>(i)] = frames[static_cast<std::size_t>(i) + 1];
    frames[static_cast<std::size_t>(iFrameCnt - 1)] = Frame();
    --iFrameCnt;
    iCurFrame = iFrameCnt - 1;
    return true;
}

// --- Questions ---

bool TstQuestCtl::AddQuestion()
{
    if (iQuestCnt >= kMaxQuest) {
        AfxMessageBox(IDS_TSQ_TEN_QUESTIONS, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    int kind = TSTQ_CHOICE;
    int weight = 1;
    int excluded = 0;
    POSITION end = nullptr;
    if (posTstQuest) {
        GetData();
        kind = Quest()->iKind;
        if (const cTstRight* rule = Right()) {
            weight = rule->iWeight;
            excluded = rule->iParam == 1 ? 1 : 0;
        }
        end = QuestionEnd();
    } else {
        end = TestRun::End(doc.lstElem, posHead, true);
    }
    // Everything goes in front of the same end position, so the elements lie in the order of the
    // calls.
    auto put = [&](cElem* elem) { return Before(end, elem); };
    auto* quest = new cTstQuest();
    quest->iKind = kind;
    if (kind == TSTQ_LINES)
        quest->iOption = 1;
    put(quest);
    auto* rule = new cTstRight();
    rule->iKind = kind;
    rule->iWeight = weight;
    rule->iParam = excluded;
    if (kind == TSTQ_SCRIPT) {
        // A script question has its right-answer element ahead of the five values; the other kinds
        // have it last.
        put(rule);
        for (int k = 0; k < 5; ++k)
            put(new cTstAns());
    } else {
        auto* answer = new cTstAns();
        // Only the low label is made here, and Show adds the high one when the question is opened.
        if (kind == TSTQ_SCALE)
            answer->szText = LoadResString(IDS_TST_SCALE_LOW);
        put(answer);
        if (TstCtl::Paired(kind)) {
            auto* partner = new cTstAns();
            partner->iList = 1;
            put(partner);
        }
        TstCtl::NewQuestionFeedback(iFdb, kind, excluded == 0 && iSurvey == 0, put);
        put(rule);
    }
    Refresh(posTstQuest ? iQuest + 1 : 0);
    return true;
}

bool TstQuestCtl::OnDeleteQuestion()
{
    if (!posTstQuest)
        return false;
    GetData();
    if (AfxMessageBox(IDS_TSQ_ASK_DELETE_QUESTION, MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    TestRun::RemoveQuestionSet(doc.lstElem, posTstQuest);
    doc.SetModifiedFlag();
    // The element is gone, so the position must not be used again.
    posTstQuest = nullptr;
    // Walks once just to get the new count. After deleting the last of three questions iQuest is 2
    // and the count is 2, so the index is brought down to 1 before Refresh.
    Walk(iQuest);
    if (iQuest >= iQuestCnt)
        iQuest = std::max(iQuestCnt - 1, 0);
    if (iQuestCnt > 0)
        Refresh(iQuest);
    return true;
}

// --- Pictures ---

CString TstQuestCtl::TakePicture(const CString& path)
{
    const CString name = CleanPictureName(path);
    if (name.IsEmpty() || doc.szTempDir.IsEmpty() || !TakesPictureFile(path))
        return CString();
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    const CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
    // Remembered before the copy, so the folder stays noted even when copying fails.
    if (!folder.IsEmpty())
        doc.szPictDir = folder;
    // A file already in the working folder under that name stays as it is.
    if (folder == doc.szTempDir && path.Mid(slash + 1) == name)
        return name;
    if (!CopyPictureInto(path, doc.szTempDir, name)) {
        CString message;
        message.Format(LoadResString(IDS_TST_PICTURE_NOT_COPIED).GetString(), path);
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
        return CString();
    }
    return name;
}

void TstQuestCtl::SetPicture(int which, const CString& name)
{
    cTstQuest* q = Quest();
    if (!q || name.IsEmpty())
        return;
    // A drag question takes the name as its target picture whatever `which` says.
    if (which == 1 || iKind == TSTQ_DRAG)
        q->szTargetPicture = name;
    else
        q->szPicture = name;
    doc.SetModifiedFlag();
}

bool TstQuestCtl::ClearPictures()
{
    cTstQuest* q = Quest();
    if (!q || AfxMessageBox(IDS_TSQ_ASK_CLEAR_PICTURES, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    q->szTargetPicture.Empty();
    // For kinds other than matching and lines the main picture stays, and only the target picture
    // is cleared.
    if (iKind == TSTQ_MATCHING || iKind == TSTQ_LINES)
        q->szPicture.Empty();
    doc.SetModifiedFlag();
    return true;
}

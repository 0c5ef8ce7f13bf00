/*
 * Holds the editing state of one test inside the course's element list. Walk indexes where the
 * test's questions, answers, feedback and rules stand, Load copies the shown values into `head`
 * and `rows`, and StoreAll writes them back. The commands change the list directly, so the index
 * has to be rebuilt by Walk before a position is used again. Typed numbers stay text in the rows
 * until they are read against their limits. `iSurvey` picks the scoring mode and also turns round
 * what a row's check means, while `iParam` 1 in a rule marks a question left out of the score in
 * either mode.
 */
#include "assessment/TstCtl.h"

#include "assessment/NumberText.h"
#include "assessment/TestNumbers.h"
#include "assessment/TestRun.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "document/TestNames.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cHead.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/testeditor.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/PictureImport.h"

#include <algorithm>
#include <vector>

namespace {

// The text of the mastery score's label.
constexpr UINT kMasteryLabel = 15823;

cElem* At(const CObList& list, POSITION pos)
{
    return static_cast<cElem*>(list.GetAt(pos));
}

using TestRun::HasWords;

} // namespace

// Walk has to come first, since Parm() reads the position it finds. The two ids are remembered
// here for RestoreTestId; `head` and `rows` are not filled until Load.
TstCtl::TstCtl(CTovrin1Doc& d, POSITION h) : doc(d), posHead(h)
{
    Walk();
    if (cTstParm* parm = Parm()) {
        m_openId = parm->GetTestName();
        m_openId2 = parm->GetTestName2();
    }
}

// --- Kinds ---

bool TstCtl::Unweighted(int kind)
{
    return kind == TSTQ_SCALE || kind == TSTQ_APPLET;
}

// The kinds that can carry a score at `iSurvey` 2. TSTQ_SCALE is among them although Unweighted
// gives it no weight of its own at `iSurvey` 0.
bool TstCtl::SurveyScored(int kind)
{
    switch (kind) {
    case TSTQ_CHOICE: case TSTQ_TRUEFALSE: case TSTQ_MULTISEL: case TSTQ_SCALE:
    case TSTQ_PICCLICK: case TSTQ_SCRIPT: case TSTQ_LISTMULTI: case TSTQ_LISTONE:
        return true;
    default:
        return false;
    }
}

bool TstCtl::PerAnswer(int kind)
{
    return cTstFdb::PerAnswerKind(kind);
}

bool TstCtl::Paired(int kind)
{
    return kind == TSTQ_MATCHING || kind == TSTQ_DRAG || kind == TSTQ_LINES;
}

bool TstCtl::NoRightWrong(int kind)
{
    return kind == TSTQ_SCALE || kind == TSTQ_SCRIPT || kind == TSTQ_APPLET;
}

// Hands new, empty feedback elements to `put` and returns true only when they are per-answer ones,
// which AddQuestion uses to decide on a second answer list. Setting 2 gives a per-answer kind one
// entry of kind 0, and TSTQ_MULTISEL one of kind 3 after it. Other kinds fall through to the pair
// 1 and 2, as long as they can be right or wrong and count in a graded test.
bool TstCtl::NewQuestionFeedback(int setting, int kind, bool gradedCounted, const std::function<void(cElem*)>& put)
{
    if (setting == 2 && PerAnswer(kind)) {
        put(new cTstFdb(CString(), 0));
        if (kind == TSTQ_MULTISEL)
            put(new cTstFdb(CString(), 3));
        return true;
    }
    if (setting >= 1 && !NoRightWrong(kind) && gradedCounted) {
        put(new cTstFdb(CString(), 1));
        put(new cTstFdb(CString(), 2));
    }
    return false;
}

bool TstCtl::HasCheck(int row) const
{
    const int kind = iKinds[static_cast<std::size_t>(row)];
    return (iSurvey == 0 && !Unweighted(kind)) || (iSurvey == 2 && SurveyScored(kind));
}

// At `iSurvey` 0 a checked row is left out of the score and so shows no weight; at 2 the checked
// row is the one that counts. Check 0 therefore shows the weight in the first mode and check 1 in
// the second.
bool TstCtl::ShowsWeight(int row) const
{
    if (!HasCheck(row))
        return false;
    const int check = rows[static_cast<std::size_t>(row)].check;
    return iSurvey == 0 ? check == 0 : check == 1;
}

// --- Elements ---

cTstHead& TstCtl::Head() const
{
    return *static_cast<cTstHead*>(At(doc.lstElem, posHead));
}

cTstQuest& TstCtl::Quest(int row) const
{
    return *static_cast<cTstQuest*>(At(doc.lstElem, posQuest[static_cast<std::size_t>(row)]));
}

// Null when the question has no rule, so callers test the result before using it.
cTstRight* TstCtl::Right(int row) const
{
    const POSITION pos = posRight[static_cast<std::size_t>(row)];
    return pos ? static_cast<cTstRight*>(At(doc.lstElem, pos)) : nullptr;
}

cTstParm* TstCtl::Parm() const
{
    return posTstParm ? static_cast<cTstParm*>(At(doc.lstElem, posTstParm)) : nullptr;
}

int TstCtl::FeedbackSetting() const
{
    return Head().iFeedback;
}

int TstCtl::ReportKind() const
{
    return doc.p_testInfo ? doc.p_testInfo->iReportKind : 0;
}

bool TstCtl::PicksShown() const
{
    const cTestInfo* info = doc.p_testInfo;
    return info && OwnServerMakesTests(info->iReportKind, info->iServer)
           && (info->iStoreOptions == 1 || info->iStoreOptions == 2);
}

bool TstCtl::IdsEdited() const
{
    return doc.p_testInfo && (doc.p_testInfo->iServer != 0 || ReportsBySession(doc.p_testInfo->iReportKind));
}

// --- The walk ---

void TstCtl::Walk()
{
    // The index is cleared before it is filled, because a slot that is not refilled would keep the
    // position of an element that may be deleted by now.
    posPageHead = posTstParm = posTstJump = posTstPts = posTstColors = nullptr;
    iQuestCnt = 0;
    posQuest.fill(nullptr);
    posRight.fill(nullptr);
    posQuestPts.fill(nullptr);
    iAnsCnt.fill(0);
    iFdbCnt.fill(0);
    iKinds.fill(0);
    for (auto& list : posTstAns)
        list.fill(nullptr);
    for (auto& list : posFdb)
        list.fill(nullptr);
    for (auto& list : posFdb2)
        list.fill(nullptr);
    const int setting = FeedbackSetting();
    iSurvey = Head().iSurvey;
    TestRun::Wide wide;
    int cur = -1;
    bool full = false;
    TestRun::ForEach(doc.lstElem, posHead, false, [&](POSITION at, cElem* elem) {
        const int type = elem->GetType();
        // Elements that `wide` takes do not reach the switch. Once `full` is set the rest of the
        // run is passed over.
        if (full || wide.Take(at, type, iQuestCnt))
            return;
        // `cur` is -1 until the first question. Slot 0 then only keeps the index in range, and the
        // answer, rule and feedback cases test `cur` before they store anything.
        const auto q = static_cast<std::size_t>(cur < 0 ? 0 : cur);
        switch (type) {
        case TSTPTS:
            if (!posQuestPts[q])
                posQuestPts[q] = at;
            break;
        case TSTQUEST:
            // A question past kMaxQuest ends the collecting. Without `full`, its answers and
            // feedback would be added to the last question that was indexed.
            if (iQuestCnt >= kMaxQuest) {
                full = true;
                break;
            }
            cur = iQuestCnt++;
            posQuest[static_cast<std::size_t>(cur)] = at;
            iKinds[static_cast<std::size_t>(cur)] = static_cast<cTstQuest*>(elem)->iKind;
            break;
        case TSTRIGHT:
            if (cur >= 0)
                posRight[q] = at;
            break;
        case TSTANS:
            // Only answers with `iList` 0 are indexed, so `iAnsCnt` does not count the second list
            // of a paired question.
            if (cur >= 0 && static_cast<cTstAns*>(elem)->iList == 0 && iAnsCnt[q] < kMaxList)
                posTstAns[q][static_cast<std::size_t>(iAnsCnt[q]++)] = at;
            break;
        case TSTFDB: {
            if (cur < 0)
                break;
            const int kind = static_cast<cTstFdb*>(elem)->GetKind();
            // A kind 3 entry shares the slot of the entry before it. The run 0, 3, 0, 3 fills
            // `posFdb` 0, `posFdb2` 0, `posFdb` 1 and `posFdb2` 1, with `iFdbCnt` ending at 2. The
            // max keeps the slot at 0 when a kind 3 entry comes first.
            if (iKinds[q] == TSTQ_MULTISEL && kind == 3) {
                const int slot = std::max(iFdbCnt[q] - 1, 0);
                if (!posFdb2[q][static_cast<std::size_t>(slot)])
                    posFdb2[q][static_cast<std::size_t>(slot)] = at;
            } else if (!(setting == 1 && iFdbCnt[q] >= 2) && iFdbCnt[q] < kMaxList) {
                // At setting 1 no more than two entries are indexed for a question, which is room
                // for the right and wrong pair.
                posFdb[q][static_cast<std::size_t>(iFdbCnt[q]++)] = at;
            }
            break;
        }
        default:
            break;
        }
    });
    posPageHead = wide.pageHead;
    Keep(wide);
}

// Works on the positions of the last Walk and overwrites whatever was typed into `head` and
// `rows`.
void TstCtl::Load()
{
    const cTstHead& h = Head();
    head.text = h.szText;
    head.mastery = Number(cTstHead::PassMark(h.iMastery, iQuestCnt, iSurvey != 0));
    // The position is what `iCountShown` leaves of the question count: 10 questions with
    // `iCountShown` 7 give 3, and StoreAll turns 3 back into 7. The clamp covers a stored count
    // larger than the test.
    head.shownPos = std::clamp(iQuestCnt - h.iCountShown, 0, iQuestCnt);
    head.linkText = h.szLinkText;
    head.linkText2 = h.szLinkText2;
    head.clrLink = h.clrLink;
    head.pictureLink = h.iTextLink ? 0 : 1;
    head.boxed = h.iLinkFlag;
    head.testId.Empty();
    if (IdsEdited() && Parm())
        head.testId = ReportsBySession(ReportKind()) ? Parm()->GetTestName2() : Parm()->GetTestName();
    freeText = iQuestCnt == 0 && Parm() ? Parm()->GetText() : CString();
    for (int r = 0; r < kMaxQuest; ++r) {
        Row& row = rows[static_cast<std::size_t>(r)];
        row = Row();
        if (r >= iQuestCnt)
            continue;
        const cTstQuest& quest = Quest(r);
        row.text = quest.szText;
        // The first row has no table above it to continue, whatever its `iOption` says. Other
        // kinds use `iOption` for something else, so only a scale is read this way.
        row.joined = r > 0 && quest.iKind == TSTQ_SCALE && quest.iOption == 1 ? 1 : 0;
        if (const cTstRight* rule = Right(r)) {
            // `iParam` 1 becomes check 1 at `iSurvey` 0, where the check leaves a question out,
            // and check 0 in the other modes, where it counts one in.
            row.check = iSurvey == 0 ? (rule->iParam == 1 ? 1 : 0) : (rule->iParam == 1 ? 0 : 1);
            row.weight = Number(rule->iWeight);
        } else {
            row.weight = u"1";
        }
    }
    // The cap adds up the weights of the rows, so it can be applied only after the loop has filled
    // them.
    if (iSurvey == 0)
        ApplyMasteryCap();
}

// Adds what a question lacks before it is shown: the two end labels of a scale, and the right and
// wrong feedback its setting calls for.
void TstCtl::BuildRow(int row)
{
    const auto q = static_cast<std::size_t>(row);
    const int kind = iKinds[q];
    // New elements are inserted before the rule, so a question without one is left as it is.
    if (!posRight[q])
        return;
    bool changed = false;
    if (kind == TSTQ_SCALE) {
        if (iAnsCnt[q] >= 1) {
            auto* first = static_cast<cTstAns*>(At(doc.lstElem, posTstAns[q][0]));
            if (first->szText.IsEmpty())
                first->szText = LoadResString(IDS_TST_SCALE_LOW);
        }
        // With no label the loop makes the low one and then the high one; with one label it makes
        // only the high one. Inserting before the same rule leaves them in that order.
        for (int n = iAnsCnt[q]; n < 2; ++n) {
            auto* label = new cTstAns();
            label->szText = LoadResString(n == 0 ? IDS_TST_SCALE_LOW : IDS_TST_SCALE_HIGH);
            doc.lstElem.InsertBefore(posRight[q], label);
            changed = true;
        }
    }
    const int setting = FeedbackSetting();
    const bool scored = Right(row)->iParam != 1;
    // Only a question with no feedback gets the pair, so it cannot be doubled. A per-answer kind
    // gets it at setting 1 in a graded test; the other kinds get it at any setting from 1 up
    // unless `iSurvey` is 1. A question left out of the score gets none.
    if (iFdbCnt[q] == 0 && !NoRightWrong(kind)
        && ((setting == 1 && PerAnswer(kind) && scored && iSurvey == 0)
            || (setting >= 1 && !PerAnswer(kind) && iSurvey != 1 && scored))) {
        InsertRightWrong(row);
        changed = true;
    }
    if (changed) {
        doc.SetModifiedFlag();
        // The inserted elements have no place in the index until the test is walked again.
        Walk();
    }
}

// --- The store pass ---

void TstCtl::KeepFreeText()
{
    // The free text belongs to a test without questions. An empty text clears the one that is
    // stored but does not cause a parameter element to be made.
    if (iQuestCnt != 0)
        return;
    CString text = freeText;
    text.Trim();
    if (cTstParm* parm = Parm())
        parm->SetText(text);
    else if (!text.IsEmpty())
        MakeTstParm()->SetText(text);
}

// Tells whether the typed texts and numbers differ from the elements. Checks and joins are not
// compared here, as OnScoreCheck and OnJoinCheck write them to the elements at once.
bool TstCtl::Unstored() const
{
    const cTstHead& h = Head();
    if (!SameText(head.text, h.szText) || !SameText(head.linkText, h.szLinkText)
        || !SameText(head.linkText2, h.szLinkText2))
        return true;
    // The mastery score as the editor shows the test's: at most what the
    // weights add up to.
    if (iSurvey == 0 && head.mastery != Number(std::clamp(h.PassMark(iQuestCnt), 0, MasteryCap())))
        return true;
    // Both sides are clamped the way Load and StoreAll clamp them, so a stored count out of range
    // does not look like a change by the author.
    if (std::clamp(head.shownPos, 0, iQuestCnt) != std::clamp(iQuestCnt - h.iCountShown, 0, iQuestCnt))
        return true;
    if (iQuestCnt == 0) {
        const cTstParm* parm = Parm();
        return !SameText(freeText, parm ? parm->GetText() : CString());
    }
    for (int r = 0; r < iQuestCnt; ++r) {
        const Row& row = rows[static_cast<std::size_t>(r)];
        if (!SameText(row.text, Quest(r).szText))
            return true;
        if (const cTstRight* rule = Right(r); rule && !SameText(row.weight, Number(rule->iWeight)))
            return true;
    }
    return false;
}

// Writes `head` and `rows` into the elements at the indexed positions, so the index must match the
// list when this is called. Numbers that are refused fall back to the stored ones.
void TstCtl::StoreAll()
{
    KeepFreeText();
    cTstHead& h = Head();
    h.szText = head.text;
    // The pass mark is limited by the weights as typed, and the text in `head` is corrected along
    // with it. In the other modes the stored mark is left untouched.
    if (iSurvey == 0)
        h.SetMastery(ApplyMasteryCap());
    h.iCountShown = iQuestCnt - std::clamp(head.shownPos, 0, iQuestCnt);
    h.szLinkText = head.linkText;
    h.szLinkText.TrimRight();
    h.szLinkText2 = head.linkText2;
    h.szLinkText2.TrimRight();
    h.clrLink = head.clrLink;
    h.iTextLink = head.pictureLink ? 0 : 1;
    h.iLinkFlag = head.boxed;
    for (int r = 0; r < iQuestCnt; ++r) {
        Row& row = rows[static_cast<std::size_t>(r)];
        cTstQuest& quest = Quest(r);
        quest.szText = row.text;
        if (quest.iKind == TSTQ_SCALE)
            quest.iOption = row.joined && r > 0 ? 1 : 0;
        cTstRight* rule = Right(r);
        // Without a rule there is nowhere to keep a check or a weight; the question's text has
        // been stored by now.
        if (!rule)
            continue;
        const int kind = quest.iKind;
        // Read only where the row shows a weight, so that a hidden box never
        // draws a word.
        const auto weight = [&row, rule] {
            return TestNumbers::TakeWhole(row.weight, IDC_TST_ROW_WEIGHT_LABEL, TestNumbers::kLeastWeight,
                                          TestNumbers::kMostWeight, 1, rule->iWeight, Number(rule->iWeight));
        };
        // A question that shows no weight gets weight 1, so an earlier value does not linger in
        // the rule. At `iSurvey` 2 the check is turned round again, so check 1 stores `iParam` 0.
        // Kinds that cannot be scored there keep their rule unchanged.
        if (iSurvey == 0) {
            if (Unweighted(kind)) {
                rule->iParam = 0;
                rule->iWeight = 1;
            } else if (row.check) {
                rule->iParam = 1;
                rule->iWeight = 1;
            } else {
                rule->iParam = 0;
                rule->iWeight = weight();
            }
        } else if (iSurvey == 1) {
            rule->iParam = 0;
            rule->iWeight = 1;
        } else if (SurveyScored(kind)) {
            rule->iParam = row.check ? 0 : 1;
            rule->iWeight = row.check ? weight() : 1;
        }
    }
    // ApplyTestId may refuse the typed id and return the one the test keeps, which `head` then
    // shows.
    if (IdsEdited() && Parm())
        head.testId = ApplyTestId(head.testId);
    doc.SetModifiedFlag();
}

// --- Test ids ---

CString TstCtl::NormalisedId(const CString& typed)
{
    // Trimming comes first, so that outer blanks do not turn into underscores: " Test 1.A "
    // becomes "test_1_a".
    CString id = typed;
    id.Trim();
    id.MakeLower();
    for (int i = 0; i < id.GetLength(); ++i) {
        const char16_t c = id[i];
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!kept)
            id.SetAt(i, u'_');
    }
    return id;
}

// Returns the id to show afterwards: the normalised one when it is accepted, the stored one when
// it is refused with a message. Reporting by session uses the second test name, other ways of
// reporting the first.
CString TstCtl::ApplyTestId(const CString& typed)
{
    cTstParm* parm = Parm();
    CString id = NormalisedId(typed);
    // Without test-server settings the id is kept all the same: the author
    // typed it, and settings made later take it up.
    if (!parm)
        return id;
    if (ReportsBySession(ReportKind())) {
        // Only an id of exactly 16 digits passes, so an empty one is refused here too.
        bool digits = id.GetLength() == 16;
        for (int i = 0; i < id.GetLength() && digits; ++i)
            digits = id[i] >= u'0' && id[i] <= u'9';
        if (!digits) {
            AfxMessageBox(IDS_TST_ID_DIGITS, MB_OK | MB_ICONWARNING);
            return parm->GetTestName2();
        }
        parm->SetTestName2(id);
        return id;
    }
    if ((doc.p_testInfo && doc.p_testInfo->iServer != 0) || ReportsThroughRunTime(ReportKind())) {
        long chapter = 0;
        long page = 0;
        // Chapters and pages are counted only so that the message can say where the other test
        // stands. The test's own parameters are skipped, as its id may stay the same, and an empty
        // id is not compared because it is replaced below.
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
            const cElem* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (elem->GetType() == CHAPHEAD) {
                ++chapter;
                page = 0;
            } else if (elem->GetType() == PAGEHEAD) {
                ++page;
            } else if (elem->GetType() == TSTPARM && elem != parm && !id.IsEmpty()
                       && static_cast<const cTstParm*>(elem)->GetTestName() == id) {
                CString message;
                message.Format(LoadResString(IDS_TST_ID_TAKEN).GetString(), id, page, chapter);
                AfxMessageBox(message, MB_OK | MB_ICONWARNING);
                return parm->GetTestName();
            }
        }
        // An empty id is filled in from the next free-running number: 7 gives "tst00007".
        if (id.IsEmpty())
            id.Format(u"tst%05ld", NextTestNumber(doc.lstElem));
    }
    parm->SetTestName(id);
    doc.SetModifiedFlag();
    return id;
}

// Puts back both ids as they were when this object was made, undoing what ApplyTestId has set
// since.
void TstCtl::RestoreTestId()
{
    if (cTstParm* parm = Parm()) {
        parm->SetTestName(m_openId);
        parm->SetTestName2(m_openId2);
    }
}

// --- Questions ---

bool TstCtl::FeedbackHasText(int row, bool rightWrongOnly) const
{
    const auto q = static_cast<std::size_t>(row);
    for (int i = 0; i < iFdbCnt[q]; ++i) {
        const auto* fdb = static_cast<const cTstFdb*>(At(doc.lstElem, posFdb[q][static_cast<std::size_t>(i)]));
        // Kinds 1 and 2 are the ones RemoveRightWrong deletes, so with `rightWrongOnly` the answer
        // says whether that would lose any words.
        if (rightWrongOnly && fdb->GetKind() != 1 && fdb->GetKind() != 2)
            continue;
        if (HasWords(fdb->szText))
            return true;
    }
    return false;
}

// The question must have a rule, and the caller has to walk again before it uses the feedback
// index. Both go before the rule, which leaves kind 1 ahead of kind 2.
void TstCtl::InsertRightWrong(int row)
{
    const POSITION rule = posRight[static_cast<std::size_t>(row)];
    doc.lstElem.InsertBefore(rule, new cTstFdb(CString(), 1));
    doc.lstElem.InsertBefore(rule, new cTstFdb(CString(), 2));
}

// The index and its counts still name the deleted elements when this returns, so the caller must
// walk next.
void TstCtl::RemoveRightWrong(int row)
{
    const auto q = static_cast<std::size_t>(row);
    for (int i = 0; i < iFdbCnt[q]; ++i) {
        const POSITION pos = posFdb[q][static_cast<std::size_t>(i)];
        auto* fdb = static_cast<cTstFdb*>(At(doc.lstElem, pos));
        if (fdb->GetKind() == 1 || fdb->GetKind() == 2) {
            doc.lstElem.RemoveAt(pos);
            delete fdb;
        }
    }
}

// Returns the element the first question is to follow, trying the jump, the parameters and the
// page head in turn. The test's head is the fallback, since a test has one.
POSITION TstCtl::FirstQuestionPlace() const
{
    if (posTstJump)
        return posTstJump;
    if (posTstParm)
        return posTstParm;
    if (posPageHead)
        return posPageHead;
    return posHead;
}

// Puts a new question at the end of the test and returns its position, without adding it to the
// index. It takes over the kind, the weight and the left-out state of the last question, so that a
// series of like questions needs no setting up.
POSITION TstCtl::AddQuestion()
{
    const int setting = FeedbackSetting();
    int kind = TSTQ_CHOICE;
    int option = 0;
    int weight = 1;
    int excluded = 0;
    POSITION end = nullptr;
    POSITION after = nullptr;
    if (iQuestCnt == 0) {
        after = FirstQuestionPlace();
    } else {
        const int last = iQuestCnt - 1;
        kind = iKinds[static_cast<std::size_t>(last)];
        // For a scale, `iOption` means that it continues the table above, so copying it would join
        // the new question unasked. Only TSTQ_LINES hands its option on.
        if (kind == TSTQ_LINES)
            option = Quest(last).iOption;
        if (const cTstRight* rule = Right(last)) {
            weight = rule->iWeight;
            excluded = rule->iParam == 1 ? 1 : 0;
        }
        const POSITION from = posRight[static_cast<std::size_t>(last)] ? posRight[static_cast<std::size_t>(last)]
                                                                        : posQuest[static_cast<std::size_t>(last)];
        // A null end means that the test runs to the end of the list; `put` then appends at the
        // tail.
        end = TestRun::End(doc.lstElem, from, false);
    }
    POSITION first = nullptr;
    auto put = [&](cElem* elem) {
        POSITION at = nullptr;
        // `after` moves on with each insertion, or the elements would come out in reverse.
        // Inserting before the fixed `end` keeps their order without that.
        if (after)
            after = at = doc.lstElem.InsertAfter(after, elem);
        else if (end)
            at = doc.lstElem.InsertBefore(end, elem);
        else
            at = doc.lstElem.AddTail(elem);
        if (!first)
            first = at;
    };
    auto* quest = new cTstQuest();
    quest->iKind = kind;
    quest->iOption = option;
    put(quest);
    put(new cTstAns());
    // The calls to `put` set the order in the list: question, answer, feedback, the second list's
    // answer, and the rule last. Later insertions go before that rule.
    const bool perAnswer = NewQuestionFeedback(setting, kind, !excluded && iSurvey == 0, put);
    if (Paired(kind) && !perAnswer) {
        auto* second = new cTstAns();
        second->iList = 1;
        put(second);
    }
    auto* rule = new cTstRight();
    rule->iKind = kind;
    rule->iWeight = weight;
    rule->iParam = excluded;
    put(rule);
    doc.SetModifiedFlag();
    return first;
}

// One call adds or removes a single question at the end, however far `count` is away: 3 questions
// and a count of 5 give 4. False means the author declined the removal and nothing has changed.
bool TstCtl::OnChangeQuestCount(int count)
{
    count = std::clamp(count, 0, kMaxQuest);
    // This difference is held across the change so that the stored `iCountShown` stays the same:
    // 10 questions at position 3 give 7, and with 11 questions the position becomes 4.
    const int leftOut = iQuestCnt - head.shownPos;
    if (count == iQuestCnt)
        return true;
    if (count < iQuestCnt && iQuestCnt > 0) {
        const int last = iQuestCnt - 1;
        // Both the typed and the stored text are looked at, so words not yet stored also bring up
        // the question.
        const bool words = HasWords(rows[static_cast<std::size_t>(last)].text) || HasWords(Quest(last).szText)
                           || FeedbackHasText(last, false);
        if (words) {
            CString question;
            question.Format(LoadResString(IDS_TST_ASK_DELETE_QUESTION).GetString(), Quest(last).szText);
            if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
                return false;
        }
        TestRun::RemoveQuestionSet(doc.lstElem, posQuest[static_cast<std::size_t>(last)]);
        doc.SetModifiedFlag();
        // The row is emptied so that a question added later does not start with the removed one's
        // text.
        rows[static_cast<std::size_t>(last)] = Row();
    } else {
        AddQuestion();
    }
    Walk();
    if (iQuestCnt > 0) {
        const int added = iQuestCnt - 1;
        Row& row = rows[static_cast<std::size_t>(added)];
        // A last row without text takes its check and weight from its rule, which for an added
        // question are those copied from the one before it.
        if (count > added && row.text.IsEmpty() && Right(added)) {
            row = Row();
            row.check = iSurvey == 0 ? Right(added)->iParam : (Right(added)->iParam == 1 ? 0 : 1);
            row.weight = Number(Right(added)->iWeight);
        }
    }
    if (iSurvey == 0)
        ApplyMasteryCap();
    head.shownPos = std::clamp(iQuestCnt - leftOut, 0, iQuestCnt);
    return true;
}

bool TstCtl::OnDeleteQuestion(int row)
{
    if (row < 0 || row >= iQuestCnt)
        return false;
    CString question;
    question.Format(LoadResString(IDS_TST_ASK_DELETE_QUESTION).GetString(), Quest(row).szText);
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    TestRun::RemoveQuestionSet(doc.lstElem, posQuest[static_cast<std::size_t>(row)]);
    doc.SetModifiedFlag();
    // The rows move up with their questions, so that typed text not yet stored stays with the
    // right one: removing row 1 puts row 2 in its place, row 3 in that of row 2, and so on. The
    // last row is emptied, as nothing moves into it.
    for (int r = row; r < kMaxQuest - 1; ++r)
        rows[static_cast<std::size_t>(r)] = rows[static_cast<std::size_t>(r) + 1];
    rows[kMaxQuest - 1] = Row();
    Walk();
    return true;
}

// Writes the check to the rule at once and keeps the right and wrong feedback in step with it.
// False means that the check was not taken.
bool TstCtl::OnScoreCheck(int row, int checked)
{
    if (row < 0 || row >= iQuestCnt || !Right(row))
        return false;
    const bool scored = iSurvey == 0 ? checked == 0 : checked == 1;
    const int kind = iKinds[static_cast<std::size_t>(row)];
    const int setting = FeedbackSetting();
    // Only a graded test ties feedback to the check. At setting 1 that holds for the kinds that
    // can be right or wrong; at setting 2 the per-answer ones are excepted, as their feedback does
    // not depend on scoring.
    const bool feedback = iSurvey == 0 && !NoRightWrong(kind)
                          && (setting == 1 || (setting == 2 && !PerAnswer(kind)));
    // The question comes before the first change, so Cancel leaves both the row and the elements
    // as they were.
    if (feedback && !scored && FeedbackHasText(row, true)
        && AfxMessageBox(IDS_TST_ASK_DROP_FEEDBACK, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    rows[static_cast<std::size_t>(row)].check = checked;
    Right(row)->iParam = scored ? 0 : 1;
    if (feedback) {
        if (scored && iFdbCnt[static_cast<std::size_t>(row)] == 0)
            InsertRightWrong(row);
        else if (!scored)
            RemoveRightWrong(row);
    }
    doc.SetModifiedFlag();
    Walk();
    // Taking a question in or out changes the sum of the weights, so the pass mark may have to
    // come down.
    if (iSurvey == 0)
        ApplyMasteryCap();
    return true;
}

// Switches the scoring mode and brings feedback, checks, weights and the pass mark into line with
// it. Row weights are reloaded from the rules, so typed ones must be stored beforehand if they are
// to last.
bool TstCtl::OnTestKind(int kind)
{
    kind = std::clamp(kind, 0, 2);
    if (kind == iSurvey)
        return true;
    const int setting = FeedbackSetting();
    if (kind != 0) {
        // Positions are gathered first and deleted only after the author agrees, so that Cancel
        // leaves the list whole.
        std::vector<POSITION> going;
        bool words = false;
        for (int r = 0; r < iQuestCnt; ++r) {
            const auto q = static_cast<std::size_t>(r);
            const bool keepsPerAnswer = setting == 2 && PerAnswer(iKinds[q]);
            for (int i = 0; i < iFdbCnt[q]; ++i) {
                const POSITION pos = posFdb[q][static_cast<std::size_t>(i)];
                const auto* fdb = static_cast<const cTstFdb*>(At(doc.lstElem, pos));
                // Per-answer texts at setting 2 do not depend on a right or wrong result and stay
                // in a survey.
                if (keepsPerAnswer && (fdb->GetKind() == 0 || fdb->GetKind() == 3))
                    continue;
                words = words || HasWords(fdb->szText);
                going.push_back(pos);
            }
            // Slots here can have gaps and have no count of their own, so the whole array is
            // searched for positions that are set.
            for (const POSITION pos : posFdb2[q]) {
                if (pos && !keepsPerAnswer) {
                    words = words || HasWords(static_cast<const cTstFdb*>(At(doc.lstElem, pos))->szText);
                    going.push_back(pos);
                }
            }
        }
        if (words && AfxMessageBox(IDS_TST_ASK_DROP_FEEDBACK, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
        for (const POSITION pos : going) {
            cElem* elem = At(doc.lstElem, pos);
            doc.lstElem.RemoveAt(pos);
            delete elem;
        }
    }
    const int before = iSurvey;
    iSurvey = kind;
    // The head must hold the new mode before Walk, which reads `iSurvey` back from it. The walk
    // also drops the positions deleted above.
    Head().iSurvey = kind;
    Walk();
    // Back in a graded test, counted questions without feedback get an empty pair; texts dropped
    // on the way to a survey do not return.
    if (kind == 0) {
        for (int r = 0; r < iQuestCnt; ++r) {
            const auto q = static_cast<std::size_t>(r);
            const int qkind = iKinds[q];
            const bool scored = Right(r) && Right(r)->iParam != 1;
            if (iFdbCnt[q] == 0 && Right(r) && !NoRightWrong(qkind)
                && ((setting == 1 && PerAnswer(qkind) && scored) || (setting >= 1 && !PerAnswer(qkind) && scored)))
                InsertRightWrong(r);
        }
        Walk();
    }
    for (int r = 0; r < iQuestCnt; ++r) {
        Row& row = rows[static_cast<std::size_t>(r)];
        const cTstRight* rule = Right(r);
        if (!rule)
            continue;
        // The rule stays as it is, but the check has to be worked out anew because its meaning
        // turns round between a graded test and the others.
        row.check = kind == 0 ? (rule->iParam == 1 ? 1 : 0) : (rule->iParam == 1 ? 0 : 1);
        int weight = rule->iWeight;
        // A scale has no weight in a graded test but can have one at `iSurvey` 2, so a value
        // outside -100 to 1000 is shown as 1. Only the row changes here; the rule follows at
        // StoreAll.
        if (kind == 2 && before == 0 && iKinds[static_cast<std::size_t>(r)] == TSTQ_SCALE
            && (weight < -100 || weight > 1000))
            weight = 1;
        row.weight = Number(weight);
    }
    head.mastery = Number(cTstHead::PassMark(Head().iMastery, iQuestCnt, kind != 0));
    if (kind == 0)
        ApplyMasteryCap();
    doc.SetModifiedFlag();
    return true;
}

// Adds up the weights as typed in the rows that count in a graded test. An empty weight counts as
// 1, so "2", "" and "3" give 6. A sum below zero gives 0, which keeps the range for the pass mark
// valid.
int TstCtl::MasteryCap() const
{
    int cap = 0;
    for (int r = 0; r < iQuestCnt; ++r) {
        const auto q = static_cast<std::size_t>(r);
        if (Unweighted(iKinds[q]) || rows[q].check)
            continue;
        // A weight the store will not take counts as the one it keeps.
        const TestNumbers::Whole read =
            TestNumbers::ReadWhole(rows[q].weight, TestNumbers::kLeastWeight, TestNumbers::kMostWeight);
        const cTstRight* rule = Right(r);
        cap += read.verdict == TestNumbers::Verdict::Empty        ? 1
               : read.verdict == TestNumbers::Verdict::NotANumber ? (rule ? rule->iWeight : 1)
                                                                  : read.value;
    }
    return std::max(cap, 0);
}

// Returns the pass mark to store and puts the same number into `head`, so that what is shown and
// what is stored agree.
int TstCtl::ApplyMasteryCap()
{
    // A pass mark past what the weights add up to is lowered to it, as the
    // weights change; one that is no number keeps the test's.
    const int cap = MasteryCap();
    const TestNumbers::Whole read = TestNumbers::ReadWhole(head.mastery, 0, cap);
    if (read.verdict == TestNumbers::Verdict::Number || read.verdict == TestNumbers::Verdict::TooLarge) {
        head.mastery = Number(read.value);
        return read.value;
    }
    // Reached when the text is empty or otherwise unusable. The stored mark is itself held to the
    // cap, as the weights may have changed since it was stored.
    const int had = std::clamp(cTstHead::PassMark(Head().iMastery, iQuestCnt, false), 0, cap);
    TestNumbers::SayWholeKept(kMasteryLabel, head.mastery, 0, cap, Number(had));
    head.mastery = Number(had);
    return had;
}

// Differs from ApplyMasteryCap in telling the author when a newly typed mark is too large. The
// corrected number is put into `head` before that call, so the message is not followed by a second
// one.
int TstCtl::TakeTypedMastery()
{
    // A score the test holds already is past the cap only as the weights
    // changed, which lowers it silently.
    const int cap = MasteryCap();
    const TestNumbers::Whole read = TestNumbers::ReadWhole(head.mastery, 0, cap);
    if (read.verdict == TestNumbers::Verdict::TooLarge && head.mastery != Number(Head().PassMark(iQuestCnt))) {
        TestNumbers::SayWholeKept(kMasteryLabel, head.mastery, 0, cap, Number(read.value));
        head.mastery = Number(read.value);
    }
    return ApplyMasteryCap();
}

// Makes the labels of a scale match those of the row above. `row` must be at least 1, as the row
// before it is read, and both rows must be indexed.
void TstCtl::CopyTableLabels(int row)
{
    const auto q = static_cast<std::size_t>(row);
    const auto p = q - 1;
    Quest(row).iCount = Quest(row - 1).iCount;
    auto answer = [&](std::size_t question, int n) {
        return static_cast<cTstAns*>(At(doc.lstElem, posTstAns[question][static_cast<std::size_t>(n)]));
    };
    auto copy = [](const cTstAns& from, cTstAns& to) {
        to.szText = from.szText;
        to.iLeft = from.iLeft;
        to.iTop = from.iTop;
        to.iWidth = from.iWidth;
        to.iHeight = from.iHeight;
        to.iList = from.iList;
    };
    // The first two labels are overwritten where they exist and made where they do not; new ones
    // go before the rule.
    for (int n = 0; n < 2 && n < iAnsCnt[p]; ++n) {
        if (n < iAnsCnt[q]) {
            copy(*answer(p, n), *answer(q, n));
        } else {
            auto* made = new cTstAns();
            copy(*answer(p, n), *made);
            doc.lstElem.InsertBefore(posRight[q], made);
        }
    }
    // The third label is optional, so it is copied, added or removed to match the row above.
    if (iAnsCnt[p] >= 3 && iAnsCnt[q] >= 3) {
        copy(*answer(p, 2), *answer(q, 2));
    } else if (iAnsCnt[p] >= 3 && iAnsCnt[q] >= 2) {
        auto* made = new cTstAns();
        copy(*answer(p, 2), *made);
        // Placing it right after the second label makes it the third in the walk, ahead of any
        // feedback.
        doc.lstElem.InsertAfter(posTstAns[q][1], made);
    } else if (iAnsCnt[p] < 3 && iAnsCnt[q] >= 3) {
        cElem* third = answer(q, 2);
        doc.lstElem.RemoveAt(posTstAns[q][2]);
        delete third;
    }
    // The next row down copies from this one through the index, so the index must be current
    // before the next call.
    Walk();
}

// Returns whether the check stands as asked. Taking it off only clears the option; labels copied
// earlier stay.
bool TstCtl::OnJoinCheck(int row, int checked)
{
    if (row < 0 || row >= iQuestCnt || iKinds[static_cast<std::size_t>(row)] != TSTQ_SCALE)
        return false;
    Row& r = rows[static_cast<std::size_t>(row)];
    if (!checked) {
        r.joined = 0;
        Quest(row).iOption = 0;
        doc.SetModifiedFlag();
        return true;
    }
    // Joining needs a scale directly above and the author's consent, as it overwrites this row's
    // labels.
    if (row == 0 || iKinds[static_cast<std::size_t>(row) - 1] != TSTQ_SCALE
        || AfxMessageBox(IDS_TST_ASK_CONTINUE_TABLE, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        r.joined = 0;
        return false;
    }
    r.joined = 1;
    Quest(row).iOption = 1;
    // Rows below that already continue this table take the new labels too, each from the row just
    // above. With scales 1 to 4 where 3 is joined and 4 is not, joining 2 copies 1 to 2 and 2 to
    // 3, then stops.
    for (int n = row; n < iQuestCnt && iKinds[static_cast<std::size_t>(n)] == TSTQ_SCALE; ++n) {
        if (n != row && Quest(n).iOption != 1)
            break;
        CopyTableLabels(n);
    }
    doc.SetModifiedFlag();
    return true;
}

// --- Link pictures ---

bool TstCtl::SetLinkPicture(int which, const CString& chosenPath)
{
    // The checks and the copy come before any change to the head, so a failure leaves the current
    // picture in place.
    const CString name = CleanPictureName(chosenPath);
    if (name.IsEmpty() || doc.szTempDir.IsEmpty() || !TakesPictureFile(chosenPath))
        return false;
    cTstHead& h = Head();
    CString& current = which == 0 ? h.szLinkImage : h.szLinkImage2;
    // The site takes the link's pictures from the working folder itself,
    // as it does every picture an element names.
    const CString folder = doc.szTempDir;
    if (!CopyPictureInto(chosenPath, folder, name)) {
        CString message;
        message.Format(LoadResString(IDS_TST_PICTURE_NOT_COPIED).GetString(), chosenPath);
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
        return false;
    }
    // `current` refers to the head's own field, so the old name is copied before it is
    // overwritten.
    const CString old = current;
    const int slash = std::max(chosenPath.ReverseFind(u'/'), chosenPath.ReverseFind(u'\\'));
    // The folder is kept with its separator: "pics/a.gif" gives "pics/".
    if (slash > 0)
        doc.szPictDir = chosenPath.Left(slash + 1);
    // With the same name, ignoring case, the copy has taken the old file's place, and deleting the
    // old one would delete the new picture.
    const bool deleteOld = !old.IsEmpty() && old.CompareNoCase(name) != 0 && AskDeleteOldPicture(name, old);
    current = name;
    // The head already has the new name by now, so its former use of the old file does not count
    // when the course is searched for other uses.
    if (deleteOld && !CourseNamesFile(doc, old, nullptr))
        DeleteOldPicture(doc.szTempDir, folder, old);
    doc.SetModifiedFlag();
    return true;
}

// --- The test as a whole ---

bool TstCtl::DeleteTest()
{
    if (AfxMessageBox(IDS_TST_ASK_DELETE_TEST, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    // The end is looked up while the whole test is still in the list; a null end deletes through
    // to the tail.
    const POSITION end = TestRun::End(doc.lstElem, posHead, false);
    POSITION pos = posHead;
    while (pos && pos != end) {
        const POSITION at = pos;
        cElem* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        doc.lstElem.RemoveAt(at);
        delete elem;
    }
    // With the head gone, methods that read it can no longer be called on this object.
    posHead = nullptr;
    doc.SetModifiedFlag();
    return true;
}

POSITION TstCtl::MakePageHead()
{
    if (!posPageHead) {
        // Standing directly after the test's head, it comes ahead of the parameters. `posPageHead`
        // is set here, so no new walk is needed.
        posPageHead = doc.lstElem.InsertAfter(posHead, new cHead());
        doc.SetModifiedFlag();
    }
    return posPageHead;
}

void TstCtl::RemovePageHead()
{
    if (!posPageHead)
        return;
    cElem* elem = At(doc.lstElem, posPageHead);
    doc.lstElem.RemoveAt(posPageHead);
    delete elem;
    posPageHead = nullptr;
    doc.SetModifiedFlag();
}

cTstParm* TstCtl::MakeTstParm()
{
    if (!posTstParm) {
        // Going after the page head, where there is one, keeps the order of head, page head and
        // parameters that FirstQuestionPlace works back through.
        posTstParm = doc.lstElem.InsertAfter(posPageHead ? posPageHead : posHead, new cTstParm());
        doc.SetModifiedFlag();
    }
    return Parm();
}

/*
 * Walks the elements of one test once, from its head to the next unit head, and adds or deletes
 * feedback elements until they fit the new setting. The walk carries the current question's kind,
 * whether it is scored, and its counts of answers and feedback, all set anew at each question.
 * Texts per answer are added at the answer, right and wrong texts at the rule, and removal happens
 * at the feedback element itself.
 */
#include "assessment/TestFeedback.h"

#include "assessment/TestRun.h"
#include "assessment/TstCtl.h"
#include "model/elements/ElemType.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"

void ConvertFeedback(CObList& list, POSITION head, int from, int to)
{
    if (from == to || !head)
        return;
    const int testKind = static_cast<cTstHead*>(list.GetAt(head))->iSurvey;
    const bool graded = testKind == 0 || testKind == 2;
    int questions = 0;
    int kind = 0;
    bool scored = true;
    int answers = 0;
    int feedback = 0;
    POSITION pos = head;
    list.GetNext(pos);
    while (pos) {
        const POSITION at = pos;
        // GetNext moves pos on before the element is handled. So the element at `at` can be
        // removed, and new ones put beside it are not met, and perhaps dropped, later in the same
        // walk.
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        const int type = elem->GetType();
        if (TestRun::EndsRun(type))
            break;
        if (type == TSTQUEST) {
            if (++questions > TstCtl::kMaxQuest)
                break;
            kind = static_cast<cTstQuest*>(elem)->iKind;
            answers = 0;
            feedback = 0;
            // The rule comes last: read its exclusion flag ahead.
            scored = true;
            // The search stops at the next question, so another question's rule is not taken for
            // this one's; a question without a rule counts as scored.
            for (POSITION look = pos; look;) {
                const auto* next = static_cast<const cElem*>(list.GetNext(look));
                if (TestRun::EndsRun(next->GetType()) || next->GetType() == TSTQUEST)
                    break;
                if (next->GetType() == TSTRIGHT) {
                    scored = static_cast<const cTstRight*>(next)->iParam != 1;
                    break;
                }
            }
            continue;
        }
        if (questions == 0)
            continue;
        const bool perAnswer = cTstFdb::PerAnswerKind(kind);
        if (type == TSTRIGHT) {
            // A right and a wrong text are added when going from 0 to 1 or, for kinds without
            // texts per answer, from 0 to 2. Going from 2 to 1 adds them for the per-answer kinds,
            // which lose their answer texts below.
            const bool add = graded && scored
                             && ((from == 0 && (to == 1 || to == 2) && !TstCtl::NoRightWrong(kind)
                                  && (!perAnswer || to == 1))
                                 || (from == 2 && to == 1 && perAnswer));
            if (add) {
                list.InsertBefore(at, new cTstFdb(CString(), 1));
                list.InsertBefore(at, new cTstFdb(CString(), 2));
            }
        } else if (type == TSTANS) {
            // The order of the tests matters: an answer whose iList is not 0 is skipped before it
            // is counted, so it uses up none of the kMaxList places.
            if (static_cast<cTstAns*>(elem)->iList != 0 || ++answers > TstCtl::kMaxList)
                continue;
            if (perAnswer && from != 2 && to == 2) {
                // The second text goes after the first, not after the answer, which gives the
                // order answer, kind 0, kind 3.
                const POSITION first = list.InsertAfter(at, new cTstFdb(CString(), 0));
                if (kind == TSTQ_MULTISEL)
                    list.InsertAfter(first, new cTstFdb(CString(), 3));
            }
        } else if (type == TSTFDB) {
            if (++feedback > TstCtl::kMaxList)
                continue;
            // Between 1 and 2 only the per-answer kinds drop texts; the other kinds keep their
            // right and wrong pair in both settings.
            const bool drop = to == 0 || (perAnswer && from == 1 && to == 2 && graded && scored)
                              || (perAnswer && from == 2 && to == 1);
            if (drop) {
                list.RemoveAt(at);
                delete elem;
            }
        }
    }
}

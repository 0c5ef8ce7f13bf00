/*
 * Reads a quiz from the course into memory, writes the edited copy back, and adds or removes
 * questions and answers. Open keeps the list position of each element beside its texts, and the
 * later methods reach the course through these positions. Count changes alter the course list and
 * the copy in the same call, so the two stay in step. Texts and kinds wait in the copy until
 * StoreTexts, which also runs ahead of a deletion, a preview and the page heading.
 */
#include "editors/QuizCtl.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cQzRight.h"
#include "platform/core/MessageBox.h"
#include "resources/dialogs/activityeditors.h"
#include "ui/KeepChangesQuestion.h"

namespace {

void ReportStrayQuizElem(const char16_t* kind)
{
    CString message;
    message.Format(u"QzDlg:OnInit- Unexpected %s", kind);
    AfxMessageBox(message, MB_OK);
}

bool AskQuizChange(UINT question)
{
    return AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

} // namespace

QuizCtl::QuizCtl(CTovrin1Doc& doc, POSITION head, ActivityUi& ui) : run(doc, head, ui) {}

// One pass over the run gives each answer to the question before it; `current` is that question's
// index, and `closed` tells whether its right answer has been met.
void QuizCtl::Open()
{
    run.FindHeading();
    quest.clear();
    if (const auto* head = static_cast<const cQzHead*>(run.At(run.posHead))) {
        title = head->szTitle;
        text = head->szText;
    }
    // -1 before the first question, -2 inside a question past the tenth.
    int current = -1;
    bool closed = false;
    for (POSITION pos : run.Body()) {
        const int type = run.TypeAt(pos);
        if (type == QZQUEST) {
            if (QuestCount() < kMaxQuest) {
                const auto* q = static_cast<const cQzQuest*>(run.At(pos));
                // A non-zero iTwoColumns becomes kind 1, so later comparisons deal with 0 and 1
                // alone.
                quest.push_back({pos, q->szText, q->iTwoColumns != 0 ? 1 : 0, {}, nullptr, {}});
                current = QuestCount() - 1;
            } else {
                // Answers of an eleventh question are then skipped silently instead of landing in
                // the tenth.
                current = -2;
            }
            closed = false;
        } else if (type == QZANS || type == QZRIGHT) {
            if (current == -2)
                continue;
            // In the order QZQUEST, QZANS, QZRIGHT, QZANS the last element is reported, because
            // the right answer has closed the question.
            if (current < 0 || closed) {
                ReportStrayQuizElem(type == QZANS ? u"QZANS" : u"QZRIGHT");
                continue;
            }
            Question& q = quest[static_cast<std::size_t>(current)];
            if (type == QZRIGHT) {
                q.posRight = pos;
                q.right = run.At(pos)->GetText();
                closed = true;
            } else if (static_cast<int>(q.answers.size()) < kMaxAns) {
                const auto* a = static_cast<const cQzAns*>(run.At(pos));
                q.answers.push_back({pos, a->szText, a->szText2});
            }
        }
    }
}

// The positions must still belong to live elements, so this may not run between a removal from the
// list and the matching one from `quest`.
void QuizCtl::StoreTexts()
{
    if (auto* head = static_cast<cQzHead*>(run.At(run.posHead))) {
        head->SetTitle(title);
        head->szText = text;
    }
    for (const Question& q : quest) {
        auto* element = static_cast<cQzQuest*>(run.At(q.pos));
        element->SetText(q.text);
        element->iTwoColumns = q.kind;
        if (q.posRight)
            run.At(q.posRight)->SetText(q.right);
        for (const Answer& a : q.answers) {
            auto* answer = static_cast<cQzAns*>(run.At(a.pos));
            answer->SetText(a.text);
            answer->SetText2(a.text2);
            answer->SetFlag(q.kind);
        }
    }
}

// Compares the texts and kinds with the course; a text added to StoreTexts needs its comparison
// here too, or its edits go unnoticed.
bool QuizCtl::Unstored() const
{
    if (const auto* head = static_cast<const cQzHead*>(run.At(run.posHead))) {
        if (!SameText(title, head->szTitle) || !SameText(text, head->szText))
            return true;
    }
    for (const Question& q : quest) {
        const auto* element = static_cast<const cQzQuest*>(run.At(q.pos));
        if (!SameText(q.text, element->szText) || (element->iTwoColumns != 0 ? 1 : 0) != q.kind)
            return true;
        if (q.posRight && !SameText(q.right, run.At(q.posRight)->GetText()))
            return true;
        for (const Answer& a : q.answers) {
            const auto* answer = static_cast<const cQzAns*>(run.At(a.pos));
            if (!SameText(a.text, answer->szText) || !SameText(a.text2, answer->szText2))
                return true;
        }
    }
    return false;
}

// Second texts count for kind 0 as well: they are kept there, and dropping the question would lose
// them.
bool QuizCtl::HoldsText(const Question& q) const
{
    if (HasVisibleText(q.text) || HasVisibleText(q.right))
        return true;
    for (const Answer& a : q.answers)
        if (HasVisibleText(a.text) || HasVisibleText(a.text2))
            return true;
    return false;
}

// Moves by one question at most: from 2 questions, a count of 5 gives 3. True also comes back when
// nothing had to change.
bool QuizCtl::OnChangeQuestCnt(int count)
{
    if (count < QuestCount() && !quest.empty()) {
        if (HoldsText(quest.back()) && !AskQuizChange(IDS_QZ_ASK_DROP_QUEST))
            return false;
        // The question with every answer and right answer up to the next
        // question or the run's end.
        std::vector<POSITION> doomed{quest.back().pos};
        for (POSITION pos = run.NextInRun(quest.back().pos); pos && run.TypeAt(pos) != QZQUEST;
             pos = run.NextInRun(pos))
            if (run.TypeAt(pos) == QZANS || run.TypeAt(pos) == QZRIGHT)
                doomed.push_back(pos);
        // Removal waits until the walk is over, because NextInRun steps on from an element that
        // must still be in the list.
        for (POSITION pos : doomed)
            run.RemoveElem(pos);
        quest.pop_back();
    } else if (count > QuestCount() && QuestCount() < kMaxQuest) {
        Question q;
        // Each insertion follows the element before it, giving question, answer, right answer, the
        // order Open expects.
        q.pos = run.List().InsertAfter(run.Last(), new cQzQuest());
        Answer a;
        a.pos = run.List().InsertAfter(q.pos, new cQzAns());
        q.answers.push_back(a);
        q.posRight = run.List().InsertAfter(a.pos, new cQzRight());
        quest.push_back(q);
    } else {
        return true;
    }
    run.doc.SetModifiedFlag();
    return true;
}

bool QuizCtl::OnChangeAnsCnt(int qi, int count)
{
    if (qi < 0 || qi >= QuestCount())
        return true;
    Question& q = quest[static_cast<std::size_t>(qi)];
    const int c = static_cast<int>(q.answers.size());
    if (count > c && c < kMaxAns) {
        auto* answer = new cQzAns();
        answer->SetFlag(q.kind);
        Answer a;
        // Placed after the last answer, or after the question when it has none, so it stays ahead
        // of the right answer; behind it, Open would report a stray.
        a.pos = run.List().InsertAfter(q.answers.empty() ? q.pos : q.answers.back().pos, answer);
        q.answers.push_back(a);
    } else if (count < c) {
        const Answer& last = q.answers.back();
        if ((HasVisibleText(last.text) || HasVisibleText(last.text2)) && !AskQuizChange(IDS_QZ_ASK_DROP_ANSWER))
            return false;
        run.RemoveElem(last.pos);
        q.answers.pop_back();
    } else {
        return true;
    }
    run.doc.SetModifiedFlag();
    return true;
}

// Touches the kind alone, so second texts survive a switch to kind 0 and are there again on the
// way back.
void QuizCtl::OnKind(int q, int kind)
{
    if (q >= 0 && q < QuestCount())
        quest[static_cast<std::size_t>(q)].kind = kind != 0 ? 1 : 0;
}

void QuizCtl::OnPageHead()
{
    StoreTexts();
    run.OnPageHead(run.posHead);
}

bool QuizCtl::Delete()
{
    if (!AskQuizChange(IDS_QZ_ASK_DELETE))
        return false;
    StoreTexts();
    run.DeleteRun({QZQUEST, QZANS, QZRIGHT, HEAD});
    // The positions in `quest` belong to removed elements now; emptying it keeps later stores off
    // them.
    quest.clear();
    return true;
}

void QuizCtl::Preview(int chapter, int tab)
{
    StoreTexts();
    run.Preview(chapter, tab);
}

// Follows the course list; elements without an entry in `quest` add no step. A second question
// with one answer pair gives 1100, 1101, 1102 and, for its right answer, 1150.
std::vector<SpellStep> QuizCtl::SpellOrder() const
{
    std::vector<SpellStep> steps{{kTitle, nullptr}, {kText, nullptr}};
    for (POSITION pos : run.Body()) {
        for (int qi = 0; qi < QuestCount(); ++qi) {
            const Question& q = quest[static_cast<std::size_t>(qi)];
            if (q.pos == pos)
                steps.push_back({QuestText(qi), nullptr});
            if (q.posRight == pos)
                steps.push_back({RightText(qi), nullptr});
            for (int a = 0; a < static_cast<int>(q.answers.size()); ++a) {
                if (q.answers[static_cast<std::size_t>(a)].pos != pos)
                    continue;
                steps.push_back({AnsText(qi, a), nullptr});
                if (q.kind == 1)
                    steps.push_back({AnsText2(qi, a), nullptr});
            }
        }
    }
    return steps;
}

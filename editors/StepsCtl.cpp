/*
 * Reads a page's step-by-step from the course list into plain fields, writes the fields back, and
 * adds or removes steps in the list and in `steps` together. Open has to come first, because it
 * records the list positions through which the other methods reach the elements. Media, page head,
 * preview and an agreed delete store the texts before they act. The ActivityRun does the walking,
 * the removal and the dialogs.
 */
#include "editors/StepsCtl.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsMore.h"
#include "model/elements/cSbsTxt.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/activityeditors.h"
#include "ui/KeepChangesQuestion.h"

namespace {

// More than one character once trimmed: a step worth asking about.
bool Worth(CString text)
{
    text.Trim();
    return text.GetLength() > 1;
}

} // namespace

StepsCtl::StepsCtl(CTovrin1Doc& doc, POSITION head, ActivityUi& ui) : run(doc, head, ui) {}

void StepsCtl::Open()
{
    run.FindHeading();
    steps.clear();
    posMore = nullptr;
    if (const auto* head = static_cast<const cSbsHead*>(run.At(run.posHead))) {
        title = head->szTitle;
        heading = head->szHeading;
        intro = head->szIntro;
    }
    // Walks the run behind the head. Each step takes its picture and sound along, so that the walk
    // meets media by itself only when no step owns it.
    for (POSITION pos = run.NextInRun(run.posHead); pos; pos = run.NextInRun(pos)) {
        const int type = run.TypeAt(pos);
        if (type == SBSTXT) {
            const AnchorMedia media = run.MediaAfter(pos);
            // Steps beyond the fiftieth stay in the course but are not offered for editing; their
            // media is still skipped below.
            if (StepCount() < kMaxSteps) {
                const auto* step = static_cast<const cSbsTxt*>(run.At(pos));
                steps.push_back({pos, step->szText, step->szText2, media});
            }
            // Continues behind the step's media, which would otherwise be reported as unexpected.
            // The sound is tested first because it follows the picture: going on from the picture
            // would meet the sound next.
            if (media.posAudio)
                pos = media.posAudio;
            else if (media.posFig)
                pos = media.posFig;
        } else if (type == FIGURE || type == AUDIO) {
            // Stray media is reported and left in the list.
            AfxMessageBox(type == FIGURE ? CString(u"SbsDlg:OnInit- Unexpected FIGURE")
                                         : CString(u"SbsDlg:OnInit- Unexpected AUDIO"),
                          MB_OK);
        } else if (type == SBSMORE && !posMore) {
            posMore = pos;
        }
    }
    if (!posMore) {
        // A repair: the page writer expects the closing text.
        posMore = run.List().InsertAfter(run.Last(), new cSbsMore());
        run.doc.SetModifiedFlag();
    }
    more = run.At(posMore)->GetText();
}

void StepsCtl::StoreTexts()
{
    if (auto* head = static_cast<cSbsHead*>(run.At(run.posHead))) {
        head->SetTitle(title);
        head->SetText2(heading);
        head->SetText3(intro);
    }
    for (const Step& s : steps) {
        auto* step = static_cast<cSbsTxt*>(run.At(s.pos));
        step->SetText(s.text);
        step->SetText2(s.text2);
    }
    if (posMore)
        run.At(posMore)->SetText(more);
}

// Compares the same fields that StoreTexts writes; a field added to one has to be added to the
// other.
bool StepsCtl::Unstored() const
{
    if (const auto* head = static_cast<const cSbsHead*>(run.At(run.posHead))) {
        if (!SameText(title, head->szTitle) || !SameText(heading, head->szHeading) || !SameText(intro, head->szIntro))
            return true;
    }
    for (const Step& s : steps) {
        const auto* step = static_cast<const cSbsTxt*>(run.At(s.pos));
        if (!SameText(s.text, step->szText) || !SameText(s.text2, step->szText2))
            return true;
    }
    return posMore && !SameText(more, run.At(posMore)->GetText());
}

// Moves by one step at most, whatever `count` is: with 5 steps and a count of 2, just the fifth
// goes. An equal count, or a higher one at fifty steps, changes nothing and returns true.
bool StepsCtl::OnChangeStepCnt(int count)
{
    // The message box below runs its own message loop, so another count change can arrive while
    // the question is open; m_changing turns it away. The last step is read below, so an empty
    // list is refused too.
    if (m_changing || steps.empty())
        return false;
    m_changing = true;
    bool done = true;
    if (count < StepCount()) {
        const Step& last = steps.back();
        // These are the fields and not the elements, hence the caller's Collect.
        if (Worth(last.text) || Worth(last.text2)) {
            CString question;
            question.Format(LoadResString(IDS_SBS_ASK_DROP_STEP).GetString(), last.text);
            done = AfxMessageBox(question, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
        }
        if (done) {
            // `last` refers into `steps`, so the list work has to be done before pop_back.
            const AnchorMedia media = run.MediaAfter(last.pos);
            run.RemoveElem(media.posAudio);
            run.RemoveElem(media.posFig);
            run.RemoveElem(last.pos);
            steps.pop_back();
            run.doc.SetModifiedFlag();
        }
    } else if (count > StepCount() && StepCount() < kMaxSteps) {
        // A new step has to stand before the closing text, and inserting there also puts it behind
        // the last step's media. Without a closing text it goes to the end of the run.
        POSITION more = nullptr;
        for (POSITION pos = run.NextInRun(steps.back().pos); pos && !more; pos = run.NextInRun(pos))
            if (run.TypeAt(pos) == SBSMORE)
                more = pos;
        auto* step = new cSbsTxt();
        const POSITION at = more ? run.List().InsertBefore(more, step) : run.List().InsertAfter(run.Last(), step);
        steps.push_back({at, {}, {}, {}});
        run.doc.SetModifiedFlag();
    }
    m_changing = false;
    return done;
}

void StepsCtl::OnMedia(int s)
{
    // An index without a step is ignored.
    if (s < 0 || s >= StepCount())
        return;
    StoreTexts();
    Step& step = steps[static_cast<std::size_t>(s)];
    run.RunMedia(step.pos, s == 0 ? 4 : 2, true, step.media);
}

void StepsCtl::OnPageHead()
{
    StoreTexts();
    run.OnPageHead(run.posHead);
}

bool StepsCtl::Delete()
{
    if (AfxMessageBox(IDS_SBS_ASK_DELETE, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return false;
    StoreTexts();
    run.DeleteRun({SBSTXT, SBSMORE, FIGURE, AUDIO, HEAD});
    // The recorded positions belong to removed elements now and must not be used again.
    steps.clear();
    posMore = nullptr;
    return true;
}

void StepsCtl::Preview(int chapter, int tab)
{
    StoreTexts();
    run.Preview(chapter, tab);
}

// Follows the course list, so media is met where it stands. One step with a picture, then the
// closing text, gives 0, 1, 2, 100, 200, -1, 3, where -1 carries the picture element.
std::vector<SpellStep> StepsCtl::SpellOrder() const
{
    std::vector<SpellStep> order{{kTitle, nullptr}, {kHeading, nullptr}, {kIntro, nullptr}};
    for (POSITION pos : run.Body()) {
        const int type = run.TypeAt(pos);
        if (type == FIGURE || type == AUDIO) {
            order.push_back({-1, run.At(pos)});
        } else if (pos == posMore) {
            order.push_back({kMore, nullptr});
        } else {
            for (int s = 0; s < StepCount(); ++s) {
                // A step that Open did not take in matches no position here and adds nothing to
                // the order.
                if (steps[static_cast<std::size_t>(s)].pos != pos)
                    continue;
                order.push_back({StepText(s), nullptr});
                order.push_back({StepText2(s), nullptr});
            }
        }
    }
    return order;
}

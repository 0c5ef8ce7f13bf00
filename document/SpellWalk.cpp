/*
 * Walks the course from a start element, then the back matter, and hands the elements in range to
 * a step with their number, such as "2.3.Q.4 ". WalkSpelling first counts what stands before the
 * start, so that numbers are right from the middle of a course, then lets Walk visit until an end
 * rule or a cancel. The start's type and the range options decide where the walk ends and which
 * back matter follows. SpellCheckCourse and FindReplaceCourse supply the step through
 * RunCoursePass, which marks the course changed when ChangeWatch saw a text change.
 */
#include "document/SpellWalk.h"

#include "document/CTovrin1Doc.h"
#include "document/DocumentWindows.h"
#include "document/ElemTypeChecks.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cElem.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstFdb.h"

#include <initializer_list>

namespace {

// A start of one of these kinds skips the course list, so that only the back matter is considered.
bool IsBackMatterStart(int type)
{
    return OneOf(type, {GLOSSHEAD, FAQHEAD, FAQQUEST, FAQCAT, CONHEAD, CONTACT});
}

// The numbering of the walk, counted in course order.
struct Counters {
    long chapter = 0;
    long page = 0;
    // Shared by quiz questions, test questions and steps; each QZHEAD, SBSHEAD or TSTHEAD starts
    // it again at zero.
    long item = 0;
    long answer = 0;
    long drillDown = 0;

    // What an element before the start adds to the numbering.
    void Count(int type)
    {
        // These rules must match the counting in VisitType, or an element would get another number
        // when the walk starts further down. The start itself is not counted here: with one
        // chapter head and two page heads before it, a page head at the start becomes "1.3. ".
        switch (type) {
        case CHAPHEAD:
            ++chapter;
            page = 0;
            break;
        case PAGEHEAD:
            ++page;
            drillDown = 0;
            break;
        case QZHEAD:
        case SBSHEAD:
        case TSTHEAD:
            item = 0;
            break;
        case QZQUEST:
        case TSTQUEST:
            ++item;
            answer = 0;
            break;
        case QZANS:
        case TSTANS:
            ++answer;
            break;
        case SBSTXT:
            ++item;
            break;
        case DDHEAD:
            ++drillDown;
            break;
        default:
            break;
        }
    }

    // Answers count from 1, so 1 gives 'A' and 3 gives 'C'. With no answer counted yet the result
    // would be '@', so the count must be raised first.
    char16_t AnswerLetter() const { return static_cast<char16_t>(u'A' + answer - 1); }
};

// One pass over the course list, carrying the numbering and the end rules from element to element.
// It keeps references to the range and the step, so both must outlive it.
class Walk {
public:
    Walk(const RangeOptions& range, int startType, const SpellCheckStep& step, TextPassKind kind)
        : m_range(range), m_y(startType), m_step(step), m_find(kind == TextPassKind::FindReplace)
    {
    }

    Counters counters;
    // Stays as it is until an element sets it anew, so kinds without a number of their own, such
    // as FIGURE, go under the last one set. The back matter walk takes it over as well.
    CString prefix;
    // Set only when the step reports a cancel; a walk that reaches the end of its range leaves it
    // false, and the back matter still gets its turn.
    bool cancelled = false;

    // Checks `elem` when its kind and the walk's rules say so; false when
    // the walk ends before it.
    bool Visit(cElem* elem)
    {
        const int type = elem->GetType();
        const bool stopped = !VisitType(elem, type);
        // Cleared after the first element whatever its kind, and only after VisitType, which needs
        // it to let the starting question through.
        m_first = false;
        return !stopped && !cancelled;
    }

private:
    bool CourseLevel(int groupSwitch) const
    {
        // A whole-course pass ignores the group switches, mode 1 follows them, and mode 2 leaves
        // these groups out.
        return m_y == CLASSHEAD && (m_range.iRangeMode == 0 || (m_range.iRangeMode == 1 && groupSwitch));
    }
    // Stop rule S0 and the start kinds a row names after it.
    bool StopsAt(std::initializer_list<int> startKinds) const
    {
        // A walk begun at a single question or step ends at whatever block calls this; other
        // starts end only at the blocks that list them.
        return OneOf(m_y, {QZQUEST, SBSTXT, TSTQUEST}) || OneOf(m_y, startKinds);
    }
    // Stop rule S1: a later question or step than the one the walk began at.
    bool NextQuestion() const { return OneOf(m_y, {QZQUEST, SBSTXT, TSTQUEST}) && !m_first; }

    void Check(cElem* elem)
    {
        // Any other result lets the walk go on, unlike in the back matter, where everything but
        // TEXTPASS_DONE ends it.
        if (m_step(elem, prefix) == TEXTPASS_CANCELLED)
            cancelled = true;
    }
    void PagePrefix(const char16_t* tail)
    {
        // Chapter 2, page 3 and the tail "Q " give "2.3.Q ".
        prefix.Format(u"%ld.%ld.", counters.chapter, counters.page);
        prefix += tail;
    }
    void ItemPrefix(const char16_t* kind, const char16_t* tail)
    {
        // Chapter 2, page 3, kind "S", item 4 and the tail " " give "2.3.S.4 ".
        prefix.Format(u"%ld.%ld.%s.%ld", counters.chapter, counters.page, kind, counters.item);
        prefix += tail;
    }

    // Chapter heads end a walk that began inside a chapter, and, for a walk
    // from a chapter head, the next chapter unless the walk goes on.
    bool ChapterHeadEnds()
    {
        // In mode 1 the first chapter head ends the walk, since only the course-level settings are
        // wanted.
        if (m_y == CLASSHEAD)
            return m_range.iRangeMode == 1;
        if (m_y != CHAPHEAD)
            return true;
        // The first chapter head met is the start itself and has to pass; from the second on,
        // bRangeOn decides.
        if (!m_headSeen) {
            m_headSeen = true;
            return false;
        }
        return m_range.bRangeOn == 0;
    }
    bool PageHeadEnds()
    {
        // Walks from the course or a chapter run through their pages; their end is left to
        // ChapterHeadEnds.
        if (m_y == CLASSHEAD || m_y == CHAPHEAD)
            return false;
        if (m_y != PAGEHEAD)
            return true;
        if (!m_headSeen) {
            m_headSeen = true;
            return false;
        }
        // Even with bRangeOn set, a walk from a page stays in its chapter, because ChapterHeadEnds
        // stops it at the next chapter head.
        return m_range.bRangeOn == 0;
    }

    // False when the element ends the walk.
    bool VisitType(cElem* elem, int type)
    {
        Counters& c = counters;
        // Each case keeps one order: the end rule first, then the counters, then the prefix, then
        // Check. An element that ends the walk thus changes no number, and a checked one already
        // counts itself. A kind that is switched off returns true, because skipping it must not
        // end the walk.
        switch (type) {
        case CLASSHEAD:
            // Mode 2 checks the course head too, which CourseLevel would refuse, so the test is
            // written out here.
            if (m_y == CLASSHEAD && (m_range.iRangeMode != 1 || m_range.bRangeCourse))
                Check(elem);
            return true;
        case LOGO1:
        case LOGO2:
        case AUDIO1:
        case AUDIO2:
            if (CourseLevel(m_range.bRangeLogos))
                Check(elem);
            return true;
        case REGINFO:
        case TESTINFO:
        case TESTINFO2:
        case CERTIF:
            if (CourseLevel(m_range.bRangeTests))
                Check(elem);
            return true;
        case HEADER:
        case HTMLHEAD:
        case FOOTER:
        case AUTHOR:
            if (CourseLevel(m_range.bRangeLayout))
                Check(elem);
            return true;
        case USRLIST:
            if (CourseLevel(m_range.bRangeUsers))
                Check(elem);
            return true;
        case TXTLIST:
            if (CourseLevel(m_range.bRangeCourse))
                Check(elem);
            return true;
        case TSTCOLORS:
            // A test's own colours stand under its current question; the
            // course's belong to the test settings.
            if (!m_find)
                return true;
            if (static_cast<cTstColors*>(elem)->iTestLevel != 0) {
                ItemPrefix(u"Z", u"");
                Check(elem);
            } else if (CourseLevel(m_range.bRangeTests)) {
                Check(elem);
            }
            return true;
        case TSTJUMP:
            if (m_find)
                Check(elem);
            return true;
        case HEAD:
            // A find pass shows this element without a number; a spelling pass leaves the last
            // number standing.
            if (m_find)
                prefix.Empty();
            Check(elem);
            return true;
        case TSTPARM:
        case FIGBULL:
        case FIGURE:
        case AUDIO:
            Check(elem);
            return true;
        case CHAPHEAD:
            if (ChapterHeadEnds())
                return false;
            ++c.chapter;
            c.page = 0;
            prefix.Format(u"%ld. ", c.chapter);
            Check(elem);
            return true;
        case PAGEHEAD:
            if (PageHeadEnds())
                return false;
            ++c.page;
            c.drillDown = 0;
            PagePrefix(u" ");
            Check(elem);
            return true;
        case NETLINK:
            // With no kinds listed, only a walk begun at a question or a step ends here.
            if (StopsAt({}))
                return false;
            Check(elem);
            return true;
        case BULLET:
        case TIP:
        case ITSTRUE:
            PagePrefix(u" ");
            Check(elem);
            return true;
        case QZHEAD:
            // QZHEAD itself must stay out of this list, or a walk begun at a quiz head would end
            // before checking it. The lists at the other block heads leave out their own kind for
            // the same reason.
            if (StopsAt({NETLINK, TMMHEAD, TRYHEAD, DDHEAD}))
                return false;
            c.item = 0;
            PagePrefix(u"Q ");
            Check(elem);
            return true;
        case QZQUEST:
            if (NextQuestion())
                return false;
            ++c.item;
            c.answer = 0;
            ItemPrefix(u"Q", u" ");
            Check(elem);
            return true;
        case QZRIGHT:
            // Belongs to the question before it, so it reuses that number and counts nothing.
            ItemPrefix(u"Q", u" ");
            Check(elem);
            return true;
        case QZANS:
            ++c.answer;
            // Quiz answers are numbered and test answers lettered: the first answer to item 4 on
            // page 2.3 is "2.3.Q.4.1 " here and "2.3.Z.4.A" in a test.
            prefix.Format(u"%ld.%ld.Q.%ld.%ld ", c.chapter, c.page, c.item, c.answer);
            Check(elem);
            return true;
        case TMMHEAD:
            if (StopsAt({NETLINK, DDHEAD}))
                return false;
            PagePrefix(u"A ");
            Check(elem);
            return true;
        case TMMTXT:
            PagePrefix(u"A ");
            Check(elem);
            return true;
        case SBSHEAD:
            if (StopsAt({NETLINK, QZHEAD, TMMHEAD, TRYHEAD, DDHEAD}))
                return false;
            c.item = 0;
            PagePrefix(u"S ");
            Check(elem);
            return true;
        case SBSTXT:
            if (NextQuestion())
                return false;
            ++c.item;
            ItemPrefix(u"S", u" ");
            Check(elem);
            return true;
        case SBSMORE:
            if (StopsAt({}))
                return false;
            PagePrefix(u"S ");
            Check(elem);
            return true;
        case TRYHEAD:
            if (StopsAt({NETLINK, TMMHEAD, DDHEAD}))
                return false;
            PagePrefix(u"T ");
            Check(elem);
            return true;
        case TRYTXT:
            PagePrefix(u"T ");
            Check(elem);
            return true;
        case TSTHEAD:
            if (StopsAt({NETLINK, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, DDHEAD}))
                return false;
            c.item = 0;
            PagePrefix(u"Z ");
            Check(elem);
            return true;
        case TSTQUEST:
            if (NextQuestion())
                return false;
            ++c.item;
            c.answer = 0;
            ItemPrefix(u"Z", u" ");
            Check(elem);
            return true;
        case TSTRIGHT:
        case TSTHINT:
            ItemPrefix(u"Z", u"");
            Check(elem);
            return true;
        case TSTFDB: {
            // Feedback after a right answer is "+", after a wrong one "X";
            // feedback that belongs to one answer takes that answer's letter.
            const int kind = static_cast<cTstFdb*>(elem)->GetKind();
            // AnswerLetter reads the count as it stands, so feedback for one answer must follow
            // that answer in the list: after the third it gets 'C'.
            const char16_t letter = kind == 1 ? u'+' : kind == 2 ? u'X' : c.AnswerLetter();
            prefix.Format(u"%ld.%ld.Z.%ld.%c", c.chapter, c.page, c.item, letter);
            Check(elem);
            return true;
        }
        case TSTANS:
            ++c.answer;
            prefix.Format(u"%ld.%ld.Z.%ld.%c", c.chapter, c.page, c.item, c.AnswerLetter());
            Check(elem);
            return true;
        case DDHEAD:
            if (StopsAt({NETLINK, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, TSTHEAD}))
                return false;
            // The list above leaves DDHEAD out, so its own flag lets the starting one pass and
            // ends the walk at the next, whatever bRangeOn says.
            if (m_y == DDHEAD) {
                if (!m_firstDrillDown)
                    return false;
                m_firstDrillDown = false;
            }
            ++c.drillDown;
            prefix.Format(u"%ld.%ld.%ld ", c.chapter, c.page, c.drillDown);
            Check(elem);
            return true;
        case DDTXT:
            prefix.Format(u"%ld.%ld.%ld ", c.chapter, c.page, c.drillDown);
            Check(elem);
            return true;
        default:
            return true;
        }
    }

    const RangeOptions& m_range;
    // The type of the start element, fixed for the walk; the end rules compare against it.
    const int m_y;
    const SpellCheckStep& m_step;
    const bool m_find;
    bool m_first = true;
    // One flag serves chapter and page heads, since only heads of the start's own kind set it.
    bool m_headSeen = false;
    bool m_firstDrillDown = true;
};

// The back matter: glossary, FAQ and contacts as the start and the range ask.
bool WalkBackMatter(const CObList& backMatter, int y, const RangeOptions& range, CString& prefix,
                    const SpellCheckStep& step, TextPassKind kind)
{
    // A start at a back matter head takes its own group, a whole-course pass takes all three, and
    // mode 2 takes those switched on. Mode 1 and starts inside a chapter take none and return at
    // once.
    const bool whole = y == CLASSHEAD && range.iRangeMode == 0;
    const bool chapters = y == CLASSHEAD && range.iRangeMode == 2;
    const bool glossary = y == GLOSSHEAD || whole || (chapters && range.bRangeGloss);
    const bool faq = y == FAQHEAD || whole || (chapters && range.bRangeFaq);
    const bool contacts = y == CONHEAD || whole || (chapters && range.bRangeContacts);
    if (!glossary && !faq && !contacts)
        return true;
    // Numbers the FAQ questions straight through; a new category does not start it again.
    long item = 0;
    for (POSITION pos = backMatter.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(backMatter.GetNext(pos));
        bool check = false;
        switch (elem->GetType()) {
        case GLOSSHEAD:
        case GLOSSAUDIO:
        case GLOSSFIG:
            check = glossary;
            break;
        case HEAD:
            // Such an element counts as part of the glossary, and only a find pass looks at it.
            check = glossary && kind == TextPassKind::FindReplace;
            break;
        case FAQHEAD:
        case FAQCAT:
            check = faq;
            break;
        case FAQQUEST:
            check = faq;
            if (check)
                prefix.Format(u"%ld", ++item);
            break;
        case CONHEAD:
            check = contacts;
            break;
        case CONTACT:
            check = contacts;
            if (check)
                prefix.Empty();
            break;
        default:
            break;
        }
        // Any result but TEXTPASS_DONE stops here, and WalkSpelling then reports the pass as
        // cancelled.
        if (check && step(elem, prefix) != TEXTPASS_DONE)
            return false;
    }
    return true;
}

} // namespace

int WalkSpelling(const CObList& course, const CObList& backMatter, POSITION start, const RangeOptions& range,
                 const SpellCheckStep& step, TextPassKind kind)
{
    // Without a start there is nothing to walk, and the pass counts as done.
    if (!start)
        return TEXTPASS_DONE;
    const int y = static_cast<cElem*>(course.GetAt(start))->GetType();
    Walk walk(range, y, step, kind);
    if (!IsBackMatterStart(y)) {
        // Stops short of the start, which Visit counts itself; counting it here as well would
        // number it one too high.
        for (POSITION pos = course.GetHeadPosition(); pos && pos != start;)
            walk.counters.Count(static_cast<cElem*>(course.GetNext(pos))->GetType());
        for (POSITION pos = start; pos;) {
            if (!walk.Visit(static_cast<cElem*>(course.GetNext(pos))))
                break;
        }
    }
    // A cancel must not go on into the back matter, while a walk that merely reached its end does.
    if (walk.cancelled)
        return TEXTPASS_CANCELLED;
    return WalkBackMatter(backMatter, y, range, walk.prefix, step, kind) ? TEXTPASS_DONE : TEXTPASS_CANCELLED;
}

namespace {

// The pass's dialog, noting whether a run ended with a text other than the
// one it was given: the element then keeps the changed text.
class ChangeWatch final : public TextPassDlg {
public:
    // The dialog stays the caller's. It may be null as long as no call is forwarded, which
    // RunCoursePass sees to.
    explicit ChangeWatch(TextPassDlg* dlg) : m_dlg(dlg) {}

    bool Changed() const { return m_changed; }

    void SetPassCaption(const CString& caption) override { m_dlg->SetPassCaption(caption); }
    void SetPassText(const CString& text) override
    {
        // Kept for RunPass to compare with, so the text must be set before each run.
        m_given = text;
        m_dlg->SetPassText(text);
    }
    CString GetPassText() const override { return m_dlg->GetPassText(); }
    int RunPass() override
    {
        const int result = m_dlg->RunPass();
        // A cancelled run does not count, even if the dialog holds another text. The flag is not
        // cleared again, so one change among many elements is enough.
        if (result == TEXTPASS_DONE && m_dlg->GetPassText() != m_given)
            m_changed = true;
        return result;
    }
    void PassStopped() override { m_dlg->PassStopped(); }

private:
    TextPassDlg* m_dlg;
    CString m_given;
    bool m_changed = false;
};

// A pass over the course as the author sees it: what its open editors show
// is stored first, so that the pass works on it and nothing typed is lost.
// A pass that changed a text marks the course changed, and the open editors
// show the change, or a save would put the old texts back; a pass that
// changed nothing leaves the mark as it was.
int RunCoursePass(CTovrin1Doc& doc, TextPassDlg* dlg, const std::function<int(TextPassDlg*)>& walk)
{
    doc.StoreEditors();
    ChangeWatch watch(dlg);
    // A null dialog is passed on as null; the address of the watch would hide that from the
    // elements and lead to calls through a null pointer.
    const int result = walk(dlg ? &watch : nullptr);
    // Asked whatever the result, because texts changed before a cancel stay changed.
    if (watch.Changed()) {
        doc.SetModifiedFlag(TRUE);
        GetDocumentWindows().ShowStoredInEditors(doc);
        doc.RefreshViews(nullptr, 0, nullptr);
    }
    return result;
}

} // namespace

int SpellCheckCourse(CTovrin1Doc& doc, POSITION start, const RangeOptions& range, TextPassDlg* dlg)
{
    return RunCoursePass(doc, dlg, [&](TextPassDlg* watched) {
        return WalkSpelling(doc.lstElem, doc.lstElem2, start, range, [&](cElem* elem, const CString& prefix) {
            // The element gets the watched dialog; handing it `dlg` would work on the text but
            // leave the change unnoticed.
            return elem->SpellCheck(watched, &doc, prefix);
        });
    });
}

int FindReplaceCourse(CTovrin1Doc& doc, POSITION start, const RangeOptions& range, TextPassDlg* dlg)
{
    return RunCoursePass(doc, dlg, [&](TextPassDlg* watched) {
        // The kind brings in what a spelling pass skips: TSTCOLORS, TSTJUMP and the HEAD elements
        // of the glossary.
        return WalkSpelling(
            doc.lstElem, doc.lstElem2, start, range,
            [&](cElem* elem, const CString& prefix) { return elem->EditText(watched, &doc, prefix); },
            TextPassKind::FindReplace);
    });
}

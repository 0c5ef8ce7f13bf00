/*
 * Turns a stretch of the course list into texts by one forward walk from a start element, whose
 * type settles how far the walk reaches. Step decides, from that type and the range options,
 * whether to cover an element, pass over it or stop, and it keeps the running numbers for the
 * headings. Include records the text and the element together, so both results follow the same
 * decisions. A second pass, over the back-matter list, handles glossary, FAQ and contacts and
 * relies on the start type that Run has stored beforehand.
 */
#include "document/CourseText.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemTypeChecks.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/elements/cTxtList.h"
#include "platform/core/Resources.h"

#include <initializer_list>

namespace {

constexpr UINT IDS_GLOSSARY_CAPTION = 4187;
constexpr const char16_t* kPageRule = u"\n-----------------------\n";
constexpr const char16_t* kChapterRule = u"\n--------------------------\n";
constexpr const char16_t* kBackRule = u"\n----------------\n";

// One text of the walk: CR removed, LF as CR LF; empty texts are not kept.
void CollectText(CStringArray& texts, CString text)
{
    // Old CRs go first; otherwise a CR LF already in the text would become CR CR LF.
    text.Remove(u'\r');
    text.Replace(u"\n", u"\r\n");
    if (!text.IsEmpty())
        texts.Add(text);
}

class TextWalk {
public:
    TextWalk(CTovrin1Doc& doc, const RangeOptions& range, CObList* covered)
        : m_doc(doc), m_range(range), m_covered(covered)
    {
    }

    CStringArray Run(POSITION start)
    {
        // A null start returns before BackMatter, so it yields no back matter either.
        cElem* first = start ? static_cast<cElem*>(m_doc.lstElem.GetAt(start)) : nullptr;
        if (!first)
            return {};
        m_start = first;
        m_t = first->GetType();
        m_whole = m_t == CLASSHEAD;
        // Mode 1 is left out because its walk ends at the first chapter, where there is nothing to
        // number yet.
        m_numbered = m_whole && (m_range.iRangeMode == 0 || m_range.iRangeMode == 2);
        // For these start types the position belongs to lstElem2, so it must not be used to walk
        // lstElem.
        if (!OneOf(m_t, {GLOSSHEAD, FAQHEAD, FAQQUEST, FAQCAT, CONHEAD, CONTACT}))
            CourseWalk(start);
        BackMatter();
        // The texts are moved out and the counters are not reset, so one TextWalk serves one Run.
        return std::move(m_texts);
    }

private:
    // Course-level settings: covered for the whole course in mode 0, or in
    // mode 1 when their group is chosen.
    bool Settings(int group) const
    {
        // In mode 2 this is false for every group: the settings are skipped while chapters and
        // back matter are still covered.
        return m_whole && (m_range.iRangeMode == 0 || (m_range.iRangeMode == 1 && group));
    }

    void Include(cElem* elem, int depth, const CString& heading)
    {
        CString text;
        elem->GetPlainText(depth, &text, &m_doc);
        // The heading is joined before the empty test, so an element without text of its own still
        // leaves its heading in the result.
        CollectText(m_texts, heading + text);
        if (m_covered)
            m_covered->AddTail(elem);
    }

    void IncludeSilently(cElem* elem)
    {
        if (m_covered)
            m_covered->AddTail(elem);
    }

    CString ActivityHeading(char16_t letter) const
    {
        CString heading;
        // With chapter 1, page 2 and letter Q the heading is the rule followed by "1.2.Q ";
        // without numbering only the rule remains.
        if (m_numbered)
            heading.Format(u"%s%ld.%ld.%c ", kPageRule, static_cast<long>(m_chapter), static_cast<long>(m_page),
                           letter);
        else
            heading = kPageRule;
        return heading;
    }

    CString ItemHeading(int number, char16_t letter) const
    {
        CString heading;
        if (m_numbered)
            heading.Format(u"\n%ld.%ld.%c.%ld ", static_cast<long>(m_chapter), static_cast<long>(m_page), letter,
                           static_cast<long>(number));
        else
            heading.Format(u"\n%ld ", static_cast<long>(number));
        return heading;
    }

    // Handles one element of the course walk; false ends the walk.
    bool Step(POSITION at, cElem* elem)
    {
        const int type = elem->GetType();
        const bool isStart = elem == m_start;
        switch (type) {
        case CLASSHEAD:
            // Mode 1 takes the course head only with bRangeCourse, the other modes without asking.
            // The mode is stored in the element before Include asks it for its text. The walk goes
            // on even when the head is not covered.
            if (m_whole && (m_range.iRangeMode != 1 || m_range.bRangeCourse)) {
                static_cast<cClassHead*>(elem)->iPlainMode = m_range.iRangeMode;
                Include(elem, 0, {});
            }
            return true;
        case GRAPHSET: case TXTLIST:
            if (Settings(m_range.bRangeCourse))
                Include(elem, 1, {});
            return true;
        case LOGOS:
            if (Settings(m_range.bRangeLogos))
                Include(elem, 1, {});
            return true;
        case LOGO1: case LOGO2: case AUDIO1: case AUDIO2:
            if (Settings(m_range.bRangeLogos))
                Include(elem, 3, {});
            return true;
        case LASTGEN:
            if (m_whole)
                IncludeSilently(elem);
            return true;
        case REGINFO: case LMSINFO: case TESTINFO: case TESTINFO2: case CERTIF:
            if (Settings(m_range.bRangeTests))
                Include(elem, 1, {});
            return true;
        case TSTCOLORS: case TSTPTS: {
            // A nonzero value here gives the element a text whatever the start or range; with zero
            // it is covered without text, and only where the test settings are.
            const int first = type == TSTCOLORS ? static_cast<cTstColors*>(elem)->iTestLevel
                                                : static_cast<cTstPts*>(elem)->iPtsMode;
            if (first != 0)
                Include(elem, 3, {});
            else if (Settings(m_range.bRangeTests))
                IncludeSilently(elem);
            return true;
        }
        case HEADER: case HTMLHEAD: case FOOTER: case FONT: case FONT2: case FONT3: case AUTHOR:
            if (Settings(m_range.bRangeLayout))
                Include(elem, 1, {});
            return true;
        case CSS:
            if (Settings(m_range.bRangeCss))
                Include(elem, 1, {});
            return true;
        case USRLIST:
            if (Settings(m_range.bRangeUsers))
                Include(elem, 1, {});
            return true;
        case CHAPHEAD: {
            // A walk from a page or an activity ends at the next chapter. A walk from a chapter
            // meets its own head first, which m_chapterMet lets through, and stops at the second
            // one unless bRangeOn is set.
            if (m_t != CLASSHEAD && m_t != CHAPHEAD)
                return false;
            if (m_t == CHAPHEAD && m_chapterMet && !m_range.bRangeOn)
                return false;
            // Mode 1 is settings only, so the whole-course walk ends at the first chapter.
            if (m_whole && m_range.iRangeMode == 1)
                return false;
            m_chapterMet = true;
            CString heading = kChapterRule;
            if (m_numbered) {
                heading.Format(u"%s%ld ", kChapterRule, static_cast<long>(++m_chapter));
                // Pages count from 1 within their chapter: the first page of the second chapter
                // becomes "2.1 ".
                m_page = 0;
            }
            Include(elem, 0, heading);
            return true;
        }
        case PAGEHEAD: {
            if (m_t != CLASSHEAD && m_t != CHAPHEAD && m_t != PAGEHEAD)
                return false;
            // With bRangeOn a walk from a page takes the following pages too, until the next
            // chapter head stops it.
            if (m_t == PAGEHEAD && m_pageMet && !m_range.bRangeOn)
                return false;
            m_pageMet = true;
            m_drillDown = 0;
            CString heading = kPageRule;
            if (m_numbered)
                heading.Format(u"%s%ld.%ld ", kPageRule, static_cast<long>(m_chapter), static_cast<long>(++m_page));
            Include(elem, 1, heading);
            return true;
        }
        case NETLINK:
            Include(elem, 1, {});
            // The link is covered before the start type is checked, so a walk from one of these
            // types takes the link and ends with it.
            return !OneOf(m_t, {QZQUEST, SBSTXT, TSTQUEST, DDHEAD});
        case QZHEAD:
            // A start of one of these types has reached the end of its own part when a quiz head
            // comes up. The other activity heads below keep lists of their own in the same way.
            if (OneOf(m_t, {NETLINK, QZQUEST, TMMHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD}))
                return false;
            // Unnumbered walks keep counting across activities: after a quiz of three questions
            // the next one starts at 4, so item numbers stay distinct without a chapter and page
            // in front.
            if (m_numbered)
                m_question = 0;
            Include(elem, 1, ActivityHeading(u'Q'));
            return true;
        case QZQUEST:
            // The start question itself passes through isStart; the next question ends the walk.
            // The test comes before the counters change.
            if (m_t == QZQUEST && !isStart)
                return false;
            m_answer = 0;
            Include(elem, 2, ItemHeading(++m_question, u'Q'));
            return true;
        case QZANS: {
            CString heading;
            heading.Format(u"\n   %ld. ", static_cast<long>(++m_answer));
            Include(elem, 3, heading);
            return true;
        }
        case TMMHEAD:
            if (OneOf(m_t, {NETLINK, QZQUEST, SBSTXT, TSTQUEST, DDHEAD}))
                return false;
            Include(elem, 1, ActivityHeading(u'A'));
            return true;
        case SBSHEAD:
            if (OneOf(m_t, {NETLINK, QZHEAD, QZQUEST, TMMHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD}))
                return false;
            if (m_numbered)
                m_question = 0;
            Include(elem, 1, ActivityHeading(u'S'));
            return true;
        case SBSTXT:
            if (m_t == SBSTXT && !isStart)
                return false;
            Include(elem, 2, ItemHeading(++m_question, u'S'));
            return true;
        case SBSMORE:
            if (m_t == SBSTXT)
                return false;
            Include(elem, 2, {});
            return true;
        case TRYHEAD:
            if (OneOf(m_t, {NETLINK, QZQUEST, TMMHEAD, SBSTXT, TSTQUEST, DDHEAD}))
                return false;
            Include(elem, 1, ActivityHeading(u'T'));
            return true;
        case TSTHEAD:
            if (OneOf(m_t, {NETLINK, QZHEAD, QZQUEST, TMMHEAD, SBSHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD}))
                return false;
            if (m_numbered)
                m_question = 0;
            // Kept for the feedback elements that follow. A walk started at a question does not
            // pass a test head and works with mode 0.
            m_feedbackMode = static_cast<cTstHead*>(elem)->iFeedback;
            Include(elem, 1, ActivityHeading(u'Z'));
            return true;
        case TSTQUEST:
            if (m_t == TSTQUEST && !isStart)
                return false;
            m_answer = 0;
            // The kind is needed later, when the answers and the feedback of this question are
            // reached.
            m_questKind = static_cast<cTstQuest*>(elem)->iKind;
            Include(elem, 2, ItemHeading(++m_question, u'Z'));
            // The scoring rule lies further on in the list, so changing it now means the walk
            // meets it with its new value.
            if (isStart)
                MarkSurveyQuestion(at);
            return true;
        case TSTFDB: {
            CString text;
            // Feedback needs the question kind and the feedback mode, which Include does not pass
            // on, so text and element are recorded separately here.
            static_cast<cTstFdb*>(elem)->GetLabeledText(3, &text, &m_doc, m_questKind, m_feedbackMode);
            CollectText(m_texts, text);
            IncludeSilently(elem);
            return true;
        }
        case TSTANS: {
            ++m_answer;
            CString heading;
            // Kinds 1, 2 and 3 get no letter, though their answers are counted. Otherwise the
            // third answer gives 'A' + 3 - 1, which is C.
            if (!OneOf(m_questKind, {1, 2, 3}))
                heading.Format(u"\n   %c ", static_cast<char16_t>(u'A' + m_answer - 1));
            Include(elem, 3, heading);
            return true;
        }
        case DDHEAD: {
            if (OneOf(m_t, {NETLINK, QZHEAD, QZQUEST, TMMHEAD, SBSHEAD, SBSTXT, TRYHEAD, TSTHEAD, TSTQUEST}))
                return false;
            if (m_t == DDHEAD && !isStart)
                return false;
            ++m_drillDown;
            CString heading = kPageRule;
            // Numbered by its place on the page and without a letter: the second one on page 1.2
            // is "1.2.2 ".
            if (m_numbered)
                heading.Format(u"%s%ld.%ld.%ld ", kPageRule, static_cast<long>(m_chapter), static_cast<long>(m_page),
                               static_cast<long>(m_drillDown));
            Include(elem, 1, heading);
            return true;
        }
        case HEAD: case BULLET: case BULL1: case TMMTXT: case TIP: case ITSTRUE: case TRYTXT: case DDTXT:
            Include(elem, 2, {});
            return true;
        case FIGBULL: case FIGURE: case AUDIO: case QZRIGHT: case TSTRIGHT: case TSTHINT: case TSTPARM: case TSTJUMP:
            Include(elem, 3, {});
            return true;
        // Other types are neither covered nor a reason to stop.
        default:
            return true;
        }
    }

    // A question of a survey is not scored: its scoring rule says so.
    void MarkSurveyQuestion(POSITION at)
    {
        CObList& list = m_doc.lstElem;
        cTstHead* test = nullptr;
        POSITION back = at;
        // GetPrev returns the element at the position and then steps back, so this first call only
        // moves off the question itself. The loop then finds the nearest test head before it.
        list.GetPrev(back);
        while (back && !test) {
            auto* elem = static_cast<cElem*>(list.GetPrev(back));
            if (elem->GetType() == TSTHEAD)
                test = static_cast<cTstHead*>(elem);
        }
        POSITION ahead = at;
        list.GetNext(ahead);
        while (ahead) {
            auto* elem = static_cast<cElem*>(list.GetNext(ahead));
            if (elem->GetType() != TSTRIGHT)
                continue;
            auto* right = static_cast<cTstRight*>(elem);
            // The document is marked modified only when the number really changes, so reading an
            // already adjusted question leaves it untouched.
            if (right->iParam != 1 && test && test->iSurvey == 1) {
                right->iParam = 1;
                m_doc.SetModifiedFlag(TRUE);
            }
            // Only the first scoring rule after the question is looked at.
            break;
        }
    }

    void CourseWalk(POSITION start)
    {
        for (POSITION pos = start; pos;) {
            // GetNext moves pos on, so the element's own position is saved first; Step needs it to
            // search around a survey question.
            const POSITION at = pos;
            auto* elem = static_cast<cElem*>(m_doc.lstElem.GetNext(pos));
            if (!Step(at, elem))
                break;
        }
    }

    void BackMatter()
    {
        // Each part is covered when the walk started at its head, or for a whole course in mode 0,
        // or in mode 2 with its own option. Mode 1 covers none of them.
        const bool gloss = m_t == GLOSSHEAD || (m_whole && (m_range.iRangeMode == 0 ||
                                                            (m_range.iRangeMode == 2 && m_range.bRangeGloss)));
        const bool faq = m_t == FAQHEAD || (m_whole && (m_range.iRangeMode == 0 ||
                                                        (m_range.iRangeMode == 2 && m_range.bRangeFaq)));
        const bool contacts = m_t == CONHEAD || (m_whole && (m_range.iRangeMode == 0 ||
                                                             (m_range.iRangeMode == 2 && m_range.bRangeContacts)));
        if (!gloss && !faq && !contacts)
            return;
        bool firstTerm = true;
        // HEAD, GLOSSFIG and GLOSSAUDIO do not show which part they belong to, so they follow the
        // last part seen. At 0, before any part has begun, nothing is covered.
        int part = 0;  // 1 glossary, 2 FAQ, 3 contacts: the run the walk is in
        int question = 0;
        for (POSITION pos = m_doc.lstElem2.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(m_doc.lstElem2.GetNext(pos));
            const int type = elem->GetType();
            CString heading;
            switch (type) {
            case GLOSSHEAD:
                part = 1;
                // The caption with the course title stands once, above the first term; later terms
                // get no heading.
                if (gloss && firstTerm) {
                    firstTerm = false;
                    CString caption = m_doc.p_txtList ? m_doc.p_txtList->glossary : LoadResString(IDS_GLOSSARY_CAPTION);
                    heading.Format(u"\n%s - %s\n\n", m_doc.szCourseTitle.GetString(), caption.GetString());
                }
                break;
            case FAQHEAD:
                part = 2;
                heading = kBackRule;
                break;
            case FAQQUEST:
                part = 2;
                heading.Format(u"\n%ld ", static_cast<long>(++question));
                break;
            case FAQCAT:
                part = 2;
                heading = u"\n  ---\n";
                // Questions are numbered within their category: after questions 1 and 2, a new
                // category starts again at 1.
                question = 0;
                break;
            case CONHEAD:
                part = 3;
                heading = kBackRule;
                break;
            case CONTACT:
                part = 3;
                break;
            case HEAD: case GLOSSFIG: case GLOSSAUDIO:
                break;
            default:
                // Skips the covering test below, so an unlisted type is left out even inside a
                // covered part.
                continue;
            }
            if ((part == 1 && gloss) || (part == 2 && faq) || (part == 3 && contacts))
                Include(elem, 0, heading);
        }
    }

    CTovrin1Doc& m_doc;
    const RangeOptions& m_range;
    CObList* m_covered;
    CStringArray m_texts;
    // Compared by address to tell the start element from later ones of the same type.
    cElem* m_start = nullptr;
    int m_t = 0;
    bool m_whole = false;
    bool m_numbered = false;
    bool m_chapterMet = false;
    bool m_pageMet = false;
    // Stays 0 in unnumbered walks; it is raised before use, so the first chapter is 1.
    int m_chapter = 0;
    int m_page = 0;
    // Shared by QZQUEST, SBSTXT and TSTQUEST items.
    int m_question = 0;
    int m_answer = 0;
    int m_drillDown = 0;
    int m_questKind = 0;
    int m_feedbackMode = 0;
};

} // namespace

CStringArray CourseToText(CTovrin1Doc& doc, POSITION start, const RangeOptions& range, CObList* covered)
{
    return TextWalk(doc, range, covered).Run(start);
}

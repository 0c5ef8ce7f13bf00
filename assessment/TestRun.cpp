/*
 * Holds the shared rules for walking a test's stretch of the course list: which element types end
 * it, which elements belong to the whole test, and how one question is taken out with everything
 * that belongs to it.
 */
#include "assessment/TestRun.h"

#include "model/text/StripTags.h"

namespace TestRun {

bool EndsRun(int type)
{
    switch (type) {
    case CLASSHEAD: case CHAPHEAD: case PAGEHEAD: case QZHEAD: case TMMHEAD:
    case SBSHEAD: case TRYHEAD: case TSTHEAD: case DDHEAD:
        return true;
    default:
        return false;
    }
}

POSITION End(const CObList& list, POSITION from, bool questionEnds)
{
    // The search begins after `from`, so a head or question does not end its own run. A null
    // `from` gives null.
    POSITION pos = from;
    if (pos)
        list.GetNext(pos);
    while (pos) {
        const int type = static_cast<const cElem*>(list.GetAt(pos))->GetType();
        if (EndsRun(type) || (questionEnds && type == TSTQUEST))
            return pos;
        list.GetNext(pos);
    }
    return nullptr;
}

bool Wide::Take(POSITION at, int type, int questionsMet)
{
    switch (type) {
    case HEAD:
        if (!pageHead)
            pageHead = at;
        return true;
    case TSTPARM:
        if (!parm)
            parm = at;
        return true;
    case TSTJUMP:
        jump = at;
        return true;
    case TSTCOLORS:
        if (!colors)
            colors = at;
        return true;
    case TSTPTS:
        // Depends on the caller's count of questions so far: at 1 or more the element is left to
        // the question and `pts` keeps its earlier value.
        if (questionsMet > 0)
            return false;
        pts = at;
        return true;
    default:
        return false;
    }
}

void RemoveQuestionSet(CObList& list, POSITION question)
{
    ForEach(list, question, true, [&list](POSITION at, cElem* elem) {
        const int type = elem->GetType();
        if (type == TSTANS || type == TSTFDB || type == TSTHINT || type == TSTPTS || type == TSTRIGHT) {
            list.RemoveAt(at);
            delete elem;
        }
    });
    // The question goes last because the walk above starts from its position. The list holds plain
    // pointers, so each element is deleted as well as removed.
    cElem* quest = static_cast<cElem*>(list.GetAt(question));
    list.RemoveAt(question);
    delete quest;
}

bool HasWords(const CString& html)
{
    CString plain;
    StripTags(html, &plain, 0);
    // Without this step "<p>&nbsp;</p>", an empty paragraph, would count as having words.
    plain.Replace(u"&nbsp;", u" ");
    plain.Trim();
    return !plain.IsEmpty();
}

} // namespace TestRun

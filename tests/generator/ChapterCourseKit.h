#pragma once
// Small courses built in code for the chapter writer and contents pass
// tests: a course header, then chapters with their pages, activities and
// tests in list order, each chapter's folder and index entry recorded as
// the opened document would have them.

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"

namespace chaptertest {

// Chapter options: title page outside the sequence, tests only,
// unnumbered.
struct ChapterOptions {
    int noTitlePage = 0;
    int testOnly = 0;
    int unnumbered = 0;
};

class CourseBuilder {
public:
    explicit CourseBuilder(CTovrin1Doc& doc) : m_doc(doc)
    {
        m_doc.p_classHead = static_cast<cClassHead*>(Add(CLASSHEAD));
    }

    cChapHead* Chapter(const char16_t* name, const char16_t* heading, ChapterOptions options = {})
    {
        auto* head = new cChapHead(name, heading, u"");
        head->iNoTitlePage = options.noTitlePage;
        head->iTestChap = options.testOnly;
        head->iNoChapNum = options.unnumbered;
        const POSITION pos = m_doc.lstElem.AddTail(head);
        m_doc.posChap.SetAtGrow(m_doc.posChap.GetSize(), pos);
        m_doc.iChapCnt = m_doc.posChap.GetSize();
        return head;
    }

    cPageHead* Page(const char16_t* title)
    {
        auto* page = new cPageHead(title, u"");
        m_doc.lstElem.AddTail(page);
        return page;
    }

    // A test head; `inSequence` makes it a page of the chapter sequence.
    cTstHead* Test(int inSequence, const char16_t* title = u"")
    {
        auto* head = static_cast<cTstHead*>(Add(TSTHEAD));
        head->iPlacement = inSequence;
        head->szText = title;
        return head;
    }

    // Any element by its code, at the end of the list.
    cElem* Add(int code)
    {
        cElem* elem = CreateElem(code);
        m_doc.lstElem.AddTail(elem);
        return elem;
    }

    template <class T>
    T* Add(int code)
    {
        return static_cast<T*>(Add(code));
    }

private:
    CTovrin1Doc& m_doc;
};

} // namespace chaptertest

// Adding chapters and inserting pasted elements into the course list.

#include "document/CTovrin1Doc.h"

#include "document/CourseShell.h"
#include "document/DocTextIds.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "document/project/ProjectMessages.h"

#include <algorithm>

BOOL CTovrin1Doc::AddChap(int index)
{
    auto* head = new cChapHead(LoadFilteredString(IDS_NEW_CHAPTER), LoadFilteredString(IDS_NEW_HEADING),
                               LoadFilteredString(IDS_NEW_INTRO));
    // An index out of range is pulled in: with three chapters, 7 becomes 3 and the chapter is
    // appended, while 1 puts it before the second.
    index = std::clamp(index, 0, iChapCnt);
    const POSITION before = index < iChapCnt ? posChap.GetAt(index) : nullptr;
    const POSITION pos = before ? lstElem.InsertBefore(before, head) : lstElem.AddTail(head);
    posChap.InsertAt(index, pos);
    // These per-chapter lists may be shorter than the chapter count, so the insert place is
    // limited to their end; inserting past it would be undefined.
    iChapNoTitle.insert(iChapNoTitle.begin() + std::min<std::ptrdiff_t>(index, std::ssize(iChapNoTitle)), 0);
    iChapTest.insert(iChapTest.begin() + std::min<std::ptrdiff_t>(index, std::ssize(iChapTest)), 0);
    ++iChapCnt;
    SetModifiedFlag(TRUE);

    CourseShell& shell = GetCourseShell();
    // The shell is called last, when list, positions and count already agree, because it may read
    // the document.
    shell.OpenChapter(*this, index);
    shell.ChapterCountChanged(*this, iChapCnt);
    return TRUE;
}

BOOL CTovrin1Doc::AppendChap()
{
    return AddChap(iChapCnt);
}

void CTovrin1Doc::OnNewChap()
{
    AppendChap();
}

void CTovrin1Doc::OnInsertChap()
{
    // At iChapCnt there is no current chapter to insert before, so the new one goes to the end.
    if (iCurChap == iChapCnt)
        AppendChap();
    else
        AddChap(iCurChap);
}

// Links the given pointers into the course list without copying them. On return pos is the last
// element inserted; a null pos on entry means the end of the list.
BOOL CTovrin1Doc::InsertElems(POSITION& pos, const std::vector<cElem*>& elems, CView* view)
{
    if (elems.empty())
        return FALSE;
    if (!pos)
        pos = lstElem.GetTailPosition();

    bool chapterBefore = false;
    // The walk starts at pos itself, so a chapter head there counts as well.
    for (POSITION walk = pos; walk && !chapterBefore;)
        chapterBefore = static_cast<cElem*>(lstElem.GetPrev(walk))->iType == CHAPHEAD;

    // The end of the page that holds pos.
    POSITION insertAfter = pos;
    if (pos) {
        POSITION walk = pos;
        lstElem.GetNext(walk);
        while (walk) {
            const int type = static_cast<cElem*>(lstElem.GetAt(walk))->iType;
            if (type == CHAPHEAD || type == PAGEHEAD)
                break;
            insertAfter = walk;
            lstElem.GetNext(walk);
        }
    }
    if (!chapterBefore) {
        auto* head = new cChapHead(LoadFilteredString(IDS_PASTED_CHAPTER), LoadFilteredString(IDS_PASTED_HEADING),
                                   CString());
        // Elements pasted ahead of the first chapter get a chapter head of their own, so that they
        // do not land among the course settings.
        insertAfter = lstElem.InsertAfter(insertAfter, head);
    }
    bool inserted = false;
    for (cElem* elem : elems) {
        if (!elem)
            continue;
        // Moving insertAfter along keeps the pasted elements in their given order.
        insertAfter = lstElem.InsertAfter(insertAfter, elem);
        inserted = true;
    }
    pos = insertAfter;
    RefreshViews(view, 0, nullptr);
    return inserted ? TRUE : FALSE;
}

/*
 * Reads and stores the test marks of the course and its chapters, and computes where each
 * chapter's box sits. Store writes each mark twice, to the head element and to the document's own
 * copy, so that the two agree.
 */
#include "settings/ChapterTests.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"

namespace {

// Null when the chapter has no position in the element list; Read then leaves its mark at 0 and
// Store skips the head.
cChapHead* ChapterHead(CTovrin1Doc& doc, int chapter)
{
    const POSITION pos = doc.posChap.GetAt(chapter);
    return pos ? static_cast<cChapHead*>(doc.lstElem.GetAt(pos)) : nullptr;
}

} // namespace

ChapterTests ChapterTests::Read(CTovrin1Doc& doc)
{
    ChapterTests t;
    t.iTestCourse = doc.iTestCourse > 0 ? 1 : 0;
    const int count = doc.posChap.GetSize();
    t.iTestChap.assign(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        if (const cChapHead* chapter = ChapterHead(doc, i))
            t.iTestChap[static_cast<std::size_t>(i)] = chapter->iTestChap == 1 ? 1 : 0;
    return t;
}

void ChapterTests::Store(CTovrin1Doc& doc) const
{
    doc.iTestCourse = iTestCourse ? 1 : 0;
    if (cClassHead* head = doc.CourseHead())
        head->iTestCourse = doc.iTestCourse;
    const int count = static_cast<int>(iTestChap.size());
    // The document's list is only ever lengthened here, so the loop below can index it for each
    // chapter.
    if (static_cast<int>(doc.iChapTest.size()) < count)
        doc.iChapTest.resize(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const int flag = iTestChap[static_cast<std::size_t>(i)] ? 1 : 0;
        if (cChapHead* chapter = ChapterHead(doc, i))
            chapter->iTestChap = flag;
        doc.iChapTest[static_cast<std::size_t>(i)] = flag;
    }
    doc.SetModifiedFlag();
}

CRect ChapterGrid::Box(int index) const
{
    const int firstBoxes = 10 * firstRows;
    int column = index % 10;
    int row = index / 10;
    // Past the rows of 10 the count restarts in rows of 13. With firstRows 3, index 30 is column 0
    // of row 3 and index 43 is column 0 of row 4.
    if (index >= firstBoxes) {
        column = (index - firstBoxes) % 13;
        row = firstRows + (index - firstBoxes) / 13;
    }
    const int x = left + stepX * column;
    const int y = top + stepY * row;
    return CRect(x, y, x + width, y + height);
}

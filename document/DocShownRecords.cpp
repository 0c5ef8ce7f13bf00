#include "document/CTovrin1Doc.h"
#include "document/DocumentWindows.h"
#include "document/ElemImages.h"

std::string CTovrin1Doc::ShownRecordBytes()
{
    DocumentWindows& windows = GetDocumentWindows();
    if (!windows.EditorsOpen(*this))
        return RecordBytes();
    // The editors store into the course's own elements, which they point
    // at; their members are put back after the records are written.
    const ElemImages course(lstElem), backMatter(lstElem2);
    const BOOL modified = IsModified();
    const std::vector<int> chapNoTitle = iChapNoTitle, chapTest = iChapTest;
    const CString courseTitle = szCourseTitle;
    windows.StoreEditorsForCopy(*this);
    std::string bytes = RecordBytes();
    if (!course.SameElements() || !backMatter.SameElements()) {
        SetModifiedFlag(TRUE);
        RefreshViews(nullptr, 0, nullptr);
        return bytes;
    }
    course.PutBack();
    backMatter.PutBack();
    iChapNoTitle = chapNoTitle;
    iChapTest = chapTest;
    szCourseTitle = courseTitle;
    SetModifiedFlag(modified);
    return bytes;
}

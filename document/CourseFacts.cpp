// The course facts the element texts ask for, answered from the document.

#include "document/CTovrin1Doc.h"
#include "model/elements/CourseFacts.h"

const cTestInfo* CourseTestServer(CTovrin1Doc* doc)
{
    return doc ? doc->p_testInfo : nullptr;
}

CString CourseIdentifier(CTovrin1Doc* doc)
{
    return doc ? doc->szCourseName : CString();
}

CString CourseProgramFolder(CTovrin1Doc* doc)
{
    return doc ? doc->szProgDir : CString();
}

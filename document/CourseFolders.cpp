/*
 * Builds the courses folder path from the documents folder and a resource name, and turns a course
 * title into a single path component.
 */
#include "document/CourseFolders.h"

#include "platform/core/Resources.h"
#include "platform/core/UserFolders.h"

namespace {

constexpr UINT IDS_COURSES_FOLDER = 15904;

} // namespace

CString CourseBaseFolder(const CString& progDir)
{
    CString name;
    name.LoadString(IDS_COURSES_FOLDER);
    name = FilterResString(name);
    const CString documents = GetDocumentsFolder();
    return (documents.IsEmpty() ? progDir : documents + u"/") + name + u"/";
}

CString CourseFileName(CString title)
{
    title.Remove(u' ');
    for (char16_t ch : {u'/', u'\\', u':'})
        title.Replace(ch, u'_');
    // Both would name a folder that already exists.
    if (title == u"." || title == u"..")
        title.Empty();
    return title;
}

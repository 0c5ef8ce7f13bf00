#include "generator/CourseIdentity.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/html/HtmlText.h"
#include "model/html/SafeFileId.h"
#include "model/text/EncodingScope.h"
#include "model/text/StripTags.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cstdio>

namespace {

constexpr UINT IDS_OTHER_COURSE_SITE = 26987;

// The string of the first "var Course_ID" assignment in a script file,
// between its quotes as written; false when the file has none.
bool ReadCourseId(const CString& folder, const CString& name, CString& id)
{
    FILE* file = OpenFileBeneath(folder, name, "rb");
    if (!file)
        return false;
    const InEncodingScope encoding(DetectBom(file));
    bool found = false;
    CString line;
    while (!found && ReadTextLine(file, line) >= 0) {
        const int at = line.Find(u"var Course_ID");
        if (at < 0)
            continue;
        int pos = at + 13;
        while (pos < line.GetLength() && (line[pos] == u' ' || line[pos] == u'='))
            ++pos;
        if (pos >= line.GetLength() || (line[pos] != u'\'' && line[pos] != u'"'))
            continue;
        const char16_t quote = line[pos];
        int end = pos + 1;
        while (end < line.GetLength() && line[end] != quote)
            end += line[end] == u'\\' ? 2 : 1;
        if (end >= line.GetLength())
            continue;
        id = line.Mid(pos + 1, end - pos - 1);
        found = true;
    }
    std::fclose(file);
    return found;
}

} // namespace

CString CourseIdScriptLines(const CTovrin1Doc& doc)
{
    CString text;
    text.Format(u"var Course_ID = \"%s\";\nvar sst_url = \"%s\";\n", JsEscape(doc.szCourseName),
                JsEscape(doc.p_testInfo ? doc.p_testInfo->ScriptAddress() : CString()));
    return text;
}

CString HeadPlainText(const CString& text, int escape)
{
    CString words = text;
    words.Replace(u"<CR>", u" ");
    CString plain;
    StripTags(words, &plain, escape);
    return plain;
}

CString FramePageTitle(CTovrin1Doc& doc, UINT frameName)
{
    const cClassHead* head = doc.CourseHead();
    const CString course = HeadPlainText(head ? head->szCourseName : CString(), 1);
    const CString frame = AttrEscape(LoadResString(frameName));
    return course.IsEmpty() ? frame : course + u" - " + frame;
}

CString StartPageCourseId(const CString& courseName, const CString& title)
{
    return !courseName.IsEmpty() && courseName != title ? courseName : title;
}

CString CourseIdOf(CTovrin1Doc& doc)
{
    const cClassHead* head = doc.CourseHead();
    return StartPageCourseId(SafeFileId(doc.p_regInfo ? doc.p_regInfo->course_id : CString()),
                             HeadPlainText(head ? head->szTitle : CString(), 0));
}

CString FolderCourseId(const CString& given)
{
    CString folder = given;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/')
        folder += u"/";
    CString id;
    // The identity script stands in the page, or with the side-bar script
    // option in the script file named after it.
    for (const char16_t* page : {u"index.htm", u"index.html"}) {
        if (PathExists(folder + page) && (ReadCourseId(folder, page, id) || ReadCourseId(folder, u"index.js", id)))
            return id;
    }
    return CString();
}

namespace {

// Whether `found`, an identifier as FolderCourseId gives it, is the
// course's own.
bool IsOwnCourseId(CTovrin1Doc& doc, const CString& found)
{
    // A course's start page declares its title until the course gets an
    // identifier of its own (choosing a reporting target gives it one), so
    // a site it made before then declares the title.
    const cClassHead* head = doc.CourseHead();
    return found == JsEscape(CourseIdOf(doc)) ||
           found == JsEscape(HeadPlainText(head ? head->szTitle : CString(), 0));
}

} // namespace

bool ConfirmFolderOfOtherCourse(CTovrin1Doc& doc, const CString& folder)
{
    const CString found = FolderCourseId(folder);
    if (found.IsEmpty() || IsOwnCourseId(doc, found))
        return true;
    CString text;
    text.Format(LoadResString(IDS_OTHER_COURSE_SITE).GetString(), folder, found);
    return AfxMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

/*
 * Passes the lines of a target's profile file to a callback, each with its closing pages already
 * renamed, so callers see only the site's names. It also supplies the label for the missing-file
 * warning and the script line with the page's path.
 */
#include "generator/LmsProfileLines.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ProjectMessages.h"
#include "generator/GenStrings.h"
#include "generator/TemplateLines.h"
#include "model/elements/cLmsInfo.h"
#include "model/html/HtmlText.h"
#include "model/html/TemplateReader.h"
#include "platform/core/MessageBox.h"

void NameClosingPages(CString& line, const CString& ext)
{
    for (const char16_t* page : {u"end", u"notauth", u"expauth"}) {
        // With the extension ".php", "end.htm" becomes "end.php".
        const CString stock = CString(page) + u".htm";
        if (line.Find(stock.GetString()) >= 0)
            line.Replace(stock.GetString(), (page + ext).GetString());
    }
}

bool ForEachLmsLine(const CTovrin1Doc& doc, const CString& name, const CString& label,
                    const std::function<void(CString&)>& each)
{
    const CString path = u"lms/" + name;
    const bool opened = ForEachTemplateLine(TemplateReader(doc.szProgDir), path, [&](CString& line) {
        NameClosingPages(line, doc.gen.szExt);
        each(line);
    });
    if (!opened)
        ReportResString(IDS_LMS_FILE_MISSING, MB_ICONWARNING, doc.szProgDir + path, label);
    return opened;
}

CString LmsTargetLabel(const CTovrin1Doc& doc)
{
    // Without target information the label is empty.
    return doc.p_lmsInfo ? doc.p_lmsInfo->szLmsDesc : CString();
}

CString LessonLocationLine(const CString& pagePath)
{
    CString text;
    // Escaping keeps a quote in the path from ending the script string early.
    text.Format(u"var lesson_location = \"%s\";\n", JsEscape(pagePath));
    return text;
}

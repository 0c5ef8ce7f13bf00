// The pages a learner reaches when leaving the course: the exit page of the
// run, and the three closing pages that learning-management launch scripts
// name (the course has ended, not authorised, authorisation expired), all
// three built from the program's lms/end.htm.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/GenStrings.h"
#include "generator/LmsProfileLines.h"
#include "generator/SiteTagText.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateFile.h"
#include "model/html/TemplateTokens.h"
#include "model/text/StripTags.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_END_TEXT = 15821;
constexpr UINT IDS_NOT_AUTHORISED = 25805;
constexpr UINT IDS_AUTH_EXPIRED = 25808;

// Each writer stores its number in gen.iPageKind before it writes anything of its page.
constexpr int kExitPageKind = 4;
constexpr int kClosingPageKind = 6;

constexpr const char16_t* kClosingTemplate = u"lms/end.htm";
// The words of lms/end.htm that the page's own text replaces.
constexpr const char16_t* kTextMark = u"Course Exited";

// Replaces `tag` in the line in its lower-case and upper-case form.
void ReplaceTag(CString& line, const CString& tag, const CString& with)
{
    // Both spellings are derived from the one given, so callers pass the lower-case form:
    // "</head>" also covers "</HEAD>".
    CString upper = tag;
    upper.MakeUpper();
    line.Replace(tag.GetString(), with.GetString());
    line.Replace(upper.GetString(), with.GetString());
}

// One closing page from lms/end.htm; -1 when it cannot be created.
int WriteClosingPage(CTovrin1Doc& doc, const CString& name, const CString& pageText)
{
    // A failure is reported and marked in gen.iFailed here, so GenExit only has to pass the -1 on.
    FILE* file = OpenFile(name, "wb");
    if (!file) {
        ReportResString(IDS_CANNOT_WRITE, MB_ICONWARNING, name);
        doc.gen.iFailed = 1;
        return -1;
    }
    const PageSkeleton& page = doc.Skeleton();
    doc.gen.iPageKind = kClosingPageKind;
    WriteBom(file, doc.iHtmlEnc);
    TemplateFile source(doc.szProgDir + kClosingTemplate);
    bool inHead = false;
    CString line;
    while (source.IsOpen() && source.ReadLine(line)) {
        // Comes before the lower-case copy is taken, so the tag tests below see the line as this
        // call leaves it.
        NameClosingPages(line, doc.gen.szExt);
        // The copy is taken once and not renewed after a replacement. The tests therefore look for
        // the template's tags and not for text a replacement has put in, and a line holding both
        // "<html>" and "<head>" gets both replaced.
        CString lower = line;
        lower.MakeLower();
        if (lower.Find(u"<html>") >= 0)
            ReplaceTag(line, u"<html>", page.HtmlOpenTag(CString(), 0));
        if (lower.Find(u"</html>") >= 0)
            ReplaceTag(line, u"</html>", page.HtmlCloseTag());
        if (lower.Find(u"<head>") >= 0) {
            ReplaceTag(line, u"<head>", page.HeadOpenTag());
            inHead = true;
        }
        // The style links and the script go straight to the file while the line itself is written
        // further down, so they land ahead of the closing head tag. Anything else on that line
        // comes after them.
        if (lower.Find(u"</head") >= 0) {
            if (doc.cssGen.iSheetMode > 0)
                doc.WriteStyleLinks(file, 0);
            page.ScriptOpen(file, 0);
            doc.WritePagesScriptNoPos(file);
            page.ScriptClose(file, 0);
            ReplaceTag(line, u"</head>", page.HeadCloseTag());
            inHead = false;
        }
        // Just the opening "<body" is replaced: attributes the template gives the tag, and its
        // ">", follow the ones put in here.
        if (lower.Find(u"<body") >= 0)
            ReplaceTag(line, u"<body", page.BodyOpenTag() + u" class=\"exit\" " + page.BodyColorAttrs(nullptr, 0));
        if (lower.Find(u"</body>") >= 0)
            ReplaceTag(line, u"</body>", page.BodyCloseTag());
        // Inside the head, as in a title, the words are simply exchanged; in the body the line is
        // also wrapped in the header division, font markup and footer division. The result is kept
        // in a variable because the replacement removes the words that the second test, after the
        // line is written, would look for.
        const bool marked = line.Find(kTextMark) >= 0;
        if (marked) {
            line.Replace(kTextMark, pageText.GetString());
            if (!inHead) {
                page.WriteHeaderDiv(file, 1);
                page.FontStart(file, 0);
            }
        }
        WriteHtmlText(file, line);
        if (marked && !inHead) {
            page.FontEnd(file, 0);
            page.WriteFooterDiv(file, 1);
        }
    }
    return doc.CloseRunFile(file, name);
}

} // namespace

// Writes the exit page into the file it is given, then the three closing pages, each into a file
// that WriteClosingPage opens. Returns 0, or -1 when a closing page fails; the exit page's content
// has been written by then.
int CTovrin1Doc::GenExit(FILE* file)
{
    const PageSkeleton& page = Skeleton();
    const bool lms = UsesLmsProfile(gen.iReportMode);
    const CString exitName = u"exit" + gen.szExt;
    const CString exitText = p_txtList ? OneText(p_txtList->exitau) : LoadResString(IDS_EXIT);
    // A profile file of the exit page, its lines written as they are read.
    const auto copyProfile = [&](LmsSlot slot, const TemplateTokens& tokens) {
        // Writes nothing unless the run uses a profile and the slot's file is not switched off.
        // The tokens are applied to each line just before it is written.
        const CString& name = lmsProf.szLmsFile.at(static_cast<std::size_t>(slot));
        if (!lms || LmsFileOff(name))
            return;
        ForEachLmsLine(*this, name, LmsTargetLabel(*this), [&](CString& line) {
            tokens.Apply(line);
            WriteHtmlText(file, line);
        });
    };

    gen.iPageKind = kExitPageKind;
    page.WriteDocType(file, 0);
    CString plainTitle;
    // The exit text may carry markup, which a title element would show as plain characters, so the
    // title gets a stripped copy and the page text keeps the original.
    StripTags(exitText, &plainTitle, 1);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", page.HtmlOpenTag(CString(), 0), page.HeadOpenTag(), plainTitle);
    WriteHtmlText(file, text);
    WriteHeadBlock(file);
    if (cssGen.iSheetMode > 0)
        WriteStyleLinks(file, 0);
    if (p_htmlHead)
        WriteHtmlText(file, p_htmlHead->GetText() + u"\n");

    // The body tag stays open from here until the ">" written below. Whatever is written in
    // between, the colours and the profile's lines, becomes part of the tag and must be
    // attributes.
    text.Format(u"%s\n%s class=\"exit\" ", page.HeadCloseTag(), page.BodyOpenTag());
    WriteHtmlText(file, text);
    page.BodyColorAttrs(file, 0);
    copyProfile(kLmsExitAttrs, TemplateTokens());
    WriteHtmlText(file, u">\n ");
    page.ScriptOpen(file, 0);
    WritePagesScriptNoPos(file);
    page.ScriptClose(file, 0);
    if (PagesNameCourse(gen.iReportMode))
        WriteCourseIdScript(file);
    copyProfile(kLmsExitScript, TemplateTokens());

    page.WriteOuterDiv(file, 1, exitName, 1);
    page.WriteHeaderDiv(file, 1);
    WriteHtmlText(file, u"<div id=\"pagediv\">\n");
    page.FontStart(file, 0);
    TemplateTokens exitTokens;
    // Only the profile's text lines can bring the exit text into the page division, through the
    // token z; without a profile file this step adds nothing.
    exitTokens.AddText(u'z', exitText);
    copyProfile(kLmsExitText, exitTokens);
    page.FontEnd(file, 0);
    WriteHtmlText(file, u"</div>\n");
    page.ClosePage(file, exitName, 1, false, true);

    struct Closing {
        const char16_t* stem;
        CString text;
    };
    // The stem plus the site's extension is the file name, so with ".htm" the first page is
    // end.htm. Its text comes from the course's text list and the other two from the registration
    // details; where that element is absent, the program's resource text stands in.
    const Closing closing[] = {
        {u"end", p_txtList ? OneText(p_txtList->finished) : LoadResString(IDS_END_TEXT)},
        {u"notauth", p_regInfo ? OneText(p_regInfo->notauth) : LoadResString(IDS_NOT_AUTHORISED)},
        {u"expauth", p_regInfo ? OneText(p_regInfo->expauth) : LoadResString(IDS_AUTH_EXPIRED)},
    };
    // The first page that fails ends the loop, and the ones after it are not written.
    for (const Closing& closingPage : closing)
        if (WriteClosingPage(*this, closingPage.stem + gen.szExt, closingPage.text) < 0)
            return -1;
    return 0;
}


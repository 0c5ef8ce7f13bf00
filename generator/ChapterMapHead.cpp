// The head of the course map page: page head and scripts, body, the course
// title block or the map's title line, and the opening of the chapter list.

#include "generator/ChapterMap.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenStrings.h"
#include "generator/HtmlUtilities.h"
#include "generator/LmsProfileLines.h"
#include "generator/RunModes.h"
#include "generator/SiteTextFlags.h"
#include "model/elements/GenContext.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

namespace {

// The map is the course's start page and no test asks for a server login
// first: it opens with the course title block.
bool StartsWithCourseTitle(const CTovrin1Doc& doc)
{
    // A course without site texts counts as having no options set, so its map begins with the
    // plain title line.
    const int options = doc.p_txtList ? doc.p_txtList->iTxtFlags : 0;
    return (options & kStartWithMap) && !doc.gen.iSstLogin;
}

// Writes the map head once into a file the caller opened and keeps; nothing here closes it. Write
// sets the order of the parts, and the private methods each append one of them. The inherited run
// modes choose between style sheet and plain markup, and between table and block layout.
class MapHeadWriter : private RunModes {
public:
    MapHeadWriter(CTovrin1Doc& doc, FILE* map)
        : RunModes(doc), m_doc(doc), m_sk(doc.Skeleton()), m_map(map), m_name(u"map" + doc.gen.szExt)
    {
    }

    void Write();

private:
    void Put(const CString& text) const { WriteHtmlText(m_map, text); }
    CString Title() const;
    void LessonLocation() const;
    void CourseTitleBlock() const;
    void Logo() const;
    void Summary() const;

    CTovrin1Doc& m_doc;
    const PageSkeleton& m_sk;
    FILE* m_map;
    const CString m_name;
};

// Takes the course's own map title, or the resource string when there are no site texts. Tags are
// stripped because the result goes into the title element, where markup would show as text; the
// title line in the body uses the same plain string.
CString MapHeadWriter::Title() const
{
    CString title;
    if (m_doc.p_txtList)
        m_doc.p_txtList->GetTagText(u"*coursemap", title);
    else
        title = LoadResString(IDS_MAP_TITLE);
    title.TrimRight(u"\r\n");
    CString plain;
    StripTags(title, &plain, 0);
    return plain;
}

void MapHeadWriter::LessonLocation() const
{
    Put(LessonLocationLine(m_name));
}

void MapHeadWriter::Write()
{
    // This has to come before the page script is written further down, as that script carries the
    // kind.
    m_doc.gen.iPageKind = 11;
    const CString title = Title();
    m_sk.WriteDocType(m_map, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", m_sk.HtmlOpenTag(CString(), 0), m_sk.HeadOpenTag(), title);
    Put(text);
    m_doc.WriteHeadBlock(m_map);
    const TemplateReader reader(m_doc.szProgDir);
    m_sk.ScriptOpen(m_map, 1);
    reader.CopyTemplate(m_map, u"css/roll.js");
    reader.CopyTemplate(m_map, u"css/browser.js");
    if (UsesLmsProfile(m_doc.gen.iReportMode))
        LessonLocation();
    m_sk.ScriptClose(m_map, 1);
    if (PagesNameCourse(m_doc.gen.iReportMode))
        m_doc.WriteCourseIdScript(m_map);
    if (Sheet())
        m_doc.WriteStyleLinks(m_map, 0);
    if (m_doc.p_htmlHead)
        Put(m_doc.p_htmlHead->GetText());
    m_sk.ScriptOpen(m_map, 1);
    m_doc.WritePagesScriptNoPos(m_map);
    m_sk.ScriptClose(m_map, 1);

    text.Format(u"%s\n%s class=\"map\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag());
    // The body tag waits unfinished in text while its attributes are gathered; nothing else may be
    // written until both go out together with the closing bracket.
    CString attrs = m_sk.BodyColorAttrs(nullptr, 0);
    if (UsesLmsProfile(m_doc.gen.iReportMode)) {
        CString lms;
        m_doc.ReadLmsBodyAttrs(lms);
        if (!lms.IsEmpty())
            CTovrin1Doc::MergeBodyAttrs(attrs, lms, attrs);
    }
    Put(text + attrs + u">\n");
    if (UsesLmsProfile(m_doc.gen.iReportMode)) {
        m_sk.ScriptOpen(m_map, 1);
        LessonLocation();
        m_sk.ScriptClose(m_map, 1);
        m_doc.WriteLmsBodyScript(m_map);
    }
    if (PagesNameCourse(m_doc.gen.iReportMode))
        m_doc.WriteCourseIdScript(m_map);
    m_sk.WriteOuterDiv(m_map, 1, m_name, 1);
    m_sk.WriteHeaderDiv(m_map, 1);
    m_sk.FontStart(m_map, 0);

    // MapHeadOpensList asks the same question to tell the tail which list is open. A change to
    // this choice has to be made there as well.
    if (StartsWithCourseTitle(m_doc))
        CourseTitleBlock();
    else
        m_doc.WriteTitleLine(m_map, title, 0);

    if (Sheet())
        Put(u"\n<ol class=\"toc\">\n");
    m_sk.FontStart(m_map, 0);
}

void MapHeadWriter::Logo() const
{
    const GenContext ctx = m_doc.PageContext();
    // The logo picture wins over the audio element. With neither, nothing is written.
    if (m_doc.p_logo1)
        m_doc.p_logo1->WriteHtml(m_map, ctx, 0, 1);
    else if (m_doc.p_audio1)
        m_doc.p_audio1->WriteHtml(m_map, ctx, 0, 1);
}

// With a style sheet four divisions are opened before the title: pagediv, main, coursetitle and
// txtblk. The last two close before the summary and main closes after it, so pagediv is still open
// when this method returns.
void MapHeadWriter::CourseTitleBlock() const
{
    if (Sheet())
        Put(u"<div style=\"clear:both\"></div>\n<div id=\"pagediv\">\n<div class=\"main\">\n");
    m_sk.FontStart(m_map, 0);
    if (Sheet())
        Put(u"\n<div class=\"coursetitle\"><div class=\"txtblk\">\n");

    // 0 centred, 1 title left and logo right, -1 logo left and title right.
    int align = 0;
    // An iAlign of 0 stays 0 and 1 stays 1, while every other value becomes -1. Without a logo
    // picture the block is centred, even if an audio element takes the logo's place.
    if (m_doc.p_logo1)
        align = m_doc.p_logo1->iAlign == 0 ? 0 : m_doc.p_logo1->iAlign == 1 ? 1 : -1;
    // Right-to-left languages swap the sides: 1 becomes -1 and the reverse, while a centred block
    // at 0 is unaffected.
    if (LoadResString(IDS_RTL_LANGUAGE) == u"1")
        align = -align;
    const cClassHead* head = m_doc.p_classHead;
    CString name = head ? head->szCourseName : CString();
    name.Replace(u"<CR>", u"\n");
    // The two copies differ only in the lower-case line break tag. A name with one upper-case and
    // one lower-case tag has one newline in name and two in nameBoth.
    CString nameBoth = name;
    nameBoth.Replace(u"<cr>", u"\n");
    const bool hasLogo = m_doc.p_logo1 || m_doc.p_audio1;
    // Given a null file, these calls return their markup as a string, so it can be set around the
    // title inside a format.
    const CString fontStart = m_sk.FontStart(nullptr, 0);
    const CString fontEnd = m_sk.FontEnd(nullptr, 0);
    // Each format passed in must hold exactly one string placeholder. The course name goes in as
    // an argument, so a percent sign in it is not read as a format.
    const auto titled = [&](const char16_t* format, const CString& text) {
        CString out;
        out.Format(format, fontStart + text + fontEnd);
        Put(out);
    };
    // Without a logo the wrapper is left out along with the content, so no empty division appears.
    const auto logo = [&](const char16_t* open, const char16_t* close) {
        if (!hasLogo)
            return;
        Put(open);
        Logo();
        Put(close);
    };

    // The table has two cells when title and logo stand side by side, and the step to the second
    // cell is written between them. A centred block keeps both in this one cell.
    if (!Block())
        Put(u"<table width=\"90%\"><tr><td>");
    // The title comes first here because cells fill in source order. For -1 the logo is written
    // first and the title follows in the second cell.
    if (align == 1) {
        titled(Sheet() ? u"<div class=\"txtleft\"><div class=\"title\">%s</div></div>"
                       : u"<center><h1><font size=\"+4\"><i>%s</i></font></h1></center>",
               name);
        if (!Block())
            Put(u"</td><td>");
    }
    if (Sheet()) {
        logo(align < 0 ? u"<div class=\"graphicleft\">" : align > 0 ? u"<div class=\"graphicright\">"
                                                                    : u"<div class=\"graphiccenter\">",
             u"</div>");
    } else {
        // The outer centre of a centred logo is closed by the title below it.
        if (align == 0)
            Put(u"<center>");
        logo(u"<center>", u"</center>");
    }
    if (align == 0) {
        // The form without a style sheet ends one more centre element than it begins. That one was
        // opened above whether or not there is a logo, so the pair matches in both cases.
        titled(Sheet() ? u"<div class=\"txtcenter\"><div class=\"title\">%s</div></div>"
                       : u"<br/><h1><font size=\"+4\"><i>%s</i></font></h1></center>",
               nameBoth);
    } else if (align < 0) {
        if (!Block())
            Put(u"</td><td>");
        if (Sheet())
            titled(u"<div class=\"txtright\"><div class=\"title\">%s</div></div>\n", nameBoth);
        else
            titled(u"<center><h1><font size=\"+4\"><i>%s</i></font></h1></center>\n", name);
    }
    if (!Block())
        Put(u"</td></tr></table>\n");
    // The list opened without a style sheet is left open on purpose: MapHeadOpensList reports it,
    // and the map's tail closes it.
    Put(Sheet() ? u"</div></div>\n" : u"<ul role=\"presentation\">\n");
    Summary();
    // Closes the main division; table layout opened none.
    if (Sheet())
        Put(u"</div>\n");
}

void MapHeadWriter::Summary() const
{
    // A course without a class head still gets the empty summary frame. As elsewhere, carriage
    // returns must go before the blank lines are looked for, or a pair of CRLF line ends would not
    // match.
    CString text = m_doc.p_classHead ? m_doc.p_classHead->szText : CString();
    text.Remove(u'\r');
    CollapseScriptBlankLines(text);
    text.Replace(u"\n\n", Sheet() && m_sk.IsPlainHtml() ? u"<p>" : u"<br/><br/>\n");
    if (Sheet())
        Put(u"<div id=\"summarydiv\" tabindex=\"0\"><div id=\"summaryspan\">\n" + text + u"\n</div></div>");
    else
        Put(u"<br/>\n" + text + u"\n");
}

// A link of a page in the chapter folder as the site root reaches it.
CString FromSiteRoot(const CString& link, const CString& folder)
{
    // One step up from the chapter folder is the site root, so "../map.htm" becomes "map.htm".
    if (link.Left(3) == u"../")
        return link.Mid(3);
    // The empty test comes first because the next one reads the first character. Fragments and
    // absolute references do not depend on the folder and stay unchanged.
    if (link.IsEmpty() || link[0] == u'#' || IsAbsoluteRef(link))
        return link;
    // The rest is relative to the chapter folder: "03int01.htm" in "int01" becomes
    // "int01/03int01.htm".
    return folder + u"/" + link;
}

} // namespace

bool MapHeadOpensList(const CTovrin1Doc& doc)
{
    // Each branch mirrors what the head wrote. The course title block opens its list only without
    // a style sheet, while for the title line the layout alone decides.
    if (StartsWithCourseTitle(doc))
        return doc.cssGen.iSheetMode == 0;
    return doc.cssGen.iLayout == 0;
}

void WriteChapterMapHead(CTovrin1Doc& doc, FILE* map)
{
    // The page script's links are the chapter's, relative to its folder;
    // the map lies at the site root.
    GenRunState& gen = doc.gen;
    // Copies are kept because the run's links are overwritten for the time of the call. They are
    // put back afterwards, so the chapter's own pages again get links relative to their folder; an
    // early return added in between would leave them with the map's.
    const CString next = gen.szNextLink;
    const CString prev = gen.szPrevLink;
    gen.szNextLink = FromSiteRoot(next, gen.szChapDir);
    gen.szPrevLink = FromSiteRoot(prev, gen.szChapDir);
    MapHeadWriter(doc, map).Write();
    gen.szNextLink = next;
    gen.szPrevLink = prev;
}

/*
 * Writes the common frame of the back-matter pages around content supplied by the caller. Open
 * chooses the output, Top writes everything down to the title line, Introduction adds the summary
 * block, and Close ends the markup and gives up the file. All of them write through m_file, so
 * they may run only between a successful Open that left Ready() true and Close. Whether a folder
 * was given decides how the page reaches the site root, and the run mode decides whether the file
 * is its own or shared.
 */
#include "generator/BackMatterPage.h"

#include "document/CTovrin1Doc.h"
#include "generator/LmsProfileLines.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

CString BackMatterText(const cTxtList* texts, CString cTxtList::*text, UINT fallback)
{
    // Only a missing record brings in the resource string; a site text that is present but empty
    // stays empty.
    CString value = texts ? texts->*text : LoadResString(fallback);
    value.TrimRight(u"\r\n");
    return value;
}

BackMatterPage::BackMatterPage(CTovrin1Doc& doc, const CString& folder, const Kind& kind)
    : RunModes(doc), m_doc(doc), m_sk(doc.Skeleton()), m_folder(folder), m_kind(kind),
      m_path((folder.IsEmpty() ? CString() : folder + u"/") + kind.stem + doc.gen.szExt)
{
}

bool BackMatterPage::Shared() const
{
    return Print() || Preview();
}

bool BackMatterPage::TitleList() const
{
    return !Block();
}

void BackMatterPage::Put(const CString& text) const
{
    WriteHtmlText(m_file, text);
}

int BackMatterPage::Open()
{
    m_doc.gen.iPageKind = m_kind.pageKind;
    if (Shared()) {
        // The glossary part of the printable document, or the preview page.
        m_file = m_doc.gen.fpGloss ? m_doc.gen.fpGloss : m_doc.gen.fpPrint;
        return 0;
    }
    // A frameless run writes its root pages again once the side bar they
    // carry is known: they are held until then, and take their place once.
    const bool writtenAgain = m_doc.gen.iFrameless > 0 && !InFolder();
    m_file = m_doc.OpenRunFile(writtenAgain ? m_doc.HeldPage(m_path) : m_path, "wb");
    return m_file ? 0 : -1;
}

CString BackMatterPage::Prepared(CString text) const
{
    // The order matters. Carriage returns go first so that a blank line is two adjacent newlines,
    // and scripts are collapsed before the replacement so that no break markup lands inside them.
    // In the break form, "a\r\n\r\nb" becomes a, two breaks, a newline and b.
    text.Remove(u'\r');
    CollapseScriptBlankLines(text);
    text.Replace(u"\n\n", Sheet() && m_sk.IsPlainHtml() ? u"\n<p>" : u"<br/><br/>\n");
    return text;
}

CString BackMatterPage::BodyAttrs(const cHead* pageHeading) const
{
    CString attrs = m_sk.BodyColorAttrs(nullptr, InFolder() ? 1 : 0);
    const int mode = m_doc.gen.iReportMode;
    CString own;
    if (UsesLmsProfile(mode))
        m_doc.ReadLmsBodyAttrs(own);
    if (pageHeading && !pageHeading->szText2.IsEmpty())
        CTovrin1Doc::MergeBodyAttrs(own, pageHeading->szText2, own);
    // Three layers come together: the LMS attributes, then the page heading's merged into them,
    // and the result merged into the layout's colours. The same string serves as input and output
    // of a merge.
    CTovrin1Doc::MergeBodyAttrs(attrs, own, attrs);
    attrs.Trim();
    return attrs;
}

void BackMatterPage::Top(const CString& title, const CString& heading, const cHead* pageHeading)
{
    // The root flag passed to the divisions is the opposite of this one: a page in folder "int01"
    // has upOne 1 and root flag 0, a page at the site root has 0 and 1.
    const int upOne = InFolder() ? 1 : 0;
    CString text;
    if (!Print()) {
        m_sk.WriteDocType(m_file, 0);
        CString plain;
        StripTags(title, &plain, 0);
        text.Format(u"%s\n%s\n<title>%s</title>\n", m_sk.HtmlOpenTag(pageHeading ? pageHeading->szText3 : CString(), upOne),
                    m_sk.HeadOpenTag(), plain);
        Put(text);
        m_doc.WriteHeadBlock(m_file);
        if (Sheet())
            m_doc.WriteStyleLinks(m_file, upOne);
        if (m_doc.p_htmlHead)
            Put(m_doc.p_htmlHead->GetText() + u"\n");
        if (pageHeading)
            Put(pageHeading->szText + u"\n");
        text.Format(u"%s\n%s class=\"%s\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag(), m_kind.stem);
        const CString attrs = BodyAttrs(pageHeading);
        Put(text + (attrs.IsEmpty() ? CString() : attrs + u" ") + u">\n");
    }

    // From here on a printable run writes too, since only the head and the body tag are left out
    // of the shared document.
    m_sk.ScriptOpen(m_file, 0);
    m_doc.WritePagesScriptNoPos(m_file);
    m_sk.ScriptClose(m_file, 0);
    const int mode = m_doc.gen.iReportMode;
    const bool lms = UsesLmsProfile(mode);
    if (lms)
        Put(m_sk.ScriptOpen(nullptr, 0) + LessonLocationLine(m_path) + m_sk.ScriptClose(nullptr, 0));
    if (PagesNameCourse(mode))
        m_doc.WriteCourseIdScript(m_file);
    if (lms)
        m_doc.WriteLmsBodyScript(m_file);

    m_sk.WriteOuterDiv(m_file, 1, m_path, upOne ? 0 : 1);
    if (Print()) {
        text.Format(u"<div class=\"%s\">\n<a name=\"%s\"></a>\n", m_kind.stem, m_kind.stem);
        Put(text);
    }
    m_sk.WriteHeaderDiv(m_file, upOne ? 0 : 1);
    m_sk.FontStart(m_file, 0);
    m_doc.WriteTitleLine(m_file, heading, upOne);
}

void BackMatterPage::Introduction(const CString& text, bool help)
{
    const CString prepared = Prepared(text);
    if (!Sheet()) {
        Put(help ? u"\n<p><b>" + prepared + u"</b></p><br/>\n" : u"<b>" + prepared + u"</b><br/>\n");
        return;
    }
    // The printable form uses classes where a page of its own uses ids, because an id may occur
    // only once in a document while a class may repeat.
    CString open;
    if (!Print())
        open = u"<div id=\"summarydiv\" tabindex=\"0\"><div id=\"summaryspan\">";
    else if (help)
        open = u"<div class=\"summarydiv\" tabindex=\"0\"><div class=\"summaryspan\">";
    else
        open = u"<div class=\"summarydiv\"><div class=\"summaryspan\">";
    Put((help ? u"\n" : u"") + open + prepared + u"</div></div>\n");
}

int BackMatterPage::Close()
{
    const int upOne = InFolder() ? 1 : 0;
    m_sk.FontEnd(m_file, 0);
    m_sk.ClosePage(m_file, m_path, upOne ? 0 : 1, Print(), !Print());
    // The shared file is flushed but not closed, as the run goes on using it. Clearing m_file
    // makes Ready() false again.
    if (Shared()) {
        std::fflush(m_file);
        m_file = nullptr;
        return 0;
    }
    return m_doc.CloseRunFile(m_file, m_path);
}

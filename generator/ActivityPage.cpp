/*
 * Writes the frame that the activity sub-pages share and keeps a second activity of the same kind
 * from overwriting the first. The constructor fixes the page's names from the page counter, and
 * Open then picks the output, either a file of its own or the run's shared one. Head, BodyStart,
 * SoundPlayers and End append to that output, and Close ends it. Open must succeed before anything
 * is written, and BodyStart and End must agree on the name and root flag they pass on. The two
 * free functions work on the element list and move the walk cursor in the run state.
 */
#include "generator/ActivityPage.h"

#include "document/CTovrin1Doc.h"
#include "generator/ChapterPageParts.h"
#include "generator/GraphSetSlots.h"
#include "generator/LmsProfileLines.h"
#include "generator/PageNames.h"
#include "generator/RunWalk.h"
#include "generator/SiteScriptNames.h"
#include "generator/SoundPlayer.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAudio.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/text/StripTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <algorithm>

namespace {

// The format takes the activity's name, then the page and chapter numbers as longs.
constexpr UINT IDS_SECOND_ACTIVITY = 23960;

} // namespace

ActivityPage::ActivityPage(CTovrin1Doc& doc, const ActivityKind& kind, char16_t letter)
    : RunModes(doc), m_doc(doc), m_gen(doc.gen), m_sk(doc.Skeleton()), m_kind(kind), m_letter(letter)
{
    // With iGenPage at 4 this gives 3. The clamp turns the -1 of a counter still at 0 into 0.
    m_number = std::max(0, doc.iGenPage - 1);
    m_folder = m_gen.szChapDir;
    m_file = PageFileName(m_number, m_folder, m_gen.szExt, m_letter);
    m_path = ChapterPagePath(m_folder, m_number, m_gen.szExt, m_letter);
    m_parent = PageFileName(m_number, m_folder, m_gen.szExt);
}

bool ActivityPage::ListOpen() const
{
    return !Block() && !Sheet();
}

void ActivityPage::Put(const CString& text) const
{
    WriteHtmlText(m_out, text);
}

bool ActivityPage::Open(UINT failId, const CString& suffix)
{
    // Printable and preview runs leave here before iPageKind is set, so the page kind of the run
    // around them stays as it was.
    if (!NormalRun()) {
        m_out = m_gen.fpPrint;
        return m_out != nullptr;
    }
    m_out = OpenFile(m_path, "wb");
    if (!m_out) {
        CString message;
        message.Format(LoadResString(failId), m_path);
        AfxMessageBox(message + suffix);
        m_gen.iFailed = 1;
        return false;
    }
    m_gen.iPageKind = m_kind.pageKind;
    return true;
}

int ActivityPage::Close(UINT failId, const CString& suffix)
{
    // Outside a normal run m_out is left set, because the shared file still belongs to the run. A
    // second call in a normal run finds m_out null and returns 0.
    if (!NormalRun() || !m_out)
        return 0;
    // The error flag has to be read before fclose, which ends the stream. The close is checked
    // too, since buffered bytes may fail only when they are flushed, and it runs even after a
    // failed write so that the file is released.
    const bool failed = std::ferror(m_out) != 0;
    const bool closeFailed = std::fclose(m_out) != 0;
    m_out = nullptr;
    if (!failed && !closeFailed)
        return 0;
    CString message;
    message.Format(LoadResString(failId), m_path);
    AfxMessageBox(message + suffix);
    m_gen.iFailed = 1;
    return -1;
}

void ActivityPage::Head(const CString& title, const cHead* heading)
{
    if (Print())
        return;
    m_sk.WriteDocType(m_out, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", m_sk.HtmlOpenTag(heading ? heading->szText3 : CString(), 1),
                m_sk.HeadOpenTag(), PlainText(title));
    Put(text);
    m_doc.WriteHeadBlock(m_out);
    if (Sheet())
        m_doc.WriteStyleLinks(m_out, 1);
    if (m_doc.p_htmlHead)
        Put(m_doc.p_htmlHead->GetText());
    if (heading && !heading->szText.IsEmpty())
        Put(heading->szText);
    text.Format(u"%s\n%s class=\"%s\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag(), m_kind.bodyClass);
    // The body tag is still open after its class attribute. The chapter's attributes go in next
    // and bodyClose ends the tag, so this order has to stay.
    Put(text + ChapterBodyAttrs(m_doc, heading) + m_kind.bodyClose);
    m_doc.WritePagesScript(m_out);
    m_doc.WritePageVisScript(m_out, 1);
    m_doc.WriteProgReqScript(m_out);

    // The up button's pictures, as the sub-page frame chooses them.
    const cGraphSet& set = m_doc.graphSetGen;
    // A file name counts only when it is longer than four characters, so a bare extension such as
    // ".gif" does not. The upbtn0 slot decides for both pictures, which keeps the pair from mixing
    // two button sets.
    const bool useUp = SlotFile(set, u"upbtn0").GetLength() > 4;
    const CString on = SlotFile(set, useUp ? u"upbtn1" : u"backbtn1");
    const CString off = SlotFile(set, useUp ? u"upbtn0" : u"backbtn0");
    CString preload = m_kind.preloadOpen;
    if (on.GetLength() > 3) {
        for (const char16_t* name : {u"img1", u"img3"})
            preload.AppendFormat(u"    %son = new Image();\n    %son.src = \"../images/%s\";\n", name, name,
                                 JsEscape(on));
        for (const char16_t* name : {u"img1", u"img3"})
            preload.AppendFormat(u"    %soff = new Image();\n    %soff.src = \"../images/%s\";\n", name, name,
                                 JsEscape(off));
    }
    // This brace closes the block that preloadOpen begins. It is written even when no picture was
    // added, so each kind's preloadOpen must leave exactly one brace open.
    preload += u"}\n";
    m_sk.ScriptOpen(m_out, 0);
    Put(preload);
    TemplateReader(m_doc.szProgDir).CopyTemplate(m_out, kRollScript);
    if (UsesLmsProfile(m_gen.iReportMode))
        Put(LessonLocationLine(m_path));
    m_sk.ScriptClose(m_out, 0);
    if (PagesNameCourse(m_gen.iReportMode))
        m_doc.WriteCourseIdScript(m_out);
}

void ActivityPage::BodyStart(bool playIt)
{
    const int atRoot = Print() ? 1 : 0;
    // End builds the same name and root flag again for ClosePage. Change both places together.
    const CString name = NormalRun() ? m_path : PrintAnchorName(m_number, m_folder, m_letter);
    if (UsesLmsProfile(m_gen.iReportMode) && !Print())
        m_doc.WriteLmsBodyScript(m_out);
    m_sk.WriteOuterDiv(m_out, 1, name, atRoot);
    if (playIt)
        PlayIt();
    if (Print()) {
        CString anchor;
        // The division opened here stays open for the activity's content; ClosePage, called from
        // End, ends it.
        anchor.Format(u"<div class=\"%s\">\n<a name=\"%s\"></a>\n", m_kind.bodyClass,
                      PrintAnchorName(m_number, m_folder, m_letter));
        Put(anchor);
    }
    m_sk.WriteHeaderDiv(m_out, atRoot);
    m_sk.FontStart(m_out, 0);
}

void ActivityPage::PlayIt() const
{
    if (!Print())
        m_doc.WritePlayItScript(m_out, u"../graphics/");
}

void ActivityPage::End(EndOrder order, const char16_t* listClose)
{
    const int atRoot = Print() ? 1 : 0;
    // Just one of the two FontEnd calls runs, before or after the list is closed, so that the
    // markup nests the way the page opened it.
    if (order == EndOrder::FontFirst)
        m_sk.FontEnd(m_out, 0);
    if (ListOpen())
        Put(listClose);
    if (order == EndOrder::ListFirst)
        m_sk.FontEnd(m_out, 0);
    m_sk.ClosePage(m_out, NormalRun() ? m_path : PrintAnchorName(m_number, m_folder, m_letter), atRoot, Print(), !Print());
}

void ActivityPage::SoundPlayers(const std::vector<const cAudio*>& slots) const
{
    if (Print())
        return;
    WriteSoundPlayers(m_doc, m_out, slots, false, m_folder, NormalRun());
}

bool RefuseSecondActivity(CTovrin1Doc& doc, int type, UINT nameId)
{
    const POSITION head = doc.gen.posGen;
    if (doc.iPreview || !head)
        return false;
    const CObList& list = doc.lstElem;
    bool second = false;
    POSITION back = head;
    // GetPrev returns the element at the position and then steps back. This first call steps off
    // the head itself, which would otherwise match its own type and be refused every time.
    list.GetPrev(back);
    while (back && !second) {
        const int kind = static_cast<const cElem*>(list.GetPrev(back))->GetType();
        // A page, chapter or class head ends the search before the kinds are compared. Going back
        // from a quiz over text to another quiz finds a second one; with a page head between them
        // it does not.
        if (kind == PAGEHEAD || kind == CHAPHEAD || kind == CLASSHEAD)
            break;
        second = kind == type;
    }
    if (!second)
        return false;
    CString message;
    message.Format(LoadResString(IDS_SECOND_ACTIVITY), LoadResString(nameId),
                   static_cast<long>(std::max(0, doc.iGenPage - 1)), static_cast<long>(doc.iGenChap));
    AfxMessageBox(message);
    // As the chapter writer passes over an excluded quiz or activity.
    const POSITION last =
        type == QZHEAD
            ? LastBeforeKinds(list, head, {CLASSHEAD, CHAPHEAD, PAGEHEAD, TMMHEAD, SBSHEAD, GLOSSHEAD, TRYHEAD, TSTHEAD,
                                           DDHEAD})
            : LastBeforeKinds(list, head, {CLASSHEAD, CHAPHEAD, PAGEHEAD, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, TSTHEAD,
                                           DDHEAD});
    // The skipped stretch of a quiz may run over further quiz heads but stops at a glossary head.
    // For the other kinds a quiz head stops it and a glossary head does not.
    LeaveWalkOn(doc, last);
    return true;
}

void LeaveWalkOn(CTovrin1Doc& doc, POSITION last)
{
    // Position and element pointer must move together, as both describe the same cursor. GetAt
    // needs a valid position, so a null one gives a null element.
    doc.gen.posGen = last;
    doc.gen.pElemGen = last ? static_cast<cElem*>(doc.lstElem.GetAt(last)) : nullptr;
}

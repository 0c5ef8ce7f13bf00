// The contents pass, run before any page is written: one walk over the
// course counts the pages for the progress window and the page scripts,
// numbers the chapters, records their flags and folder names, finds out
// whether a test needs the learner's login at the course's own test server,
// and in a printable run writes the printable contents into print2.tmp in
// the run's private folder,
// whose entries link to the anchors the page writers put into the
// printable document.

#include "document/CTovrin1Doc.h"
#include "generator/ChapterWalk.h"
#include "generator/DrillDownLinks.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/PageNames.h"
#include "generator/PrintBuffers.h"
#include "generator/SiteTagText.h"
#include "generator/TestSettingValues.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

#include <vector>

namespace {

// The elements of a test after its head, up to the next page or activity.
const cTstParm* TestParameters(const CObList& list, POSITION head)
{
    POSITION pos = head;
    list.GetNext(pos);
    const POSITION last = LastOfPagePart(list, head);
    while (pos) {
        const POSITION here = pos;
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        if (elem->GetType() == TSTPARM)
            return static_cast<const cTstParm*>(elem);
        // The type check comes before this comparison, so parameters that are the very last
        // element of the part are still found.
        if (here == last)
            break;
    }
    // CheckLogin reads null as "no settings that say otherwise" and carries on with the login
    // question.
    return nullptr;
}

// One activity or test page listed under its content page.
struct ContentsSubEntry {
    // A complete href value: "#" and an anchor name for what lies in the printable document, or
    // the escaped outside address of a drill-down.
    CString link;
    // Further attribute text for the link tag, set by DrillDownRule; it stays empty for the other
    // kinds of entry.
    CString target;
    CString title;
};

// Holds the state of one walk. The members below count and remember where the walk is, while the
// results go straight into the document's run state through m_run. The counters start at zero only
// by construction, so a new walk needs a new object.
class ContentsPass {
public:
    explicit ContentsPass(CTovrin1Doc& doc)
        : m_doc(doc), m_run(doc.gen), m_list(doc.lstElem), m_print(doc.iPrint != 0),
          m_divs(doc.cssGen.iSheetMode > 0), m_inclusion(RunInclusion(doc.iPrint, doc.p_printable))
    {
    }

    void Run(FILE* file);

private:
    void Chapter(const cChapHead& head, POSITION pos);
    void ChapterEntry(const cChapHead& head);
    void PageEntry(const cPageHead& page);
    void SubEntries(POSITION page);
    bool SubEntryOf(const cElem& elem, int drillDown, ContentsSubEntry& entry) const;
    void CheckLogin(POSITION test);
    void Write(const CString& text) { WriteHtmlText(m_file, text); }
    CString FontStart() const { return m_doc.Skeleton().FontStart(nullptr, 0); }
    CString FontEnd() const { return m_doc.Skeleton().FontEnd(nullptr, 0); }

    CTovrin1Doc& m_doc;
    GenRunState& m_run;
    const CObList& m_list;
    const bool m_print;
    // Chooses between nested ordered lists with classes (true) and plain headings with line breaks
    // (false). Each tag opened under one setting has to be closed under the same one, which is why
    // it is const.
    const bool m_divs;
    const PageInclusion m_inclusion;
    FILE* m_file = nullptr;

    // Counts from 1; 0 means that no chapter has been met yet. The chapter arrays in the run state
    // use this number, while GetChapPrint takes it less one.
    int m_chapter = 0;
    // Restarts at 0 with each chapter, so the first page of a chapter is 1.
    int m_page = 0;
    bool m_included = false;  // pages before the first chapter are no one's
    bool m_testChapter = false;  // the chapter's own tests-only flag
    bool m_listOpen = false;  // the last included chapter's page list
};

void ContentsPass::Run(FILE* file)
{
    m_file = file;
    if (m_print) {
        Write(FontStart());
        m_doc.WriteTitleLine(m_file, SiteTitle(m_doc.p_txtList, u"*coursemap", IDS_MAP_TITLE), 1);
        if (!m_divs)
            Write(u"\n<br/>\n");
    }
    // Chapter adds to the page and item totals, so figures left from an earlier run would be
    // counted in if they were not cleared here.
    m_run.iCoursePageNo = 0;
    m_run.iPageTotal = 0;
    m_run.iItemNo = 0;
    m_run.iItemTotal = 0;
    m_run.iChapPageNo = 0;
    m_run.iChapPageTotal = 0;
    m_run.iChapItemNo = 0;
    m_run.iChapItemTotal = 0;
    m_run.szChapText.Empty();
    m_run.szChapTitle.Empty();

    for (POSITION pos = m_list.GetHeadPosition(); pos;) {
        // GetNext moves pos on, but the chapter count, the page's sub-entries and the login check
        // start from the element's own position.
        const POSITION here = pos;
        const auto* elem = static_cast<const cElem*>(m_list.GetNext(pos));
        switch (elem->GetType()) {
        case CHAPHEAD:
            Chapter(*static_cast<const cChapHead*>(elem), here);
            break;
        case PAGEHEAD:
            // Counted before the inclusion test and for untitled pages too, since the number
            // becomes part of the page's anchor name.
            ++m_page;
            if (m_included)
                PageEntry(*static_cast<const cPageHead*>(elem));
            if (m_included)
                SubEntries(here);
            break;
        case TSTHEAD:
            // Done whatever m_included says: a test in a chapter left out of the printable
            // document can still set the login flag.
            CheckLogin(here);
            break;
        default:
            break;
        }
    }

    if (m_print) {
        if (m_divs) {
            // Without an included chapter no page list was opened, and there is none to close.
            if (m_listOpen)
                Write(u"</ol>\n");
            // The table layout's title line opened its list with a style
            // sheet too.
            if (m_doc.cssGen.iLayout == 0)
                Write(u"</ul>\n");
        } else {
            Write(u"<br/></ul>\n");
        }
        Write(FontEnd());
        m_doc.Skeleton().WriteFooterDiv(m_file, 1);
    }
}

// Records the chapter's number, flags and folder before deciding on inclusion, so a chapter left
// out of the print still has them and later chapters keep their numbers. The page counts and the
// contents entry follow for included chapters only.
void ContentsPass::Chapter(const cChapHead& head, POSITION pos)
{
    const int chapter = ++m_chapter;
    m_page = 0;
    m_run.iChapTestFlag[chapter] = head.iTestChap;
    m_run.iNoTitlePage[chapter] = head.iNoTitlePage;
    // The next chapter reads this flag to find its own number. With chapters 1 and 3 numbered and
    // 2 unnumbered, the display numbers are 1, 2 and 2; chapter 2 has its entry printed without
    // the number, so the reader sees 1 and then 2.
    m_run.iChapUnnumbered[chapter] = head.iNoChapNum;
    // An unnumbered chapter does not use up a number.
    m_run.iChapDispNo[chapter] =
        chapter == 1 ? 1 : m_run.iChapDispNo[chapter - 1] + (m_run.iChapUnnumbered[chapter - 1] ? 0 : 1);
    // A name of at least two characters is kept as it stands; anything shorter counts as not set
    // and is replaced by one made from the title and the chapter number.
    if (m_run.szChapFolder.Get(chapter).GetLength() < 2)
        m_run.szChapFolder.Set(chapter, CTovrin1Doc::ChapterFolderName(head.szTitle, chapter));
    // Only the chapter's own flag keeps its pages out of the list; a
    // tests-only course still lists them.
    m_testChapter = head.iTestChap != 0;
    // A chapter is left out only in a printable run whose settings exist and exclude it. Without
    // settings everything is printed.
    m_included = !m_print || !m_doc.p_printable || m_doc.p_printable->GetChapPrint(chapter - 1);
    if (!m_included)
        return;

    // Gives two counts that are kept apart: `progress` feeds the page totals and `all` the item
    // totals. m_inclusion makes the count follow what this run includes.
    const ChapterPages pages = CountChapterPages(m_list, pos, m_inclusion, m_run.iTestOnly);
    m_run.iPageTotal += pages.progress;
    m_run.iItemTotal += pages.all;
    // The course-level pages written before the first chapter show its
    // counts.
    if (chapter == 1) {
        // Set for chapter 1 alone, and left at zero when that chapter is not included, because the
        // method has returned by then.
        m_run.iChapPageTotal = pages.progress;
        m_run.iChapItemTotal = pages.all;
    }
    if (m_print)
        ChapterEntry(head);
}

void ContentsPass::ChapterEntry(const cChapHead& head)
{
    // The previous chapter's page list is closed here, when the next included chapter begins; Run
    // closes the last one.
    if (m_divs && m_listOpen)
        Write(u"</ol>\n");
    const int chapter = m_chapter;
    // The link goes to page 0 of the chapter's folder, the title page. A chapter marked as having
    // none gets its heading as plain text.
    const bool inSequence = head.iNoTitlePage == 0;
    CString entry = m_divs ? u"<li>" : u"<h2><i>";
    if (inSequence)
        entry.AppendFormat(u"<a href=\"#%s\">", PrintAnchorName(0, m_run.szChapFolder.Get(chapter)));
    if (m_divs)
        entry += u"<span class=\"nm1\">";
    if (!m_run.iChapUnnumbered[chapter])
        entry.AppendFormat(u"%ld. ", static_cast<long>(m_run.iChapDispNo[chapter]));
    if (m_divs)
        entry += u"</span>";
    entry += PlainText(head.szHeading);
    if (inSequence)
        entry += u"</a>";
    entry += m_divs ? u"<ol class=\"toc\">\n" : u"</i></h2>\n";
    Write(entry);
    // Remembers that the list opened just above is waiting for its end tag. The plain layout opens
    // no list, so there the flag stays false.
    m_listOpen = m_divs;
}

void ContentsPass::PageEntry(const cPageHead& page)
{
    // A tests-only chapter has its heading in the contents but no page lines; SubEntries can still
    // list its tests.
    if (!m_print || m_testChapter)
        return;
    const CString folder = m_run.szChapFolder.Get(m_chapter);
    // Pads one-digit page numbers in the plain layout, so that they take about the width of two
    // digits.
    if (!m_divs && m_page < 10)
        Write(u"&nbsp;");
    Write(u" \n");
    const CString title = PlainText(page.szTitle);
    // An untitled page gets no entry but has used up its number: if page 3 has no title, the list
    // goes from 2 to 4.
    if (title.IsEmpty())
        return;
    CString link;
    link.Format(u"<a href=\"#%s\">", PrintAnchorName(m_page, folder));
    const bool unnumbered = m_run.iChapUnnumbered[m_chapter] != 0;
    const long display = m_run.iChapDispNo[m_chapter];
    const long number = m_page;
    CString entry;
    // Page 4 of the chapter shown as 3 is listed as "3.4"; in an unnumbered chapter it is just
    // "4".
    if (m_divs && unnumbered)
        entry.Format(u"\n<li>%s<span class=\"nm2\">%ld</span> %s%s</li>\n", link, number, title, u"</a>");
    else if (m_divs)
        entry.Format(u"\n<li>%s<span class=\"nm2\">%ld.%ld</span> %s%s</li>\n", link, display, number, title,
                     u"</a>");
    else if (unnumbered)
        entry.Format(u"%s %ld %s%s  <br/>\n", link, number, title, u"</a>");
    else
        entry.Format(u"%s %ld.%ld %s%s  <br/>\n", link, display, number, title, u"</a>");
    Write(entry);
}

// Fills `entry` and returns true if the element belongs in the list. False covers both elements
// that are no activity and activities this run or chapter leaves out.
bool ContentsPass::SubEntryOf(const cElem& elem, int drillDown, ContentsSubEntry& entry) const
{
    const cTxtList* texts = m_doc.p_txtList;
    const CString folder = m_run.szChapFolder.Get(m_chapter);
    const auto anchor = [&](char16_t letter) { return u"#" + PrintAnchorName(m_page, folder, letter); };
    const auto titled = [](const CString& own, const CString& fallback) {
        return own.IsEmpty() ? fallback : own;
    };
    // A tests-only chapter drops its activities and quizzes from the list; the TSTHEAD case leaves
    // m_testChapter out of its condition on purpose of keeping tests.
    const bool activities = m_inclusion.activities && !m_testChapter;
    switch (elem.GetType()) {
    case QZHEAD:
        if (!m_inclusion.quizzes || m_testChapter)
            return false;
        entry.link = anchor(kQuizLetter);
        entry.title = titled(PlainText(static_cast<const cQzHead&>(elem).szTitle), ActivityKindTitle(texts, QZHEAD));
        return true;
    case TMMHEAD:
        if (!activities)
            return false;
        entry.link = anchor(kTellMoreLetter);
        entry.title = titled(PlainText(static_cast<const cTmmHead&>(elem).szTitle),
                             ActivityKindTitle(texts, TMMHEAD));
        return true;
    case SBSHEAD:
        if (!activities)
            return false;
        entry.link = anchor(kStepLetter);
        entry.title = titled(PlainText(static_cast<const cSbsHead&>(elem).szHeading),
                             ActivityKindTitle(texts, SBSHEAD));
        return true;
    case TRYHEAD:
        if (!activities)
            return false;
        entry.link = anchor(kTryLetter);
        entry.title = titled(PlainText(static_cast<const cTryHead&>(elem).szTitle),
                             ActivityKindTitle(texts, TRYHEAD));
        return true;
    case TSTHEAD:
        if (!m_inclusion.tests)
            return false;
        entry.link = anchor(kTestLetter);
        entry.title = titled(PlainText(static_cast<const cTstHead&>(elem).szText),
                             ActivityKindTitle(texts, TSTHEAD));
        return true;
    case DDHEAD: {
        if (!activities)
            return false;
        const auto& head = static_cast<const cDDHead&>(elem);
        char16_t letter = 0;
        // `drillDown` is the number of drill-downs counted before this one on the page, so the
        // first has 0. A letter that is still 0 afterwards means the target lies outside the
        // document, and the link becomes that address.
        if (!DrillDownRule(head, drillDown, m_run.iFrameless != 0, letter, entry.target))
            return false;
        entry.link = letter ? anchor(letter) : AttrEscape(head.OutsideAddress());
        entry.title = PlainText(head.szLabel);
        // Unlike the other kinds, a drill-down without a label gets a standard title only when the
        // course has no text list; otherwise the title stays empty.
        if (entry.title.IsEmpty() && !texts)
            entry.title = LoadResString(IDS_DRILL_DOWN);
        return true;
    }
    default:
        return false;
    }
}

void ContentsPass::SubEntries(POSITION page)
{
    if (!m_print || m_doc.graphSetGen.iOpt[kOptListActivities] != 1)
        return;
    // The entries are gathered first, so that a page without any gets no empty list.
    std::vector<ContentsSubEntry> entries;
    int drillDowns = 0;
    POSITION pos = page;
    m_list.GetNext(pos);
    while (pos) {
        const auto* elem = static_cast<const cElem*>(m_list.GetNext(pos));
        const int type = elem->GetType();
        if (type == PAGEHEAD || type == CHAPHEAD)
            break;
        // A fresh entry each time keeps one drill-down's target text from reaching the next entry.
        ContentsSubEntry entry;
        if (SubEntryOf(*elem, drillDowns, entry))
            entries.push_back(entry);
        // Raised after the call and also for drill-downs that were refused, so the index is the
        // place among the page's drill-downs and not among those listed.
        if (type == DDHEAD && m_inclusion.activities && !m_testChapter)
            ++drillDowns;
    }
    if (entries.empty())
        return;

    if (m_divs)
        Write(u"<ol class=\"toc1\">\n");
    const bool unnumbered = m_run.iChapUnnumbered[m_chapter] != 0;
    const long display = m_run.iChapDispNo[m_chapter];
    const long number = m_page;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const char16_t letter = static_cast<char16_t>(u'a' + n);
        CString lettered;
        CString numbered;
        // The second entry of page 4 becomes "3.4b" and "3.4.2" in the chapter shown as 3, and
        // "4b" and "4.2" in an unnumbered one. Both forms go into the line, in spans with classes
        // of their own.
        if (unnumbered) {
            lettered.Format(u"%ld%c", number, letter);
            numbered.Format(u"%ld.%ld", number, static_cast<long>(n + 1));
        } else {
            lettered.Format(u"%ld.%ld%c", display, number, letter);
            numbered.Format(u"%ld.%ld.%ld", display, number, static_cast<long>(n + 1));
        }
        CString line = m_divs ? u"<li>" : u"&nbsp;&nbsp;&nbsp;&nbsp;";
        line += FontStart();
        line.AppendFormat(u"<span class=\"sub2\"><a href=\"%s\" %s><span class=\"nm3\">%s&nbsp;</span>"
                          u"<span class=\"nm3let\">%s&nbsp;</span>%s</a></span>\n",
                          entries[n].link, entries[n].target, numbered, lettered, entries[n].title);
        line += FontEnd();
        line += m_divs ? u"</li>" : u"<br/>";
        Write(line);
    }
    if (m_divs)
        Write(u"</ol>\n");
}

void ContentsPass::CheckLogin(POSITION test)
{
    // The login matters only when the run reports to the course's own test server; otherwise the
    // flag is left as it was.
    const bool ownServer = OwnServerInUse(m_run.iReportMode, m_run.iSst);
    if (!ownServer)
        return;
    const cTstParm* parameters = TestParameters(m_list, test);
    if (parameters && parameters->iServerFlag == kTestGradedLocally)
        return;
    const auto* head = static_cast<const cTstHead*>(m_list.GetAt(test));
    const bool surveysLogIn = m_doc.p_regInfo && m_doc.p_regInfo->iRegOptA > 0;
    // A survey asks for a login only if the registration settings have iRegOptA above zero. One
    // test that qualifies is enough, as nothing in this pass sets the flag back.
    if (head->iSurvey == 0 || surveysLogIn)
        m_run.iSstLogin = 1;
}

} // namespace

// The file is opened in every run, printable or not, because the counting depends on it; a run
// that does not print leaves just the encoding mark in it. Returns -1 if the file cannot be
// opened, otherwise the result of closing it.
int CTovrin1Doc::GenPrintToc()
{
    // Without the file the pass counts nothing: the run goes on with what
    // it had.
    gen.fpPrint2 = OpenRunFile(RunBuffer(kPrintContentsBuffer), "wb");
    if (!gen.fpPrint2)
        return -1;
    WriteBom(gen.fpPrint2, iOutEncoding);
    ContentsPass(*this).Run(gen.fpPrint2);
    return CloseRunFile(gen.fpPrint2, kPrintContentsBuffer);
}

// One chapter's entry of the expandable side-bar tree: the chapter row, then
// its pages with their activities twice, as a layer script for browsers
// with document.layers and as an HTML branch that css/side.js shows and
// hides. Every piece also goes, root-relative, into gen.szSideHtml.

#include "document/CTovrin1Doc.h"

#include "generator/DrillDownLinks.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/PageNames.h"
#include "generator/SiteTagText.h"
#include "generator/StoredMarkup.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/SafeFileId.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

#include <vector>

namespace {

// Index into graphSetGen.szFile of the picture shown in the chapter and page triggers.
constexpr int kSlotPlus = 36;

// The kinds that end the search for a hiding heading in ReadActivities. HEAD is absent because it
// is the element searched for.
bool IsAnyHead(int type)
{
    switch (type) {
    case CHAPHEAD: case PAGEHEAD: case QZHEAD: case TMMHEAD: case SBSHEAD: case TRYHEAD: case TSTHEAD: case DDHEAD:
    case GLOSSHEAD: case FAQHEAD: case CONHEAD:
        return true;
    default:
        return false;
    }
}

// TSTHEAD is left out because a test counts as an activity only under conditions (iSst, test
// chapter) that the callers check themselves.
bool IsActivityHead(int type)
{
    return type == QZHEAD || type == TMMHEAD || type == SBSHEAD || type == TRYHEAD || type == DDHEAD;
}

// A label for a layer script string: apostrophes as entity references,
// then escaped for the string.
CString LayerText(const CString& text)
{
    // The replacement comes first, so JsEscape never meets an apostrophe: "Ohm's law" goes into it
    // as "Ohm&apos;s law". In the other order an escape added for the apostrophe could be left
    // standing before the entity.
    CString value = text;
    value.Replace(u"'", u"&apos;");
    return JsEscape(value);
}

// One activity under a page.
struct Activity {
    // Both passes write the label as the link text. The field k below is the zero-based place
    // among the page's activity and test heads, hidden ones counted, and gives both the letter and
    // the last part of the number.
    CString label;
    CString href;
    CString target;
    int k = 0;
};

// One page of the chapter as the tree lists it.
struct TreePage {
    // Counts every page head of the chapter from 1, listed or not, and is also what the page's
    // path is built from.
    int number = 0;
    CString label;
    // Pages that are not listed stay in the vector, and both passes skip them.
    bool listed = false;
    // Set when the scan met an activity. The list below can still be empty then, as hidden
    // activities are not stored.
    bool hasSubs = false;
    CString testName;  // a page whose test the server is asked for
    CString testHref;  // a test chapter's test page, graded in the page
    std::vector<Activity> activities;
};

// Builds one chapter's entry. Write puts out the chapter row, reads the pages once, and hands the
// same list to LayerPass and HtmlPass, so both versions show the same pages and numbers. It keeps
// references to the document and the file without owning either, and lives for a single call.
class TreeWriter {
public:
    TreeWriter(CTovrin1Doc& doc, int chapter, POSITION head, FILE* file)
        : m_doc(doc), m_chapter(chapter), m_head(head), m_file(file)
    {
        // The head must be the position of a chapter head, since the element is cast without a
        // check of its kind.
        const cChapHead* chapHead = static_cast<const cChapHead*>(doc.lstElem.GetAt(head));
        m_testChapter = chapHead->iTestChap != 0;
        m_unnumbered = doc.gen.iChapUnnumbered[chapter] != 0;
        // The number shown to readers. It is separate from m_chapter, which indexes the
        // per-chapter arrays and forms the ids and script names.
        m_display = doc.gen.iChapDispNo[chapter];
        // Without a p_lastGen the numbers count as switched off.
        m_numbers = doc.p_lastGen && doc.p_lastGen->iTextNumbers == 1;
        m_divs = doc.cssGen.iSheetMode > 0;
        m_listActivities = doc.graphSetGen.iOpt[kOptListActivities] == 1;
        m_folder = doc.gen.szChapFolder.Get(chapter);
        m_plus = doc.graphSetGen.szFile[kSlotPlus];
        m_fontStart = doc.Skeleton().FontStart(nullptr, 1);
        m_fontEnd = doc.Skeleton().FontEnd(nullptr, 1);
    }

    void Write();

private:
    // Output goes through here so that the file and szSideHtml stay in step. Pass whole tags:
    // RootRelative sees one piece at a time and could not recognise an address split between two
    // calls.
    void Put(const CString& text)
    {
        WriteHtmlText(m_file, text);
        m_doc.gen.szSideHtml += RootRelative(text);
    }
    std::vector<TreePage> ReadPages() const;
    void ReadActivities(POSITION pageHead, TreePage& page) const;
    // The page's own file. Activity and test pages use the same path function with a letter added.
    CString PageHref(int page) const { return ChapterPagePath(m_folder, page, m_doc.gen.szExt); }
    CString NumberSpan(const TreePage& page) const;
    CString SubmitHandler(const CString& testName) const;
    void LayerPass(const std::vector<TreePage>& pages);
    void HtmlPass(const std::vector<TreePage>& pages);
    CString TriggerCellOpen() const;
    CString PageTrigger(const TreePage& page) const;

    CTovrin1Doc& m_doc;
    int m_chapter;
    POSITION m_head;
    FILE* m_file;
    bool m_testChapter = false;
    bool m_unnumbered = false;
    int m_display = 0;
    bool m_numbers = false;
    bool m_divs = false;
    bool m_listActivities = false;
    CString m_folder;
    CString m_plus;
    CString m_fontStart;
    CString m_fontEnd;
};

// The request for a test the server makes. It goes on a link to "#": a
// link takes the focus and Enter runs its handler as a click does, and the
// test's name is no page to link to.
CString TreeWriter::SubmitHandler(const CString& testName) const
{
    // The name stands in a script string inside a double-quoted attribute, hence ScriptAttrEscape.
    // Returning false keeps the browser from following "#". The page must hold a form named
    // sidetest with the fields action and lesson_id. The blanks at both ends let callers append
    // the text directly after the href.
    CString handler;
    handler.Format(u" onClick=\"document.sidetest.action.value='gentest';document.sidetest.lesson_id.value='%s';"
                   u"document.sidetest.submit(); return false;\" ",
                   ScriptAttrEscape(testName));
    return handler;
}

CString TreeWriter::NumberSpan(const TreePage& page) const
{
    // With numbers off and no style sheet the number is dropped, except where the label is empty:
    // the link would then have no text to click. Among listed pages only one of a test chapter can
    // have an empty label.
    if (!m_numbers && !m_divs && !page.label.IsEmpty())
        return CString();
    // Display number 3 and page 2 give "3.2"; in an unnumbered chapter the same page gives "2".
    CString span;
    if (m_unnumbered)
        span.Format(u"<span class=\"nm1\">%ld&nbsp;</span>", static_cast<long>(page.number));
    else
        span.Format(u"<span class=\"nm1\">%ld.%ld&nbsp;</span>", static_cast<long>(m_display),
                    static_cast<long>(page.number));
    return span;
}

// Collects what stands between this page head and the next page or chapter head, in document
// order. ReadPages calls it only for listed pages of ordinary chapters in which it has met an
// activity or a test.
void TreeWriter::ReadActivities(POSITION pageHead, TreePage& page) const
{
    const CObList& list = m_doc.lstElem;
    const cTxtList* texts = m_doc.p_txtList;
    int k = 0;
    int drillDowns = 0;
    POSITION pos = pageHead;
    list.GetNext(pos);
    while (pos) {
        // GetNext moves pos past the element it returns, so the element's own position is kept for
        // the look-ahead below.
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        const int type = elem->GetType();
        if (type == PAGEHEAD || type == CHAPHEAD)
            break;
        if (!IsActivityHead(type) && type != TSTHEAD)
            continue;
        // A heading marked hidden right after the activity's head hides it.
        bool hidden = false;
        // The search runs on to the next head of a kind in IsAnyHead. A HEAD without the mark does
        // not end it, so a marked one further on still hides the activity. It uses its own
        // position and leaves the outer walk alone.
        for (POSITION next = here; next;) {
            list.GetNext(next);
            if (!next)
                break;
            const cElem* after = static_cast<const cElem*>(list.GetAt(next));
            if (IsAnyHead(after->GetType()))
                break;
            if (after->GetType() == HEAD && static_cast<const cHead*>(after)->iOption2 != 0) {
                hidden = true;
                break;
            }
        }
        Activity activity;
        // Counted before it is known whether the activity is shown, so hiding one does not
        // renumber the rest: if the first of two is hidden, the second still has k 1, letter b and
        // number 2.
        activity.k = k++;
        activity.target = u" target=\"hub\"";
        // Zero means the activity has no page of its own under the chapter, and no path is built
        // for it below.
        char16_t letter = 0;
        switch (type) {
        case TRYHEAD:
            activity.label = ActivityLabel(texts, static_cast<cTryHead*>(elem)->szTitle, TRYHEAD);
            letter = kTryLetter;
            break;
        case TMMHEAD:
            activity.label = ActivityLabel(texts, static_cast<cTmmHead*>(elem)->szTitle, TMMHEAD);
            letter = kTellMoreLetter;
            break;
        case QZHEAD:
            activity.label = ActivityLabel(texts, static_cast<cQzHead*>(elem)->szTitle, QZHEAD);
            letter = kQuizLetter;
            break;
        case SBSHEAD:
            activity.label = ActivityLabel(texts, static_cast<cSbsHead*>(elem)->szTitle, SBSHEAD);
            letter = kStepLetter;
            break;
        case DDHEAD: {
            const cDDHead* dd = static_cast<const cDDHead*>(elem);
            // A drill-down with an empty title gets the resource text only when the document has
            // no text list; otherwise the label stays empty.
            activity.label = PlainLine(dd->szTitle);
            if (activity.label.IsEmpty() && !texts)
                activity.label = LoadResString(IDS_DRILL_DOWN);
            CString target;
            // DrillDownRule fills in letter and target. The counter advances for refused
            // drill-downs too, so each is judged by its place on the page. An accepted one without
            // a letter links to its outside address.
            if (!DrillDownRule(*dd, drillDowns++, m_doc.gen.iFrameless != 0, letter, target))
                hidden = true;  // the page writer refuses it and says so
            else if (!letter)
                activity.href = dd->OutsideAddress();
            // An empty target keeps the "hub" frame set above.
            if (!target.IsEmpty())
                activity.target = target;
            break;
        }
        case TSTHEAD:
            activity.label = ActivityLabel(texts, static_cast<cTstHead*>(elem)->szText, TSTHEAD);
            letter = kTestLetter;
            // With iSst 2 the test gets no entry among the activities. ReadPages agrees: such a
            // test alone does not mark an ordinary page as having any.
            if (m_doc.gen.iSst == 2)
                hidden = true;
            break;
        default:
            break;
        }
        // Builds the address from page number and letter; drill-downs that point outside skip this
        // and keep the address set in their case.
        if (letter)
            activity.href = ChapterPagePath(m_folder, page.number, m_doc.gen.szExt, letter);
        if (!hidden)
            page.activities.push_back(activity);
    }
}

// Returns one entry for each page head up to the next chapter head, including pages that will not
// be listed, and decides for each whether it is listed, what it is called and whether it has a
// branch.
std::vector<TreePage> TreeWriter::ReadPages() const
{
    const CObList& list = m_doc.lstElem;
    std::vector<TreePage> pages;
    int number = 0;
    POSITION pos = m_head;
    list.GetNext(pos);
    while (pos) {
        const POSITION pageHead = pos;
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->GetType() == CHAPHEAD)
            break;
        if (elem->GetType() != PAGEHEAD)
            continue;
        TreePage page;
        // Raised for every page head, so a hidden page leaves a gap in the numbers shown instead
        // of shifting the paths of the pages after it.
        page.number = ++number;
        page.label = PlainLine(static_cast<cPageHead*>(elem)->szTitle);
        bool hidden = false;
        bool marked = false;
        // With the option off nothing is scanned, so hidden and marked stay false: an ordinary
        // page is then listed by its label alone, and a test chapter's pages are not listed.
        if (m_listActivities) {
            bool activityMet = false;
            bool headingMet = false;
            // Starts from pos, which already stands behind the page head, and uses a copy so that
            // the outer walk still visits every element.
            for (POSITION scan = pos; scan;) {
                cElem* inner = static_cast<cElem*>(list.GetNext(scan));
                const int type = inner->GetType();
                if (type == PAGEHEAD || type == CHAPHEAD)
                    break;
                // Only the first HEAD counts, and only if no test head came before it. This is
                // narrower than the search in ReadActivities, where any HEAD up to the next head
                // can hide.
                if (type == HEAD && !headingMet && !activityMet) {
                    headingMet = true;
                    if (static_cast<const cHead*>(inner)->iOption2 != 0) {
                        hidden = true;
                        break;
                    }
                } else if (IsActivityHead(type) && !m_testChapter) {
                    // One activity settles the question; ReadActivities later walks the page again
                    // to collect them all.
                    marked = true;
                    break;
                } else if (type == TSTHEAD) {
                    activityMet = true;
                    if (m_testChapter) {
                        // In a test chapter the entry is named after the test, not after the page
                        // that holds it.
                        page.label = PlainLine(static_cast<cTstHead*>(inner)->szText);
                        if (m_doc.gen.iSst != 2)
                            page.testHref = ChapterPagePath(m_folder, page.number, m_doc.gen.szExt, kTestLetter);
                    }
                    // With iSst 2 the scan goes on past the test head, because a test chapter's
                    // page is marked only when the TSTPARM with the test's name is found.
                    if (m_doc.gen.iSst != 2) {
                        marked = true;
                        break;
                    }
                } else if (type == TSTPARM && m_testChapter && m_doc.gen.iSst == 2) {
                    // This name goes into the request form through SubmitHandler, and its presence
                    // makes both passes write a request instead of a link.
                    page.testName = SafeFileId(static_cast<cTstParm*>(inner)->GetTestName());
                    marked = true;
                    break;
                }
            }
        }
        // A hiding heading outranks everything. Otherwise a test chapter lists a page only when
        // its test was found, and an ordinary chapter lists any page with a label.
        if (hidden)
            page.listed = false;
        else if (m_testChapter)
            page.listed = marked;
        else
            page.listed = !page.label.IsEmpty();
        // Test chapters never get here, so their pages have no branches and their entries stay one
        // level deep.
        if (page.listed && !m_testChapter && marked) {
            ReadActivities(pageHead, page);
            page.hasSubs = true;
        }
        pages.push_back(page);
    }
    return pages;
}

// A test chapter's entry stands in this cell itself.
CString TreeWriter::TriggerCellOpen() const
{
    // The cell is left open. PageTrigger closes it for ordinary pages; a test chapter's entry is
    // written into it and closed at the end of the row in HtmlPass.
    return m_divs ? u"<td class=\"sidetri\">" : u"<td class=\"sidetri\" style=\"vertical-align:top\">";
}

CString TreeWriter::PageTrigger(const TreePage& page) const
{
    CString cell = TriggerCellOpen();
    // The empty cell keeps the page links of all rows in the same column.
    if (!page.hasSubs)
        return cell + u"</td>";
    const long n = m_chapter;
    const long p = page.number;
    // Chapter 4, page 2 gives the id trigger4_2, the picture name img44_2 and the swap1 key 4_2,
    // which matches the id branch4_2 that HtmlPass gives the hidden block. Change these names only
    // together. The 1 marks the page level; the chapter's trigger passes 0.
    cell.AppendFormat(u"<span class=\"trigger\" id=\"trigger%ld_%ld\" onClick=\"swap1('%ld_%ld',1);return false;\">"
                      u"<img alt=\"\" name=\"img4%ld_%ld\" src=\"images/%s\" %s /></span></td>",
                      n, p, n, p, n, p, AttrEscape(m_plus), m_divs ? u"" : u"style=\"border:none;\"");
    return cell;
}

// Writes the script for browsers with document.layers, one call per entry. It ends by opening the
// chapter's HTML block, which HtmlPass fills and closes, so the two passes must run in this order,
// one after the other.
void TreeWriter::LayerPass(const std::vector<TreePage>& pages)
{
    const PageSkeleton& skeleton = m_doc.Skeleton();
    const long n = m_chapter;
    CString text;
    // The brace opened here is closed after the commit call at the end of the pass.
    text.Format(u"if (document.layers)\n  {\n    var branch%ld = new createLayer('%ld','',0);\n", n, n);
    Put(skeleton.ScriptOpen(nullptr, 1) + text);
    for (const TreePage& page : pages) {
        if (!page.listed)
            continue;
        const long p = page.number;
        // Everything below lands in single-quoted script strings, so labels and font tags are
        // escaped for that. The number span needs none: it holds only digits, dots and markup with
        // double quotes.
        const CString label = LayerText(page.label);
        const CString fontStart = JsEscape(m_fontStart);
        const CString fontEnd = JsEscape(m_fontEnd);
        const CString number = NumberSpan(page);
        if (m_testChapter && !page.testName.IsEmpty()) {
            // The handler is full of apostrophes, so the whole of it is escaped, not just the name
            // in it.
            text.Format(u"branch%ld.addLine('<span class=\"sub1\" visibility=\"hide\"><a href=\"#\"%s>%s%s%s<span "
                        u"class=\"sidebut2\">%s</span></a></span>','%ld_%ld');\n",
                        n, JsEscape(SubmitHandler(page.testName)), fontStart, number, fontEnd, label, n, p);
        } else if (m_testChapter) {
            // Made here and not by NumberSpan, so this kind of entry shows its number even when
            // numbers are switched off.
            CString pageNumber;
            if (m_unnumbered)
                pageNumber.Format(u"%ld", p);
            else
                pageNumber.Format(u"%ld.%ld", static_cast<long>(m_display), p);
            // AttrEscape has to come before JsEscape: the browser undoes the script string first
            // and reads the attribute afterwards.
            text.Format(u"branch%ld.addLine('<span class=\"sub2\"><a href=\"%s\" %s>%s<span class=\"nm1\">%s&nbsp;"
                        u"</span><span class=\"sidebut2\">%s%s</span></a></span>','%ld_%ld');\n",
                        n, JsEscape(AttrEscape(page.testHref)), u" target=\"hub\"", fontStart, pageNumber,
                        label, fontEnd, n, p);
        } else {
            // Pages with a branch use addLineP in place of addLine; the branch itself is attached
            // by addSub further down.
            text.Format(u"branch%ld.%s('<span class=\"sub1\" visibility=\"hide\"><a href=\"%s\"  target=\"hub\">%s%s%s"
                        u"<span class=\"sidebut2\">%s</span></a></span>','%ld_%ld');\n",
                        n, page.hasSubs ? u"addLineP" : u"addLine", JsEscape(AttrEscape(PageHref(page.number))),
                        fontStart, number, fontEnd, label, n, p);
        }
        Put(text);
        if (!page.hasSubs)
            continue;
        // For chapter 4, page 2 this declares branch4_2 and attaches it to branch4. It must
        // precede the activity lines, which are added to that variable.
        text.Format(u"  var branch%ld_%ld = new createLayer('%ld_%ld','',1);\n   branch%ld.addSub(branch%ld_%ld);\n", n,
                    p, n, p, n, n, p);
        Put(text);
        for (const Activity& activity : page.activities) {
            CString numberText;
            CString letterText;
            const char16_t letter = static_cast<char16_t>(u'a' + activity.k);
            // Display number 3, page 2 and k 1 give "3.2.2" and "3.2b"; an unnumbered chapter
            // gives "2.2" and "2b".
            if (m_unnumbered) {
                numberText.Format(u"%ld.%ld", p, static_cast<long>(activity.k + 1));
                letterText.Format(u"%ld%c", p, letter);
            } else {
                numberText.Format(u"%ld.%ld.%ld", static_cast<long>(m_display), p, static_cast<long>(activity.k + 1));
                letterText.Format(u"%ld.%ld%c", static_cast<long>(m_display), p, letter);
            }
            // Only the digits go; the letter form is still written.
            if (!m_numbers && !m_divs)
                numberText.Empty();
            text.Format(u"branch%ld_%ld.addLine('<span class=\"sub2\"><a href=\"%s\"  %s>%s<span class=\"nm2\">%s&nbsp;"
                        u"</span><span class=\"nm2let\">%s</span>%s%s</a></span>');\n",
                        n, p, JsEscape(AttrEscape(activity.href)), activity.target, fontStart, numberText,
                        letterText, LayerText(activity.label), fontEnd);
            Put(text);
        }
    }
    // The commit comes after all lines have been added. The block opened here starts hidden, and
    // its id is the chapter's swap1 key with "branch" before it.
    text.Format(u"  branch%ld.commit();\n}\n%s<div id='branch%ld' class='sublevel1' style=\"display:none\">\n", n,
                skeleton.ScriptClose(nullptr, 1), n);
    Put(text);
}

// Writes the listed pages as table rows into the block LayerPass has opened, with each page's
// activities in a nested hidden block.
void TreeWriter::HtmlPass(const std::vector<TreePage>& pages)
{
    const long n = m_chapter;
    bool opened = false;
    CString text;
    for (const TreePage& page : pages) {
        if (!page.listed)
            continue;
        // The table is opened at the first listed page, so a chapter whose pages are all unlisted
        // gets an empty block and no empty table.
        if (!opened) {
            Put(u"<table class=\"branch\">");
            opened = true;
        }
        const long p = page.number;
        const CString number = NumberSpan(page);
        // Both kinds of test entry go into the trigger cell itself, so their rows have one cell
        // where ordinary rows have two.
        if (m_testChapter && !page.testName.IsEmpty()) {
            text = u"<tr>" + TriggerCellOpen();
            text += u"<span class=\"sub1\"><a href=\"#\"" + SubmitHandler(page.testName) + u">" + m_fontStart +
                    number + u"<span class=\"sidebut2\">" + page.label + u"</span></a></span>" + m_fontEnd;
        } else if (m_testChapter) {
            text = u"<tr>" + TriggerCellOpen();
            text.AppendFormat(u"<span class=\"sub2\"><a href=\"%s\" %s>%s", AttrEscape(page.testHref),
                              u" target=\"hub\"", m_fontStart);
            if (m_unnumbered)
                text.AppendFormat(u"<span class=\"nm3\">%ld&nbsp;</span><span class=\"sidebut2\">%s%s</span></a>"
                                  u"</span><br class=\"sublevel2\"/>\n",
                                  p, page.label, m_fontEnd);
            else
                text.AppendFormat(u"<span class=\"nm3\">%ld.%ld&nbsp;</span><span class=\"sidebut2\">%s%s</span></a>"
                                  u"</span><br class=\"sublevel2\" />\n",
                                  static_cast<long>(m_display), p, page.label, m_fontEnd);
        } else {
            // PageTrigger delivers a complete first cell. The second cell, opened next, stays open
            // so that the activity block falls under the page's link.
            text = u"<tr>" + PageTrigger(page);
            text.AppendFormat(u"<td class=\"sidebut\"><span class=\"sub1\"><a href=\"%s\" target=\"hub\">",
                              AttrEscape(PageHref(page.number)));
            text += m_fontStart + number + u"<span class=\"sidebut2\">" + page.label + u"</span></a></span>" +
                    m_fontEnd;
        }
        Put(text);
        if (page.hasSubs) {
            // The id must match the key in PageTrigger, or the click would find no block to show.
            text.Format(u"<div id='branch%ld_%ld' class='sublevel2' STYLE='display:none;'>", n, p);
            Put(text);
            for (const Activity& activity : page.activities) {
                const char16_t letter = static_cast<char16_t>(u'a' + activity.k);
                // Numbers start at 1 while letters start at k 0, so k 1 appears as 2 and as b.
                const long k1 = activity.k + 1;
                text.Format(u"<span class=\"sub2\"><a href=\"%s\" %s>%s", AttrEscape(activity.href), activity.target,
                            m_fontStart);
                if (m_unnumbered)
                    text.AppendFormat(u"<span class=\"nm3\">%ld.%ld&nbsp;</span><span class=\"nm3let\">%ld%c&nbsp;"
                                      u"</span>%s%s</a></span><br class=\"sublevel2\"/>\n",
                                      p, k1, p, letter, activity.label, m_fontEnd);
                else
                    text.AppendFormat(u"<span class=\"nm3\">%ld.%ld.%ld&nbsp;</span><span class=\"nm3let\">%ld.%ld%c"
                                      u"&nbsp;</span>%s%s</a></span><br class=\"sublevel2\"/>",
                                      static_cast<long>(m_display), p, k1, static_cast<long>(m_display), p, letter,
                                      activity.label, m_fontEnd);
                Put(text);
            }
            Put(u"</div>");
        }
        // Closes the cell left open by whichever branch above wrote the entry.
        Put(u"</td></tr>\n");
    }
    if (opened)
        Put(u"</table><!-- class=\"branch\" -->");
    // Closes the block LayerPass opened, so it is written even when no table was.
    Put(u"</div>\n");
}

void TreeWriter::Write()
{
    const CObList& list = m_doc.lstElem;
    const cChapHead* head = static_cast<const cChapHead*>(list.GetAt(m_head));

    // Any page head counts, listed or not, so the chapter can have a trigger although its branch
    // turns out empty.
    bool hasPages = false;
    POSITION pos = m_head;
    list.GetNext(pos);
    while (pos) {
        const int type = static_cast<const cElem*>(list.GetNext(pos))->GetType();
        if (type == CHAPHEAD)
            break;
        if (type == PAGEHEAD) {
            hasPages = true;
            break;
        }
    }

    // The chapter's link: its first page, or a test the server is asked for.
    const int savedChapter = m_doc.iGenChap;
    // iGenChap names this chapter just for the GetNavLinks call and is put back right after, so
    // the caller's chapter is unchanged.
    m_doc.iGenChap = m_chapter;
    CTovrin1Doc::NavLinks links;
    m_doc.GetNavLinks(m_head, 5, u"sidebar" + m_doc.gen.szExt, links);
    m_doc.iGenChap = savedChapter;
    // These two stay set in the document after the call, even when the method returns early below.
    m_doc.gen.szNextLink = links.next;
    m_doc.gen.iNextIsSst = links.nextIsSst;
    CString request;
    // When the test is requested through the form there is no page to link to, so the stored link
    // is emptied and the row uses the handler instead.
    if (links.nextIsSst && OwnServerMakesTests(m_doc.gen.iReportMode, m_doc.gen.iSst)) {
        request = SubmitHandler(links.testName);
        m_doc.gen.szNextLink.Empty();
    }

    // A copy, because Trim changes the string it is called on; the row below writes the head's own
    // title as it stands.
    CString title = head->szTitle;
    // A test chapter with no title page and a blank title gets no row at all, and its pages are
    // left out with it.
    if (m_testChapter && head->iNoTitlePage && title.Trim().IsEmpty())
        return;

    const long n = m_chapter;
    // The first cell holds the chapter's trigger, or stays empty without pages so that the title
    // keeps its column.
    CString text = u"<tr>";
    if (hasPages && !m_divs)
        text.AppendFormat(u"<td style=\"vertical-align:top\" class=\"sidetd\"><span class=\"sidetri\"><span "
                          u"id=\"trigger%ld\" class=\"trigger\" onClick=\"swap1('%ld',0);return false;\"><img alt=\"\" "
                          u"name=\"img4%ld\" src=\"images/%s\" border=\"0\" /></span></span></td>",
                          n, n, n, AttrEscape(m_plus));
    else if (hasPages)
        text.AppendFormat(u"<td class=\"sidetd\"><span class=\"sidetri\"><span id=\"trigger%ld\" class=\"trigger\" "
                          u"onclick=\"swap1('%ld',0);return false;\"><img alt=\"\" name=\"img4%ld\" src=\"images/%s\" "
                          u"/></span></span></td>",
                          n, n, n, AttrEscape(m_plus));
    else
        text += u"<td class=\"sidetd\"><span class=\"sidetri\"></span></td>";
    text += m_divs ? u"<td " : u"<td style=\"vertical-align:top\" ";
    text += u"><span class=\"sidebut\">";
    // The request carries its own onClick, so the href is only "#"; otherwise the link goes to the
    // address GetNavLinks found.
    if (!request.IsEmpty())
        text += u"<a href=\"#\"" + request + u" target=\"hub\">";
    else
        text.AppendFormat(u"<a href=\"%s\" target=\"hub\">", AttrEscape(links.next));
    if (!m_divs)
        text += u"<b>";
    text += m_fontStart;
    if (m_numbers && !m_unnumbered)
        // In table layout the row is bold already.
        text.AppendFormat(m_divs ? u"<span class=\"nm0\">%ld. </span>" : u"&nbsp;%ld.",
                          static_cast<long>(m_display));
    text += u"<span class=\"sidebut2\">" + head->szTitle + u"</span>" + m_fontEnd;
    if (!m_divs)
        text += u"</b>";
    // Ends the title row and starts a second one whose last cell stays open to hold both versions
    // of the branch.
    text += u"</a></span></td></tr><tr class=\"sidesub\"><td class=\"sidesub sidetri\"></td><td class=\"sidesub "
            u"sidesub2\">\n";
    Put(text);

    if (hasPages) {
        // Read once and given to both passes, LayerPass first because it opens the block that
        // HtmlPass closes.
        const std::vector<TreePage> pages = ReadPages();
        LayerPass(pages);
        HtmlPass(pages);
    }
    // Closes the second row, with or without pages in it.
    Put(u"</td></tr>\n");
}

} // namespace

void CTovrin1Doc::WriteSideTree(int chapter, POSITION head, FILE* file)
{
    // TreeWriter reads the element at head as soon as it is constructed, so a null head has to be
    // turned away here; nothing is written then.
    if (!head || !file)
        return;
    TreeWriter(*this, chapter, head, file).Write();
}

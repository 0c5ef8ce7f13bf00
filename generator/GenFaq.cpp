// The page of frequently asked questions: the FAQ's heading and
// introduction, the categories as links to their sections, the questions
// as links to their answers, and the answers, each under its category.
// Written at the site root, or into a chapter folder when every chapter is
// a learning-management unit of its own; printable and preview runs write
// it into the file the run gives.
//
// Headings, categories, questions and answers are the author's HTML and go
// in as written.

#include "document/CTovrin1Doc.h"

#include "generator/BackMatterPage.h"
#include "generator/MenuButtons.h"
#include "generator/RunModes.h"
#include "generator/RunWalk.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "platform/core/Resources.h"

#include <utility>
#include <vector>

namespace {

constexpr UINT IDS_ANSWER_LABEL = 14546;
constexpr UINT IDS_FAQ_TITLE = 14570;
constexpr UINT IDS_CATEGORIES = 14571;
constexpr UINT IDS_QUESTIONS = 14572;
constexpr UINT IDS_ANSWERS = 14573;
constexpr UINT IDS_FAQ_INTRO = 14575;

constexpr BackMatterPage::Kind kFaqPage = {u"faqs", 13};

// The graphics-set slot of the question picture of table layout.
constexpr std::size_t kSlotQuestion = 24;

// The FAQ's elements in list order: its categories and questions.
struct FaqItem {
    // Exactly one of the two pointers is set. The loops test the category first and then use the
    // question without a null check, so an item with neither would crash them.
    const cFaqCat* category = nullptr;
    const cFaqQuest* question = nullptr;
};

// Goes over the same items three times, and the links work only because the passes count alike.
// CATn is linked in Categories and anchored in Questions; QUESTn is linked in Questions and
// anchored in Answers. A change to what one pass skips or how it counts must be made in its
// partner too.
class FaqWriter : private RunModes {
public:
    // The document and the FAQ head are held by reference and must outlive the writer; the items
    // are taken over.
    FaqWriter(CTovrin1Doc& doc, const CString& folder, const cFaqHead& head, std::vector<FaqItem> items)
        : RunModes(doc), m_doc(doc), m_page(doc, folder, kFaqPage), m_head(head), m_items(std::move(items))
    {
    }

    // The page written: 1 when it holds a text of its own, 0 when not, -1
    // when it could not be written.
    int Write(const cHead* heading);

private:
    void Put(const CString& text) const { m_page.Put(text); }
    CString Text(CString cTxtList::*text, UINT fallback) const { return BackMatterText(m_doc.p_txtList, text, fallback); }
    // Questions and Answers both filter by this test, which keeps their QUEST numbers in step. A
    // question with visible text in either part is listed; one blank in both takes no number.
    static bool Listed(const cFaqQuest& question)
    {
        return HasVisibleText(question.szQuestion) || HasVisibleText(question.szAnswer);
    }
    CString QuestionPicture() const;

    void Categories();
    void Questions();
    void Answers();

    CTovrin1Doc& m_doc;
    BackMatterPage m_page;
    const cFaqHead& m_head;
    const std::vector<FaqItem> m_items;
};

// The path is relative to the page: a page in a chapter folder gets "../images/q.png" and one at
// the root "images/q.png" when the graphics set names no picture. The name is escaped because it
// goes into a src attribute.
CString FaqWriter::QuestionPicture() const
{
    const CString& name = m_doc.graphSetGen.szFile[kSlotQuestion];
    return (m_page.InFolder() ? u"../images/" : u"images/") + AttrEscape(name.IsEmpty() ? CString(u"q.png") : name);
}

void FaqWriter::Categories()
{
    // Counts named categories only, from 1. With "General", a blank name and "Billing", the links
    // are CAT1 and CAT2.
    long number = 0;
    for (const FaqItem& item : m_items) {
        if (!item.category || !HasVisibleText(item.category->szName))
            continue;
        CString text;
        // The section heading is written together with the first named category, so an FAQ without
        // any gets no categories section.
        if (++number == 1)
            text.Format(Sheet() ? u"<h1 class=\"cat\">%s</h1>\n" : u"<center><h2>%s</h2>\n</center><br/>\n",
                        Text(&cTxtList::categories, IDS_CATEGORIES));
        text.AppendFormat(Sheet() ? u"<h2 class=\"cat\"><a href=\"#CAT%ld\" accesskey=\"%ld\" >%s</a></h2>\n"
                                  : u"<br/><h3><a href=\"#CAT%ld\" accesskey=\"%ld\" >%s</a></h3><br/>",
                          number, number, m_page.Prepared(item.category->szName));
        Put(text);
    }
}

void FaqWriter::Questions()
{
    CString text;
    text.Format(Sheet() ? u"<h1 class=\"quest\">%s</h1>\n" : u"<center><h2>%s</h2>\n    </center><br/>\n",
                Text(&cTxtList::faqquestions, IDS_QUESTIONS));
    Put(text);
    // In sheet layout one list is open at all times from here on: each named category closes it
    // and opens the next, and the end of the method closes the last. If the first item is a named
    // category, this first list stays empty.
    if (Sheet())
        Put(u"\n<ol class=\"quest\">\n");
    const CString picture = QuestionPicture();
    // Must follow the count in Categories, which skips the same blank names and also gives its
    // first category 1.
    long category = 0;
    // Question numbers start at 0 and run on across categories, so the second category's first
    // question does not begin again at QUEST0.
    long number = 0;
    for (const FaqItem& item : m_items) {
        if (item.category) {
            if (!HasVisibleText(item.category->szName))
                continue;
            ++category;
            if (Sheet())
                text.Format(u"\n</ol><h2 class=\"cat\"><a name=\"CAT%ld\"></a>%s</h2>\n\n<ol class=\"quest\">", category,
                            m_page.Prepared(item.category->szName));
            else
                text.Format(u"<br/><h3><a name=\"CAT%ld\"></a>%s</h3><br/>", category,
                            m_page.Prepared(item.category->szName));
            Put(text);
            continue;
        }
        if (!Listed(*item.question))
            continue;
        const CString question = m_page.Prepared(item.question->szQuestion);
        if (Sheet())
            text.Format(u"<li><a href=\"#QUEST%ld\">%s</a></li>\n", number, question);
        else
            text.Format(u"<br/>\n<img alt=\"\" src=\"%s\" />\n<b><a href=\"#QUEST%ld\">%s</a></b><br/>\n", picture,
                        number, question);
        Put(text);
        ++number;
    }
    if (Sheet())
        Put(u"\n</ol>");
}

// In sheet layout the last list is left open here, unlike in Questions; Write closes it.
void FaqWriter::Answers()
{
    CString text;
    text.Format(Sheet() ? u"<h2 class=\"ans\">%s</h2>\n<ol class=\"quest\">\n"
                        : u"<center><h2>%s</h2>\n    </center><br/>\n",
                Text(&cTxtList::faqanswers, IDS_ANSWERS));
    Put(text);
    const CString picture = QuestionPicture();
    const CString label = Text(&cTxtList::answer, IDS_ANSWER_LABEL);
    long number = 0;
    for (const FaqItem& item : m_items) {
        if (item.category) {
            if (!HasVisibleText(item.category->szName))
                continue;
            // The heading carries no CAT anchor, since the category links lead to the sections
            // among the questions.
            text.Format(Sheet() ? u"</ol>\n<h2 class=\"cat\">%s</h2>\n<ol class=\"quest\">\n" : u"<br/><h3>%s</h3><br/>",
                        m_page.Prepared(item.category->szName));
            Put(text);
            continue;
        }
        // The same test as in Questions, with the count raised only for listed items, so that
        // QUESTn here is the question linked there.
        if (!Listed(*item.question))
            continue;
        const CString question = m_page.Prepared(item.question->szQuestion);
        const CString answer = m_page.Prepared(item.question->szAnswer);
        if (Sheet()) {
            text.Format(u"<li><a name=\"QUEST%ld\"></a><span class=\"faqq2\">%s</span></li>\n", number, question);
            text.AppendFormat(u"<div class=\"anstxt\">%s</div>\n<div class=\"ans\">%s</div>\n", label, answer);
        } else {
            text.Format(u"<br/>\n<img alt=\"\" src=\"%s\" />\n<b><a name=\"QUEST%ld\"></a>%s</b><br/>\n", picture,
                        number, question);
            text.AppendFormat(u"<br/><i><font color=\"black\">%s</font></I>\n<br/>\n%s\n<br>\n", label, answer);
        }
        Put(text);
        ++number;
    }
}

int FaqWriter::Write(const cHead* heading)
{
    if (m_page.Open() < 0)
        return -1;
    // Only the author's own words count as the page's own text. The stock title and introduction
    // filled in below do not turn the result into 1.
    const bool ownHeading = HasVisibleText(m_head.szTitle);
    const bool ownIntro = HasVisibleText(m_head.szText);
    bool ownText = ownHeading || ownIntro;
    for (const FaqItem& item : m_items)
        ownText = ownText || (item.category ? HasVisibleText(item.category->szName)
                                            : HasVisibleText(item.question->szQuestion));
    // The result is worked out before this point because the caller needs it even when nothing is
    // written.
    if (!m_page.Ready())
        return ownText ? 1 : 0;

    m_page.Top(m_head.szTitle, ownHeading ? m_head.szTitle : Text(&cTxtList::freqquest, IDS_FAQ_TITLE), heading);
    m_page.Introduction(ownIntro ? m_head.szText : Text(&cTxtList::faqintro, IDS_FAQ_INTRO), false);
    Put(u"<!-- End Header -->\n<!-- Begin Main -->\n");
    Categories();
    Questions();
    Answers();
    // The answers' list, then what the title line opened: its list around
    // the title table and the page division.
    if (Sheet())
        Put(u"</ol>");
    if (m_page.TitleList())
        Put(u"</ul>\n");
    if (Sheet())
        Put(u"</div>");
    // A failed close outweighs the text result, so the caller gets -1 even for a page with text of
    // its own.
    if (m_page.Close() < 0)
        return -1;
    return ownText ? 1 : 0;
}

} // namespace

// Expects gen.posGen to stand on the FAQ's head in lstElem2. If another element is there it
// returns 0 without writing or moving the position, the same value as for a page without text of
// its own.
int CTovrin1Doc::GenFaq(const CString& folder)
{
    const POSITION start = gen.posGen;
    const auto* head = static_cast<const cFaqHead*>(lstElem2.GetAt(start));
    if (!head || head->GetType() != FAQHEAD)
        return 0;
    // The FAQ runs to the contacts header; its first heading element gives
    // the page's own head markup and body attributes.
    const cHead* heading = nullptr;
    std::vector<FaqItem> items;
    POSITION pos = start;
    lstElem2.GetNext(pos);
    while (pos) {
        const auto* elem = static_cast<const cElem*>(lstElem2.GetNext(pos));
        const int type = elem->GetType();
        if (type == CONHEAD)
            break;
        // Later heading elements match none of the branches and are passed over, as are elements
        // of other kinds.
        if (type == HEAD && !heading)
            heading = static_cast<const cHead*>(elem);
        else if (type == FAQCAT)
            items.push_back({static_cast<const cFaqCat*>(elem), nullptr});
        else if (type == FAQQUEST)
            items.push_back({nullptr, static_cast<const cFaqQuest*>(elem)});
    }
    const int result = FaqWriter(*this, folder, *head, std::move(items)).Write(heading);
    // Searches again from the start because GetNext has already carried pos beyond the contacts
    // header when the loop stops there. The position moves on even after a failed write; in a
    // preview it stays on the FAQ's head.
    if (!iPreview)
        gen.posGen = LastBeforeKinds(lstElem2, start, {CONHEAD});
    return result;
}

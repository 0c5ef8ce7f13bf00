// The FAQ and help pages: golden pages of a FAQ with categories (one of
// them blank), a question without text and one left out, and contacts of
// every kind, in table and class layout at the site root and in a chapter
// folder; contact addresses by table; a FAQ without categories; the labels
// without site texts and with them; what the writers return; a page that
// cannot be created; the printable version and a FAQ's preview.

#include "BackMatterKit.h"

#include "generator/ContactAddress.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cTxtList.h"

namespace {

using backtest::Count;
using gentest::Has;

TEST(ContactAddressTest, SchemeOrKindPrefix)
{
    // A plain TEST has no fixture to load the string resources, so it does so itself.
    gentest::LoadResources();
    struct Case {
        const char16_t* address;
        // The same numbers that the Contact helper below stores in a contact's iHasLink.
        int kind;
        const char16_t* link;
    };
    const Case cases[] = {
        {u"desk@example.org", 0, u"mailto:desk@example.org"},
        {u"www.example.org/help", 1, u"https://www.example.org/help"},
        {u"files.example.org", 2, u"ftp://files.example.org"},
        {u"comp.safety", 3, u"news:comp.safety"},
        {u"desk@example.org", 4, u"desk@example.org"},
        {u"mailto:desk@example.org", 1, u"mailto:desk@example.org"},
        {u"tel:+44-100-555", 0, u"tel:+44-100-555"},
        {u"svn+ssh://host/repo", 2, u"svn+ssh://host/repo"},
        // Not a scheme: a digit first, a blank before the colon.
        {u"2a:b", 1, u"https://2a:b"},
        {u"see me: here", 1, u"https://see me: here"},
        {u"<p> desk@example.org\r\n</p>", 0, u"mailto:desk@example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.address).ToUtf8());
        EXPECT_EQ(CString(c.link), ContactAddress(c.address, c.kind));
    }
}

// The helpers append elements to the back matter list in the order of the calls, and that order is
// the course's order: a question belongs after its category, a contact after the contact heading.
// Run then writes the site, and WriteIntoFolder can write one of the two pages again from the same
// document.
class FaqHelpPagesTest : public backtest::BackMatterTest {
protected:
    // Starts the FAQ, so it comes before the categories and questions. A blank title or
    // introduction is allowed and makes the page fall back to a label.
    cFaqHead* Faq(const char16_t* title, const char16_t* intro)
    {
        auto* head = Back<cFaqHead>(FAQHEAD);
        head->szTitle = title;
        head->szText = intro;
        return head;
    }

    void Category(const char16_t* name) { Back<cFaqCat>(FAQCAT)->szName = name; }

    void Question(const char16_t* question, const char16_t* answer)
    {
        auto* quest = Back<cFaqQuest>(FAQQUEST);
        quest->szQuestion = question;
        quest->szAnswer = answer;
    }

    // Adds one contact after those already there. Its place in that order gives the number in the
    // page's ids, so the first is con1.
    void Contact(int kind, const char16_t* address, const char16_t* text)
    {
        auto* contact = Back<cContact>(CONTACT);
        contact->iHasLink = static_cast<short>(kind);
        contact->szLink = address;
        contact->szText = text;
    }

    // A FAQ with a heading element, two categories and a blank one, a
    // question without text, one without anything; contacts of every kind
    // and a blank one.
    void BackMatter()
    {
        // The span is there to be stripped from the page title, which must read "Questions asked".
        Faq(u"Questions <span class=\"key\">asked</span>", u"Read these first.\r\n\r\nThen ask.");
        auto* heading = Back<cHead>(HEAD);
        heading->szText = u"<meta name=\"keywords\" content=\"faq\"/>";
        // This attribute text ends up in the page's body tag, where the table layout test expects
        // it spelled onLoad.
        heading->szText2 = u"onload=\"faqLoaded();\"";
        Category(u"Lifting\r\n");
        Question(u"How heavy?", u"Up to 25 kg.\r\n\r\nLess when bent.");
        Category(u" \r\n");
        // Without question text it still uses up a number: How heavy? is QUEST0, this one QUEST1
        // and Which hoist? QUEST2.
        Question(u"", u"An answer without its question.");
        Category(u"Tools\r\n");
        Question(u"Which hoist?", u"The blue one.");
        // Both texts are blank, so it is left out and QUEST3 must not appear.
        Question(u" ", u"\r\n");
        Back<cConHead>(CONHEAD)->szText = u"<p>Ask us.</p>";
        Contact(0, u"desk@example.org", u"Safety desk");
        Contact(1, u"www.example.org", u"Web site");
        Contact(2, u"files.example.org", u"Files");
        Contact(3, u"comp.safety", u"News group");
        Contact(4, u"tel:+44-100-555", u"Phone");
        // Even a contact with no address and no text gets its row: it is the sixth, and the table
        // page shows it as con6 with two non-breaking spaces for a label.
        Contact(0, u"", u"");
    }

    // Finds the first element of the type in the back matter list, or gives nullptr when there is
    // none. The callers use the result without a check, so the type they ask for must have been
    // added.
    POSITION HeadOf(int type) const
    {
        for (POSITION pos = doc->lstElem2.GetHeadPosition(); pos;) {
            // GetNext moves pos on to the following element, so the place of the element under
            // test has to be kept first.
            const POSITION here = pos;
            if (static_cast<cElem*>(doc->lstElem2.GetNext(pos))->GetType() == type)
                return here;
        }
        return nullptr;
    }

    // The FAQ or help page again, into a chapter folder of the site.
    int WriteIntoFolder(int type, const CString& chapterFolder)
    {
        // The result is ignored because a test may write into the same folder several times, and
        // after the first call the folder is already there.
        CreateDirectory(out + chapterFolder);
        const CString saved = GetCurrentDirectory();
        // The writers get a chapter folder relative to the site root, so the root must be the
        // current directory while they run. No step returns early before the old directory is put
        // back.
        SetCurrentDirectory(out);
        // The position and the element pointer must name the same element, so they are set
        // together from one lookup.
        doc->gen.posGen = HeadOf(type);
        doc->gen.pElemGen = static_cast<cElem*>(doc->lstElem2.GetAt(doc->gen.posGen));
        // A type other than FAQHEAD goes to the help page; the tests pass CONHEAD for it.
        const int result = type == FAQHEAD ? doc->GenFaq(chapterFolder) : doc->GenHelp(chapterFolder);
        SetCurrentDirectory(saved);
        return result;
    }
};

// The golden files pin both pages as a whole. The single checks after them spell out the rules for
// numbers and blank texts, so a change in one of these shows up by name and is not lost when
// golden files are renewed.
TEST_F(FaqHelpPagesTest, TableLayout)
{
    BackMatter();
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"back-faq-table", {u"faqs.htm", u"help.htm"});
    const std::string faq = Site(u"faqs.htm");
    EXPECT_TRUE(Has(faq, "<title>Questions asked</title>"));
    EXPECT_TRUE(Has(faq, "<meta name=\"keywords\" content=\"faq\"/>"));
    EXPECT_TRUE(Has(faq, "onLoad=\"faqLoaded();\""));
    // The blank category takes no number: Tools is the second in both passes.
    EXPECT_TRUE(Has(faq, "<a href=\"#CAT2\" accesskey=\"2\" >Tools\n</a>"));
    EXPECT_TRUE(Has(faq, "<a name=\"CAT2\"></a>Tools"));
    EXPECT_FALSE(Has(faq, "CAT3"));
    // The question without text is listed with its number; the empty one not.
    EXPECT_TRUE(Has(faq, "<a href=\"#QUEST1\"></a>"));
    EXPECT_TRUE(Has(faq, "<a name=\"QUEST2\"></a>Which hoist?"));
    EXPECT_FALSE(Has(faq, "QUEST3"));
    EXPECT_EQ(6, Count(faq, "src=\"images/q.png\""));
    const std::string help = Site(u"help.htm");
    EXPECT_TRUE(Has(help, "<label for=\"con6\">&nbsp;&nbsp;</label>"));
    EXPECT_TRUE(Has(help, "href=\"tel:+44-100-555\""));
}

// The same back matter as in the table layout, written with style classes; the layout has to be
// chosen before Run.
TEST_F(FaqHelpPagesTest, ClassLayout)
{
    ClassLayout();
    BackMatter();
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"back-faq-class", {u"faqs.htm", u"help.htm"});
    const std::string faq = Site(u"faqs.htm");
    // One list per category section in both passes.
    EXPECT_EQ(Count(faq, "<ol class=\"quest\">"), Count(faq, "</ol>"));
    // The blank line inside the introduction starts a paragraph, and its CR LF pairs come out as a
    // single line feed.
    EXPECT_TRUE(Has(faq, "Read these first.\n<p>Then ask."));
    const std::string help = Site(u"help.htm");
    // One block for each of the six contacts, the blank one included.
    EXPECT_EQ(6, Count(help, "<div class=\"txtblk\"><div class=\"txtleft\">"));
    EXPECT_TRUE(Has(help, "<a href=\"mailto:desk@example.org\" accesskey=\"N\" id=\"con1\"><span class=\"clickhere\">"));
}

// Run writes the pages at the root first, then the same document writes them again one level down.
// From there each picture needs "../" in front, so a path that still starts at images/ would point
// into the chapter folder.
TEST_F(FaqHelpPagesTest, InAChapterFolder)
{
    BackMatter();
    ASSERT_EQ(1, Run().result);
    ASSERT_EQ(1, WriteIntoFolder(FAQHEAD, u"lif01"));
    ASSERT_EQ(1, WriteIntoFolder(CONHEAD, u"lif01"));
    ExpectGolden(u"back-faq-folder", {u"lif01/faqs.htm", u"lif01/help.htm"});
    const std::string faq = Site(u"lif01/faqs.htm");
    EXPECT_TRUE(Has(faq, "src=\"../images/q.png\""));
    EXPECT_FALSE(Has(faq, "src=\"images/"));
    EXPECT_TRUE(Has(Site(u"lif01/help.htm"), "src=\"../images/circle.png\""));
}

// With no category, neither the category list nor its label, string 14571, may appear, and the
// questions form one list. Questions count from 0, so Why? is QUEST0 and How? is QUEST1, whereas
// categories count from 1.
TEST_F(FaqHelpPagesTest, WithoutCategoriesOneQuestionList)
{
    ClassLayout();
    Faq(u"FAQ", u"");
    Question(u"Why?", u"Because.");
    Question(u"How?", u"Carefully.");
    ASSERT_EQ(1, Run().result);
    const std::string faq = Site(u"faqs.htm");
    EXPECT_FALSE(Has(faq, "class=\"cat\""));
    EXPECT_FALSE(Has(faq, gentest::Res(14571).ToUtf8()));
    EXPECT_EQ(1, Count(faq, "<h1 class=\"quest\">"));
    EXPECT_TRUE(Has(faq, "<li><a href=\"#QUEST0\">Why?</a></li>\n<li><a href=\"#QUEST1\">How?</a></li>\n\n</ol>"));
}

// Runs the same blank FAQ and contact texts twice: the first pass expects the labels from the
// string resources, the second those of the course's own text list. Each label on the two pages is
// checked through one helper, so a pair of text and resource number states which text replaces
// which string.
TEST_F(FaqHelpPagesTest, LabelsFromTheSiteTextsOrTheResources)
{
    for (const bool texts : {false, true}) {
        SCOPED_TRACE(texts);
        // GoogleTest has already called SetUp once. It is called again because each pass adds its
        // elements anew and needs a document without those of the pass before.
        SetUp();
        // Blank texts of its own are what make the page use the labels for title and introduction.
        Faq(u" ", u"\r\n");
        Category(u"One");
        Question(u"Q", u"A");
        Back<cConHead>(CONHEAD)->szText = u" ";
        Contact(1, u"example.org", u"Site");
        if (texts) {
            auto* list = builder->Add<cTxtList>(TXTLIST);
            // The line break at the end must not reach the page, where "Often asked" is expected
            // directly before the closing tag.
            list->freqquest = u"Often asked\r\n";
            list->faqintro = u"Our intro";
            list->categories = u"Groups";
            list->faqquestions = u"The questions";
            list->faqanswers = u"The answers";
            list->answer = u"Reply";
            list->contact = u"Reach us";
            list->constdtitle = u"Write or call";
            list->clickhere = u"Go";
            doc->p_txtList = list;
        }
        ASSERT_EQ(1, Run().result);
        const std::string faq = Site(u"faqs.htm");
        const std::string help = Site(u"help.htm");
        const auto label = [&](const char* own, UINT id) { return texts ? std::string(own) : gentest::Res(id).ToUtf8(); };
        EXPECT_TRUE(Has(faq, "<b><i>" + label("Often asked", 14570) + "</i></b>"));
        EXPECT_TRUE(Has(faq, "<b>" + label("Our intro", 14575) + "</b><br/>"));
        EXPECT_TRUE(Has(faq, "<center><h2>" + label("Groups", 14571) + "</h2>"));
        EXPECT_TRUE(Has(faq, "<center><h2>" + label("The questions", 14572) + "</h2>"));
        EXPECT_TRUE(Has(faq, "<center><h2>" + label("The answers", 14573) + "</h2>"));
        EXPECT_TRUE(Has(faq, "<font color=\"black\">" + label("Reply", 14546) + "</font>"));
        EXPECT_TRUE(Has(help, "<title>" + label("Reach us", 4189) + "</title>"));
        EXPECT_TRUE(Has(help, "<p><b>" + label("Write or call", 14582) + "</b></p>"));
        EXPECT_TRUE(Has(help, "id=\"con1\">" + label("Go", 14583) + "</a>"));
        // Clears the site folder, so the second pass cannot be satisfied by pages the first one
        // wrote.
        DeleteTree(out);
    }
}

// The writers return 1 for a page with text of its own, 0 for a page that holds nothing but labels
// and blanks, and -1 when it cannot be created. The run as a whole still gives 1 in the case of 0.
TEST_F(FaqHelpPagesTest, ResultsAndAPageThatCannotBeCreated)
{
    // Only texts of its own count: blank ones and default labels do not.
    Faq(u" ", u"\r\n");
    Category(u" ");
    // An answer does not count without its question, just as the contact's address below does not
    // count without its text.
    Question(u"", u"An answer alone");
    Back<cConHead>(CONHEAD)->szText = u"";
    Contact(1, u"example.org", u" ");
    ASSERT_EQ(1, Run().result);
    EXPECT_EQ(0, WriteIntoFolder(FAQHEAD, u"one01"));
    EXPECT_EQ(0, WriteIntoFolder(CONHEAD, u"one01"));
    static_cast<cFaqQuest*>(doc->lstElem2.GetAt(HeadOf(FAQQUEST)))->szQuestion = u"Asked";
    // The contact was added last, so it is the tail of the list and the cast holds.
    static_cast<cContact*>(doc->lstElem2.GetTail())->szText = u"Someone";
    EXPECT_EQ(1, WriteIntoFolder(FAQHEAD, u"one01"));
    EXPECT_EQ(1, WriteIntoFolder(CONHEAD, u"one01"));

    // Forgets earlier messages, so that the count below covers the failing write alone.
    boxes.Clear();
    DeleteFile(out + u"one01/faqs.htm");
    // Takes the page's name for a folder, after the page written above has been deleted, so that
    // it cannot be opened for writing.
    CreateDirectory(out + u"one01/faqs.htm");
    EXPECT_EQ(-1, WriteIntoFolder(FAQHEAD, u"one01"));
    ASSERT_EQ(1, boxes.Count());
    CString message;
    // The message names the page with its chapter folder, as seen from the site root.
    message.Format(gentest::Res(14501), CString(u"one01/faqs.htm"));
    EXPECT_EQ(message, boxes[0].text);
    EXPECT_EQ(1, doc->gen.iFailed);
}

TEST_F(FaqHelpPagesTest, PrintableVersionHoldsBothPages)
{
    ClassLayout();
    BackMatter();
    // The printable settings' defaults take in the back matter.
    doc->p_printable = builder->Add<cPrintable>(PRINTABLE);
    ASSERT_EQ(1, Run(GenMode::Printable).result);
    const std::string print = Site(u"print.htm");
    EXPECT_TRUE(Has(print, "<div class=\"faqs\">\n<a name=\"faqs\"></a>"));
    EXPECT_TRUE(Has(print, "<div class=\"help\">\n<a name=\"help\"></a>"));
    EXPECT_TRUE(Has(print, "<div class=\"summarydiv\"><div class=\"summaryspan\">Read these first."));
    EXPECT_TRUE(Has(print, "<div class=\"summarydiv\" tabindex=\"0\"><div class=\"summaryspan\"><p>Ask us.</p>"));
    // Both pages become sections of one document, so neither may bring its own closing html tag.
    EXPECT_EQ(1, Count(print, "</html>"));
    EXPECT_FALSE(PathExists(out + u"faqs.htm"));
    EXPECT_FALSE(PathExists(out + u"help.htm"));
}

TEST_F(FaqHelpPagesTest, PreviewOfAFaqKeepsItsInPageLinks)
{
    BackMatter();
    // A preview goes to prvw.htm instead of faqs.htm. Links such as #QUEST0 lead to places in the
    // same page and must therefore work there unchanged.
    const GenOutcome outcome = Preview(HeadOf(FAQHEAD));
    EXPECT_EQ(1, outcome.result);
    const std::string preview = Site(u"prvw.htm");
    EXPECT_TRUE(Has(preview, "<a href=\"#QUEST0\">How heavy?</a>"));
    EXPECT_TRUE(Has(preview, "<a href=\"#CAT1\" accesskey=\"1\" >"));
    EXPECT_FALSE(PathExists(out + u"faqs.htm"));
}

} // namespace

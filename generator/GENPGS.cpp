// A content page: the page's title line with back and next buttons, its
// summary, the bullets with the figures and sounds beside or below them, the
// text-box area (tips, it's-true boxes, step-by-step and try-this links),
// the sound players, the bottom row of quiz and tell-me-more buttons and net
// links, and the bottom buttons. A printable run writes the page into the
// printable document without head and buttons; a preview writes it alone
// into the preview page.
//
// Author HTML (summary, bullets, heading texts) goes in as written; button
// texts and captions in attributes go through AttrEscape, values in script
// strings through JsEscape.

#include "document/CTovrin1Doc.h"

#include "generator/ChapterPageParts.h"
#include "generator/ChapterWalk.h"
#include "generator/DrillDownLinks.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/LmsProfileLines.h"
#include "generator/PageNames.h"
#include "generator/RunModes.h"
#include "generator/ScriptBlock.h"
#include "generator/SiteScriptNames.h"
#include "generator/SiteTagText.h"
#include "generator/SiteTextFlags.h"
#include "generator/SoundPlayer.h"
#include "generator/TemplateLines.h"
#include "generator/TestSettingValues.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAudio.h"
#include "model/elements/cBullet.h"
#include "model/elements/cCertif.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cHead.h"
#include "model/elements/cItsTrue.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLink.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cTip.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/AppendPieces.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/StripTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr UINT IDS_STEP_CAPTION = 14452;
constexpr UINT IDS_SURVEY_CAPTION = 5628;
constexpr UINT IDS_TEST_TITLE = 14547;
constexpr UINT IDS_NETLINK_TITLE = 14518;
constexpr UINT IDS_CANNOT_CREATE_PAGE = 14814;
constexpr UINT IDS_STRAY_IN_PAGE = 14815;

// Summary() has this script written straight before the summary on site and preview pages that use
// the style sheet. It must come after the two flags bHasSub1 and bHasSub2, which are set in the
// script block before it.
constexpr const char16_t* kBulvertScript = u"css/bulvert.js";
// Written after each bottom button in the block layout, and after a text-box test link in
// whichever layout the page has.
constexpr const char16_t* kBulvert2Script = u"css/bulvert2.js";

// Graphics-set slots; each button's highlighted picture is in the next slot.
constexpr std::size_t kTellSlot = 4;
constexpr std::size_t kTrySlot = 6;
constexpr std::size_t kQuizSlot = 8;
constexpr std::size_t kTestSlot = 10;
constexpr std::size_t kSurveySlot = 12;
constexpr std::size_t kStepSlot = 14;
constexpr std::size_t kLinkButtonSlot = 16;
constexpr std::size_t kShadowSlot = 22;
constexpr std::size_t kLeftCapSlot = 26;

// True for a text of nothing but spaces, tabs and line ends, and so for an empty one as well. A
// tag or an entity counts as text: a bullet holding only a non-breaking space entity is not blank
// and is written like any other.
bool IsBlankBulletText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c != u' ' && c != u'\n' && c != u'\t' && c != u'\r')
            return false;
    }
    return true;
}

// One bullet of the page with the figure and sound that follow it. A row's
// figure is a FIGBULL (cFigBull) as the page editor makes it, or a FIGURE
// (cFigure) as other courses hold it: the writer needs only their common
// base.
struct Slot {
    // Null only in slot 0, when the page has no bullet at all. Slots after it are made by a bullet
    // and filled at once, so code that has checked slot 0 may use the bullet of each later slot
    // without asking.
    cBullet* bullet = nullptr;
    cFigBull* figure = nullptr;
    // How many bullet rows, counted from this slot's own, stand beside the figure. Scan() keeps it
    // at 1 or more and sets it to 1 for a centred figure; Bullets() cuts it to the rows that are
    // left.
    int span = 1;
    int align = 0;  // -1 left, 0 centre, 1 right
    // Stays null in a printable run, where Scan() takes no sounds.
    cAudio* sound = nullptr;
};

// Writes one page and is then done with: GENPGS() makes a new object for each. Links() and Scan()
// fill the members first, and the methods after them write to m_page in the order the markup
// needs, so many open an element that a later one closes. What the next page needs, such as the
// previous link and the page number, goes back into the run state m_gen.
class ContentPageWriter : private RunModes {
public:
    // Expects the run state to stand on a page head: pElemGen is cast to one without a check, and
    // posGen must be that element's position. The position, chapter and page number are copied
    // because Scan() moves posGen and Write() counts iGenPage up while this page still needs the
    // old values.
    explicit ContentPageWriter(CTovrin1Doc& doc)
        : RunModes(doc), m_doc(doc), m_gen(doc.gen), m_sk(doc.Skeleton()),
          m_head(static_cast<cPageHead*>(doc.gen.pElemGen)),
          m_headPos(doc.gen.posGen), m_chapter(doc.iGenChap), m_number(doc.iGenPage), m_folder(doc.gen.szChapDir)
    {
    }

    // Returns 0, or -1 when the page's file could not be opened or written in full; in that case
    // iFailed is set in the run state too.
    int Write();

private:
    bool Numbering() const { return m_doc.p_lastGen && m_doc.p_lastGen->iTextNumbers == 1; }
    bool Unnumbered() const { return m_gen.iChapUnnumbered[m_chapter] != 0; }
    // While this holds, Write() leaves the previous link as it was, so a page made in this mode
    // does not become the back target of the next one.
    bool TestMode() const { return m_gen.iTestOnly || m_gen.iChapTestFlag[m_chapter]; }
    // Depends on the heading that Scan() finds. Before Scan() has run m_heading is null and the
    // answer is false, so this must not be asked in Links().
    bool NoNavigation() const { return m_heading && m_heading->iNoTopNav; }
    bool CertEnabled() const { return m_doc.p_certif && m_doc.p_certif->iLastTest > 0; }
    // A page of its own lies one folder below the site root. The printable document counts as
    // lying at the root, which is also why Images() gives it a path without the step up.
    int AtRoot() const { return Print() ? 1 : 0; }
    long Display() const { return m_gen.iChapDispNo[m_chapter]; }
    CString Images() const { return Print() ? u"images/" : u"../images/"; }
    // The slot is not checked against the size of the set. Callers also ask for slot + 1, the
    // highlighted picture, so a button's slot must have one more behind it.
    const CString& Picture(std::size_t slot) const { return m_doc.graphSetGen.szFile[slot]; }

    void Put(const CString& text) const { WriteHtmlText(m_page, text); }
    CString FontStart() const { return m_sk.FontStart(nullptr, 0); }
    CString FontEnd() const { return m_sk.FontEnd(nullptr, 0); }
    CString Label(UINT id, const char16_t* tag) const;
    CString PageLink(char16_t letter) const { return PageFileName(m_number, m_folder, m_gen.szExt, letter); }
    void Script(const CString& text, const char16_t* templ) const;

    void Links();
    void Scan();
    void Head();
    void CertificateScript();
    CString BodyAttrs() const;
    void PreloadScript();
    const CString& NavigationPreloads() const;
    CString RollOver(const char16_t* name, std::size_t slot) const;
    CString TitleText() const;
    CString Navigation(bool top) const;
    void TitleLine();
    void LearnerScript();
    void Summary();
    void Figure(const Slot& slot);
    void FigureOrSound(const Slot& slot);
    void Bullets();
    CString Numbers(int activity) const;
    void ActivityLink(bool step, const CString& caption, int activity);
    // Calls visit(here, elem, next) for each element after the walk's
    // start (the page's last bullet once Scan has run) up to the next class,
    // chapter or page head; `next` is the position after `here`.
    template <class Visit>
    void EachOnPage(Visit visit) const
    {
        // The element at posGen is stepped over, not visited. Before Scan() this is the page head;
        // afterwards it is the last bullet, or a figure or sound that came later and before any
        // activity.
        POSITION pos = m_gen.posGen;
        m_doc.lstElem.GetNext(pos);
        while (pos) {
            const POSITION here = pos;
            auto* elem = static_cast<cElem*>(m_doc.lstElem.GetNext(pos));
            // A class head ends this walk as well, while Scan() stops only at chapter and page
            // heads.
            const int type = elem->GetType();
            if (type == CLASSHEAD || type == CHAPHEAD || type == PAGEHEAD)
                return;
            visit(here, elem, pos);
        }
    }
    void TextBoxes();
    void SoundPlayers();
    void Button(bool quiz);
    bool TestInTextBox(const cTstHead& test) const { return test.iLinkFlag != 0; }
    void TestLink(const cTstHead& test, POSITION headPos, bool textBox);
    void RequestForms();
    void NetLinkCell();
    void BottomRow();
    void BottomNavigation();
    void Closing();

    CTovrin1Doc& m_doc;
    GenRunState& m_gen;
    const PageSkeleton& m_sk;
    // Belongs to the document's element list and is only read here.
    const cPageHead* m_head;
    const POSITION m_headPos;
    const int m_chapter;
    const int m_number;
    const CString m_folder;

    FILE* m_page = nullptr;
    // Names the page inside the document that holds it: the anchor in printable and preview runs,
    // else the same text as m_pagePath.
    CString m_pageName;  // the file inside its folder, or the printable anchor
    CString m_pagePath;  // from the site root
    bool m_startPage = false;
    CTovrin1Doc::NavLinks m_links;
    bool m_hideNext = false;
    bool m_certScript = false;
    // The target of the next button. It starts as the run's next link, and Links() may put the
    // certificate page in its place.
    CString m_next;
    CString m_backText;
    CString m_nextText;
    // Begins with a space when it is not empty, as m_nextClick from Links() does. Navigation()
    // drops that first character before use, so a handler built without it would lose the first
    // letter of its attribute name.
    CString m_backClick;
    CString m_nextClick;

    // The scan's results.
    cHead* m_heading = nullptr;
    const cTstHead* m_test = nullptr;  // the page's last test head
    std::vector<Slot> m_slots;  // slot 0 holds figure and sound before the first bullet
    int m_columns = 1;          // the largest bullet level plus one
    bool m_textBoxItems = false;
    bool m_buttonItems = false;
    bool m_sounds = false;
    // The number handed to the next play button. It grows only when a figure with a sound, or a
    // sound with a button of its own, is written, so the first one gets 0.
    int m_soundNo = 0;
};

CString ContentPageWriter::Label(UINT id, const char16_t* tag) const
{
    return SiteTagText(m_doc.p_txtList, tag, id);
}

void ContentPageWriter::Script(const CString& text, const char16_t* templ) const
{
    WriteScriptBlock(m_sk, m_page, m_doc.szProgDir, text, templ);
}

// Settles where back and next lead before anything is written, because the head, the forms and
// both navigation rows use the result. A preview asks for no neighbours and gets a dead link for
// next. The certificate and test-server handlers are made here too, as attribute text that
// Navigation() puts into the link tags.
void ContentPageWriter::Links()
{
    m_gen.iPageKind = 1;
    m_gen.iSubPageNo = 0;
    // The start page shows no back button, even when the run state still holds a previous link.
    // Case is ignored in the comparison.
    m_startPage = m_pagePath.CompareNoCase(m_gen.szStartPage) == 0;
    if (!Preview()) {
        m_doc.GetNavLinks(m_headPos, 0, m_pagePath, m_links);
        m_gen.szNextLink = m_links.next;
        m_gen.iNextIsSst = m_links.nextIsSst;
    } else {
        m_gen.szNextLink = u"#";
    }
    const int siteOptions = m_doc.p_txtList ? m_doc.p_txtList->iTxtFlags : 0;
    // Next is left out only when four things hold together: the course ends here, no certificate
    // follows, no server-made test follows, and the course's options ask for it. Without a text
    // list the options are 0 and the button stays.
    m_hideNext = m_links.atEnd && !m_links.certificate && !m_links.nextIsSst && (siteOptions & kNoNextAtEnd);
    m_next = m_gen.szNextLink;

    const cRegInfo* reg = m_doc.p_regInfo;
    m_backText = reg ? reg->back_txt : LoadResString(IDS_BACK_LABEL);
    m_nextText = reg ? reg->next_txt : LoadResString(IDS_NEXT_LABEL);

    const cCertif* certif = m_doc.p_certif;
    m_certScript = certif && m_links.certificate && !Print() && !Preview() &&
                   OffersCertificate(m_gen.iReportMode, m_gen.iSst);
    // The certificate page takes the place of the ordinary next link, here and in the run state.
    // The path goes up one folder because the page lies in its chapter's folder.
    if (m_certScript && certif->iCertMode && CertEnabled()) {
        m_next = u"../cert/cert" + m_gen.szExt;
        m_gen.szNextLink = m_next;
    }
    if (Preview())
        return;
    // When the page before this one is a test made by the server, back must ask for that test
    // instead of opening a file. The handler fills the hidden form named test, submits it and
    // returns false so that the browser does not follow the link as well. RequestForms() writes a
    // test form in this case even when no test comes next.
    if (OwnServerMakesTests(m_gen.iReportMode, m_gen.iSst) && m_gen.iPrevIsSst)
        m_backClick.Format(u" onClick=\"document.test.lesson_id.value='%s';document.test.action.value='gentest';"
                           u"document.test.submit();return false;\"",
                           ScriptAttrEscape(m_gen.szPrevLink));
    // The same condition lets CertificateScript() put its script into the head. RequestForms()
    // sets a handler only when there is none, so this one wins over the one for the request form.
    if (m_certScript && CertEnabled())
        m_nextClick = u" onClick=\"nextPage(); return false;\" ";
}

// Reads the page's elements once, before any output, because the head and summary already need to
// know what comes further down. It sorts bullets, figures and sounds into slots, notes which areas
// will be needed, and moves posGen to the last bullet, figure or sound it takes, from where
// EachOnPage() starts. It stops at the next chapter or page head, or at the end of the list.
void ContentPageWriter::Scan()
{
    const bool centreAll = Print() && m_doc.p_printable && m_doc.p_printable->iOptions[kPrintCentrePictures];
    // Set by the first activity on the page, such as a quiz, a tip or a test. From then on a
    // heading, figure or sound is taken as that activity's and not as the page's own.
    bool activity = false;
    // Slot 0 exists from the start, so back() and m_slots[0] are valid even on a page without
    // elements.
    m_slots.emplace_back();
    bool anyBullet = false;
    POSITION pos = m_headPos;
    // Steps over the page head itself; otherwise the loop would meet it first and stop at once.
    m_doc.lstElem.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(m_doc.lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (type == CHAPHEAD || type == PAGEHEAD)
            break;
        switch (type) {
        case TMMHEAD: case QZHEAD: case NETLINK:
            m_buttonItems = true;
            activity = true;
            break;
        case SBSHEAD: case TIP: case ITSTRUE: case TRYHEAD:
            m_textBoxItems = true;
            activity = true;
            break;
        case TSTHEAD: {
            const auto* test = static_cast<const cTstHead*>(elem);
            m_test = test;
            // A test in sequence gets no link on the page, so it asks for neither area. It still
            // counts as an activity for what follows it.
            if (test->iPlacement != kTestInSequence)
                (TestInTextBox(*test) ? m_textBoxItems : m_buttonItems) = true;
            activity = true;
            break;
        }
        case DDHEAD:
            (DrillDownInTextBox(*static_cast<const cDDHead*>(elem)) ? m_textBoxItems : m_buttonItems) = true;
            activity = true;
            break;
        case HEAD:
            if (!activity)
                m_heading = static_cast<cHead*>(elem);
            break;
        case BULLET: {
            auto* bullet = static_cast<cBullet*>(elem);
            // The first bullet moves into slot 0 and each later one opens a new slot. For figure,
            // bullet A, bullet B this gives slot 0 with A and the figure, and slot 1 with B: a
            // figure ahead of the bullets is shown with the first of them.
            if (anyBullet)
                m_slots.emplace_back();
            anyBullet = true;
            m_slots.back().bullet = bullet;
            // Levels start at 0, so a page whose deepest bullet has level 2 gets 3 columns. The
            // table layout uses the number for cells that must reach across the whole row.
            m_columns = std::max(m_columns, bullet->iLevel + 1);
            m_gen.posGen = here;
            break;
        }
        case FIGBULL: case FIGURE:
            if (!activity) {
                Slot& slot = m_slots.back();
                slot.figure = static_cast<cFigBull*>(elem);
                const int align = slot.figure->iAlign;
                // The stored value is 0 for centre and 1 for right; whatever else it holds becomes
                // left. After this the sign alone tells the side, which lets Bullets() mirror it
                // by negating.
                slot.align = align == 0 ? 0 : align == 1 ? 1 : -1;
                slot.span = std::max(1, slot.figure->iRowSpan);
                // A centred figure goes below its bullet and has no rows beside it, so a larger
                // span would only group bullets that do not belong together.
                if (slot.align == 0 || centreAll)
                    slot.span = 1;
                m_gen.posGen = here;
            }
            break;
        case AUDIO:
            // Paper plays no sound. Leaving sounds out here keeps m_sounds false in a printable
            // run.
            if (!activity && !Print()) {
                m_slots.back().sound = static_cast<cAudio*>(elem);
                m_sounds = true;
                m_gen.posGen = here;
            }
            break;
        default:
            break;
        }
    }
}

// Not called for a printable run, whose document already has its head. The heading's own text
// comes after the style links, just before the certificate script, and so still inside the head.
// The preload script is the first user of what Scan() learned about the page's test picture.
void ContentPageWriter::Head()
{
    m_sk.WriteDocType(m_page, 0);
    CString text;
    AppendPieces(text, {m_sk.HtmlOpenTag(m_heading ? m_heading->szText3 : CString(), 1), u"\n", m_sk.HeadOpenTag(),
                        u"\n<title>", PlainText(m_head->szTitle), u"</title>\n"});
    Put(text);
    m_doc.WriteHeadBlock(m_page);
    if (Sheet())
        m_doc.WriteStyleLinks(m_page, 1);
    if (m_doc.p_htmlHead)
        Put(m_doc.p_htmlHead->GetText());
    if (m_heading)
        Put(m_heading->szText);
    CertificateScript();
    text.Empty();
    AppendPieces(text, {m_sk.HeadCloseTag(), u"\n", m_sk.BodyOpenTag(), u" class=\"bulletpage\" "});
    Put(text + BodyAttrs() + u">\n");
    m_doc.WritePagesScript(m_page);
    m_doc.WritePageVisScript(m_page, 0);
    m_doc.WriteProgReqScript(m_page);
    PreloadScript();
    if (PagesNameCourse(m_gen.iReportMode))
        m_doc.WriteCourseIdScript(m_page);
    Put(u"<!-- Start Head Banner -->\n");
    if (UsesLmsProfile(m_gen.iReportMode))
        m_doc.WriteLmsBodyScript(m_page);
}

// Must run before Head() closes the head element, and only after Links() has settled m_next, which
// is handed to the script as its target.
void ContentPageWriter::CertificateScript()
{
    if (!m_certScript || !CertEnabled())
        return;
    const CString script = ChapterCertScript(m_doc, m_next, u" ");
    if (!script.IsEmpty())
        Put(script);
}

CString ContentPageWriter::BodyAttrs() const
{
    return ChapterBodyAttrs(m_doc, m_heading);
}

// The preloads of the navigation pictures hang on the graphics set's
// pictures alone, which stay the same from page to page for most courses:
// the lines of the last set are kept and written again while it lasts.
struct PicturePreloads {
    // Room for each slot the preloads compare, up to the highlighted step picture: 14 + 2 = 16
    // entries, 0 to 15. A button with a higher slot added to the preloads needs a larger array, or
    // a change of its picture would go unnoticed and the old lines be written.
    std::array<CString, kStepSlot + 2> pictures;
    CString text;
    bool made = false;
};

// Returns a reference to text kept for the thread, not a copy. A later call made with other
// pictures overwrites it, so it should be appended or written at once.
const CString& ContentPageWriter::NavigationPreloads() const
{
    thread_local PicturePreloads last;
    // False on the first call, when nothing is kept yet. The comparison stops at the first picture
    // that differs, and then the whole text is made anew.
    bool same = last.made;
    for (std::size_t slot = 0; same && slot < last.pictures.size(); ++slot)
        same = last.pictures[slot] == Picture(slot);
    if (same)
        return last.text;
    for (std::size_t slot = 0; slot < last.pictures.size(); ++slot)
        last.pictures[slot] = Picture(slot);
    last.made = true;
    CString& text = last.text;
    text.Empty();
    text.str().reserve(4096);
    const auto image = [&](const char16_t* name, const char16_t* state, const CString& escapedFile) {
        text += u"    ";
        text += name;
        text += state;
        text += u" = new Image();\n    ";
        text += name;
        text += state;
        text += u".src = \"../images/";
        text += escapedFile;
        text += u"\";\n";
    };
    const auto preload = [&](std::size_t slot, std::initializer_list<const char16_t*> names) {
        const CString& on = Picture(slot + 1);
        // A highlighted name of three characters or fewer counts as no picture. RollOver() uses
        // the same limit; the two must agree, or a link would call the roll-over for an image that
        // was never loaded.
        if (on.GetLength() <= 3)
            return;
        const CString onFile = JsEscape(on);
        const CString offFile = JsEscape(Picture(slot));
        for (const char16_t* name : names)
            image(name, u"on", onFile);
        for (const char16_t* name : names)
            image(name, u"off", offFile);
    };
    // The image names tie these lines to the markup: img1 and img2 are back and next in the top
    // row, img3 and img4 the same two in the bottom row. A name changed here must change in
    // Navigation() and the button methods too.
    preload(kBackSlot, {u"img1", u"img3"});
    preload(kNextSlot, {u"img2", u"img4"});
    preload(kTellSlot, {u"img5"});
    preload(kStepSlot, {u"img6"});
    preload(kQuizSlot, {u"img7"});
    preload(kTrySlot, {u"img8"});
    preload(kTestSlot, {u"img9"});
    preload(kSurveySlot, {u"img10"});
    return text;
}

void ContentPageWriter::PreloadScript()
{
    CString text = u"  if (document.images) {    // Active Images\n";
    // Appended piece by piece into room for every picture: this runs for
    // every page of the course.
    text.str().reserve(4096);
    text += NavigationPreloads();
    // A test with pictures of its own uses img11, loaded from the graphics folder instead of
    // images. Scan() keeps only the last test head, so the pair loaded here is that test's.
    if (m_test && m_test->GetLinkImage2().GetLength() >= 4)
        text.AppendFormat(u"    img11on = new Image();\n    img11on.src = \"../graphics/%s\";\n"
                          u"    img11off = new Image();\n    img11off.src = \"../graphics/%s\";\n",
                          JsEscape(m_test->GetLinkImage2()), JsEscape(m_test->GetLinkImage()));
    if (!Print())
        text += DrillDownPreloads(m_doc, m_headPos);
    // Closes the block opened by the check for document.images; lines added below this one would
    // run without that check.
    text += u"  }\n";
    m_sk.ScriptOpen(m_page, 1);
    Put(text);
    TemplateReader reader(m_doc.szProgDir);
    reader.CopyTemplate(m_page, kRollScript);
    reader.CopyTemplate(m_page, kBrowserScript);
    if (UsesLmsProfile(m_gen.iReportMode))
        Put(LessonLocationLine(m_pagePath));
    m_sk.ScriptClose(m_page, 1);
}

// Gives the mouse handlers for a button, or nothing when the slot's highlighted picture is
// missing, so that the handler is not left on a link whose images PreloadScript() skipped.
CString ContentPageWriter::RollOver(const char16_t* name, std::size_t slot) const
{
    if (Picture(slot + 1).GetLength() <= 3)
        return CString();
    CString attrs;
    AppendPieces(attrs, {u"onMouseOver=\"imgOn('", name, u"')\"  onMouseOut=\"imgOff('", name, u"')\" "});
    return attrs;
}

// The title, with its number in front when the course numbers its texts. In the chapter shown as
// 2, page 3 gets "2.3 "; in an unnumbered chapter it gets only "3 ". The title itself goes in
// unescaped, so markup in it takes effect.
CString ContentPageWriter::TitleText() const
{
    CString text;
    if (Sheet())
        text = u"<span class=\"title\">";
    if (Numbering()) {
        if (Sheet())
            text += u"<span class=\"titlenum\">";
        CString number;
        if (Unnumbered())
            number.Format(u"%ld ", static_cast<long>(m_number));
        else
            number.Format(u"%ld.%ld ", Display(), static_cast<long>(m_number));
        text += FontStart() + number + FontEnd();
        if (Sheet())
            text += u"</span><!-- class=\"titlenum\"-->";
    }
    if (Sheet())
        text += u"<span class=\"titletxt\">";
    text += FontStart() + m_head->szTitle + FontEnd();
    if (Sheet())
        text += u"</span></span>";
    return text;
}

// The attribute form of a text, made again only when the text differs from
// the last one: button labels and pictures stay the same from page to page.
class KeptAttrEscape {
public:
    // The reference points into this object and holds until the next call with a different text.
    // Two texts needed at the same time therefore need two objects, as in Navigation().
    const CString& operator()(const CString& text)
    {
        if (!m_made || text != m_text) {
            m_text = text;
            m_escaped = AttrEscape(text);
            m_made = true;
        }
        return m_escaped;
    }

private:
    CString m_text;
    CString m_escaped;
    bool m_made = false;
};

// Both navigation rows: the top one beside the title, the bottom one below
// the page. Block layout adds text links beside the pictures. Only the top
// row carries the access keys: a key named twice on a page reaches only
// one of its links, and the bottom row is never written without the top.
CString ContentPageWriter::Navigation(bool top) const
{
    // A page that asks for no navigation loses back only in the top row by this test. For the
    // bottom row BottomNavigation() has already turned back before calling here, so both rows
    // follow the setting.
    const bool back = !m_gen.szPrevLink.IsEmpty() && !m_startPage && (!top || !NoNavigation());
    const bool next = !m_hideNext && !NoNavigation();
    // One keeper for each text: a shared one would see a different text at each call and escape it
    // again every time. They are kept per thread and outlive the page, which is where the saving
    // comes from.
    thread_local KeptAttrEscape prevs;
    thread_local KeptAttrEscape nextLinks;
    thread_local KeptAttrEscape backLabels;
    thread_local KeptAttrEscape nextLabels;
    thread_local KeptAttrEscape backImages;
    thread_local KeptAttrEscape nextImages;
    const CString& prev = prevs(m_gen.szPrevLink);
    const CString& nextLink = nextLinks(m_next);
    const CString& backLabel = backLabels(m_backText);
    const CString& nextLabel = nextLabels(m_nextText);
    const CString& backImage = backImages(Picture(kBackSlot));
    const CString& nextImage = nextImages(Picture(kNextSlot));
    CString text;
    if (Sheet())
        text = u"<span class=\"fwdbackbtns\">";
    if (back) {
        // The handler that asks the test server for the test before this
        // page stands on the link: on the picture or a span around the
        // link it would not run when Enter follows the link, which would
        // then go to the test's server name, no page of the site.
        if (Sheet())
            text += top ? u"<span id=\"backbtntop\">" : u"<span id=\"backbtnbot\">";
        // The handler's leading space is dropped because the markup before it already ends in one,
        // and a space is added behind it to part it from the attribute that follows.
        const CString linkClick = m_backClick.IsEmpty() ? CString() : m_backClick.Mid(1) + u" ";
        if (top) {
            AppendPieces(text, {u"<!-- BACK LINK --><a href=\"", prev, u"\" accesskey=\"p\" ", linkClick});
            if (Picture(kBackSlot + 1).GetLength() > 1)
                text += u"onMouseOver=\"imgOn('img1')\"  onMouseOut=\"imgOff('img1')\" ";
            AppendPieces(text, {u"><img src=\"../images/", backImage, u"\"  name=\"img1\" alt=\"",
                                backLabel, u"\" title=\"", backLabel, u"\" ",
                                Sheet() ? u"" : u"style=\"border:none;vertical-align:baseline;\" ", u" /></a>"});
        } else {
            AppendPieces(text, {u"<!-- BACK LINK --><a href=\"", prev, u"\" ", linkClick, RollOver(u"img3", kBackSlot),
                                u">"});
            AppendPieces(text, {u"<img src=\"../images/", backImage, u"\" name=\"img3\" alt=\"", backLabel,
                                u"\" title=\"", backLabel, u"\"  ",
                                Sheet() ? u"" : u"style=\"border:none;vertical-align:top;\" ", u" /></a>"});
        }
        if (Sheet())
            text += u"</span>";
        // The text link repeats the target and handler of the picture link, so both ways back act
        // alike when the previous page is a test from the server.
        if (Block()) {
            AppendPieces(text, {u"<span id=\"", top ? u"backbtntopalt" : u"backbtnbotalt", u"\" ><a href=\"", prev,
                                u"\" ", linkClick, top ? u"accesskey=\"P\" >" : u">"});
            text += FontStart() + m_backText + FontEnd() + u"</a>";
            text += u"</span>";
        }
    }
    if (next) {
        if (Sheet())
            text += top ? u"<span id=\"fwdbtntop\">" : u"<span id=\"fwdbtnbot\">";
        AppendPieces(text, {u"<a href=\"", nextLink, u"\" ", m_nextClick, top ? u" accesskey=\"N\" " : u" ",
                            RollOver(top ? u"img2" : u"img4", kNextSlot), u">"});
        // Used only without the style sheet, where no class can take the border off the picture.
        const char16_t* nextStyle = top ? u"style=\"border:none;\"" : u"style=\"border:none;vertical-align:top;\" ";
        AppendPieces(text, {u"<img src=\"../images/", nextImage, u"\" name=\"", top ? u"img2" : u"img4", u"\" alt=\"",
                            nextLabel, u"\" title=\"", nextLabel, u"\" ", Sheet() ? u"" : nextStyle, u" /></a>"});
        if (Sheet())
            text += u"</span>";
        if (Block()) {
            AppendPieces(text, {u"<span id=\"", top ? u"fwdbtntopalt" : u"fwdbtnbotalt", u"\"><a href=\"", nextLink,
                                u"\" ", m_nextClick, top ? u" accesskey=\"N\" >" : u" >"});
            text += FontStart() + m_nextText + FontEnd() + u"</a></span>";
        }
    }
    if (Sheet())
        text += u"\n</span>";
    return text;
}

// Writes the title picture, the title and the top navigation row. RequestForms() must have run
// before it, because the row built here already contains the next button's handler. Without the
// style sheet it opens a list around the page's content, which Closing() ends.
void ContentPageWriter::TitleLine()
{
    CString image;
    if (Numbering()) {
        image = Picture(kLeftCapSlot);
    } else {
        const CString& named = Picture(kTitlePictureSlot);
        const int dot = named.ReverseFind(u'.');
        // Without text numbers the picture itself shows the page number: page 7 with a title
        // picture ending in .gif gives 7.gif. A name without a dot gives 7.png. Mid() starts at
        // the dot, so the dot comes along with the extension.
        AppendPieces(image, {static_cast<long long>(m_number), dot >= 0 ? named.Mid(dot) : CString(u".png")});
    }
    image = AttrEscape(image);
    // Kept from page to page, so that its room is allocated once a run.
    thread_local CString text;
    // The variable still holds the last page's title line. Without this the block layout, which
    // appends from the start, would write that page's title again.
    text.Empty();
    if (Block()) {
        text += u"\n<div class=\"titleline\">";
        if (!Print()) {
            text += Navigation(true);
            text += u"<br/>";
        }
        AppendPieces(text, {u"<span class=\"titleimg\"><img src=\"", Images(), image, u"\" alt=\"\" /></span>",
                            u"<table class=\"titletable\"><tr><td>", TitleText(), u"</td></tr></table></div>\n"});
        Put(text);
        return;
    }
    if (!Sheet())
        text = u"<ul role=\"presentation\">";
    text += u"<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"560\" >\n<tr><td rowspan=\"2\"> </td>\n"
            u"<td valign=\"top\" rowspan=\"2\">";
    if (Sheet())
        text += u"<span class=\"titleimg\">";
    AppendPieces(text, {u"<img src=\"", Images(), image, u"\" alt=\"\" />"});
    if (Sheet())
        text += u"</span>";
    AppendPieces(text, {u"</td><td style=\"vertical-align:top;\" ", u" bgcolor=\"", HtmlColour(m_doc.clrTitle), u"\" ",
                        u" width=\"500\" nowrap=\"nowrap\"><table hspace=\"1\" class=\"titletable\"><tr><td valign=\"top\">"});
    if (Sheet())
        text += TitleText();
    else
        AppendPieces(text, {u"<font size=\"+1\"><b>", TitleText(), u"</b></font>"});
    text += u"</td></tr></table></td><td valign=\"top\" nowrap=\"nowrap\">";
    if (!Print())
        text += Navigation(true);
    text += u"</td></tr>\n<tr><td colspan=\"1\" width=\"500\" valign=\"top\">";
    if (Sheet())
        text += u"<span class=\"titleshadow\">";
    AppendPieces(text, {u"<img src=\"", Images(), AttrEscape(Picture(kShadowSlot)),
                        u"\" alt=\"\" height=\"12\" width=\"500\" align=\"top\" />"});
    if (Sheet())
        text += u"</span>";
    text += u"</td><td colspan=\"2\"></td></tr></table>\n";
    Put(text);
}

// The hidden forms that ask the test server for the next test or the
// certificate; the next button submits them.
void ContentPageWriter::RequestForms()
{
    // The forms serve only a run with the test server, and only beside a test or a certificate. A
    // test before this page counts too, because the back handler submits the same test form.
    if (!OwnServerInUse(m_gen.iReportMode, m_gen.iSst))
        return;
    if (!m_links.nextIsSst && !m_links.certificate && !m_gen.iPrevIsSst)
        return;
    CString click;
    // The call fills click with the handler that submits the form it has written.
    m_doc.WriteRequestForms(m_page, m_links.nextIsSst || m_gen.iPrevIsSst, click, m_links.certificate, m_next,
                            m_links.testName, m_pageName, m_links);
    // A handler from Links() is kept. The new one matters only if this runs before TitleLine(),
    // since Navigation() reads m_nextClick when it builds the row.
    if ((m_links.nextIsSst || m_links.certificate) && m_nextClick.IsEmpty())
        m_nextClick = click;
}

// Copies the learner's number and password from the parent frame into the hidden form, each only
// if the parent has it, and notes the address of this page. It names the forms that RequestForms()
// writes, so its script has to stand below them.
void ContentPageWriter::LearnerScript()
{
    if (OwnServerInUse(m_gen.iReportMode, m_gen.iSst) && (m_links.nextIsSst || m_links.atEnd)) {
        CString text;
        const auto fill = [&](const char16_t* form) {
            text.AppendFormat(u"if (parent.student_id) document.%s.student_id.value = parent.student_id;\n"
                              u"if (parent.au_password) document.%s.au_password.value = parent.au_password;\n"
                              u"document.%s.curr_url.value = document.URL;\n",
                              form, form, form);
        };
        if (m_links.nextIsSst)
            fill(u"test");
        // The certificate form is filled only when no test follows, so one page never fills both.
        if (m_links.atEnd && !m_links.nextIsSst && CertEnabled())
            fill(u"cert1");
        Script(text, kBrowserScript);
    } else if (OwnServerMakesTests(m_gen.iReportMode, m_gen.iSst) && !m_links.nextIsSst) {
        Script(CString(), kBrowserScript);
    }
}

// Turns the author's text into the summary block, and writes the flags and the script that the
// style-sheet layout needs ahead of it.
void ContentPageWriter::Summary()
{
    CString text = m_head->szText;
    // Carriage returns go first: with them, an empty line would read as return, newline, return,
    // newline, and the search for two newlines in a row below would miss it.
    text.Remove(u'\r');
    // Has to come before empty lines turn into breaks. A script inside the author's text would
    // otherwise get break tags between its statements and stop working.
    CollapseScriptBlankLines(text);
    text.Replace(u"\n\n", m_sk.IsPlainHtml() && Sheet() ? u"\n<p>" : u"<br/><br/>\n");
    CString out;
    if (Sheet()) {
        CString flags;
        flags.Format(u"var bHasSub1 = %d;\nvar bHasSub2 = %d;\n", m_textBoxItems ? 1 : 0, m_buttonItems ? 1 : 0);
        Script(flags, nullptr);
        if (Print())
            Put(u"<div class=\"bulpagediv\">\n");
        else
            Script(CString(), kBulvertScript);
        // The printable document holds many pages, and an id may stand only once in a document, so
        // there the summary uses classes. The text is an argument and not part of the format, so
        // percent signs in it stay as written.
        out.Format(Print() ? u"<div class=\"summarydiv\"><div class=\"summaryspan\">%s</div></div>\n"
                           : u"<div id=\"summarydiv\" tabindex=\"0\"><div id=\"summaryspan\">%s</div></div>\n",
                   text);
    } else {
        out.Format(u"<p>\n%s\n</p>\n", text);
    }
    Put(out);
    // m_sounds comes from Scan(), so a page without sounds of its own carries no player script.
    if (m_sounds && !Print())
        m_doc.WritePlayItScript(m_page, u"../graphics/");
}

// The figure gets the number before it is raised, and a figure without a sound uses none up, which
// keeps the numbers of the play buttons without gaps.
void ContentPageWriter::Figure(const Slot& slot)
{
    const GenContext ctx = m_doc.PageContext();
    slot.figure->WriteCenteredHtml(m_page, slot.sound, ctx, m_soundNo, 0);
    if (slot.sound)
        ++m_soundNo;
}

// A group's figure, or without one its sound when that shows a play button.
void ContentPageWriter::FigureOrSound(const Slot& slot)
{
    if (slot.figure) {
        // The figure takes its sound along, so the sound must not be written a second time. Alone,
        // only kinds 1 and 5 put something on the page here; other kinds leave the number
        // untouched.
        Figure(slot);
    } else if (slot.sound && (slot.sound->iKind == 1 || slot.sound->iKind == 5)) {
        const GenContext ctx = m_doc.PageContext();
        slot.sound->WriteHtml(m_page, ctx, m_soundNo, 0);
        ++m_soundNo;
    }
}

// Writes the bullets in groups: one bullet, or as many as its figure spans, together with that
// figure. The table layout opens cells and inner tables before a group and closes them after it,
// by the side the figure stands on, so the opening and closing branches must be changed together.
// A page without bullets takes the second branch, with only a figure or sound.
void ContentPageWriter::Bullets()
{
    // For languages written from right to left the sides are mirrored: a figure set to the left,
    // -1, becomes 1 and stands on the right. Centre is 0 and stays as it is.
    const bool rightToLeft = LoadResString(IDS_RTL_LANGUAGE) == u"1";
    const bool centreAll = Print() && m_doc.p_printable && m_doc.p_printable->iOptions[kPrintCentrePictures];
    const auto alignOf = [&](const Slot& slot) {
        if (!slot.figure)
            return 0;
        int align = centreAll ? 0 : slot.align;
        return rightToLeft ? -align : align;
    };
    // Without a first bullet there is only slot 0, since Scan() opens new slots for later bullets
    // alone. The 0 then leads to the branch for a lone figure or sound.
    const int n = m_slots[0].bullet ? static_cast<int>(m_slots.size()) : 0;
    const GenContext ctx = m_doc.PageContext();
    CString text;
    if (n > 0) {
        Put(Block() ? u"<div class=\"txtblk\">" : u"\n<TABLE WIDTH=\"90%\">\n");
        int previous = 0;
        for (int s = 0; s < n;) {
            const Slot& slot = m_slots[static_cast<std::size_t>(s)];
            const int align = alignOf(slot);
            // The group ends with the last bullet at the latest: a span of 4 at the fourth of 5
            // bullets, s = 3, gives min(4, 2) = 2. Without the cut the inner loop would read past
            // the end of m_slots.
            const int count = slot.figure ? std::min(slot.span, n - s) : 1;
            // Tables are not shared between groups of different sides, whose rows have a different
            // build, so the current one ends and another begins.
            if (!Block() && s > 0 && align != previous)
                Put(u"</tr></table>\n<table width=\"90%\">");
            previous = align;
            // The block layout writes a side figure ahead of its bullets, whichever side it is on.
            // The table layout does so only for the left; for the right it opens the bullets' cell
            // here and adds the figure's cell after them.
            if (slot.figure && align != 0) {
                if (Block()) {
                    Put(align < 0 ? u"<div class=\"graphicleft\">" : u"<div class=\"graphicright\">");
                    Figure(slot);
                    Put(u"</div>");
                } else if (align < 0) {
                    Put(u"<tr><td valign=\"top\"><table><tr><td valign=\"top\">");
                    if (Sheet())
                        Put(u"<div class=\"graphicleft\">");
                    Figure(slot);
                    if (Sheet())
                        Put(u"</div>");
                    Put(u"</td><td valign=\"top\"><table>");
                } else {
                    Put(u"<tr><td valign=\"top\"><table><tr><td valign=\"top\"><table>\n");
                }
            }
            // The number of lists open at the moment. Going from level 1 to level 3 opens the
            // lists for levels 2 and 3; going back to 1 closes two. Each group starts at 0,
            // because the lists are closed at the end of the one before.
            int depth = 0;
            for (int b = s; b < s + count; ++b) {
                cBullet* bullet = m_slots[static_cast<std::size_t>(b)].bullet;
                const bool empty = IsBlankBulletText(bullet->szText);
                bool item = false;
                if (Block()) {
                    for (int level = depth + 1; level <= bullet->iLevel; ++level) {
                        text.Format(u"\n<ol class=\"bullet%ld\">", static_cast<long>(level));
                        Put(text);
                    }
                    for (int level = depth; level > bullet->iLevel; --level)
                        Put(u"</ol>\n");
                    depth = bullet->iLevel;
                    // Level 0 stands outside any list, so such a bullet gets no list item. A blank
                    // bullet still changes the depth above but writes nothing.
                    if (!empty && bullet->iLevel >= 1) {
                        text.Format(u"<li class=\"bullet%d\">", bullet->iLevel);
                        Put(text);
                        item = true;
                    }
                } else {
                    Put(u"<tr>");
                }
                if (!empty) {
                    bullet->WriteHtml(m_page, ctx, m_columns);
                    if (item)
                        Put(u"</li>");
                } else if (!Block()) {
                    // A blank bullet keeps its place in the table as one empty cell over all
                    // columns, with its row closed here.
                    text.Format(u"<td colspan=\"%ld\"></td>\n</tr>\n", static_cast<long>(m_columns));
                    Put(text);
                }
            }
            if (slot.figure || slot.sound) {
                // A sound without a figure is treated as centred, whatever the slot's alignment
                // says.
                const bool centre = !slot.figure || align == 0;
                if (Block()) {
                    // A side figure was already written before the bullets; doing it here as well
                    // would show it twice and raise the sound number again.
                    if (centre) {
                        Put(u"<div class=\"graphiccenter\">");
                        FigureOrSound(slot);
                        Put(u"</div>");
                    }
                } else if (!centre && align > 0) {
                    // Ends the bullets' inner table and its cell, then puts the figure in the cell
                    // to the right of them.
                    Put(u"</table></td><td valign=\"top\">");
                    if (Sheet())
                        Put(u"<div class=\"graphicright\">");
                    FigureOrSound(slot);
                    if (Sheet())
                        Put(u"</div>");
                    Put(u"</td></tr></table></td></tr>\n");
                } else if (centre) {
                    text.Format(u"<tr><td valign=\"top\" colspan=\"%ld\">", static_cast<long>(m_columns));
                    Put(text + (Sheet() ? u"<div class=\"graphiccenter\">" : u"<center>"));
                    FigureOrSound(slot);
                    Put(Sheet() ? u"</div></td></tr>" : u"</center></td></tr>");
                } else {
                    // The figure of a left group is already in place, so only the inner tables and
                    // the row opened before the bullets are closed.
                    Put(u"</table></td></tr></table></td></tr>\n");
                }
            }
            if (Block()) {
                // Closes whatever the last bullet left open, so that no list runs on into the next
                // group's text block.
                for (; depth > 0; --depth)
                    Put(u"</ol>\n");
                // Each group ends its own text block and opens the one for the next. After the
                // last group this leaves one open, which is closed below the loop.
                Put(u"</div>\n<div style=\"clear:both;\"></div>\n<div class=\"txtblk\">\n");
            }
            // Steps over all bullets of the group: a figure at bullet 1 with a span of 3 covers 1,
            // 2 and 3, and the next group starts at 4.
            s += std::max(1, count);
        }
        // Closes the last text block, which only the block layout opens.
        if (Block())
            Put(u"</div>\n");
    } else if (m_slots[0].figure || m_slots[0].sound) {
        const Slot& slot = m_slots[0];
        const int align = alignOf(slot);
        if (align > 0) {
            if (!Block())
                Put(u"<table width=\"90%\"><tr><td width=\"60%\"></td><td>");
            if (Sheet())
                Put(u"<div class=\"graphicright\">");
        } else if (align < 0) {
            if (Sheet())
                Put(u"<div class=\"graphicleft\">");
        } else {
            Put(Sheet() ? u"<div class=\"graphiccenter\">" : u"<center>");
        }
        FigureOrSound(slot);
        if (Sheet())
            Put(u"</div>\n");
        if (align > 0 && !Block())
            Put(u"</td></tr></table>\n");
        if (align == 0 && !Sheet())
            Put(u"</center>");
    }
    // Ends the table that was opened before the first group, and so is written only when there
    // were bullets.
    if (!Block() && n > 0)
        Put(u"</TABLE><br/>\n");
    if (Sheet())
        Put(u"</div>\n");
    Put(u"<!-- End bullet Content -->\n<!-- Begin text boxes -->\n");
}

// Gives both forms of an activity's number, each in its own class. For the first activity, 0, on
// page 3 of the chapter shown as 2 these are 2.3.1 and 2.3a; in an unnumbered chapter 3.1 and 3a.
// The letter is counted on from a, so 0 to 25 give a to z.
CString ContentPageWriter::Numbers(int activity) const
{
    CString numeric;
    CString letter;
    if (Unnumbered()) {
        numeric.Format(u"%ld.%ld", static_cast<long>(m_number), static_cast<long>(activity + 1));
        letter.Format(u"%ld%c", static_cast<long>(m_number), static_cast<char16_t>(u'a' + activity));
    } else {
        numeric.Format(u"%ld.%ld.%ld", Display(), static_cast<long>(m_number), static_cast<long>(activity + 1));
        letter.Format(u"%ld.%ld%c", Display(), static_cast<long>(m_number), static_cast<char16_t>(u'a' + activity));
    }
    CString text;
    text.Format(u"<span class=\"nm3\">%s&nbsp;</span><span class=\"nm3let\">%s&nbsp;</span>", numeric, letter);
    return text;
}

// Writes the link to a step-by-step page or a try-this page. The two differ only in the letter of
// the file name, the access key, the picture, the class and the label, all chosen at the top, so a
// change to the markup below reaches both.
void ContentPageWriter::ActivityLink(bool step, const CString& caption, int activity)
{
    const char16_t letter = step ? u's' : u't';
    const char16_t key = step ? u'S' : u'Y';
    const char16_t* roll = step ? u"img6" : u"img8";
    const std::size_t slot = step ? kStepSlot : kTrySlot;
    const char16_t* kind = step ? u"step" : u"try";
    const CString label = step ? Label(IDS_STEP_NAME, u"*stepbs") : Label(IDS_TRYTHIS_NAME, u"*trythis");
    const CString link = AttrEscape(PageLink(letter));
    const CString alt = AttrEscape(PlainText(label));
    const CString image = AttrEscape(Picture(slot));
    CString rollOver;
    // The same limit as in NavigationPreloads(): no handler for a picture that was not loaded.
    if (Picture(slot + 1).GetLength() > 3)
        rollOver.Format(u"onMouseOver=\"imgOn('%s')\" onMouseOut=\"imgOff('%s')\"", roll, roll);
    const CString style = Sheet() ? CString() : CString(u"style=\"border:none;\" ");
    CString text;
    if (Block()) {
        text.Format(u"%s<span class=\"%s\"><div class=\"linkdiv\"><table class=\"linktabl\"><tr><td>"
                    u"<span class=\"linkimg\"><span class=\"%s\"><a href=\"%s\" accesskey=\"%c\" %s>"
                    u"<img src=\"../images/%s\" name=\"%s\" alt=\"%s\" title=\"%s\" %s />"
                    u"</a></span></span><span class=\"linkalt\"><span class=\"%s\"><a href=\"%s\" accesskey=\"%c\">",
                    step ? u"<!-- Link to Step by Step Page -->\n" : u"<!-- Link to Try This Page -->", kind, kind,
                    link, key, rollOver, image, roll, alt, alt, style, kind, link, key);
        text += FontStart() + label + FontEnd() + u"</a></span></span>";
        text += FontStart();
        text.AppendFormat(u"<span class=\"link\"><span class=\"%s\">%s%s </span></span>", kind, Numbers(activity),
                          caption);
        text += FontEnd() + u"</td></tr></table></div></span>\n";
        Put(text);
        return;
    }
    if (Sheet()) {
        text.Format(u"<span class=\"%s\"><div class=\"linkdiv\"><table><tr><td class=\"firstcol\">"
                    u"<a href=\"%s\" accesskey=\"%c\" ",
                    kind, link, key);
    } else {
        // Without a class head the box is white.
        const COLORREF colour = m_doc.p_classHead ? (step ? m_doc.p_classHead->clrStep : m_doc.p_classHead->clrTry)
                                                  : 0xFFFFFF;
        text.Format(u"%s<table bgcolor=\"%s\" border=\"1\" width=\"80%%\"><tr><td width=\"10%%\">"
                    u"<a href=\"%s\" accesskey=\"%c\" ",
                    step ? u"<br/><!-- Link to Step by Step Page -->\n" : u"<br/><!-- Link to Try This Page -->\n",
                    HtmlColour(colour), link, key);
    }
    text += rollOver + u">";
    if (Sheet())
        text.AppendFormat(u"<span class=\"linkimg\"><span class=\"%s\">", kind);
    text.AppendFormat(u"<img src=\"../images/%s\" name=\"%s\" alt=\"%s\" title=\"%s\" %s />", image, roll, alt, alt,
                      style);
    if (Sheet())
        text += u"</span></span>";
    text += u"</a></td>";
    // A single percent sign is right here, because the style is an argument. In the format above,
    // the sign has to be doubled to come out once.
    text.AppendFormat(u"<td %s>", Sheet() ? CString() : CString(step ? u"style=\"width:80%\" " : u"style=\"width:80%;\" "));
    text += FontStart();
    if (Sheet())
        text.AppendFormat(u"<span class=\"link\"><span class=\"%s\">", kind);
    text += Numbers(activity) + caption + u" ";
    if (Sheet())
        text += u"</span></span>";
    text += FontEnd();
    // The link's table closes inside the division and span that hold it;
    // closed after them, the browser would keep the division open and put
    // the rest of the page inside it.
    text += u"</td></tr></table>";
    if (Sheet())
        text += u"</div></span>";
    Put(text + u"\n");
}

void ContentPageWriter::TextBoxes()
{
    // Opened only when Scan() found something for this area; the end of this method closes it
    // under the same condition. The printable form uses a class because the same block can occur
    // once for each page of that document.
    if (Block() && m_textBoxItems)
        Put(Print() ? u"<div class=\"subpagelinkstext\">\n" : u"<div id=\"subpagelinkstext\">\n");
    const GenContext ctx = m_doc.PageContext();
    int activity = 0;
    int drillDown = 0;
    // Counts each activity, also those shown elsewhere or not at all, so that a number tells the
    // place on the page. With a quiz first and a step-by-step second, the latter gets activity 1
    // and reads 2.3.2 on page 2.3, although no quiz link appears in this area.
    EachOnPage([&](POSITION here, cElem* elem, POSITION) {
        const int type = elem->GetType();
        switch (type) {
        case QZHEAD: case TMMHEAD:
            ++activity;
            break;
        case DDHEAD:
            if (DrillDownInTextBox(*static_cast<const cDDHead*>(elem)) && !Print())
                WriteDrillDownBox(m_doc, m_page, here, drillDown, Numbers(activity));
            ++activity;
            // Counted whichever area the drill-down belongs to. BottomRow() counts the same way,
            // so both areas give a drill-down the same index.
            ++drillDown;
            break;
        case TSTHEAD: {
            const auto* test = static_cast<const cTstHead*>(elem);
            ++activity;
            if (test->iPlacement != kTestInSequence && TestInTextBox(*test) && !Print())
                TestLink(*test, here, true);
            break;
        }
        case SBSHEAD: {
            if (!Print()) {
                CString caption = static_cast<cSbsHead*>(elem)->szTitle;
                if (caption.IsEmpty())
                    caption = Label(IDS_STEP_CAPTION, u"*sbs2");
                ActivityLink(true, caption, activity);
            }
            ++activity;
            break;
        }
        case TRYHEAD: {
            if (!Print()) {
                CString caption = static_cast<cTryHead*>(elem)->szLinkText;
                if (caption.IsEmpty())
                    caption = Label(IDS_TRYTHIS_NAME, u"*trythis");
                ActivityLink(false, caption, activity);
            }
            ++activity;
            break;
        }
        case TIP:
            // Tips and it's-true boxes are content and not links: they are printed too, and they
            // take no activity number.
            static_cast<cTip*>(elem)->WriteHtml(m_page, ctx);
            break;
        case ITSTRUE:
            static_cast<cItsTrue*>(elem)->WriteHtml(m_page, ctx);
            break;
        default:
            break;
        }
    });
    if (Block()) {
        if (m_textBoxItems)
            Put(u"</div>\n");
        Script(u"document.writeln(\"</div>\");\n", nullptr);
    }
}

// Hands over one entry for each slot, in page order, with null where a slot has no sound.
void ContentPageWriter::SoundPlayers()
{
    const std::size_t n = m_slots[0].bullet ? m_slots.size() : 1;
    std::vector<const cAudio*> sounds;
    for (std::size_t s = 0; s < n; ++s)
        sounds.push_back(m_slots[s].sound);
    WriteSoundPlayers(m_doc, m_page, sounds, true, m_folder, true);
}

// Writes the link to the quiz page or the tell-me-more page, in the block layout as a division
// with a second, textual link, else as one cell of the bottom row that BottomRow() has opened.
void ContentPageWriter::Button(bool quiz)
{
    const char16_t letter = quiz ? u'q' : u'a';
    const char16_t key = quiz ? u'Q' : u'M';
    const char16_t* roll = quiz ? u"img7" : u"img5";
    const std::size_t slot = quiz ? kQuizSlot : kTellSlot;
    const char16_t* kind = quiz ? u"quiz" : u"tell";
    const CString label = quiz ? Label(IDS_QUIZ_NAME, u"*quiz") : Label(IDS_TELLMORE_NAME, u"*tellmore");
    const char16_t* comment = quiz ? u"<!-- Link to Quiz Page -->" : u"<!-- Link to Tell-Me-More Page -->\n";
    const CString link = AttrEscape(PageLink(letter));
    const CString alt = AttrEscape(PlainText(label));
    const CString style = Sheet() ? CString() : CString(u"style=\"border:none;\" ");
    CString image;
    // Starts with the bracket that closes the link's opening tag, so whatever is put before it
    // must leave that tag open for further attributes, and ends with the link's closing tag.
    image.Format(u"><img src=\"../images/%s\" name=\"%s\" alt=\"%s\" title=\"%s\" %s /></a>",
                 AttrEscape(Picture(slot)), roll, alt, alt, style);
    CString text;
    if (Block()) {
        text.Format(u"%s<span class=\"%s\"><div class=\"linkdiv2\"><table class=\"linktabl\"><tr><td>"
                    u"<span class=\"linkimg\"><span class=\"%s\"><a href=\"%s\" accesskey=\"%c\" %s%s"
                    u"</span></span><span class=\"linkalt\"><span class=\"%s\"><a href=\"%s\" accesskey=\"%c\"%s>",
                    comment, kind, kind, link, key, RollOver(roll, slot), image, kind, link, key,
                    quiz ? u"" : u" ");
        text += FontStart() + label + FontEnd() + u"</a></span></span></td></tr></table></div></span>\n";
        Put(text);
        Script(CString(), kBulvert2Script);
        return;
    }
    text.Format(u"%s<td valign=\"center\" width=\"150\">", comment);
    if (Sheet())
        text.AppendFormat(u"<span class=\"linkimg\"><span class=\"%s\">", kind);
    text.AppendFormat(u"<a href=\"%s\" accesskey=\"%c\" %s%s", link, key, RollOver(roll, slot), image);
    if (Sheet())
        text += u"</span></span>";
    text += u"</td>\n";
    Put(text);
}

// The link to the page's test, as a button of the bottom row or as a block
// of the text-box area, with the test's picture, the survey or test button,
// or its caption.
void ContentPageWriter::TestLink(const cTstHead& test, POSITION headPos, bool textBox)
{
    // Comes first because it writes the request form to the page at once and returns the address
    // suffix and click handler that the links below need. The rest is collected in text and put
    // out later, so the form stands before the link.
    const CTovrin1Doc::TestLinkRequest request = m_doc.WriteTestReqForm(headPos, m_page, m_pageName);
    CString caption;
    if (test.iSurvey)
        caption = m_doc.p_regInfo ? m_doc.p_regInfo->survey : LoadResString(IDS_SURVEY_CAPTION);
    else
        caption = Label(IDS_TEST_TITLE, u"*testpage");
    CString own = test.GetLinkText();
    own.Trim();
    // The author's own text replaces the caption only if more than two characters are left after
    // trimming.
    if (own.GetLength() > 2)
        caption = own;
    const CString alt = AttrEscape(PlainText(caption));
    const CString link = AttrEscape(PageLink(u'z') + request.suffix);
    const COLORREF colour = test.clrLink;
    CString colourText;
    // A COLORREF keeps red in its lowest byte, while HTML wants red first, so the parts are taken
    // out one by one: 0x0000FF becomes #ff0000.
    colourText.Format(u"#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    CString text;
    if (textBox) {
        if (Block()) {
            text.Format(u"<!-- Link to SubPage --><span class=\"test\"><div class=\"linkdiv\"><table class=\"linktabl\" "
                        u"style=\"background-color:%s;\" ><tr><td>\n<span class=\"linkimg\"><span class=\"testdiv\">",
                        colourText);
        } else {
            text = Sheet() ? u"<span class=\"test\"><span class=\"linkdiv\">" : u"<br /><!-- Link to Test Page -->\n";
            text.AppendFormat(u"<table style=\"background-color:%s;border:1px;width:80%%;\" class=\"linktabltest\"><tr>"
                              u"<td style=\"width:10%%;\">",
                              colourText);
        }
    } else if (Block()) {
        text = u"<!-- Link to Test Page --><span class=\"test\"><div class=\"linkdiv2\"><table class=\"testtable\"><tr><td>"
               u"<span class=\"linkimg\"><span class=\"testdiv\">";
    } else {
        text = u"  <!-- Link to Test Page -->\n<td style=\"vertical-align:middle;width:150px;\">";
        if (Sheet())
            text += u"<span class=\"test\"><div class=\"linkimg\">";
    }
    text.AppendFormat(u"<a href=\"%s\" accesskey=\"T\" %s", link, request.onClick);
    const CString style = Sheet() ? CString() : CString(u"style=\"border:none\" ");
    if (test.iTextLink) {
        text += u">";
        const CString shown = FontStart() + caption + FontEnd();
        text += Sheet() ? u"<span class=\"linkimg\"><span class=\"test\">" + shown + u"</span></span>"
                        : u"<center><font size=\"+1\">" + shown + u"</font></center>";
        text += u"</a>";
    } else {
        CString folder = u"../images/";
        CString picture;
        CString highlighted;
        const char16_t* name = u"img9";
        // The test's own picture goes before the survey button, and that before the test button.
        // Its files lie in the graphics folder, and each of the three has its own image name,
        // which must match the one used in the preloads.
        if (test.GetLinkImage().GetLength() >= 3) {
            folder = u"../graphics/";
            picture = test.GetLinkImage();
            highlighted = test.GetLinkImage2();
            name = u"img11";
        } else if (test.iSurvey) {
            picture = Picture(kSurveySlot);
            highlighted = Picture(kSurveySlot + 1);
            name = u"img10";
        } else {
            picture = Picture(kTestSlot);
            highlighted = Picture(kTestSlot + 1);
        }
        if (highlighted.GetLength() > 3)
            text.AppendFormat(u" onMouseOver=\"imgOn('%s')\" onMouseOut=\"imgOff('%s')\"", name, name);
        text.AppendFormat(u"><img src=\"%s%s\"  name=\"%s\" alt=\"%s\" title=\"%s\" %s /></a>", folder,
                          AttrEscape(picture), name, alt, alt, style);
    }
    // A second link around the caption, used by the block layout only. It repeats the click
    // handler, so that the caption asks for the test in the same way as the picture.
    const CString altLink = u"<a href=\"" + link + u"\" accesskey=\"T\" " + request.onClick + u">";
    if (!textBox) {
        if (Block()) {
            text += u"</span></span>\n<span class=\"linkalt\"><span class=\"testdiv\">" + altLink + FontStart() + caption +
                    FontEnd() + u"</a></span></span></td></tr></table></div></span>\n";
        } else {
            if (Sheet())
                text += u"</div></span>";
            text += u"</td>\n";
        }
        Put(text);
        if (Block())
            Script(CString(), kBulvert2Script);
        return;
    }
    if (Block())
        text += u"</span></span>\n<span class=\"linkalt\"><span class=\"testdiv\">" + altLink + FontStart() + caption +
                FontEnd() + u"</a></span></span>";
    else
        text += u"</td><td>";
    text += FontStart();
    if (Sheet())
        text += u"<span class=\"link\"><span class=\"test\">";
    text += test.GetLinkText2() + u" ";
    if (Sheet())
        text += u"</span></span>";
    text += FontEnd();
    if (Block())
        text += u"</td></tr></table></div></span>\n";
    else
        text += Sheet() ? u"</td></tr></table>\n</span></span>\n" : u"</td></tr></table>\n";
    Put(text);
    Script(CString(), kBulvert2Script);
}

// Writes the label of the net links and leaves the table for their rows open; the rows written by
// the links go inside it. BottomRow() calls it once for a page, at the first net link.
void ContentPageWriter::NetLinkCell()
{
    const CString label = Label(IDS_NETLINK_TITLE, u"*netlink");
    const CString alt = AttrEscape(PlainText(label));
    CString image;
    image.Format(u"<img src=\"%s%s\" alt=\"%s\" title=\"%s\" />", Images(), AttrEscape(Picture(kLinkButtonSlot)),
                 alt, alt);
    CString text;
    if (Block()) {
        text = u"<!-- Net Links --><span class=\"netlink\"><div class=\"linkdiv2\"><table class=\"linktabl\"><tr>"
               u"<td class=\"netlinktd\"><span class=\"linkimg\"><span class=\"netlink\">" +
               image + u"\n</span></span><span class=\"linkalt\"><span class=\"netlink\">" + FontStart() + label +
               FontEnd() + u"</span></span></td><td><span class=\"netlinkgrp\"><table class=\"netlinkgrp\">\n";
    } else {
        // The picture's spans close inside its cell.
        text = u"<!-- Net Links --><td valign=\"center\" width=\"10%\">";
        if (Sheet())
            text += u"<span class=\"linkimg\"><span class=\"netlink\">";
        text += image;
        if (Sheet())
            text += u"</span></span>";
        text += u"</td>\n<td><table>\n";
    }
    Put(text);
}

void ContentPageWriter::BottomRow()
{
    if (Print())
        return;
    Put(u"<a name=\"link_bot\"></a>\n");
    if (Block() && m_buttonItems)
        Put(u"<div id=\"subpagelinksbtn\">\n<table><tr><td>");
    // The row its cells stand in; the bottom navigation closes it.
    if (!Block())
        Put(u"<!-- Begin Options and Navigation --><br/><table cellspacing=\"0\" cellpadding=\"0\" width=\"560\">\n"
            u"<tr>");
    // The walk handles the heads of activities. The parts that belong to them are listed in the
    // first cases and passed over, and a type that is not expected here brings up a message
    // instead of vanishing from the page.
    const GenContext ctx = m_doc.PageContext();
    bool netLinks = false;
    int counter = 0;
    int drillDown = 0;
    EachOnPage([&](POSITION here, cElem* elem, POSITION next) {
        const int type = elem->GetType();
        switch (type) {
        case TSTCOLORS: case TSTPTS: case HEAD: case LINK: case FIGURE: case AUDIO: case QZQUEST: case QZRIGHT:
        case QZANS: case TMMTXT: case SBSHEAD: case SBSTXT: case SBSMORE: case TIP: case ITSTRUE: case TRYHEAD:
        case TRYTXT: case TSTQUEST: case TSTRIGHT: case TSTFDB: case TSTANS: case TSTHINT: case TSTPARM: case TSTJUMP:
        case DDTXT:
            break;
        case DDHEAD:
            // The order of the conditions matters: WriteDrillDownButton() writes the button and
            // must run in both layouts, so Block() is asked last. The script follows only if a
            // button was written.
            if (!DrillDownInTextBox(*static_cast<const cDDHead*>(elem)) && !Print() &&
                WriteDrillDownButton(m_doc, m_page, here, drillDown) && Block())
                Script(CString(), kBulvert2Script);
            ++drillDown;
            break;
        case TSTHEAD: {
            const auto* test = static_cast<const cTstHead*>(elem);
            // When results are reported by session, each test visited gets a button here, whatever
            // its placement. Otherwise only tests that are neither in sequence nor in the text-box
            // area do.
            if (!Print() && (ReportsBySession(m_gen.iReportMode) || (test->iPlacement != kTestInSequence && !TestInTextBox(*test))))
                TestLink(*test, here, false);
            break;
        }
        case NETLINK:
            if (!netLinks) {
                NetLinkCell();
                netLinks = true;
                counter = 0;
            }
            // Gets the position behind the link and the list besides the counter, so the row can
            // be written with a view to what follows it.
            static_cast<cLink*>(elem)->WriteHtmlRow(m_page, &counter, next, &m_doc.lstElem, ctx);
            break;
        case BULLET:
            AfxMessageBox(u"GENPGS:Bullet found in footer ");
            break;
        case FIGBULL:
            AfxMessageBox(u"GENPGS:FigBull found in footer ");
            break;
        case QZHEAD: case TMMHEAD:
            Button(type == QZHEAD);
            break;
        default: {
            CString message;
            message.Format(LoadResString(IDS_STRAY_IN_PAGE), static_cast<long>(type));
            AfxMessageBox(message);
            break;
        }
        }
    });
    // Must have the same condition as the opening above, apart from the printable run, which has
    // already returned.
    if (Block() && m_buttonItems)
        Put(u"</td></tr></table></div><!-- id=subpagelinksbtn-->\n");
}

void ContentPageWriter::BottomNavigation()
{
    // When the row is left out in the table layout, the table from BottomRow() is still open, and
    // Closing() ends it.
    if ((m_doc.p_classHead && m_doc.p_classHead->iNoBottomNav) || Print() || NoNavigation())
        return;
    // In the table layout this ends the table of buttons and opens one for the navigation, whose
    // row stays open. So Closing() finds one open row and table to end, with or without this row.
    Put(Block() ? u"<!-- PREVIOUS LINK -->\n<div class=\"baseline\">\n"
                : u"<td width=\"50\"></td><!-- PREVIOUS LINK -->\n</tr></table><br/>\n<table width=\"600\"><tr>"
                  u"<td> &nbsp;</td><td width=\"570\"></td><td valign=\"bottom\" nowrap=\"nowrap\">");
    Put(Navigation(false) + u"<br/>");
    Put(Block() ? u"</div>\n" : u"</td>");
}

// Ends what the methods before it left open, from the inside out: the bottom table, the list from
// TitleLine() where there is no style sheet, the page division, the font, and last the page
// itself.
void ContentPageWriter::Closing()
{
    if (!Block()) {
        Put(u"</tr>\n</table>\n");
        if (!Sheet())
            Put(u"</ul>\n");
    }
    // Sets the page's address in each request form that is in use. The forms stand higher up on
    // the page, so they exist when this script runs.
    if (OwnServerMakesTests(m_gen.iReportMode, m_gen.iSst) && (m_links.nextIsSst || m_links.certificate) && !Preview()) {
        CString text;
        if (m_links.nextIsSst)
            text += u"document.test.curr_url.value=document.URL;\n";
        if (m_links.certificate)
            text += u"document.cert1.curr_url.value=document.URL;\n";
        Script(text, kBrowserScript);
    }
    if (!Block() && Sheet())
        Put(u"</div>\n");
    if (Block())
        Put(u"</div> <!-- pagediv -->\n");
    m_sk.FontEnd(m_page, 0);
    m_sk.ClosePage(m_page, m_pageName, AtRoot(), Print(), !Print());
}

// Makes the page from start to end. Links() and Scan() come before the first output; after it the
// order of the calls is the order of the markup. Printable and preview runs write into fpPrint,
// which stays open for its owner, and only a file opened here is closed here.
int ContentPageWriter::Write()
{
    m_pagePath = ChapterPagePath(m_folder, m_number, m_gen.szExt);
    m_pageName = (Print() || Preview()) ? PrintAnchorName(m_number, m_folder) : m_pagePath;
    if (Print() || Preview()) {
        m_page = m_gen.fpPrint;
    } else {
        m_page = OpenFile(m_pagePath, "wb");
        if (!m_page) {
            CString message;
            message.Format(LoadResString(IDS_CANNOT_CREATE_PAGE), m_pagePath);
            AfxMessageBox(message);
            m_gen.iFailed = 1;
            // The pages after it keep their numbers, which the links
            // already written name.
            ++m_doc.iGenPage;
            return -1;
        }
    }
    Links();
    Scan();
    int result = 0;
    // A printable or preview run may come without an open file. Links() and Scan() have run by
    // then, so the run state still moves on as if the page had been written.
    if (m_page) {
        if (!Print())
            Head();
        m_sk.WriteOuterDiv(m_page, 1, m_pageName, AtRoot());
        if (Print()) {
            CString anchor;
            anchor.Format(u"<div class=\"bulletpage\"><a name=\"%s\"></a>\n", PrintAnchorName(m_number, m_folder));
            Put(anchor);
        }
        m_sk.WriteHeaderDiv(m_page, AtRoot());
        if (Sheet())
            Put(Print() ? u"<div style=\"clear:both\"></div>\n<div class=\"pagediv\">"
                        : u"<div style=\"clear:both\"></div>\n<div id=\"pagediv\">");
        m_sk.FontStart(m_page, 0);
        // Before TitleLine(), because it may give the next button its handler and the title line
        // already holds that button.
        RequestForms();
        TitleLine();
        LearnerScript();
        Summary();
        Bullets();
        TextBoxes();
        SoundPlayers();
        BottomRow();
        BottomNavigation();
        Closing();
    }
    if (!Print() && !Preview()) {
        // The error mark is read before the file is closed, since the stream is gone afterwards.
        // The result of closing counts as well: the last buffered bytes are written only then, and
        // a full disk may show up no earlier.
        const bool failed = std::ferror(m_page) != 0;
        if (std::fclose(m_page) != 0 || failed) {
            CString message;
            message.Format(LoadResString(IDS_CANNOT_CREATE_PAGE), m_pagePath);
            AfxMessageBox(message);
            m_gen.iFailed = 1;
            result = -1;
        }
    }
    if (!TestMode()) {
        // The back target for the next page, relative to a chapter folder. iPrevIsSst goes to 0
        // because this page is an ordinary file and not a test made by the server.
        m_gen.szPrevLink = u"../" + m_pagePath;
        m_gen.iPrevIsSst = 0;
    }
    ++m_doc.iGenPage;
    return result;
}

} // namespace

// The page head's position is kept before writing, because Scan() moves posGen.
// LeaveWalkAfterPagePart() gets it to set the walk for the next part, and is called after a failed
// page too, so the run can go on.
int CTovrin1Doc::GENPGS()
{
    const POSITION head = gen.posGen;
    const int result = ContentPageWriter(*this).Write();
    LeaveWalkAfterPagePart(*this, head);
    return result;
}

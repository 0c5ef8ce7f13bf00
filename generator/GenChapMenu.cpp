// The menu and map of a chapter that is a learning-management unit of its
// own. Its folder is a small course: the menu bar (home, FAQ, glossary,
// help, map, exit) reaches the course-level pages one folder up, and the
// map lists the whole course with links into this chapter only. The menu's
// buttons also go into gen.szMenuHtml, leading into the chapter folder, for
// the frameless pages of the chapter.

#include "document/CTovrin1Doc.h"

#include "generator/CourseIdentity.h"
#include "generator/DrillDownLinks.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/LmsProfileLines.h"
#include "generator/MenuButtons.h"
#include "generator/PageNames.h"
#include "generator/RunModes.h"
#include "generator/SiteScriptNames.h"
#include "generator/SiteTagText.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFont.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/StripTags.h"
#include "platform/core/Resources.h"

#include <vector>

namespace {

// Tells EndPageOneUp whether a match is only the tail of something longer. The dot and the slash
// count as name characters on purpose: in "../end.htm" the slash before "end" shows that the name
// already has its folder, so running over a line a second time does not add another "../".
bool IsNameChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'-' || c == u'.' || c == u'/';
}

// The course's closing page lies one folder up: "../" before every
// "end" + extension that is a name of its own (not the end of a longer
// name, not already behind a folder).
void EndPageOneUp(CString& line, const CString& ext)
{
    const CString name = u"end" + ext;
    // With the extension ".htm", the line go('end.htm') matches at 4, behind a quote, and becomes
    // go('../end.htm'). The position then moves on to 7, where the name now starts, and the search
    // resumes at 14, past the name. A rejected match such as "weekend.htm" is stepped over in the
    // same way.
    for (int at = line.Find(name.GetString()); at >= 0; at = line.Find(name.GetString(), at + name.GetLength())) {
        if (at > 0 && IsNameChar(line[at - 1]))
            continue;
        line.Insert(at, u"../");
        at += 3;
    }
}

// A line of the target's own files as the frameless pages keep it: what
// it reaches one folder up ("../" after a quote) is reached from the root.
CString StoredTargetLine(const CString& line)
{
    CString stored = line;
    // Only a "../" directly behind a quote is changed, so a "../" in the middle of an address
    // keeps its meaning. Both quote styles are handled because the target's lines mix markup and
    // script.
    stored.Replace(u"\"../", (CString(u"\"") + kPathToken).GetString());
    stored.Replace(u"'../", (CString(u"'") + kPathToken).GetString());
    return stored;
}

// The content flags of the back matter and the heads of its FAQ and
// contacts, found before anything is written.
struct BackMatter {
    bool glossary = false;
    bool faq = false;
    bool contacts = false;
    // These are positions in the list given to ReadBackMatter, which is lstElem2, and are
    // meaningless in lstElem. Each stays null when the list has no such head, even if the flag
    // beside it is set.
    POSITION faqHead = nullptr;
    POSITION conHead = nullptr;
};

// One pass over the back matter. A flag, once set, stays set, while a head position is overwritten
// by each later head of its kind, so the last one is kept. A glossary, FAQ or contact element
// without visible text does not count as content, and its button is then left out of the menu.
BackMatter ReadBackMatter(const CObList& list)
{
    BackMatter found;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const cElem* elem = static_cast<const cElem*>(list.GetNext(pos));
        switch (elem->GetType()) {
        case GLOSSHEAD:
            found.glossary = found.glossary || HasVisibleText(static_cast<const cGlossHead*>(elem)->szTerm);
            break;
        case FAQHEAD: {
            const auto* head = static_cast<const cFaqHead*>(elem);
            found.faqHead = here;
            found.faq = found.faq || HasVisibleText(head->szTitle) || HasVisibleText(head->szText);
            break;
        }
        case CONHEAD:
            found.conHead = here;
            found.contacts = found.contacts || HasVisibleText(static_cast<const cConHead*>(elem)->szText);
            break;
        // A contact with text sets the flag even when no contacts head was met. That is why
        // GenChapMenu tests both the flag and conHead before it calls the help writer.
        case CONTACT:
            found.contacts = found.contacts || HasVisibleText(static_cast<const cContact*>(elem)->szText);
            break;
        default:
            break;
        }
    }
    return found;
}

// The menu page, and beside it the copy of its buttons for frameless pages.
class ChapterMenu : private RunModes {
public:
    // The two sets of button forms differ in their paths: the page's reach pictures and glossary
    // through "../", the kept copy's through kPathToken. The file is borrowed; GenChapMenu opens
    // and closes it.
    ChapterMenu(CTovrin1Doc& doc, FILE* page, const CString& folder)
        : RunModes(doc), m_doc(doc), m_page(page), m_folder(folder),
          m_pageForms(doc, MenuPaths{u"../images/", u"../glossary/", true}),
          m_storedForms(doc, MenuPaths{CString(kPathToken) + u"images/", CString(kPathToken) + u"glossary/", false})
    {
    }

    void Write(const BackMatter& backMatter, const CString& startLink);
    const CString& Stored() const { return m_stored; }

private:
    void PageOnly(const CString& text) { WriteHtmlText(m_page, text); }
    // Keeps the page and the kept copy in step: whatever belongs to the button bar goes through
    // here, with the same structure on both sides and only the addresses differing. Text that
    // makes sense only in a full page, such as the head and body tags, goes through PageOnly.
    void Both(const CString& page, const CString& stored)
    {
        WriteHtmlText(m_page, page);
        m_stored += stored;
    }
    void Both(const CString& text) { Both(text, text); }
    // Inside the folder, from the root.
    CString InFolder(const CString& name) const { return CString(kPathToken) + m_folder + u"/" + name; }
    void WriteHead();
    void WriteBodyTag();
    void WriteTargetScript();
    void WriteRollOver(const MenuButtonSet& page, const MenuButtonSet& stored);
    void Cell(const CString& page, const CString& stored);
    void WriteExit(const MenuButton& page, const MenuButton& stored);

    CTovrin1Doc& m_doc;
    FILE* m_page;
    CString m_folder;
    MenuButtons m_pageForms;
    MenuButtons m_storedForms;
    CString m_stored;
};

// With a style sheet the head links it; without one, a small script sets default values for the
// variables instead, and the sheet variable stays an empty string. The course's own head text
// comes last, so it can follow and override what was written before it.
void ChapterMenu::WriteHead()
{
    const PageSkeleton& skeleton = m_doc.Skeleton();
    skeleton.WriteDocType(m_page, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", skeleton.HtmlOpenTag(CString(), 1), skeleton.HeadOpenTag(),
                FramePageTitle(m_doc, IDS_FRAME_BAR));
    PageOnly(text);
    m_doc.WriteHeadBlock(m_page);
    if (Sheet()) {
        m_doc.WriteStyleLinks(m_page, 1);
    } else {
        text.Format(u"/* Some default values */\nvar iChild = %ld;\nvar css1 = \"\";\nvar iVert = 0;\n"
                    u"var bIsHtml = %ld;\n",
                    1L, static_cast<long>(skeleton.IsPlainHtml()));
        PageOnly(skeleton.ScriptOpen(nullptr, 1) + text + skeleton.ScriptClose(nullptr, 1));
    }
    if (m_doc.p_htmlHead)
        PageOnly(m_doc.p_htmlHead->szText);
}

// Builds the body tag in pieces. The tag is left open after BodyOpenTag, the attributes are added
// one after another, and the closing bracket is written only at the end, so anything put between
// must be an attribute ending in a space or line break.
void ChapterMenu::WriteBodyTag()
{
    const PageSkeleton& skeleton = m_doc.Skeleton();
    const cGraphSet& set = m_doc.graphSetGen;
    CString text;
    text.Format(u"%s\n%s ", skeleton.HeadCloseTag(), skeleton.BodyOpenTag());
    if (skeleton.IsPlainHtml()) {
        // The lowest bit of the menu colour option suppresses the background colour, and the
        // background picture with it, since the picture is only looked at inside this branch.
        if (!(set.iOpt[kOptMenuColour] & 1)) {
            text += u"bgcolor=\"" + HtmlColour(m_doc.clrServ) + u"\" ";
            if (set.iFrom[kSlotMenuBack] != 0)
                text += u"background=\"../images/" + AttrEscape(set.szFile[kSlotMenuBack]) + u"\" ";
        }
        if (m_doc.gen.iFontMarkup) {
            // Without a text style, a new style's colours, as on the pages.
            const cFont standard;
            // The first style present wins: p_font3, then p_font, then a freshly built one, so the
            // attributes below always have colours to use.
            const cFont& font = m_doc.p_font3 ? *m_doc.p_font3 : m_doc.p_font ? *m_doc.p_font : standard;
            text += u" link=\"" + HtmlColour(font.clrLink) + u"\" vlink=\"" + HtmlColour(font.clrVisited) +
                    u"\"  alink=\"" + HtmlColour(font.clrHover) + u"\" text=\"" + HtmlColour(font.clrText) + u"\" ";
        }
    }
    if (Sheet())
        text += u"class=\"menu\" ";
    PageOnly(text);
    // The quotes are part of the search text, so only a complete quoted address is changed: with
    // ".htm", "end.htm" in quotes becomes "../end.htm" in quotes. Mid(1) drops the opening quote,
    // which the replacement supplies again in front of the "../".
    const CString endPage = u"\"end" + m_doc.gen.szExt + u"\"";
    ForEachMenuFileLine(m_doc, kLmsMenuAttrs, [&](CString& line) {
        line.Replace(endPage.GetString(), (u"\"../" + endPage.Mid(1)).GetString());
        PageOnly(line);
    });
    PageOnly(u">\n");
}

// The script goes to both places, but the copy is taken only after the closing page has been moved
// one folder up. In the copy just the picture folder is then turned into a root address.
void ChapterMenu::WriteTargetScript()
{
    ForEachMenuFileLine(m_doc, kLmsMenuScript, [&](CString& line) {
        EndPageOneUp(line, m_doc.gen.szExt);
        CString stored = line;
        stored.Replace(u"../images/", (CString(kPathToken) + u"images/").GetString());
        Both(line, stored);
    });
}

// Every button's pictures are loaded, whether or not the button is shown.
void ChapterMenu::WriteRollOver(const MenuButtonSet& page, const MenuButtonSet& stored)
{
    const PageSkeleton& skeleton = m_doc.Skeleton();
    CString pageLines = u"  if (document.images) { // Active Images\n";
    CString storedLines = pageLines;
    // The button as it stands on the page decides for both scripts. One without pictures or
    // without a roll-over adds nothing to either, so the page and the kept copy load the same set
    // of buttons, each from its own path.
    const auto add = [&](const MenuButton& onPage, const MenuButton& kept) {
        if (!m_pageForms.HasImages(onPage) || !m_pageForms.RollOver(onPage))
            return;
        pageLines += m_pageForms.Preload(onPage);
        storedLines += m_storedForms.Preload(kept);
    };
    add(page.home, stored.home);
    add(page.glossary, stored.glossary);
    add(page.help, stored.help);
    add(page.map, stored.map);
    add(page.faq, stored.faq);
    add(page.exit, stored.exit);
    CString roll;
    TemplateReader(m_doc.szProgDir).ReadTemplate(kRollScript, roll);
    const CString open = skeleton.ScriptOpen(nullptr, 0);
    // The brace closes the "if (document.images)" block that pageLines and storedLines open, so
    // the roll-over template is read inside that block. Changing one end without the other breaks
    // the script in the page and in every page that uses the kept copy.
    const CString close = u"}\n" + skeleton.ScriptClose(nullptr, 0);
    Both(open + pageLines + roll + close, open + storedLines + roll + close);
}

void ChapterMenu::Cell(const CString& page, const CString& stored)
{
    const CString open = Sheet() ? u"<td class=\"menu\">\n" : u"<td style=\"vertical-align:top;text-align:center\" "
                                                              u"class=\"menu\">\n";
    Both(open + page + u"</td>\n", open + stored + u"</td>\n");
}

void ChapterMenu::WriteExit(const MenuButton& page, const MenuButton& stored)
{
    const PageSkeleton& skeleton = m_doc.Skeleton();
    const CString resume = ScriptAttrEscape(SiteFieldText(m_doc.p_txtList, &cTxtList::loadlast, IDS_RESUME));
    // The order matters here. The cell tag is changed before the line is copied, so both copies
    // get it. The button is then put in, with separate forms for each copy, and only afterwards
    // are closing-page addresses lifted, so those that came with the button are covered too.
    ForEachMenuFileLine(m_doc, kLmsMenuExit, [&](CString& line) {
        line.Replace(u"<td valign=\"top\" ", u"<td class=\"menu\" ");
        CString kept = line;
        m_pageForms.PutExitButton(line, page);
        m_storedForms.PutExitButton(kept, stored);
        for (CString* each : {&line, &kept}) {
            EndPageOneUp(*each, m_doc.gen.szExt);
            // The template's marker stands for the resume text. It has already been escaped for
            // script inside an attribute, because a quote in the course's wording would otherwise
            // end the string early.
            each->Replace(u"yyyyy", resume.GetString());
            each->Replace(u"<!--Start Font-->", skeleton.FontStart(nullptr, 2).GetString());
            each->Replace(u"<!--End Font-->", skeleton.FontEnd(nullptr, 2).GetString());
        }
        // Only the kept copy takes this last step. An address 'end.htm' was turned into
        // '../end.htm' by EndPageOneUp above, and StoredTargetLine now makes it kPathToken
        // followed by end.htm.
        Both(line, StoredTargetLine(kept));
    });
}

// Fills the page from doctype to closing tag and collects the kept copy along the way, so Stored()
// is complete only after this has run. The copy starts as a division opened here and closed in the
// last statement.
void ChapterMenu::Write(const BackMatter& backMatter, const CString& startLink)
{
    const CString& ext = m_doc.gen.szExt;
    m_stored = u"<div class=\"menu\">\n";
    WriteHead();
    WriteBodyTag();
    WriteTargetScript();

    // In the page the home and map links stay in the folder and the others
    // lead one level up; kept for frameless pages, every button leads to
    // the folder's own pages except the glossary, which is the course's.
    MenuButtonSet page = StandardMenuButtons(m_doc);
    // The start link is relative to the chapter folder, as GenChap builds it: "../start.htm" for a
    // start page in the root. InFolder puts the folder in front for the kept copy, giving
    // kPathToken, then "ch01/../start.htm" for a folder ch01, which leads back to the same page.
    page.home.href = startLink;
    page.faq.href = u"../faqs" + ext;
    page.help.href = u"../help" + ext;
    page.map.href = u"map" + ext;
    MenuButtonSet stored = page;
    stored.home.href = InFolder(startLink);
    stored.faq.href = InFolder(u"faqs" + ext);
    stored.help.href = InFolder(u"help" + ext);
    stored.map.href = InFolder(u"map" + ext);
    WriteRollOver(page, stored);

    // The division is for the standalone menu page alone and is not part of the kept copy. The
    // same flag guards the opening and the closing tag, so they stay paired.
    const bool pageDiv = Sheet() && !m_doc.gen.iFrameless;
    if (pageDiv)
        PageOnly(u"\n<div id=\"pagediv\">\n");
    Both(Sheet() ? u"<table class=\"menu\"><tr class=\"menu\">"
                 : u"<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr>");
    // A run of tests only keeps just the home and exit buttons. In a full run the map button is
    // unconditional, while FAQ, glossary and help depend on ReadBackMatter having found visible
    // content.
    const bool full = !m_doc.gen.iTestOnly;
    Cell(m_pageForms.Button(page.home), m_storedForms.Button(stored.home));
    if (backMatter.faq && full)
        Cell(m_pageForms.Button(page.faq), m_storedForms.Button(stored.faq));
    if (backMatter.glossary && full)
        Cell(m_pageForms.GlossaryButton(page.glossary), m_storedForms.GlossaryButton(stored.glossary));
    if (backMatter.contacts && full)
        Cell(m_pageForms.Button(page.help), m_storedForms.Button(stored.help));
    if (full)
        Cell(m_pageForms.Button(page.map), m_storedForms.Button(stored.map));
    WriteExit(page.exit, stored.exit);

    Both(u"</tr>\n</table>\n");
    if (pageDiv)
        PageOnly(u"</div>");
    CString version;
    version.Format(u"<div style=\"display:none;font-size:1pt;\">Norvale LXR V%s</div>", LoadResString(IDS_VERSION));
    const PageSkeleton& skeleton = m_doc.Skeleton();
    PageOnly(version + skeleton.BodyCloseTag() + u"\n" + skeleton.HtmlCloseTag() + u"\n");
    m_stored += version + u"</div>\n";
}

// One activity or test page listed under its page on the map.
struct MapEntry {
    CString title;
    CString href;
    CString target;
};

// The chapter list of the map: the whole course, with links into the
// chosen chapter only.
class ChapterMap {
public:
    ChapterMap(CTovrin1Doc& doc, FILE* file, const CString& folder, int chapter)
        : m_doc(doc), m_file(file), m_folder(folder), m_chapter(chapter)
    {
        // The three settings are read once here and hold for the whole list: whether lists or
        // plain lines are written, whether plain lines carry numbers, and whether activities are
        // listed under their pages. Without a p_lastGen no numbers are shown in plain lines.
        m_sheet = doc.cssGen.iSheetMode > 0;
        m_numbers = doc.p_lastGen && doc.p_lastGen->iTextNumbers == 1;
        m_activities = doc.graphSetGen.iOpt[kOptListActivities] == 1;
    }

    void Write();

private:
    void Put(const CString& text) { WriteHtmlText(m_file, text); }
    // Page 0 is the chapter's title page, the same numbering GenChap uses for its path; content
    // pages count from 1.
    CString Href(int page) const { return PageFileName(page, m_folder, m_doc.gen.szExt); }
    std::vector<MapEntry> Activities(POSITION pageHead, int page) const;
    void WriteActivities(const std::vector<MapEntry>& entries, long chapter, long page);

    CTovrin1Doc& m_doc;
    FILE* m_file;
    CString m_folder;
    int m_chapter;
    bool m_sheet = false;
    bool m_numbers = false;
    bool m_activities = false;
};

// Collects what follows a page head up to the next page or chapter head. Elements that are not
// listed use "continue", which skips the push at the end of the loop, so an empty entry never
// reaches the map.
std::vector<MapEntry> ChapterMap::Activities(POSITION pageHead, int page) const
{
    const CObList& list = m_doc.lstElem;
    const cTxtList* texts = m_doc.p_txtList;
    const CString& ext = m_doc.gen.szExt;
    std::vector<MapEntry> entries;
    int drillDowns = 0;
    POSITION pos = pageHead;
    list.GetNext(pos);
    while (pos) {
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        const int type = elem->GetType();
        if (type == PAGEHEAD || type == CHAPHEAD)
            break;
        MapEntry entry;
        switch (type) {
        case QZHEAD:
            entry.title = ActivityLabel(texts, static_cast<cQzHead*>(elem)->szTitle, QZHEAD);
            entry.href = PageFileName(page, m_folder, ext, kQuizLetter);
            break;
        case TMMHEAD:
            entry.title = ActivityLabel(texts, static_cast<cTmmHead*>(elem)->szTitle, TMMHEAD);
            entry.href = PageFileName(page, m_folder, ext, kTellMoreLetter);
            break;
        case SBSHEAD:
            entry.title = ActivityLabel(texts, static_cast<cSbsHead*>(elem)->szTitle, SBSHEAD);
            entry.href = PageFileName(page, m_folder, ext, kStepLetter);
            break;
        case TRYHEAD:
            entry.title = ActivityLabel(texts, static_cast<cTryHead*>(elem)->szTitle, TRYHEAD);
            entry.href = PageFileName(page, m_folder, ext, kTryLetter);
            break;
        case TSTHEAD:
            // Tests the server grades are asked for through its form.
            if (m_doc.gen.iSst == 2)
                continue;
            entry.title = ActivityLabel(texts, static_cast<cTstHead*>(elem)->szText, TSTHEAD);
            entry.href = PageFileName(page, m_folder, ext, kTestLetter);
            break;
        case DDHEAD: {
            const auto* dd = static_cast<const cDDHead*>(elem);
            entry.title = PlainLine(dd->szTitle);
            if (entry.title.IsEmpty() && !texts)
                entry.title = LoadResString(IDS_DRILL_DOWN);
            char16_t letter = 0;
            // The index counts the drill-downs since the page head and moves on even when the rule
            // refuses one. GenChap likewise resets its counter at each page and raises it after
            // every GenDd, so the same element gets the same index in both. A letter of 0 means
            // the entry leads to an outside address instead of a page of the chapter.
            if (!DrillDownRule(*dd, drillDowns++, m_doc.gen.iFrameless != 0, letter, entry.target))
                continue;  // the page writer refuses it and says so
            entry.href = letter ? PageFileName(page, m_folder, ext, letter) : dd->OutsideAddress();
            break;
        }
        default:
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

void ChapterMap::WriteActivities(const std::vector<MapEntry>& entries, long chapter, long page)
{
    if (entries.empty())
        return;
    const PageSkeleton& skeleton = m_doc.Skeleton();
    if (m_sheet)
        Put(u"<ol class=\"toc1\">\n");
    long n = 0;
    for (const MapEntry& entry : entries) {
        CString number;
        CString letter;
        if (m_sheet || m_numbers) {
            // Both forms are written, each in its own span, so a style sheet can pick one: the
            // first entry of page 3 in chapter 2 has "2.3.1" and "2.3a". In plain lines without
            // numbering both stay empty.
            number.Format(u"%ld.%ld.%ld", chapter, page, n + 1);
            letter.Format(u"%ld.%ld%c", chapter, page, static_cast<char16_t>(u'a' + n));
        }
        CString text = m_sheet ? u"<li>" : u"&nbsp;&nbsp;&nbsp;&nbsp;";
        text += skeleton.FontStart(nullptr, 0);
        text.AppendFormat(u"<span class=\"sub2\"><a href=\"%s\" %s><span class=\"nm3\">%s&nbsp;</span><span "
                          u"class=\"nm3let\">%s&nbsp;</span>%s</a></span>\n",
                          AttrEscape(entry.href), entry.target, number, letter, entry.title);
        text += skeleton.FontEnd(nullptr, 0);
        text += m_sheet ? u"</li>" : u"<br/>";
        Put(text);
        ++n;
    }
    if (m_sheet)
        Put(u"</ol>\n");
}

void ChapterMap::Write()
{
    const CObList& list = m_doc.lstElem;
    long chapterCount = 0;
    long pageCount = 0;
    bool chosen = false;
    // Walks the whole course, keeping the current chapter and page number as it goes. Numbering
    // starts at 1, to match the iGenChap that GenChap passes in, and pages before the first
    // chapter head are passed over.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->GetType() == CHAPHEAD) {
            const auto* head = static_cast<const cChapHead*>(elem);
            ++chapterCount;
            pageCount = 0;
            chosen = chapterCount == m_chapter;
            CString link;
            // A chapter without a title page gets no link on its own heading, though its pages are
            // still linked when it is the chosen one. An empty link also decides below that no
            // closing anchor is written.
            if (chosen && head->iNoTitlePage == 0)
                link.Format(u"<a href=\"%s\">", AttrEscape(Href(0)));
            CString text;
            if (m_sheet) {
                // The first chapter opens the outer list; each later one first closes the page
                // list and the item of the chapter before it. Every chapter leaves its own page
                // list and item open for the pages that follow, and the end of this method closes
                // the last pair together with the outer list.
                text = chapterCount == 1 ? u"\n<ol class=\"toc\">\n" : u"\n</ol></li>\n";
                text.AppendFormat(u"<li>%s<span class=\"nm1\">%ld. </span>%s%s<ol class=\"toc\">\n", link,
                                  chapterCount, PlainLine(head->szTitle), link.IsEmpty() ? u"" : u"</a>");
            } else {
                text = u"<H2><I>" + link;
                if (m_numbers)
                    text.AppendFormat(u"%ld. ", chapterCount);
                text += PlainLine(head->szTitle) + (link.IsEmpty() ? u"" : u"</a>") + u"</I></H2>\n";
            }
            Put(text);
            continue;
        }
        if (elem->GetType() != PAGEHEAD || chapterCount == 0)
            continue;
        // The page is counted before its title is checked. If page 2 of a chapter has no title, it
        // is left out of the map, but the next page still shows as 3 and links to file number 3.
        ++pageCount;
        const CString title = PlainLine(static_cast<const cPageHead*>(elem)->szTitle);
        if (title.IsEmpty())
            continue;
        CString text = !m_sheet && pageCount < 10 ? u"&nbsp;" : u"";
        text += u" \n";
        CString link;
        if (chosen)
            link.Format(u"<a href=\"%s\">", AttrEscape(Href(static_cast<int>(pageCount))));
        const CString close = link.IsEmpty() ? u"" : u"</a>";
        if (m_sheet) {
            text.AppendFormat(u"\n<li>%s<span class=\"nm2\">%ld.%ld</span> %s%s", link, chapterCount, pageCount, title,
                              close);
        } else {
            CString number;
            if (m_numbers)
                number.Format(u"%ld.%ld ", chapterCount, pageCount);
            text.AppendFormat(u"%s %s%s%s  <br/>\n", link, number, title, close);
        }
        Put(text);
        if (chosen && m_activities)
            WriteActivities(Activities(here, static_cast<int>(pageCount)), chapterCount, pageCount);
        if (m_sheet)
            Put(u"</li>\n");
    }
    // Without any chapter no list was opened, so there is nothing to close.
    if (m_sheet && chapterCount > 0)
        Put(u"</ol></li>\n</ol>\n");
}

} // namespace

// Expects the chapter folder, the chapter's number counted from 1 and a start link relative to
// that folder. Returns -1 when either file cannot be opened, and a negative result when the map
// fails to close. A failed close of the menu does not stop the map; it is carried in the result.
int CTovrin1Doc::GenChapMenu(const CString& folder, int chapter, const CString& startLink)
{
    const BackMatter backMatter = ReadBackMatter(lstElem2);
    const PageSkeleton& skeleton = Skeleton();
    const bool sheet = cssGen.iSheetMode > 0;

    // The menu page.
    const CString menuName = folder + u"/menu" + gen.szExt;
    FILE* menuPage = OpenRunFile(menuName, "wb");
    if (!menuPage)
        return -1;
    gen.iPageKind = 12;
    ChapterMenu menu(*this, menuPage, folder);
    menu.Write(backMatter, startLink);
    // The kept buttons must be in place before the FAQ and help writers run further down, and
    // before GenChap goes on to the chapter's pages, because the frameless pages take their menu
    // from here.
    gen.szMenuHtml = menu.Stored();
    gen.page.szMenuHtml = gen.szMenuHtml;
    int result = CloseRunFile(menuPage, menuName);

    // The map page.
    const CString mapFile = u"map" + gen.szExt;
    const CString mapName = folder + u"/" + mapFile;
    FILE* map = OpenRunFile(mapName, "wb");
    if (!map)
        return -1;
    gen.iPageKind = 11;
    CString title = p_txtList ? p_txtList->coursemap : LoadResString(IDS_MAP_TITLE);
    title.TrimRight(u"\r\n");
    CString plainTitle;
    // The window title must be plain text, while the heading on the page keeps the markup of the
    // course's own wording, so both forms are needed.
    StripTags(title, &plainTitle, 0);
    skeleton.WriteDocType(map, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", skeleton.HtmlOpenTag(CString(), 1), skeleton.HeadOpenTag(),
                plainTitle);
    WriteHtmlText(map, text);
    WriteHeadBlock(map);
    if (sheet)
        WriteStyleLinks(map, 1);
    if (p_htmlHead)
        WriteHtmlText(map, p_htmlHead->szText);
    text.Format(u"%s\n%s class=\"map\" ", skeleton.HeadCloseTag(), skeleton.BodyOpenTag());
    WriteHtmlText(map, text + skeleton.BodyColorAttrs(nullptr, 1) + u">\n");
    skeleton.WriteOuterDiv(map, 1, mapFile, 0);
    skeleton.WriteHeaderDiv(map, 0);
    skeleton.FontStart(map, 0);
    WriteTitleLine(map, title, 1);
    if (!sheet)
        WriteHtmlText(map, u"\n<br/>\n");
    ChapterMap(*this, map, folder, chapter).Write();
    // The title line opened a list around a table title and a page
    // division with a style sheet.
    if (cssGen.iLayout == 0)
        WriteHtmlText(map, u"<br/></ul>\n");
    if (sheet)
        WriteHtmlText(map, u"</div>");
    skeleton.FontEnd(map, 0);
    skeleton.ClosePage(map, mapFile, 0, false, true);
    if (CloseRunFile(map, mapName) < 0)
        result = -1;

    // Frameless pages of the folder lead to its own FAQ and help pages.
    const bool unitKind = ReportsThroughRunTime(gen.iReportMode);
    if (gen.iFrameless > 0 && unitKind && !iPrint) {
        // The writers take their element from the generation cursor, which is pointed into
        // lstElem2 for them. GenChap's cursor belongs to lstElem, so it is saved here and put back
        // afterwards; otherwise the chapter would go on with a position from the wrong list.
        const POSITION savedPos = gen.posGen;
        cElem* const savedElem = gen.pElemGen;
        const auto writeAt = [this, &folder](POSITION head, int (CTovrin1Doc::*writer)(const CString&)) {
            gen.posGen = head;
            gen.pElemGen = static_cast<cElem*>(lstElem2.GetAt(head));
            (this->*writer)(folder);
        };
        // The flag and the head are both required: the flag says there is something to show, and
        // the head is where the writer starts. The pages land in the chapter folder, where the FAQ
        // and help links of the kept menu point.
        if (backMatter.faq && backMatter.faqHead)
            writeAt(backMatter.faqHead, &CTovrin1Doc::GenFaq);
        if (backMatter.contacts && backMatter.conHead)
            writeAt(backMatter.conHead, &CTovrin1Doc::GenHelp);
        gen.posGen = savedPos;
        gen.pElemGen = savedElem;
    }
    return result;
}

// The menu page: the course-wide buttons (home, FAQ, glossary, help, course
// map and, for learning-management targets, exit) in the frameset's menu
// frame. The same buttons go, root-relative, into gen.szMenuHtml for
// frameless pages.

#include "document/CTovrin1Doc.h"

#include "generator/CourseIdentity.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/LmsProfileLines.h"
#include "generator/MenuButtons.h"
#include "generator/PageNames.h"
#include "generator/RunModes.h"
#include "generator/SiteScriptNames.h"
#include "generator/SiteTagText.h"
#include "generator/StoredMarkup.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFont.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "platform/core/Resources.h"

namespace {

// Sends each piece of menu markup to one or both of its targets: the menu page's FILE and the
// string gen.szMenuHtml. It opens, closes and resets neither, so GenMenu must open the page and
// start the string before the first write, and close the page after the last.
class MenuWriter : public RunModes {
public:
    MenuWriter(CTovrin1Doc& doc, FILE* page) : RunModes(doc), m_doc(doc), m_page(page), m_buttons(doc, MenuPaths()) {}

    const MenuButtons& Buttons() const { return m_buttons; }
    // One button per row in the stored markup.
    bool Vertical() const
    {
        // True only when a class head exists, iFrameless is nonzero and iFramelessMode2 is exactly
        // 1. It affects the stored markup alone; the page keeps its buttons in one row.
        const cClassHead* head = m_doc.p_classHead;
        return head && head->iFrameless != 0 && head->iFramelessMode2 == 1;
    }

    void Both(const CString& text)
    {
        // The page takes the text unchanged, while the stored copy has it passed through
        // RootRelative first.
        WriteHtmlText(m_page, text);
        m_doc.gen.szMenuHtml += RootRelative(text);
    }
    // Nothing is held back here, so these writes and the helpers that take the FILE directly, such
    // as WriteHeadBlock, land on the page in call order.
    void PageOnly(const CString& text) { WriteHtmlText(m_page, text); }
    // Appends without any path rewriting. A caller whose text holds relative paths must convert
    // them first, as GenMenu does for the roll-over script.
    void StoredOnly(const CString& text) { m_doc.gen.szMenuHtml += text; }

    // Pass own as false when the opening td tag is already written, as for the home button, whose
    // cell opens together with the table. The closing tag is added in both cases.
    void Cell(const CString& content, bool own)
    {
        if (own)
            Both(Sheet() ? u"<td class=\"menu\">\n" : u"<td style=\"vertical-align:top;text-align:center\" "
                                                      u"class=\"menu\">\n");
        Both(content + u"</td>\n");
        if (Vertical())
            StoredOnly(u"</tr><tr>");
    }

private:
    CTovrin1Doc& m_doc;
    FILE* m_page;
    MenuButtons m_buttons;
};

} // namespace

// Writes the page from top to bottom and builds gen.szMenuHtml alongside it. Returns -1 if the
// page can't be opened, in which case the stored menu keeps its former value; otherwise it returns
// the result of CloseRunFile.
int CTovrin1Doc::GenMenu()
{
    const CString name = u"menu" + gen.szExt;
    FILE* page = OpenRunFile(name, "wb");
    if (!page)
        return -1;
    // Assigned, not appended, so markup from an earlier call is dropped. It must stay ahead of the
    // first Both or StoredOnly call.
    gen.szMenuHtml = u"<div class=\"menu\">\n";
    gen.iPageKind = 12;
    MenuWriter menu(*this, page);
    const MenuButtons& forms = menu.Buttons();
    const PageSkeleton& skeleton = Skeleton();
    const int plain = skeleton.IsPlainHtml();
    const bool sheet = menu.Sheet();
    const bool lms = UsesLmsProfile(gen.iReportMode);

    // Head.
    skeleton.WriteDocType(page, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", skeleton.HtmlOpenTag(CString(), 0), skeleton.HeadOpenTag(),
                FramePageTitle(*this, IDS_FRAME_BAR));
    menu.PageOnly(text);
    WriteHeadBlock(page);
    if (sheet) {
        WriteStyleLinks(page, 0);
    } else {
        text.Format(u"/* Some default values */\nvar iChild = %ld;\nvar css1 = \"\";\nvar iVert = 0;\n"
                    u"var bIsHtml = %ld;\n",
                    0L, static_cast<long>(plain));
        menu.PageOnly(skeleton.ScriptOpen(nullptr, 1) + text + skeleton.ScriptClose(nullptr, 1));
    }
    if (p_htmlHead)
        menu.PageOnly(p_htmlHead->szText);

    // The body tag.
    text.Format(u"%s\n%s ", skeleton.HeadCloseTag(), skeleton.BodyOpenTag());
    if (plain) {
        // Bit 1 of this option leaves out the background picture as well as the colour, because
        // the picture test sits inside this one.
        if (!(graphSetGen.iOpt[kOptMenuColour] & 1)) {
            text += u"BGCOLOR=\"" + HtmlColour(clrServ) + u"\" ";
            if (graphSetGen.iFrom[kSlotMenuBack] != 0)
                text += u"BACKGROUND=\"images/" + AttrEscape(graphSetGen.szFile[kSlotMenuBack]) + u"\" ";
        }
        if (gen.iFontMarkup) {
            // p_font3 wins over p_font. With neither, only fixed link colours are written and no
            // text colour.
            const cFont* font = p_font3 ? p_font3 : p_font;
            if (font)
                text += u" LINK=\"" + HtmlColour(font->clrLink) + u"\" VLINK=\"" + HtmlColour(font->clrVisited) +
                        u"\"  ALINK=\"" + HtmlColour(font->clrHover) + u"\" TEXT=\"" + HtmlColour(font->clrText) +
                        u"\" ";
            else
                text += u" LINK=\"#1238D6\" ALINK=\"#1238D6\" ";
        }
    }
    if (sheet)
        text += u"class=\"menu\" ";
    menu.PageOnly(text);
    // The body tag is still open here, so these lines become attributes inside it; the bracket
    // that follows closes it.
    if (lms)
        ForEachMenuFileLine(*this, kLmsMenuAttrs, [&](CString& line) { menu.PageOnly(line); });
    menu.PageOnly(u">\n");
    if (lms)
        ForEachMenuFileLine(*this, kLmsMenuScript, [&](CString& line) { menu.Both(line); });

    // The buttons.
    const cTxtList* texts = p_txtList;
    const CString home = HomeLink(gen.szStartPage, gen.iSst, gen.iReportMode);
    bool glossary = false;
    bool faq = false;
    bool help = false;
    // A glossary head counts only if its term has visible text; for FAQ and help, the presence of
    // the element is enough.
    for (POSITION pos = lstElem2.GetHeadPosition(); pos;) {
        const cElem* elem = static_cast<const cElem*>(lstElem2.GetNext(pos));
        if (elem->GetType() == GLOSSHEAD && HasVisibleText(static_cast<const cGlossHead*>(elem)->szTerm))
            glossary = true;
        else if (elem->GetType() == FAQHEAD)
            faq = true;
        else if (elem->GetType() == CONHEAD)
            help = true;
    }
    // A test-only run drops FAQ, glossary, help and map, leaving home and, where it applies, exit.
    const bool full = !gen.iTestOnly;
    const bool exitButton = lms && !LmsFileOff(lmsProf.szLmsFile.at(static_cast<std::size_t>(kLmsMenuExit)));
    MenuButtonSet set = StandardMenuButtons(*this);
    set.home.href = home;
    set.faq.href = u"faqs" + gen.szExt;
    set.help.href = u"help" + gen.szExt;
    set.map.href = u"map" + gen.szExt;
    set.map.titleInCapitals = true;
    const MenuButton& homeButton = set.home;
    const MenuButton& faqButton = set.faq;
    const MenuButton& glossButton = set.glossary;
    const MenuButton& helpButton = set.help;
    const MenuButton& mapButton = set.map;
    const MenuButton& exit = set.exit;
    // Holds references into set, so set must outlive the table. The shown conditions here decide
    // which pictures are preloaded and must match the tests that write the buttons below.
    struct Shown {
        const MenuButton& button;
        bool shown;
    };
    const Shown buttons[] = {{homeButton, true},       {faqButton, faq && full}, {glossButton, glossary && full},
                             {helpButton, help && full}, {mapButton, full},        {exit, exitButton}};

    // Roll-over pictures.
    CString preload = u"  if (document.images) {            // Active Images\n";
    for (const Shown& entry : buttons) {
        const MenuButton& button = entry.button;
        if (!entry.shown || !forms.HasImages(button) || !forms.RollOver(button))
            continue;
        preload += forms.Preload(button);
    }
    CString roll;
    TemplateReader(szProgDir).ReadTemplate(kRollScript, roll);
    const CString rollOver =
        skeleton.ScriptOpen(nullptr, 0) + preload + roll + u"}\n" + skeleton.ScriptClose(nullptr, 0);
    menu.PageOnly(rollOver);
    // StoredOnly rewrites nothing, so the picture paths are converted here before the script is
    // stored.
    menu.StoredOnly(PicturesRootRelative(rollOver));
    if (PagesNameCourse(gen.iReportMode))
        WriteCourseIdScript(page);

    if (sheet)
        menu.PageOnly(u"\n<div id=\"menupagediv\">\n");
    if (p_regInfo && !p_regInfo->menubktxt.IsEmpty())
        menu.Both(u"<div id=\"menubktxt\">" + p_regInfo->menubktxt + u"</div>\n");
    menu.Both(sheet ? u"<table class=\"menu\"><tr class=\"menu\"><td class=\"menu\">\n"
                    : u"<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td "
                      u"style=\"vertical-align:top;\" align=\"center\" class=\"menu\">\n");

    // Its td was opened with the table above, hence false; true would nest a second cell in it.
    menu.Cell(forms.Button(homeButton), false);
    if (faq && full)
        menu.Cell(forms.Button(faqButton), true);
    if (glossary && full)
        menu.Cell(forms.GlossaryButton(glossButton), true);
    if (help && full)
        menu.Cell(forms.Button(helpButton), true);
    if (full)
        menu.Cell(forms.Button(mapButton), true);
    if (exitButton) {
        const CString resume = SiteFieldText(texts, &cTxtList::loadlast, IDS_RESUME);
        // The template lines bring their own td tags, so they go through Both instead of Cell. The
        // row break that Cell would add therefore follows once, after the last line.
        ForEachMenuFileLine(*this, kLmsMenuExit, [&](CString& line) {
            line.Replace(u"<td valign=\"top\" ",
                         sheet ? u"<td class=\"menu\" " : u"<td style=\"vertical-align:top;\" class=\"menu\" ");
            forms.PutExitButton(line, exit);
            line.Replace(u"yyyyy", ScriptAttrEscape(resume).GetString());
            menu.Both(line);
        });
        if (menu.Vertical())
            menu.StoredOnly(u"</tr><tr>");
    }

    // Closes the row left open by the last button. In vertical mode with only home and map, the
    // stored table gets a home row, a map row and an empty third row, while the page has one row
    // of two cells.
    text.Format(u"</tr>\n</table>\n<div style=\"display:none;font-size:1pt;\"> Norvale LXR V%s</div>",
                LoadResString(IDS_VERSION));
    menu.Both(text);
    // One closing tag serves two elements: on the page it ends menupagediv, in the stored markup
    // the div that began the string.
    if (sheet)
        menu.Both(u"</div>");
    text.Format(u"%s\n%s\n", skeleton.BodyCloseTag(), skeleton.HtmlCloseTag());
    menu.PageOnly(text);
    // Copied only after the last Both call, so the page settings receive the complete menu.
    gen.page.szMenuHtml = gen.szMenuHtml;
    return CloseRunFile(page, name);
}

// The menu page: the course-wide buttons (home, FAQ, glossary, help, course
// map and, for learning-management targets, exit) in the frameset's menu
// frame. The same buttons go, root-relative, into gen.szMenuHtml for
// frameless pages.

#include "document/CTovrin1Doc.h"

#include "generator/LmsProfileLines.h"
#include "generator/StoredMarkup.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFont.h"
#include "model/elements/cHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "platform/core/Resources.h"

#include <functional>

namespace {

constexpr UINT IDS_HOME = 4185;
constexpr UINT IDS_FAQ = 4188;
constexpr UINT IDS_GLOSSARY = 4187;
constexpr UINT IDS_HELP = 4195;
constexpr UINT IDS_MAP = 4099;
constexpr UINT IDS_EXIT = 329;
constexpr UINT IDS_RESUME = 14458;
constexpr UINT IDS_VERSION = 127;

constexpr int kOptMenuColour = 4;  // bit 0: no colour and no background on the body
constexpr int kSlotMenuBack = 54;
constexpr const char16_t* kRollScript = u"css/roll.js";

// The profile's file in `slot`, line by line, when the profile names one.
bool ForEachSlotLine(const CTovrin1Doc& doc, LmsSlot slot, const std::function<void(CString&)>& each)
{
    const CString& name = doc.lmsProf.szLmsFile.at(static_cast<std::size_t>(slot));
    return !LmsFileOff(name) && ForEachLmsLine(doc, name, LmsTargetLabel(doc), each);
}

CString SiteText(const cTxtList* texts, CString cTxtList::*text, UINT fallback)
{
    CString value = texts ? texts->*text : LoadResString(fallback);
    value.TrimRight(u"\r\n");
    return value;
}

bool IsBlankText(CString text)
{
    text.Remove(u'\n');
    text.Remove(u'\r');
    text.Remove(u' ');
    return text.IsEmpty();
}

// One button of the menu.
struct MenuButton {
    const char16_t* name;       // class stem: hometxt, homeimg
    const char16_t* accessKey;  // empty: none
    CString href;
    CString label;
    int normalSlot;
    const char16_t* imageName;  // img31 to img36
    bool titleInCapitals = false;
};

class MenuWriter {
public:
    MenuWriter(CTovrin1Doc& doc, FILE* page) : m_doc(doc), m_page(page) {}

    bool Sheet() const { return m_doc.cssGen.iSheetMode > 0; }
    CString Picture(int slot) const { return m_doc.graphSetGen.szFile[static_cast<std::size_t>(slot)]; }
    bool HasImages(const MenuButton& button) const
    {
        return m_doc.graphSetGen.iFrom[static_cast<std::size_t>(button.normalSlot)] != 0;
    }
    bool RollOver(const MenuButton& button) const { return Picture(button.normalSlot + 1).GetLength() > 3; }
    // One button per row in the stored markup.
    bool Vertical() const
    {
        const cClassHead* head = m_doc.p_classHead;
        return head && head->iFrameless != 0 && head->iFramelessMode2 == 1;
    }

    void Both(const CString& text)
    {
        WriteHtmlText(m_page, text);
        m_doc.gen.szMenuHtml += RootRelative(text);
    }
    void PageOnly(const CString& text) { WriteHtmlText(m_page, text); }
    void StoredOnly(const CString& text) { m_doc.gen.szMenuHtml += text; }

    CString Label(const MenuButton& button) const
    {
        const PageSkeleton& skeleton = m_doc.Skeleton();
        return skeleton.FontStart(nullptr, 2) + (Sheet() ? u"" : u"<b>") + button.label + (Sheet() ? u"" : u"</b>") +
               skeleton.FontEnd(nullptr, 2);
    }
    CString LinkOpen(const MenuButton& button) const
    {
        CString link = u"<a ";
        if (*button.accessKey)
            link.AppendFormat(u"accesskey=\"%s\" ", button.accessKey);
        link.AppendFormat(u"href=\"%s\" target=\"hub\" ", AttrEscape(button.href));
        return link;
    }
    CString RollOverHandlers(const MenuButton& button) const
    {
        CString handlers;
        if (RollOver(button))
            handlers.Format(u" onMouseOver=\"imgOn('%s')\"  onMouseOut=\"imgOff('%s')\" ", button.imageName,
                            button.imageName);
        return handlers;
    }
    CString Image(const MenuButton& button) const
    {
        const CString label = AttrEscape(button.label);
        CString image;
        image.Format(u"<img src=\"images/%s\" name=\"%s\" alt=\"%s\" %s=\"%s\" %s />",
                     AttrEscape(Picture(button.normalSlot)), button.imageName, label,
                     button.titleInCapitals ? u"TITLE" : u"title", label,
                     Sheet() ? u"" : u"style=\"border:none;\"");
        return image;
    }

    // The text form, the picture form, or both for the style sheet to choose.
    CString Button(const MenuButton& button) const
    {
        CString text;
        const bool images = HasImages(button);
        if (Sheet() || !images) {
            if (Sheet())
                text.AppendFormat(u"<span class=\"%stxt\">", button.name);
            text += LinkOpen(button) + u">" + Label(button) + u"</a>";
            if (Sheet())
                text += u"</span>";
        }
        if (images) {
            if (Sheet())
                text.AppendFormat(u"<span class=\"%simg\">", button.name);
            text += LinkOpen(button) + RollOverHandlers(button) + u">\n" + Image(button) + u"</a>";
            if (Sheet())
                text += u"</span>";
        }
        return text;
    }

    // The glossary opens in a window of its own and takes the calling
    // page's style settings along, so its link is made by script.
    CString GlossaryButton(const MenuButton& button) const
    {
        const PageSkeleton& skeleton = m_doc.Skeleton();
        const CString ext = m_doc.gen.szExt;
        const auto scripted = [&](const CString& inner, const CString& handlers) {
            CString text = skeleton.ScriptOpen(nullptr, 1);
            text.AppendFormat(u"var s1 = '<a href=\"glossary/gloss2%s?css='+encodeURIComponent(css1)+'&iVert='+"
                              u"encodeURIComponent(iVert)+'\" accesskey=\"G\" target=\"gloss\"%s ONCLICK=\"gloss="
                              u"window.open(\\'\\',\\'gloss\\'); gloss.focus();\" >';\ndocument.writeln(s1);\n",
                              JsEscape(ext), JsEscape(handlers));
            text += u"document.writeln('" + JsEscape(inner) + u"');\ndocument.writeln('</a>');\n";
            text += skeleton.ScriptClose(nullptr, 1);
            text.AppendFormat(u"<noscript>\n<span class=\"noscriptglosslink\"><a href=\"glossary/gloss2%s\" "
                              u"accesskey=\"G\" target=\"gloss\"\n onclick=\"gloss=window.open('','gloss'); "
                              u"gloss.focus();\" >\n%s</a></span></noscript>",
                              AttrEscape(ext), inner);
            return text;
        };
        CString text;
        const bool images = HasImages(button);
        if (Sheet() || !images) {
            if (Sheet())
                text.AppendFormat(u"<span class=\"%stxt\">", button.name);
            text += scripted(Label(button), CString());
            if (Sheet())
                text += u"</span>";
        }
        if (images) {
            if (Sheet())
                text.AppendFormat(u"<span class=\"%simg\">", button.name);
            text += scripted(Image(button), RollOverHandlers(button));
            if (Sheet())
                text += u"</span>";
        }
        return text;
    }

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
};

} // namespace

int CTovrin1Doc::GenMenu()
{
    const CString name = u"menu" + gen.szExt;
    FILE* page = OpenRunFile(name, "wb");
    if (!page)
        return -1;
    gen.szMenuHtml = u"<div class=\"menu\">\n";
    gen.iPageKind = 12;
    MenuWriter menu(*this, page);
    const PageSkeleton& skeleton = Skeleton();
    const int plain = skeleton.IsPlainHtml();
    const bool sheet = menu.Sheet();
    const bool lms = gen.iReportMode >= 1 && gen.iReportMode <= 4;

    // Head.
    skeleton.WriteDocType(page, 0);
    CString text;
    text.Format(u"%s\n%s\n<title></title>\n", skeleton.HtmlOpenTag(CString(), 0), skeleton.HeadOpenTag());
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
        if (!(graphSetGen.iOpt[kOptMenuColour] & 1)) {
            text += u"BGCOLOR=\"" + HtmlColour(clrServ) + u"\" ";
            if (graphSetGen.iFrom[kSlotMenuBack] != 0)
                text += u"BACKGROUND=\"images/" + AttrEscape(graphSetGen.szFile[kSlotMenuBack]) + u"\" ";
        }
        if (gen.iFontMarkup) {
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
    if (lms)
        ForEachSlotLine(*this, kLmsMenuAttrs, [&](CString& line) { menu.PageOnly(line); });
    menu.PageOnly(u">\n");
    if (lms)
        ForEachSlotLine(*this, kLmsMenuScript, [&](CString& line) { menu.Both(line); });

    // The buttons.
    const cTxtList* texts = p_txtList;
    CString home = gen.szStartPage;
    if (gen.iSst)
        home.Replace(u"main.", u"main2.");
    bool glossary = false;
    bool faq = false;
    bool help = false;
    for (POSITION pos = lstElem2.GetHeadPosition(); pos;) {
        const cElem* elem = static_cast<const cElem*>(lstElem2.GetNext(pos));
        if (elem->GetType() == GLOSSHEAD && !IsBlankText(elem->GetText()))
            glossary = true;
        else if (elem->GetType() == FAQHEAD)
            faq = true;
        else if (elem->GetType() == CONHEAD)
            help = true;
    }
    const bool full = !gen.iTestOnly;
    const bool exitButton = lms && !LmsFileOff(lmsProf.szLmsFile.at(static_cast<std::size_t>(kLmsMenuExit)));
    const MenuButton homeButton{u"home", u"H", home, SiteText(texts, &cTxtList::home, IDS_HOME), 42, u"img31"};
    const MenuButton faqButton{u"faq", u"F", u"faqs" + gen.szExt, SiteText(texts, &cTxtList::faq, IDS_FAQ), 50,
                               u"img35"};
    const MenuButton glossButton{u"gloss", u"G", CString(), SiteText(texts, &cTxtList::glossary, IDS_GLOSSARY), 44,
                                 u"img32"};
    const MenuButton helpButton{u"help", u"?", u"help" + gen.szExt, SiteText(texts, &cTxtList::help, IDS_HELP), 46,
                                u"img33"};
    const MenuButton mapButton{u"toc", u"M", u"map" + gen.szExt, SiteText(texts, &cTxtList::index, IDS_MAP), 48,
                               u"img34", true};
    const MenuButton exit{u"exit", u"", CString(), SiteText(texts, &cTxtList::exitau, IDS_EXIT), 52, u"img36"};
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
        if (!entry.shown || !menu.HasImages(button) || !menu.RollOver(button))
            continue;
        preload.AppendFormat(u"    %son = new Image();\n    %son.src = \"images/%s\";\n    %soff = new Image();\n"
                             u"    %soff.src = \"images/%s\";\n",
                             button.imageName, button.imageName, JsEscape(menu.Picture(button.normalSlot + 1)),
                             button.imageName, button.imageName, JsEscape(menu.Picture(button.normalSlot)));
    }
    CString roll;
    TemplateReader(szProgDir).ReadTemplate(kRollScript, roll);
    const CString rollOver =
        skeleton.ScriptOpen(nullptr, 0) + preload + roll + u"}\n" + skeleton.ScriptClose(nullptr, 0);
    menu.PageOnly(rollOver);
    menu.StoredOnly(PicturesRootRelative(rollOver));
    if (gen.iReportMode == 3)
        WriteCourseIdScript(page);

    if (sheet)
        menu.PageOnly(u"\n<div id=\"menupagediv\">\n");
    if (p_regInfo && !p_regInfo->menubktxt.IsEmpty())
        menu.Both(u"<div id=\"menubktxt\">" + p_regInfo->menubktxt + u"</div>\n");
    menu.Both(sheet ? u"<table class=\"menu\"><tr class=\"menu\"><td class=\"menu\">\n"
                    : u"<table cellspacing=\"0\" cellpadding=\"0\" width=\"100%\"><tr><td "
                      u"style=\"vertical-align:top;\" align=\"center\" class=\"menu\">\n");

    menu.Cell(menu.Button(homeButton), false);
    if (faq && full)
        menu.Cell(menu.Button(faqButton), true);
    if (glossary && full)
        menu.Cell(menu.GlossaryButton(glossButton), true);
    if (help && full)
        menu.Cell(menu.Button(helpButton), true);
    if (full)
        menu.Cell(menu.Button(mapButton), true);
    if (exitButton) {
        const CString resume = SiteText(texts, &cTxtList::loadlast, IDS_RESUME);
        ForEachSlotLine(*this, kLmsMenuExit, [&](CString& line) {
            line.Replace(u"<td valign=\"top\" ",
                         sheet ? u"<td class=\"menu\" " : u"<td style=\"vertical-align:top;\" class=\"menu\" ");
            if (line.Find(u"zzzzz") >= 0) {
                CString lower = line;
                lower.MakeLower();
                const int start = lower.Find(u"<a href");
                const int end = start >= 0 ? line.Find(u'>', start) : -1;
                if (start >= 0 && end > start) {
                    const CString link = line.Mid(start, end - start);
                    line.Delete(start, end - start + 1);
                    line.Replace(u"</a>", u"");
                    line.Replace(u"</A>", u"");
                    CString button;
                    if (sheet || !menu.HasImages(exit)) {
                        if (sheet)
                            button += u"<span class=\"exittxt\">";
                        button += link + u">" + menu.Label(exit) + u"</a>";
                        if (sheet)
                            button += u"</span>";
                    }
                    if (menu.HasImages(exit)) {
                        if (sheet)
                            button += u"<span class=\"exitimg\">";
                        button += link + menu.RollOverHandlers(exit) + u">" + menu.Image(exit) + u"</a>";
                        if (sheet)
                            button += u"</span>";
                    }
                    line.Replace(u"zzzzz", button.GetString());
                }
                line.Replace(u"<!--Start Font-->", u"");
                line.Replace(u"<!--End Font-->", u"");
            }
            line.Replace(u"yyyyy", AttrEscape(JsEscape(resume)).GetString());
            menu.Both(line);
        });
        if (menu.Vertical())
            menu.StoredOnly(u"</tr><tr>");
    }

    text.Format(u"</tr>\n</table>\n<div style=\"display:none;font-size:1pt;\"> Norvale LXR V%s</div>",
                LoadResString(IDS_VERSION));
    menu.Both(text);
    if (sheet)
        menu.Both(u"</div>");
    text.Format(u"%s\n%s\n", skeleton.BodyCloseTag(), skeleton.HtmlCloseTag());
    menu.PageOnly(text);
    gen.page.szMenuHtml = gen.szMenuHtml;
    return CloseRunFile(page, name);
}

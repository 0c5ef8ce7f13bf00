// The chapter title page and the chapter's part of the course map.
//
// The title page shows the chapter's number and title with back and next
// buttons, its description, an optional figure or sound, and the list of the
// chapter's pages with their activity and test pages. The map gets the same
// list under the chapter's entry; the first chapter writes the map's head.
// A printable run writes the title page into the printable document, without
// head and buttons; a preview writes it alone into the preview page.
//
// Author HTML (the description, the course summary) goes in as written;
// button texts in attributes go through AttrEscape, values in script strings
// through JsEscape.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/ChapterMap.h"
#include "generator/ChapterPageParts.h"
#include "generator/DrillDownLinks.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/HtmlUtilities.h"
#include "generator/LmsProfileLines.h"
#include "generator/PageNames.h"
#include "generator/RunModes.h"
#include "generator/SiteScriptNames.h"
#include "generator/SiteTagText.h"
#include "generator/SoundPlayer.h"
#include "generator/TemplateLines.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAudio.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/StripTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <vector>

namespace {

// The back and next buttons above the title and below the contents, in the
// table layout and in the division layout. Every attribute stays as the
// pages have always carried it (the sites' style sheets select by the span
// ids, the roll-over script by the image names), quirks included: a next
// button's access key changes case between its picture and its text, the
// lower back picture's "ALT" is in capitals, and the lower next button of
// the table layout closes the button group opened before the back button.
enum class NavButton { TopBack, TopNext, BottomBack, BottomNext };

// Where the button's markup has room for its click handler. The handler
// itself always goes on a link: on a span around the link or on its
// picture it would not run when Enter follows the link, which would then
// go to the plain address (a server test's name is no page).
constexpr unsigned kClickOnSpan = 1;      // the picture's span
constexpr unsigned kClickOnLink = 2;      // the picture's link
constexpr unsigned kClickOnImage = 4;     // the picture itself
constexpr unsigned kClickOnTextSpan = 8;  // the text twin's span
constexpr unsigned kClickOnTextLink = 16; // the text twin's link

struct NavButtonLook {
    const char16_t* span;   // the picture's span id; the text twin's adds "alt"
    const char16_t* image;  // the name the roll-over script swaps
    // The access keys of the picture's link and of its text twin; none on
    // the bottom buttons, which come only with the top ones: a key named
    // twice on a page reaches one link only.
    char16_t key = 0;
    char16_t textKey = 0;
    const char16_t* altName = u"alt";
    bool wideAlt = false;   // two spaces after the alt text
    const char16_t* classAttr = u"";
    bool baseline = false;  // aligned on the baseline rather than the top
    unsigned clicks = 0;
    bool closesGroup = false;
};

// By button, then the table layout and the division layout.
constexpr NavButtonLook kNavButtonLooks[4][2] = {
    {{.span = u"backbtntop", .image = u"img1", .key = u'P', .textKey = u'P', .baseline = true,
      .clicks = kClickOnImage | kClickOnTextSpan},
     {.span = u"backbtntop", .image = u"img1", .key = u'P', .textKey = u'P', .classAttr = u"class=\"back\" ",
      .baseline = true, .clicks = kClickOnImage | kClickOnTextSpan}},
    {{.span = u"fwdbtntop", .image = u"img2", .key = u'N', .textKey = u'n',
      .clicks = kClickOnLink | kClickOnTextSpan},
     {.span = u"fwdbtntop", .image = u"img2", .key = u'n', .textKey = u'N', .wideAlt = true,
      .classAttr = u"class=\"fwd\" ", .baseline = true, .clicks = kClickOnTextLink}},
    {{.span = u"backbtnbot", .image = u"img3", .altName = u"ALT", .classAttr = u"class=\"back\" ",
      .clicks = kClickOnSpan | kClickOnImage | kClickOnTextSpan},
     {.span = u"backbtnbot", .image = u"img3", .classAttr = u"class=\"back\" ", .clicks = kClickOnSpan | kClickOnTextSpan}},
    {{.span = u"fwdbtnbot", .image = u"img4", .wideAlt = true, .clicks = kClickOnLink | kClickOnTextLink,
      .closesGroup = true},
     {.span = u"fwdbtnbot", .image = u"img4", .wideAlt = true, .clicks = kClickOnLink | kClickOnTextLink}},
};

// The heading element right after a page head, before anything else that
// starts a page part; it may hide the page from the contents.
bool HiddenByHeading(const CObList& list, POSITION head)
{
    POSITION pos = head;
    list.GetNext(pos);
    while (pos) {
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        switch (elem->GetType()) {
        case HEAD:
            return static_cast<const cHead*>(elem)->iOption2 != 0;
        case CHAPHEAD: case PAGEHEAD: case QZHEAD: case TMMHEAD: case SBSHEAD: case TRYHEAD: case TSTHEAD:
        case DDHEAD: case CLASSHEAD:
            return false;
        default:
            break;
        }
    }
    return false;
}

// One activity or test page listed under its content page.
struct ChapterSubEntry {
    CString link;    // inside the chapter folder, or an outside address
    CString target;  // a target attribute with its leading blank, or empty
    CString title;
    bool outside = false;
};

// One content page as both lists show it.
struct PageEntry {
    int number = 0;
    CString title;
    std::vector<ChapterSubEntry> subs;
};

class TitlePageWriter : private RunModes {
public:
    TitlePageWriter(CTovrin1Doc& doc, FILE* page, FILE* map, const CTovrin1Doc::ChapTitleInputs& in)
        : RunModes(doc), m_doc(doc), m_gen(doc.gen), m_sk(doc.Skeleton()), m_page(page), m_map(map), m_in(in),
          m_head(*in.head), m_chapter(doc.iGenChap), m_folder(doc.gen.szChapDir),
          m_pageName(PageFileName(0, doc.gen.szChapDir, doc.gen.szExt))
    {
    }

    int Write();

private:
    bool Numbering() const { return m_doc.p_lastGen && m_doc.p_lastGen->iTextNumbers == 1; }
    bool OwnServerGrades() const { return OwnServerMakesTests(m_gen.iReportMode, m_gen.iSst); }
    bool Unnumbered() const { return m_head.iNoChapNum != 0; }
    bool TestMode() const { return m_gen.iTestOnly || m_head.iTestChap; }
    bool HidesNavigation() const { return m_in.heading && m_in.heading->iNoTopNav; }
    bool HiddenChapter() const { return m_in.heading && m_in.heading->iOption2; }
    // The printable document lies at the site root.
    int AtRoot() const { return Print() ? 1 : 0; }
    long Display() const { return m_gen.iChapDispNo[m_chapter]; }

    void Put(const CString& text) const { WriteHtmlText(m_page, text); }
    void PutMap(const CString& text) const { WriteHtmlText(m_map, text); }
    CString FontStart() const { return m_sk.FontStart(nullptr, 0); }
    CString FontEnd() const { return m_sk.FontEnd(nullptr, 0); }

    void Links();
    void Head();
    void CertificateScript();
    CString BodyAttrs() const;
    void PreloadScript();
    void RequestForms();
    void Body();
    void TitleLine();
    CString RollOver(const char16_t* name, std::size_t slot) const;
    CString Button(NavButton place, bool cssForm) const;
    void Description();
    void Sound();
    void MapEntry();
    void Contents();
    std::vector<PageEntry> ReadPages() const;
    bool SubEntryOf(const cElem& elem, int drillDown, ChapterSubEntry& entry) const;
    void PageEntries(const PageEntry& page, bool onTitlePage, bool onMap);
    void SubEntries(const PageEntry& page, bool onTitlePage, bool onMap);
    void BottomButtons();

    CTovrin1Doc& m_doc;
    GenRunState& m_gen;
    const PageSkeleton& m_sk;
    FILE* m_page;
    FILE* m_map;
    const CTovrin1Doc::ChapTitleInputs& m_in;
    const cChapHead& m_head;
    const int m_chapter;
    const CString m_folder;
    const CString m_pageName;  // the title page's file inside its folder

    CString m_next;
    CString m_prev;
    CString m_nextClick;
    CString m_backClick;
    bool m_certScript = false;
    bool m_noBack = false;
    bool m_noNext = false;
    bool m_mapEntry = false;  // the chapter's entry is on the map
    CString m_back;           // button texts
    CString m_nextText;
};

void TitlePageWriter::Links()
{
    const cRegInfo* reg = m_doc.p_regInfo;
    m_back = reg ? reg->back_txt : LoadResString(IDS_BACK_LABEL);
    m_nextText = reg ? reg->next_txt : LoadResString(IDS_NEXT_LABEL);
    m_next = m_gen.szNextLink;
    m_prev = m_gen.szPrevLink;

    const cCertif* certif = m_doc.p_certif;
    m_certScript = certif && m_in.links.certificate && !Print() && !Preview() &&
                   OffersCertificate(m_gen.iReportMode, m_gen.iSst);
    if (m_certScript && certif->iCertMode) {
        m_next = u"../cert/cert" + m_gen.szExt;
        m_gen.szNextLink = m_next;
    }
    if (m_certScript && certif->iLastTest > 0)
        m_nextClick = u" onClick=\"nextPage(); return false;\" ";
    if (m_gen.iPrevIsSst && OwnServerGrades())
        m_backClick.Format(u" onClick=\"document.test.lesson_id.value='%s';document.test.action.value='gentest';"
                           u"document.test.submit();return false;\"",
                           ScriptAttrEscape(m_prev));

    const bool ownUnits = ReportsToLms(m_gen.iReportMode) && m_gen.iChapUnits > 0;
    // Without a page before it (nothing written earlier leads here) a back
    // button would lead nowhere.
    m_noBack = m_in.isStartPage || ownUnits || (m_gen.iReportMode != kReportNone && !UsesLmsProfile(m_gen.iReportMode)) || m_prev.IsEmpty();
    m_noNext = m_in.hideNext != 0;

    m_mapEntry = m_map && !Print() && !Preview() && !HiddenChapter() &&
                 (!TestMode() || m_head.iNoTitlePage == 0 || !m_head.szTitle.IsEmpty());
}

void TitlePageWriter::Head()
{
    m_sk.WriteDocType(m_page, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n",
                m_sk.HtmlOpenTag(m_in.heading ? m_in.heading->szText3 : CString(), 1), m_sk.HeadOpenTag(),
                PlainText(m_head.szHeading));
    Put(text);
    m_doc.WriteHeadBlock(m_page);
    if (Sheet())
        m_doc.WriteStyleLinks(m_page, 1);
    if (m_doc.p_htmlHead)
        Put(m_doc.p_htmlHead->GetText());
    if (m_in.heading)
        Put(m_in.heading->szText);
    CertificateScript();

    text.Format(u"%s\n%s class=\"chapter\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag());
    Put(text + BodyAttrs() + u" >\n");

    m_doc.WritePagesScript(m_page);
    m_doc.WritePageVisScript(m_page, 0);
    m_doc.WriteProgReqScript(m_page);
    PreloadScript();
    if (PagesNameCourse(m_gen.iReportMode))
        m_doc.WriteCourseIdScript(m_page);
}

void TitlePageWriter::CertificateScript()
{
    if (!m_certScript || m_doc.p_certif->iLastTest < 1)
        return;
    const CString script = ChapterCertScript(m_doc, m_next, u"      ");
    if (!script.IsEmpty())
        Put(script);
}

CString TitlePageWriter::BodyAttrs() const
{
    return ChapterBodyAttrs(m_doc, m_in.heading);
}

void TitlePageWriter::PreloadScript()
{
    const cGraphSet& set = m_doc.graphSetGen;
    CString text = u"  if (document.images) {    // Active Images\n";
    const auto preload = [&](std::size_t slot, const char16_t* first, const char16_t* second) {
        const CString& on = set.szFile[slot + 1];
        const CString& off = set.szFile[slot];
        if (on.GetLength() <= 3)
            return;
        for (const char16_t* name : {first, second})
            text.AppendFormat(u"    %son = new Image();\n    %son.src = \"../images/%s\";\n", name, name,
                              JsEscape(on));
        for (const char16_t* name : {first, second})
            text.AppendFormat(u"    %soff = new Image();\n    %soff.src = \"../images/%s\";\n", name, name,
                              JsEscape(off));
    };
    preload(kBackSlot, u"img1", u"img3");
    preload(kNextSlot, u"img2", u"img4");
    text += u"  }\n";
    m_sk.ScriptOpen(m_page, 1);
    Put(text);
    TemplateReader(m_doc.szProgDir).CopyTemplate(m_page, kRollScript);
    if (UsesLmsProfile(m_gen.iReportMode))
        Put(LessonLocationLine(m_pageName));
    m_sk.ScriptClose(m_page, 1);
}

CString TitlePageWriter::RollOver(const char16_t* name, std::size_t slot) const
{
    if (m_doc.graphSetGen.szFile[slot + 1].GetLength() <= 3)
        return CString();
    CString attrs;
    attrs.Format(u"onMouseOver=\"imgOn('%s')\" onMouseOut=\"imgOff('%s')\" ", name, name);
    return attrs;
}

CString TitlePageWriter::Button(NavButton place, bool cssForm) const
{
    const NavButtonLook& look = kNavButtonLooks[static_cast<std::size_t>(place)][cssForm ? 1 : 0];
    const bool back = place == NavButton::TopBack || place == NavButton::BottomBack;
    const std::size_t slot = back ? kBackSlot : kNextSlot;
    const CString& text = back ? m_back : m_nextText;
    const CString label = AttrEscape(text);
    const CString& click = back ? m_backClick : m_nextClick;
    // A test the server makes has no page to link to: its handler asks for
    // it, and the link names no address rather than an empty one.
    CString href = AttrEscape(back ? m_prev : m_next);
    if (href.IsEmpty() && !click.IsEmpty())
        href = u"#";
    const auto room = [&](unsigned at) { return (look.clicks & at) != 0 ? CString(u" ") : CString(); };
    const auto linkClick = [&](unsigned at) {
        return (look.clicks & at) != 0 || !click.IsEmpty() ? click + u" " : CString();
    };
    const CString style = Sheet()          ? CString()
                          : look.baseline ? CString(u"style=\"border:none;vertical-align:baseline;\" ")
                                          : CString(u"style=\"border:none;vertical-align:top;\" ");
    // With a style sheet, or in the division layout, the picture has a text
    // twin that the sheet can show in its place.
    const bool twin = cssForm || Sheet();
    CString html;
    if (twin)
        html.Format(u"<span id=\"%s\"%s>", look.span, room(kClickOnSpan));
    const auto keyAttr = [](char16_t key) {
        CString attr;
        if (key)
            attr.Format(u"accesskey=\"%c\" ", key);
        return attr;
    };
    // A picture without room for the handler (the title line's top next)
    // still gets it on its link when there is one: a click on the picture
    // does what a click on its text twin does.
    const unsigned picture = kClickOnSpan | kClickOnLink | kClickOnImage;
    CString pictureClick;
    if (look.clicks & picture)
        pictureClick = linkClick(kClickOnLink);
    else if (!click.IsEmpty())
        pictureClick = click + u" ";
    html.AppendFormat(u"<a href=\"%s\" %s %s%s><img src=\"../images/%s\" name=\"%s\" %s=\"%s\"%s"
                      u"title=\"%s\" %s%s %s/></a>",
                      href, RollOver(look.image, slot), pictureClick, keyAttr(look.key),
                      AttrEscape(m_doc.graphSetGen.szFile[slot]), look.image, look.altName, label,
                      look.wideAlt ? u"  " : u" ", label, look.classAttr, style, room(kClickOnImage));
    if (!twin)
        return html;
    const unsigned textTwin = kClickOnTextSpan | kClickOnTextLink;
    html.AppendFormat(u"</span><span id=\"%salt\"%s><a href=\"%s\" %s%s>", look.span, room(kClickOnTextSpan), href,
                      (look.clicks & textTwin) ? linkClick(kClickOnTextLink) : CString(), keyAttr(look.textKey));
    html += cssForm ? FontStart() + text + FontEnd() : text;
    html += look.closesGroup ? u"</a></span></span>" : u"</a></span>";
    return html;
}

void TitlePageWriter::TitleLine()
{
    const bool buttons = !Print();
    const bool topBack = buttons && !m_noBack && !HidesNavigation();
    const CString title = FontStart() + m_head.szHeading + FontEnd();
    CString number;
    if (Numbering()) {
        number = Sheet() || Block() ? u"<span class=\"titlenum\">" : u"<i>";
        number += FontStart();
        if (!Unnumbered())
            number.AppendFormat(u"%ld.", Display());
        number += FontEnd();
        number += Sheet() || Block() ? u"</span>" : u"</i>";
    }
    const CString images = Print() ? u"images/" : u"../images/";
    const CString picture = AttrEscape(m_doc.graphSetGen.szFile[kTitlePictureSlot]);

    if (Block()) {
        const bool topNext = buttons && !m_noNext && !HidesNavigation();
        Put(u"<div class=\"titleline\">");
        if (topBack || topNext) {
            Put(u"<span class=\"fwdbackbtns\">");
            if (topBack)
                Put(Button(NavButton::TopBack, true));
            if (topNext)
                Put(Button(NavButton::TopNext, true));
            Put(u"</span>\n");
        }
        Put(u"<table class=\"titletable\"><tr><td><span class=\"title\">");
        if (Numbering()) {
            Put(number);
        } else {
            CString image;
            image.Format(u"<span class=\"titleimg\"><img alt=\"\" src=\"%s%s\" class=\"titleimg\" /></span>", images,
                         picture);
            Put(image);
        }
        Put(Sheet() ? u"<span class=\"titletxt\">" + title : title);
        Put(u"</span></span></td></tr></table></div>\n<div STYLE=\"clear:both;\"></div>\n");
        return;
    }

    const bool topNext = buttons && !m_noNext;
    Put(u"<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"500\">\n<tr>\n<!-- title image --><td></td>"
        u"<td width=\"95%\" valign=\"top\">");
    Put(Sheet() ? u"<span class=\"title\">" : u"<h2>");
    if (Numbering()) {
        Put(number);
    } else {
        CString image;
        image.Format(u"<img alt=\"\" src=\"%s%s\" hspace=\"5\" class=\"title\" />\n", images, picture);
        Put(Sheet() ? u"<span class=\"titleimg\">" + image + u"</span>" : image);
    }
    if (!Sheet())
        Put(u"<I>");
    Put(Sheet() ? u"<span class=\"titletxt\">" + title + u"</span>" : title);
    Put(Sheet() ? u"</span>" : u"</i></h2>");
    Put(u"</td><td></td><td nowrap=\"nowrap\" valign=\"top\">");
    if (Sheet() && (topBack || topNext))
        Put(u"<span class=\"fwdbackbtns\">");
    if (topBack)
        Put(Button(NavButton::TopBack, false));
    if (topNext)
        Put(Button(NavButton::TopNext, false));
    if (Sheet() && (topBack || topNext))
        Put(u"</span>");
    Put(u"</td></tr>");
    CString rule;
    rule.Format(u"<tr><td width=\"90%%\" valign=\"bottom\" colspan=\"3\" height=\"10\"><img alt=\"\" "
                u"src=\"%sblack%s\" valign=\"bottom\" height=\"1\" width=\"450\" /></td></tr><tr><td width=\"55\" "
                u"valign=\"top\" rowspan=\"2\"><img alt=\"\" src=\"%sblack%s\" valign=\"top\" height=\"80\" "
                u"width=\"1\" /></td><!-- Chapter description --><td width=\"95%%\" colspan=\"1\"><table>\n"
                u"<tr><td>&nbsp;</td><td>\n",
                images, m_gen.szNumExt, images, m_gen.szNumExt);
    Put(rule);
}

void TitlePageWriter::Description()
{
    CString text = m_head.szIntro;
    text.Remove(u'\r');
    CollapseScriptBlankLines(text);
    text.Replace(u"\n\n", u"<br/><br/>\n");
    if (Block())
        Put(Print() ? u"<div class=\"summarydiv\">" : u"<div id=\"summarydiv\" tabindex=\"0\">");
    if (Sheet())
        Put(Print() ? u"<div class=\"summaryspan\">" : u"<div id=\"summaryspan\">");
    else
        Put(u"<B>");
    Put(FontStart() + text + FontEnd());
    Put(Sheet() ? u"</div>" : u"</b>");
    Put(Block() ? u"</div>\n" : u"</td></tr></table></td>\n</tr>\n</table>\n<!-- END HEADER -->\n");
}

void TitlePageWriter::Sound()
{
    const cAudio* sound = m_in.sound;
    if (!sound || Print())
        return;
    m_doc.WritePlayItScript(m_page, u"../graphics/");
    const bool address = sound->iPlayMode != 0;
    const int kind = sound->iKind;
    const bool autoStart = kind == 0 || kind == 5 || kind == 6;
    const CString attrs = sound->szAttr.IsEmpty() ? CString() : u" " + sound->szAttr + u" ";
    if (sound->iHtml5) {
        CString text = u"<audio style=\"height:10px;width:10px;\" ";
        if (address)
            text.AppendFormat(u"src=\"%s\" ", AttrEscape(sound->szFile));
        else
            text.AppendFormat(u"src=\"../graphics/%s\" ", AttrEscape(UrlComponentEscape(sound->szFile)));
        text += autoStart ? u"autostart=\"true\" " : u"autostart=\"false\" controls=\"true\"";
        Put(text + attrs + u"></audio>\n");
        return;
    }
    // A copy beside the page is named by its last path component.
    CString file = sound->szFile;
    CString prefix = u"../graphics/";
    if (!address && m_gen.iCopySounds == 1) {
        const int slash = file.ReverseFind(u'/');
        const CString name = slash >= 0 ? file.Mid(slash + 1) : file;
        const CString target = m_folder + u"/" + name;
        if (!IsSafeProjectFileName(file) || !CopyFile(m_doc.szTempDir + file, target, FALSE)) {
            ReportFileProblem(target);
        }
        file = name;
        prefix.Empty();
    }
    if (address)
        prefix.Empty();
    if (autoStart) {
        m_doc.WriteSoundScript(m_page, u"x", file, prefix, 1,
                               sound->szCaption.IsEmpty() ? CString() : u" " + sound->szCaption + u" ", address);
        return;
    }
    Put(HiddenSoundEmbed(u"x", 0L, prefix, address ? AttrEscape(file) : AttrEscape(UrlComponentEscape(file)), attrs));
}

void TitlePageWriter::MapEntry()
{
    CString entry;
    if (m_chapter > 1 && !Sheet())
        entry = u"<br/>\n";
    if (Sheet())
        entry += Unnumbered() ? u"" : u"<li>";
    else
        entry += u"<H2><I>";
    bool serverTest = false;
    if (m_head.iNoTitlePage == 0) {
        entry.AppendFormat(u"<a href=\"%s\">", AttrEscape(m_in.titlePage));
    } else if (m_in.links.nextIsSst && OwnServerGrades()) {
        // The handler on the link, which has an address, so that the entry
        // takes the focus and Enter asks for the test as a click does.
        entry.AppendFormat(u"<a href=\"#\" onClick=\"document.test.lesson_id.value='%s';"
                           u"document.test.submit();return false;\"><span>",
                           ScriptAttrEscape(m_in.links.testName));
        serverTest = true;
    } else {
        // The resolver's link is relative to the chapter folder.
        CString next = m_in.links.next;
        if (next.Left(3) == u"../")
            next = next.Mid(3);
        else if (IsAbsoluteRef(next) == 0)
            next = m_folder + u"/" + next;
        entry.AppendFormat(u"<a href=\"%s\">", AttrEscape(next));
    }
    if (Sheet())
        entry += u"<span class=\"nm1\">";
    if ((Numbering() || Sheet()) && !Unnumbered())
        entry.AppendFormat(u"%ld. ", Display());
    if (Sheet())
        entry += u"</span>";
    entry += PlainText(m_head.szHeading);
    if (serverTest)
        entry += u"</span>";
    entry += u"</a>";
    entry += Sheet() ? (Unnumbered() ? u"\n<ol class=\"toc\">\n" : u"</li>\n<ol class=\"toc\">\n") : u"</I></H2>\n";
    PutMap(entry);
}

bool TitlePageWriter::SubEntryOf(const cElem& elem, int drillDown, ChapterSubEntry& entry) const
{
    const cTxtList* texts = m_doc.p_txtList;
    const bool activities = m_in.withActivities && !TestMode();
    const auto titled = [](const CString& own, const CString& fallback) {
        CString plain = PlainText(own);
        plain.TrimRight(u"\r\n");
        return plain.IsEmpty() ? fallback : plain;
    };
    char16_t letter = 0;
    switch (elem.GetType()) {
    case QZHEAD:
        if (!m_in.withQuizzes || TestMode())
            return false;
        letter = kQuizLetter;
        entry.title = titled(static_cast<const cQzHead&>(elem).szTitle, ActivityKindTitle(texts, QZHEAD));
        break;
    case TMMHEAD:
        if (!activities)
            return false;
        letter = kTellMoreLetter;
        entry.title =
            titled(static_cast<const cTmmHead&>(elem).szTitle, ActivityKindTitle(texts, TMMHEAD));
        break;
    case SBSHEAD:
        if (!activities)
            return false;
        letter = kStepLetter;
        entry.title = titled(static_cast<const cSbsHead&>(elem).szHeading, ActivityKindTitle(texts, SBSHEAD));
        break;
    case TRYHEAD:
        if (!activities)
            return false;
        letter = kTryLetter;
        entry.title =
            titled(static_cast<const cTryHead&>(elem).szTitle, ActivityKindTitle(texts, TRYHEAD));
        break;
    case TSTHEAD:
        if (!m_in.withTests || OwnServerGrades())
            return false;
        letter = kTestLetter;
        entry.title =
            titled(static_cast<const cTstHead&>(elem).szText, ActivityKindTitle(texts, TSTHEAD));
        break;
    case DDHEAD: {
        if (!activities)
            return false;
        const auto& head = static_cast<const cDDHead&>(elem);
        if (!DrillDownRule(head, drillDown, m_gen.iFrameless != 0, letter, entry.target))
            return false;
        if (!letter) {
            entry.link = head.OutsideAddress();
            entry.outside = true;
        }
        entry.title = PlainText(head.szLabel);
        if (entry.title.IsEmpty() && !texts)
            entry.title = LoadResString(IDS_DRILL_DOWN);
        break;
    }
    default:
        return false;
    }
    if (letter)
        entry.link = PageFileName(m_doc.iGenPage, m_folder, m_gen.szExt, letter);
    return true;
}

std::vector<PageEntry> TitlePageWriter::ReadPages() const
{
    std::vector<PageEntry> pages;
    const CObList& list = m_doc.lstElem;
    const bool chapterHidden = HiddenChapter();
    int number = 0;
    int drillDowns = 0;
    PageEntry* current = nullptr;
    POSITION pos = m_in.headPos;
    list.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        const int type = elem->GetType();
        if (type == CHAPHEAD)
            break;
        if (type == PAGEHEAD) {
            ++number;
            drillDowns = 0;
            current = nullptr;
            // Pages of a test-only chapter or course, and hidden ones, are
            // left out of both lists.
            if (chapterHidden || TestMode() || HiddenByHeading(list, here))
                continue;
            PageEntry page;
            page.number = number;
            page.title = PlainText(static_cast<const cPageHead*>(elem)->szTitle);
            pages.push_back(page);
            current = &pages.back();
            continue;
        }
        if (!current)
            continue;
        const bool activityHead = type == QZHEAD || type == TMMHEAD || type == SBSHEAD || type == TRYHEAD ||
                                  type == DDHEAD || (type == TSTHEAD && !OwnServerGrades());
        if (!activityHead)
            continue;
        ChapterSubEntry entry;
        // The writers name a page's files by the page's own number.
        const int savedPage = m_doc.iGenPage;
        m_doc.iGenPage = number;
        if (SubEntryOf(*elem, drillDowns, entry))
            current->subs.push_back(entry);
        m_doc.iGenPage = savedPage;
        if (type == DDHEAD && m_in.withActivities && !TestMode())
            ++drillDowns;
    }
    return pages;
}

void TitlePageWriter::SubEntries(const PageEntry& page, bool onTitlePage, bool onMap)
{
    if (Sheet()) {
        if (onTitlePage)
            Put(u"<ol class=\"toc1\">\n");
        if (onMap)
            PutMap(u"<ol class=\"toc1\">\n");
    }
    const bool noNumbers = !Numbering() && !Sheet();
    for (std::size_t n = 0; n < page.subs.size(); ++n) {
        const ChapterSubEntry& sub = page.subs[n];
        const char16_t letter = static_cast<char16_t>(u'a' + n);
        CString lettered;
        CString numbered;
        if (Unnumbered()) {
            lettered.Format(u"%ld%c", static_cast<long>(page.number), letter);
            numbered.Format(u"%ld.%ld", static_cast<long>(page.number), static_cast<long>(n + 1));
        } else {
            lettered.Format(u"%ld.%ld%c", Display(), static_cast<long>(page.number), letter);
            numbered.Format(u"%ld.%ld.%ld", Display(), static_cast<long>(page.number), static_cast<long>(n + 1));
        }
        const CString prefix = Sheet() ? u"<li>" : u"&nbsp;&nbsp;&nbsp;";
        const CString suffix = Sheet() ? u"</li>" : u"<br/>";
        if (onTitlePage) {
            CString line = prefix + FontStart() + u"<span class=\"sub2\">";
            if (!Print())
                line.AppendFormat(u"<a href=\"%s\" %s>", Preview() ? CString(u"#") : AttrEscape(sub.link), sub.target);
            line.AppendFormat(u"<span class=\"nm3\">%s&nbsp;</span><span class=\"nm3let\">%s&nbsp;</span>%s",
                              noNumbers ? CString() : numbered, noNumbers ? CString() : lettered, sub.title);
            if (!Print())
                line += u"</a>";
            line += u"</span>\n" + FontEnd() + suffix;
            Put(line);
        }
        if (onMap) {
            // Addresses with a scheme (https: too) and root paths stay as
            // they are.
            const bool asIs = sub.outside && IsAbsoluteRef(sub.link) != 0;
            const CString link = asIs ? sub.link : m_folder + u"/" + sub.link;
            CString line = prefix + FontStart();
            line.AppendFormat(u"<span class=\"sub2\"><a href=\"%s\" %s><span class=\"nm3\">%s&nbsp;</span>"
                              u"<span class=\"nm3let\">%s&nbsp;</span>%s</a></span>\n",
                              AttrEscape(link), sub.target, numbered, lettered, sub.title);
            line += FontEnd() + suffix;
            PutMap(line);
        }
    }
    if (Sheet()) {
        if (onTitlePage)
            Put(u"</ol>\n");
        if (onMap)
            PutMap(u"</ol>\n");
    }
}

void TitlePageWriter::PageEntries(const PageEntry& page, bool onTitlePage, bool onMap)
{
    if (page.title.IsEmpty())
        return;
    const CString file = PageFileName(page.number, m_folder, m_gen.szExt);
    if (onTitlePage) {
        CString line;
        if (!Sheet()) {
            line = u"<tr>\n<td valign=\"top\" nowrap=\"nowrap\">";
            if (Numbering())
                line.AppendFormat(u"%ld.\n", static_cast<long>(page.number));
            line += u"</td><td valign=\"top\" width=\"100%\">\n";
        } else {
            line = u"<li>";
        }
        line += FontStart();
        if (Sheet())
            line += u"<span class=\"sub1\">";
        if (!Print())
            line.AppendFormat(u"<a href=\"%s\">", Preview() ? CString(u"#") : AttrEscape(file));
        if (Sheet()) {
            if (Unnumbered())
                line.AppendFormat(u"<span class=\"nm2\">%ld&nbsp;</span>", static_cast<long>(page.number));
            else
                line.AppendFormat(u"<span class=\"nm2\">%ld.%ld&nbsp;</span>", Display(),
                                  static_cast<long>(page.number));
        }
        line += page.title;
        if (!Print())
            line += u"</a>\n";
        if (Sheet())
            line += u"</span>";
        line += FontEnd();
        line += Sheet() ? u"</li>\n" : u"<br/>";
        Put(line);
    }
    if (onMap) {
        CString number;
        if (Sheet() || Numbering()) {
            if (Unnumbered())
                number.Format(u"%ld ", static_cast<long>(page.number));
            else
                number.Format(u"%ld.%ld ", Display(), static_cast<long>(page.number));
        }
        CString line;
        if (Sheet())
            line.Format(u"\n<li><a href=\"%s/%s\"><span class=\"nm2\">%s</span> %s</a></li>\n", m_folder, file, number,
                        page.title);
        else
            line.Format(u" \n<a HREF=\"%s/%s\">%s%s</a>  <br/>\n", m_folder, file, number, page.title);
        PutMap(line);
    }
    // A page without a listed activity gets no empty sub-list.
    if (m_doc.graphSetGen.iOpt[kOptListActivities] == 1 && !page.subs.empty())
        SubEntries(page, onTitlePage, onMap);
    if (onTitlePage && !Sheet())
        Put(u"</td></tr>\n");
}

void TitlePageWriter::Contents()
{
    cFigure* figure = m_in.figure;
    const int align = m_in.figureAlign;
    const GenContext ctx = m_doc.PageContext();
    const auto writeFigure = [&] {
        figure->WriteHtml(m_page, ctx, 0, 0);
    };
    const bool soundAlone = !figure && m_in.sound && !Print();
    const auto writeSound = [&] { m_in.sound->WriteHtml(m_page, ctx, 0, 0); };
    const bool sideFigure = figure && align != 0 && !Sheet();

    if (Sheet()) {
        Put(u"<div class=\"tocdiv\">\n");
        if (figure) {
            Put(align < 0 ? u"<div class=\"graphicleft\">" : align > 0 ? u"<div class=\"graphicright\">"
                                                                       : u"<div class=\"graphiccenter\">");
            writeFigure();
            Put(u"</div>");
        } else if (soundAlone) {
            Put(u"<div class=\"graphiccenter\">");
            writeSound();
            Put(u"</div>");
        }
        Put(u"<div class=\"toc\">\n<ol class=\"toc\">\n");
    } else {
        if (figure && align == 0) {
            Put(u"<br/>\n<center>");
            writeFigure();
            Put(u"<br/></center>\n");
        } else if (sideFigure) {
            Put(u"<table width=\"90%\"><tr><td valign=\"top\">");
            if (align < 0) {
                writeFigure();
                Put(u"</td><td valign=\"top\">");
            }
        } else if (soundAlone) {
            Put(u"<br/><center>\n");
            writeSound();
            Put(u"<br/></center>\n");
        }
        Put(u"<table cellspacing=\"1\" cellpadding=\"1\">\n");
    }

    const bool titleList =
        m_head.iNoPageList == 0 && (!Print() || ctx.PrintOption(kPrintHomeContents) != 0);
    const std::vector<PageEntry> pages = ReadPages();
    for (const PageEntry& page : pages)
        PageEntries(page, titleList, m_mapEntry);

    // The chapter's page count: every page head of the chapter.
    int count = 0;
    for (POSITION pos = m_in.headPos; pos;) {
        const POSITION here = pos;
        const auto* elem = static_cast<const cElem*>(m_doc.lstElem.GetNext(pos));
        if (here != m_in.headPos && elem->GetType() == CHAPHEAD)
            break;
        if (elem->GetType() == PAGEHEAD)
            ++count;
    }
    m_gen.iChapPageCount[m_chapter] = count;

    if (Sheet()) {
        Put(u"</ol>\n</div>\n</div>\n");
        if (m_mapEntry)
            PutMap(u"</ol>\n");
        return;
    }
    Put(u"</table>\n<!-- END INDEX CONTENT -->\n");
    if (sideFigure) {
        if (align > 0) {
            Put(u"</td><td valign=\"top\">");
            writeFigure();
        }
        Put(u"</td></tr></table>\n");
    }
    Put(u"<br/>\n");
}

void TitlePageWriter::BottomButtons()
{
    const bool bottomNav = !m_doc.p_classHead || m_doc.p_classHead->iNoBottomNav == 0;
    if (!bottomNav || Print() || HidesNavigation())
        return;
    if (Block()) {
        Put(u"<div class=\"baseline\">\n<span class=\"fwdbackbtns\">");
        if (!m_noBack)
            Put(Button(NavButton::BottomBack, true));
        if (!m_noNext)
            Put(Button(NavButton::BottomNext, true));
        Put(u"</span>\n</div>\n");
        return;
    }
    Put(u"<!-- Footer -->\n<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"500\" >\n<tr><td "
        u"width=\"95%\">&nbsp;</td><td nowrap=\"nowrap\" valign=\"top\">");
    // The division form's next button closes the group it opens here.
    const bool group = Sheet() && !m_noNext;
    if (group)
        Put(u"<span class=\"fwdbackbtns\">");
    if (!m_noBack)
        Put(Button(NavButton::BottomBack, false));
    if (!m_noNext)
        Put(Button(NavButton::BottomNext, false));
    Put(u"</td></tr></table>\n");
}

// The hidden forms that ask the course's own test server for the next test
// or the certificate (and, before a server test, take the learner back to
// one); the first chapter's map carries them too, since its links lead the
// same way. The next buttons submit them.
void TitlePageWriter::RequestForms()
{
    const CTovrin1Doc::NavLinks& links = m_in.links;
    if (!OwnServerGrades() || !(links.nextIsSst || links.certificate || m_gen.iPrevIsSst))
        return;
    const int testRequest = links.nextIsSst || m_gen.iPrevIsSst ? 1 : 0;
    CString click;
    // The server reads the page's path from the site root, as content pages give it.
    const CString pagePath = m_folder + u"/" + m_pageName;
    m_doc.WriteRequestForms(m_page, testRequest, click, links.certificate, m_next, links.testName, pagePath,
                            links);
    if (m_map && m_chapter == 1 && !Print() && !Preview()) {
        CString mapClick;
        m_doc.WriteRequestForms(m_map, testRequest, mapClick, links.certificate, m_next, links.testName,
                                pagePath, links);
    }
    if (links.nextIsSst || links.certificate) {
        if (m_nextClick.IsEmpty())
            m_nextClick = click;
    } else {
        m_nextClick.Empty();
    }
}

void TitlePageWriter::Body()
{
    if (!Print() && UsesLmsProfile(m_gen.iReportMode))
        m_doc.WriteLmsBodyScript(m_page);
    m_sk.WriteOuterDiv(m_page, 1, m_pageName, AtRoot());
    RequestForms();
    if (Print()) {
        CString anchor;
        anchor.Format(u"<div class=\"chapter\">\n<a name=\"%s\"></a>\n", PrintAnchorName(0, m_folder));
        Put(anchor);
    }
    m_sk.WriteHeaderDiv(m_page, AtRoot());
    if (Sheet())
        Put(Print() ? u"<div style=\"clear:both\"></div>\n<div class=\"pagediv\">"
                    : u"<div style=\"clear:both\"></div>\n<div id=\"pagediv\">");
    m_sk.FontStart(m_page, 0);
    if (!Sheet())
        Put(u"<ul role=\"presentation\"><br/>\n");
    TitleLine();
    Description();
    Sound();
    if (m_mapEntry)
        MapEntry();
    Contents();
    BottomButtons();

    if (!Sheet())
        Put(u"</ul>\n");
    m_sk.FontEnd(m_page, 0);
    if (Sheet())
        Put(u"</div>\n");
    m_sk.ClosePage(m_page, m_pageName, AtRoot(), Print(), !Print());
}

int TitlePageWriter::Write()
{
    if (m_map && m_chapter == 1 && !Print() && !Preview()) {
        WriteChapterMapHead(m_doc, m_map);
        m_gen.iPageKind = 5;
    }
    Links();
    // A printable run without its document has nowhere to write the page.
    if (!m_page)
        return 0;
    if (!Print())
        Head();
    Body();
    return 0;
}

} // namespace

int CTovrin1Doc::GenChapTitle(FILE* page, FILE* map, const ChapTitleInputs& in)
{
    return TitlePageWriter(*this, page, map, in).Write();
}

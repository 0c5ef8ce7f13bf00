// The glossary pages in the site's glossary/ folder: the two-frame page
// gloss2 (term index beside the term text), the term index glossidx, the
// introduction glosintr and one page per term. A frameless course keeps a
// copy of the index that every term page and the introduction carry below
// their footer. The printable version sends the term pages into the
// printable document's glossary part; a preview writes the selected term's
// page alone.
//
// Terms and explanations are the author's HTML and go in as written; the
// style sheet's name and the page extension land in script strings and go
// through JsEscape.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/BackMatterPage.h"
#include "generator/GenStrings.h"
#include "generator/GlossaryPageNames.h"
#include "generator/GraphSetSlots.h"
#include "generator/RunModes.h"
#include "generator/RunWalk.h"
#include "generator/SiteScriptNames.h"
#include "generator/SoundPlayer.h"
#include "generator/TemplateLines.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cFont.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cTxtList.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/StripTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr UINT IDS_GLOSSARY_INTRO = 14578;
constexpr UINT IDS_GLOSSARY_NO_FRAMES = 14579;
constexpr UINT IDS_GLOSSARY_INDEX_FAILED = 14816;
constexpr UINT IDS_GLOSSARY_PAGE_FAILED = 14817;
constexpr UINT IDS_FRAME_TERMS = 14759;

// The introduction is written under this kind as well as the term pages; only the index has a kind
// of its own.
constexpr int kTermPageKind = 15;
constexpr int kIndexPageKind = 16;

// Serves three ends: the prefix of each output file's name, the run's folder while Write is at
// work, and the folder in the path given to the outer division.
constexpr const char16_t* kFolder = u"glossary";
constexpr const char16_t* kIndexScript = u"css/glossidx.js";

// Graphics-set options and slots the index and the pages read.
constexpr std::size_t kSlotTitle = 17;
constexpr std::size_t kSlotTermBullet = 19;

// A slot's picture, or the stock name when the set leaves it empty.
CString Picture(const cGraphSet& set, std::size_t slot, const char16_t* stock)
{
    return set.szFile[slot].IsEmpty() ? CString(stock) : set.szFile[slot];
}

// A term of the glossary with what follows it in the back matter: its
// heading, picture and sound.
struct Term {
    // Place in the document's element list. A preview compares it with the run's posGen to find
    // the one term to write.
    POSITION pos = nullptr;
    // This and the pointers below refer to elements of the document's list. Nothing here owns
    // them, so the list must stay unchanged while the terms are in use.
    const cGlossHead* term = nullptr;
    CString file;  // its page inside the glossary folder; empty for a blank term, which has none
    const cHead* heading = nullptr;
    cFigure* figure = nullptr;
    cAudio* sound = nullptr;
};

// These kinds start the sections that follow the glossary. GenGloss passes the same five to
// LastBeforeKinds, so a kind added here must be added there too, or the terms written and the
// position left behind would disagree.
bool EndsGlossary(int type)
{
    return type == FAQHEAD || type == FAQQUEST || type == FAQCAT || type == CONHEAD || type == CONTACT;
}

// Keeps a run value while the glossary is written and puts it back.
template <class T>
class Held {
public:
    // The old value is copied in the initialiser list, before the body overwrites it through the
    // reference.
    Held(T& value, T during) : m_value(value), m_saved(value) { m_value = during; }
    // Restoring in the destructor covers the early returns as well, so no exit path has to
    // remember it.
    ~Held() { m_value = m_saved; }
    // A copy would put the saved value back a second time, possibly over a later change.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    T& m_value;
    T m_saved;
};

// Writes the glossary for one run. The page methods share m_file: each page's file must be in it
// before the first Put. ReadTerms has to come first, since the index and the term pages work from
// m_terms, and IndexPage has to come before the pages that carry the stored index.
class GlossaryWriter : private RunModes {
public:
    explicit GlossaryWriter(CTovrin1Doc& doc)
        : RunModes(doc), m_doc(doc), m_gen(doc.gen), m_sk(doc.Skeleton()),
          m_title(BackMatterText(doc.p_txtList, &cTxtList::glossary, IDS_GLOSSARY)), m_plainTitle(PlainText(m_title))
    {
    }

    int Write();

private:
    // True when a term page is a complete document with its own head and body. Only Print is
    // tested, so a preview outside print mode also gets a complete page.
    bool Full() const { return !Print(); }
    bool Frameless() const { return m_gen.iFrameless == 1; }
    // The direction comes from the string resources of the interface language, not from a setting
    // of the course.
    bool RightToLeft() const { return LoadResString(IDS_RTL_LANGUAGE) == u"1"; }
    const cGraphSet& Set() const { return m_doc.graphSetGen; }
    CString FontStart(int kind = 0) const { return m_sk.FontStart(nullptr, kind); }
    CString FontEnd(int kind = 0) const { return m_sk.FontEnd(nullptr, kind); }

    void Put(const CString& text) const { WriteHtmlText(m_file, text); }

    void ReadTerms();
    void PageStart(const cHead* heading, int frameset);
    void HeadExtras(const cHead* heading);
    CString CourseBodyColours() const;
    void PagesScript();
    void OuterDiv(int open, const CString& page);

    void FramePage();
    int IndexPage();
    CString IndexRows(bool stored) const;
    int TermPages();
    void TermPage(const Term& term);
    void TermSound(const cAudio& sound);
    int Placement(const Term& term) const;
    void IntroPage();
    void IntroTitleLine();
    void StoredIndex();

    CTovrin1Doc& m_doc;
    GenRunState& m_gen;
    const PageSkeleton& m_sk;
    // Must stay declared above m_plainTitle: members are initialised in declaration order, and the
    // plain title is made from this one.
    const CString m_title;
    const CString m_plainTitle;
    FILE* m_file = nullptr;
    std::vector<Term> m_terms;
    CString m_storedIndex;  // frameless courses: the index every page carries
};

// Works in two passes over the back matter: the first gathers the text of every term to get the
// page names, the second builds m_terms and stops where the glossary ends.
void GlossaryWriter::ReadTerms()
{
    // Named as the package files name them: every term of the back matter.
    const CObList& list = m_doc.lstElem2;
    std::vector<CString> texts;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        if (elem->GetType() == GLOSSHEAD)
            texts.push_back(static_cast<const cGlossHead*>(elem)->szTerm);
    }
    // One name comes back per GLOSSHEAD, in list order, and the second pass takes them by
    // counting. With terms A, B, then a FAQHEAD, then term C, three names are made and the first
    // two are used. Leaving C out of the first pass could give names that differ from the
    // package's.
    const std::vector<CString> names = GlossaryPageNames(texts, m_gen.szExt);
    std::size_t index = 0;
    Term* current = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following element, so the term's own position has to be kept
        // before the call.
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        const int type = elem->GetType();
        if (EndsGlossary(type))
            break;
        if (type == GLOSSHEAD) {
            Term term;
            term.pos = here;
            term.term = static_cast<const cGlossHead*>(elem);
            term.file = names[index++];
            m_terms.push_back(term);
            // Points into the vector, and a push_back may move its elements. It is set again right
            // after each push_back, so it does not outlive a move.
            current = &m_terms.back();
        } else if (!current) {
            // Elements ahead of the first term belong to no term and are passed over.
            continue;
        } else if (type == HEAD && !current->heading) {
            // The first heading after a term wins, while for pictures and sounds the last one
            // wins. A term followed by headings H1, H2 and pictures F1, F2 ends up with H1 and F2.
            current->heading = static_cast<const cHead*>(elem);
        } else if (type == GLOSSFIG) {
            current->figure = static_cast<cFigure*>(elem);
        } else if (type == GLOSSAUDIO) {
            current->sound = static_cast<cAudio*>(elem);
        }
    }
}

// Leaves the head element open so that the caller can add to it; the caller must write
// HeadCloseTag itself. A null heading is allowed and gives an empty text for the html tag. The
// title is the glossary's on each page, not the term's.
void GlossaryWriter::PageStart(const cHead* heading, int frameset)
{
    m_sk.WriteDocType(m_file, frameset);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", m_sk.HtmlOpenTag(heading ? heading->szText3 : CString(), 1),
                m_sk.HeadOpenTag(), m_plainTitle);
    Put(text);
    m_doc.WriteHeadBlock(m_file);
}

// Belongs between PageStart and the closing head tag. The order runs from general to particular:
// style links, the course's head text, then the term's heading, so that in the usual cascade a
// later rule of equal weight overrides an earlier one.
void GlossaryWriter::HeadExtras(const cHead* heading)
{
    if (Sheet())
        m_doc.WriteStyleLinks(m_file, 1);
    if (m_doc.p_htmlHead)
        Put(m_doc.p_htmlHead->GetText());
    if (heading)
        Put(heading->szText);
}

CString GlossaryWriter::CourseBodyColours() const
{
    return m_sk.BodyColorAttrs(nullptr, 1);
}

void GlossaryWriter::PagesScript()
{
    m_sk.ScriptOpen(m_file, 0);
    m_doc.WritePagesScriptNoPos(m_file);
    m_sk.ScriptClose(m_file, 0);
}

// The glossary pages carry no side bar and menu of their own: the outer
// division is written as for a framed course.
void GlossaryWriter::OuterDiv(int open, const CString& page)
{
    const Held<int> framed(m_gen.page.iFrameless, 0);
    m_sk.WriteOuterDiv(m_file, open, CString(kFolder) + u"/" + page, 0);
}

// Has no result to give: when gloss2 can't be opened it returns, and Write carries on with the
// index.
void GlossaryWriter::FramePage()
{
    const CString name = CString(kFolder) + u"/gloss2" + m_gen.szExt;
    m_file = m_doc.OpenRunFile(name, "wb");
    if (!m_file)
        return;
    PageStart(nullptr, 1);
    if (m_doc.p_htmlHead)
        Put(m_doc.p_htmlHead->GetText());
    const TemplateReader templates(m_doc.szProgDir);
    if (Sheet()) {
        // The style sheet and direction the menu passes in the address;
        // the template's GetValue gives only values its check accepts (a
        // relative name of the site, 0 or 1) and "" for anything else. The
        // course's own sheet name, the default, goes into the same link
        // attribute, so it is escaped for the attribute before the string.
        m_sk.ScriptOpen(m_file, 0);
        // The lines added below call GetValue from this template, so both go into the same script
        // block.
        templates.CopyTemplate(m_file, kIndexScript);
        CString text;
        // An address without these values leaves both variables empty, and the course's own
        // settings are filled in: for a sheet named a.css, css1 becomes "../a.css", relative to
        // the glossary folder.
        text.Format(u"// To dynamically load a CSS file + vertical/horiz \n"
                    u"var css1 = GetValue(unescape(top.document.location.toString()), \"css\");\n"
                    u"var iVert = GetValue(unescape(top.document.location.toString()), \"iVert\");\n"
                    u"if (iVert.length < 1) iVert = %ld;\nif (css1.length < 1) css1 = \"../%s\";\n",
                    static_cast<long>(m_doc.cssGen.iVertical), JsEscape(AttrEscape(m_doc.cssGen.GetSheetName())));
        text += m_sk.IsPlainHtml()
                    ? u"document.writeln('<link rel=\"stylesheet\" href=\"' + css1 + '\" type=\"text/css\"/>');\n"
                    : u"document.writeln('<?xml-stylesheet href=\"' + css1 + '\" type=\"text/css\"?>');\n";
        Put(text);
        m_sk.ScriptClose(m_file, 0);
    }
    // The device script leads a small screen to the introduction alone.
    TemplateTokens tokens;
    // The name must match the page that IntroPage writes.
    tokens.AddScriptText(u'y', u"glosintr" + m_gen.szExt);
    CString device;
    // The lines are gathered first and written only when the whole template was read, so a failed
    // read leaves no half-written script in the page. The problem is reported and the page goes on
    // without the device script.
    if (ForEachTemplateLine(templates, kDeviceScript, [&](CString& line) {
            tokens.Apply(line);
            device += line;
        })) {
        device.Replace(u"\r\n", u"\n");
        // With a null file the script tags are taken as returned text; with m_file, as above, they
        // are written directly.
        Put(m_sk.ScriptOpen(nullptr, 0) + device + m_sk.ScriptClose(nullptr, 0));
    } else {
        ReportFileProblem(m_doc.szProgDir + kDeviceScript);
    }
    Put(m_sk.HeadCloseTag() + u"\n");

    const cClassHead* head = m_doc.CourseHead();
    const int glossWidth = head ? head->iGlossWidth : 0;
    // A width of -1 means the side bar's width, whose sign is dropped: iGlossWidth -1 with
    // iSideWidth -200 gives 200, while iGlossWidth 180 stays 180. Without a course head glossWidth
    // is 0, so head is not dereferenced here.
    const long width = glossWidth == -1 ? std::abs(head->iSideWidth) : glossWidth;
    const long border = head ? head->iGlossBorder : 0;
    const CString borderWord = border > 0 ? u"yes" : u"no";
    const CString& ext = m_gen.szExt;
    // Each frame's title names what it shows in a screen reader's list of
    // frames: the terms, and the glossary's pages.
    const CString indexTitle = AttrEscape(LoadResString(IDS_FRAME_TERMS));
    const CString mainTitle = AttrEscape(m_plainTitle);
    CString frames;
    // A frameless course gets one frame with the introduction, which carries the index itself.
    // Otherwise the index has the fixed width and stands on the side where reading starts: a width
    // of 200 gives cols "200,*" from left to right and "*, 200" from right to left. The argument
    // order changes with the frames. The frame name glossmain is the target that IndexRows puts in
    // its links.
    if (Frameless())
        frames.Format(u"<frameset><frame src=\"glosintr%s\" title=\"%s\"/>\n</frameset>\n", ext, mainTitle);
    else if (!RightToLeft())
        frames.Format(u"<frameset cols=\"%ld,*\"  frameborder=\"%s\" border=\"%ld\">\n"
                      u"  <frame marginwidth=\"5\" marginheight=\"5\" src=\"glossidx%s\" name=\"glossidx\" "
                      u"title=\"%s\"/>\n"
                      u"  <frame marginwidth=\"5\" marginheight=\"5\" src=\"glosintr%s\" marginwidth=\"5\" "
                      u"marginheight=\"5\" scrolling=\"auto\" name=\"glossmain\" title=\"%s\"/>\n</frameset>\n",
                      width, borderWord, border, ext, indexTitle, ext, mainTitle);
    else
        frames.Format(u"<frameset cols=\"*, %ld\"  frameborder=\"%s\" border=\"%ld\">\n"
                      u"  <frame marginwidth=\"5\" marginheight=\"5\" src=\"glosintr%s\" marginwidth=\"5\" "
                      u"marginheight=\"5\" scrolling=\"auto\" name=\"glossmain\" title=\"%s\"/>\n"
                      u"  <frame marginwidth=\"5\" marginheight=\"5\" src=\"glossidx%s\"  name=\"glossidx\" "
                      u"title=\"%s\"/>\n"
                      u"</frameset>\n",
                      width, borderWord, border, ext, mainTitle, ext, indexTitle);
    Put(frames);

    Put(u"<noframes><center>");
    m_sk.WriteHeaderDiv(m_file, 0);
    Put(FontStart() + PlainText(BackMatterText(m_doc.p_txtList, &cTxtList::glossnofrm, IDS_GLOSSARY_NO_FRAMES)) + FontEnd());
    m_sk.WriteFooterDiv(m_file, 0);
    Put(u"</center>\n</noframes>\n" + m_sk.HtmlCloseTag() + u"\n");
    m_doc.CloseRunFile(m_file, name);
}

// Builds one table row per term that has a page. The stored form is for the copy inside the pages
// of a frameless course: it leaves out the target, because there is no glossmain frame and the
// link should replace the current page.
CString GlossaryWriter::IndexRows(bool stored) const
{
    const CString bullet = AttrEscape(Picture(Set(), kSlotTermBullet, u"goldtri.png"));
    CString rows;
    // The first term alone carries the access key: a key that every term
    // named would reach only one of them, and from the first the list is a
    // Tab away.
    bool keyed = false;
    for (const Term& term : m_terms) {
        if (term.file.IsEmpty())
            continue;
        rows += Sheet() ? u"<tr><td class=\"sidetd\"><span class=\"sidetri\">"
                        : u"<tr style=\"vertical-align:top;\"><td class=\"sidetd\"><span class=\"sidetri\">";
        rows.AppendFormat(u"<img alt=\"\" src=\"../images/%s\" />&nbsp;</span></td>", bullet);
        const CString file = AttrEscape(term.file);
        if (Sheet())
            rows.AppendFormat(u"<td><span class=\"sidebut\"><a href=\"%s\"%s%s >", file,
                              stored ? u"" : u" target=\"glossmain\"", keyed ? u"" : u" accesskey=\"g\"");
        else
            rows.AppendFormat(u"<td style=\"vertical-align:top;\"><span class=\"sidebut\"><a href=\"%s\"%s%s >",
                              file, stored ? u"" : u" TARGET=\"glossmain\"", keyed ? u"" : u" accesskey=\"G\"");
        // Set only after a row was really added, so a blank first term does not use up the access
        // key.
        keyed = true;
        rows += FontStart(1) + (Sheet() ? u"<span class=\"glossidxitem\">" : u"<b>") + term.term->szTerm +
                (Sheet() ? u"</span>" : u"</b>") + FontEnd(1) + u"</a></span></td></tr>\n";
    }
    return rows;
}

// Writes glossidx and, for a frameless course, fills m_storedIndex as well. A failed open marks
// the run as failed and returns -1, which makes Write stop before the term pages.
int GlossaryWriter::IndexPage()
{
    m_gen.iPageKind = kIndexPageKind;
    const CString name = CString(kFolder) + u"/glossidx" + m_gen.szExt;
    m_file = OpenFile(name, "wb");
    if (!m_file) {
        ShowReport(LoadResString(IDS_GLOSSARY_INDEX_FAILED), MB_ICONWARNING);
        m_gen.iFailed = 1;
        return -1;
    }
    PageStart(nullptr, 0);
    HeadExtras(nullptr);
    CString text;
    text.Format(u"%s\n%s class=\"glossidx\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag());
    if (m_sk.IsPlainHtml()) {
        // Only the lowest bit counts, and when set it suppresses the colour: an option value of 2
        // still writes bgcolor, 3 does not.
        if (!(Set().iOpt[kOptSideColour] & 1))
            text += u"bgcolor=\"" + HtmlColour(m_doc.clrSide) + u"\" ";
        const CString& back = Set().szFile[kSlotSideBack];
        if (!Set().iOpt[kOptNoSideBack] && !back.IsEmpty())
            text += u"background=\"../images/" + AttrEscape(back) + u"\" ";
        if (m_gen.iFontMarkup) {
            // The second font is preferred and the first is the fallback; with neither, a fixed
            // set of colours is written.
            const cFont* font = m_doc.p_font2 ? m_doc.p_font2 : m_doc.p_font;
            if (font)
                text.AppendFormat(u" link=\"%s\" vlink=\"%s\"  alink=\"%s\" text=\"%s\" ", HtmlColour(font->clrLink),
                                  HtmlColour(font->clrVisited), HtmlColour(font->clrHover),
                                  HtmlColour(font->clrText));
            else
                text += u"text=\"#ffd700\" link=\"#ffffff\" vlink=\"#ffd700\" alink=\"#ff0000\" ";
        }
    }
    Put(text + u">\n");

    const CString table = FontStart() + u"<table class=\"glossidx1\">\n";
    Put(Sheet() ? u"<div class=\"glossidx\">" : u"<br/>");
    Put(table + IndexRows(false) + FontEnd() + u"</table>\n");
    // Only the div layout opened a division around the index.
    if (Sheet())
        Put(u"</div>\n");
    text.Format(u"%s\n%s\n", m_sk.BodyCloseTag(), m_sk.HtmlCloseTag());
    Put(text);
    // The rows are built again without targets rather than reused from the page. In a framed
    // course the member stays empty, and that is how StoredIndex knows to write nothing.
    if (Frameless())
        m_storedIndex = u"<div class=\"glossidx\">" + table + IndexRows(true) + FontEnd() + u"</table></div>";
    return m_doc.CloseRunFile(m_file, name);
}

// -1 left, 1 right, 0 centred below the explanation.
int GlossaryWriter::Placement(const Term& term) const
{
    // Without a picture the result is 0, which TermPage treats like a centred one: the explanation
    // gets no neighbour.
    if (!term.figure)
        return 0;
    const int align = term.figure->iAlign;
    // An iAlign of 0 is centred and 1 is right; any other value counts as left.
    int placement = align == 0 ? 0 : align == 1 ? 1 : -1;
    if (Print() && m_doc.PageContext().PrintOption(kPrintCentrePictures))
        placement = 0;
    // Mirrors the side for right-to-left languages: 1 becomes -1 and a centred 0 stays 0. Centring
    // for print has been applied by now, so it is unaffected.
    if (RightToLeft())
        placement = -placement;
    return placement;
}

// The two tests are independent: a sound with a nonzero iKind gets its script even when iHtml5
// then ends the method before the player. The paths climb one level because the page lies in the
// glossary folder.
void GlossaryWriter::TermSound(const cAudio& sound)
{
    if (sound.iKind != 0)
        m_doc.WritePlayItScript(m_file, u"../graphics/");
    if (sound.iHtml5 != 0)
        return;
    WriteSoundPlayer(m_doc, m_file, sound, u"x", 0L, u"../graphics/", CString(kFolder), true);
}

// Writes one term into the file that TermPages has put in m_file, for the site, the printable
// version and the preview alike. In print only the inner part is written, since many terms follow
// each other in one document.
void GlossaryWriter::TermPage(const Term& term)
{
    const cGlossHead& head = *term.term;
    const CString& page = term.file;
    m_gen.iPageKind = kTermPageKind;
    if (Full()) {
        PageStart(term.heading, 0);
        HeadExtras(term.heading);
        CString text;
        text.Format(u"%s\n%s class=\"gloss\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag());
        CString attrs = CourseBodyColours();
        if (term.heading && !term.heading->szText2.IsEmpty())
            CTovrin1Doc::MergeBodyAttrs(attrs, term.heading->szText2, attrs);
        Put(text + attrs + u">\n");
    }
    PagesScript();
    OuterDiv(1, page);
    // The printable document holds many terms, and an id may occur only once in a document, so
    // there the division has a class instead.
    if (Sheet())
        Put(Print() ? u"<div STYLE=\"clear:both\"></div>\n<div class=\"pagediv\">\n"
                    : u"<div STYLE=\"clear:both\"></div>\n<div id=\"pagediv\">\n");
    // Stands in for the body tag's class "gloss", which a printed term lacks. It is closed after
    // the footer.
    if (Print())
        Put(u"<div class=\"gloss\">\n");
    m_sk.WriteHeaderDiv(m_file, 0);
    m_sk.FontStart(m_file, 0);
    CString text;
    text.Format(Sheet() ? u"<h2>%s</h2>\n" : u"<ul role=\"presentation\"><br/><h2>%s</h2>\n", head.szTerm);
    Put(text);
    if (term.sound && !Print())
        TermSound(*term.sound);
    if (Block())
        Put(u"<div class=\"txtblk\">");

    const GenContext ctx = m_doc.PageContext();
    const int placement = Placement(term);
    const bool beside = term.figure && placement != 0;
    // Dereferences the picture without a test, so it may be called only where term.figure is known
    // to be set.
    const auto figure = [&] { term.figure->WriteHtml(m_file, ctx, 0, 0); };
    // Remembers whether a division was opened around the explanation. Some layouts open none, and
    // the closing tag after the text must match.
    bool textDiv = false;
    const auto openText = [&](const char16_t* markup) {
        Put(markup);
        textDiv = true;
    };
    // With block layout the picture comes first in the markup for either side, and the class names
    // carry the side. The table layout below places it by cell order instead.
    if (beside && Block()) {
        Put(placement < 0 ? u"<div class=\"graphicleft\">" : u"<div class=\"graphicright\">");
        figure();
        Put(u"</div>");
        openText(placement < 0 ? u"<div class=\"txtleft\">" : u"<div class=\"txtright\">");
    } else if (beside) {
        // For a picture on the left its cell is finished here and the text cell opened. For one on
        // the right the text takes this first cell, and the picture's cell follows after the
        // explanation.
        Put(u"<table width=\"90%\"><tr><td>");
        if (placement < 0) {
            if (Sheet())
                Put(u"<div class=\"graphicleft\">");
            figure();
            if (Sheet())
                Put(u"</div>");
            Put(u"</td><td>");
            if (Sheet())
                openText(u"<div class=\"txtleft\">");
        } else if (Sheet()) {
            openText(u"<div class=\"txtright\">");
        }
    } else if (Sheet()) {
        openText(u"<div class=\"txtcenter\">");
    } else {
        Put(u"<br/><br/>");
    }

    CString explanation = head.szText;
    // Carriage returns go first so that a Windows blank line is found below: "a\r\n\r\nb" becomes
    // "a\n\nb" and then "a\n<p>b" in plain HTML.
    explanation.Remove(u'\r');
    // Has to run before the replacement, which would otherwise put paragraph markup into blank
    // lines inside the author's scripts.
    CollapseScriptBlankLines(explanation);
    explanation.Replace(u"\n\n", m_sk.IsPlainHtml() ? u"\n<p>" : u"\n<br/><br/>");
    Put(FontStart() + explanation + FontEnd() + u"\n");
    if (textDiv)
        Put(u"</div>");

    if (beside && !Block()) {
        Put(u"</td>");
        // The right-hand picture, held back until the text cell was closed. A left-hand one has
        // already been written.
        if (placement > 0) {
            Put(u"<td>");
            if (Sheet())
                Put(u"<div class=\"graphicright\">");
            figure();
            if (Sheet())
                Put(u"</div>");
            Put(u"</td>");
        }
        Put(u"</tr></table>");
    } else if (!beside && (term.figure || (term.sound && !Print()))) {
        Put(Sheet() ? u"<div class=\"graphiccenter\">" : u"<br/><center>");
        if (term.figure)
            figure();
        else
            term.sound->WriteHtml(m_file, ctx, 0, 0);
        Put(Sheet() ? u"</div>" : u"</center>");
    }
    // Closes the pagediv division, or the list opened together with the term's heading.
    Put(Sheet() ? u"</div>\n" : u"</ul>\n");
    if (Block())
        Put(u"</div>\n");
    m_sk.FontEnd(m_file, 0);
    m_sk.WriteFooterDiv(m_file, 0);
    if (Print())
        Put(u"</div>\n");
    StoredIndex();
    OuterDiv(0, page);
    if (Full()) {
        text.Format(u"%s\n%s\n", m_sk.BodyCloseTag(), m_sk.HtmlCloseTag());
        Put(text);
    }
}

void GlossaryWriter::StoredIndex()
{
    // The printable version and the preview skip IndexPage, so the stored index is empty there and
    // their terms carry no copy.
    if (Frameless() && !m_storedIndex.IsEmpty())
        Put(m_storedIndex + u"\n");
}

int GlossaryWriter::TermPages()
{
    if (Print() || Preview()) {
        // The glossary's own part is preferred and the print file is the fallback. With neither
        // open there is nothing to write, and that counts as success.
        m_file = m_gen.fpGloss ? m_gen.fpGloss : m_gen.fpPrint;
        if (!m_file)
            return 0;
        for (const Term& term : m_terms) {
            // A preview passes over every term but the one at posGen. If that position holds no
            // term with a page, nothing is written.
            if (term.file.IsEmpty() || (Preview() && term.pos != m_gen.posGen))
                continue;
            TermPage(term);
            if (Preview())
                break;
        }
        // This file was opened elsewhere and stays open for its owner: it is flushed and let go,
        // not closed.
        std::fflush(m_file);
        m_file = nullptr;
        return 0;
    }
    for (const Term& term : m_terms) {
        if (term.file.IsEmpty())
            continue;
        const CString name = CString(kFolder) + u"/" + term.file;
        m_file = OpenFile(name, "wb");
        if (!m_file) {
            ReportResString(IDS_GLOSSARY_PAGE_FAILED, MB_ICONWARNING, name);
            m_gen.iFailed = 1;
            // Stops at the first page that can't be opened; pages written before it stay on disk.
            return -1;
        }
        TermPage(term);
        if (m_doc.CloseRunFile(m_file, name) < 0)
            return -1;
    }
    return 0;
}

// Has three forms: divisions for block layout, a table with styled spans, and a table with plain
// heading markup. The last opens a list that IntroPage closes after the introduction's text.
void GlossaryWriter::IntroTitleLine()
{
    const CString image = AttrEscape(Picture(Set(), kSlotTitle, u"circle.png"));
    CString text;
    if (Block()) {
        text.Format(u"<div class=\"titleline\"><span class=\"title\"><span class=\"titleimg\"><img "
                    u"class=\"titleimg\" src=\"../images/%s\" alt=\"\" /></span>",
                    image);
        Put(text + FontStart() + m_plainTitle + FontEnd() + u"</span></div>\n");
        return;
    }
    if (!Sheet())
        Put(u"<ul role=\"presentation\">\n");
    Put(u"<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"90%\" >\n<tr><td width=\"80%\">");
    Put(Sheet() ? u"<span class=\"title\"><span class=\"titleimg\">" : u"<h2>");
    text.Format(u"<img src=\"../images/%s\" alt=\"\" hspace=\"5\" />", image);
    Put(text);
    Put(Sheet() ? u"</span>" : u"<i>");
    Put(FontStart() + m_plainTitle + FontEnd());
    Put(Sheet() ? u"</span>" : u"</i></h2>");
    // This string goes through Format, so the percent sign is doubled to come out once. The table
    // tag above goes straight to Put and has it single.
    text.Format(u"</td></tr>\n<tr><td><img src=\"../images/black%s\" alt=\"\" valign=\"bottom\" height=\"1\" "
                u"width=\"100%%\" /></td></tr></table>\n",
                m_gen.szNumExt);
    Put(text);
}

// Comes last in Write and, for a frameless course, needs the index that IndexPage stored. As with
// FramePage, a file that can't be opened ends the method without failing the run.
void GlossaryWriter::IntroPage()
{
    m_gen.iPageKind = kTermPageKind;
    const CString page = u"glosintr" + m_gen.szExt;
    const CString name = CString(kFolder) + u"/" + page;
    m_file = m_doc.OpenRunFile(name, "wb");
    if (!m_file)
        return;
    PageStart(nullptr, 0);
    HeadExtras(nullptr);
    CString text;
    text.Format(u"%s\n%s class=\"gloss\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag());
    Put(text + CourseBodyColours() + u">\n");
    PagesScript();
    OuterDiv(1, page);
    if (Sheet())
        Put(u"<div STYLE=\"clear:both\"></div>\n<div id=\"pagediv\">\n");
    m_sk.WriteHeaderDiv(m_file, 0);
    m_sk.FontStart(m_file, 0);
    IntroTitleLine();
    const CString intro = BackMatterText(m_doc.p_txtList, &cTxtList::glossinstr, IDS_GLOSSARY_INTRO);
    // The three closing tags end summaryspan, summarydiv and the pagediv opened before the header.
    // The other branch closes the list begun in IntroTitleLine.
    if (Sheet())
        Put(u"\n<div id=\"summarydiv\" tabindex=\"0\"><div id=\"summaryspan\">\n" + intro + u"</div>\n</div></div>\n");
    else
        Put(u"<center>" + intro + u"</center></ul>\n");
    m_sk.FontEnd(m_file, 0);
    m_sk.WriteFooterDiv(m_file, 0);
    StoredIndex();
    OuterDiv(0, page);
    text.Format(u"%s\n%s\n", m_sk.BodyCloseTag(), m_sk.HtmlCloseTag());
    Put(text);
    m_doc.CloseRunFile(m_file, name);
}

// Returns 0 on success and -1 when the index or a term page fails.
int GlossaryWriter::Write()
{
    // Toolkit paths resolve from the glossary folder while it is written.
    const Held<CString> folder(m_gen.szChapDir, CString(kFolder));
    ReadTerms();
    // Neither mode has frames, an index or an introduction of its own; only term pages are
    // written.
    if (Print() || Preview())
        return TermPages();
    FramePage();
    // The order matters: the index must be stored before the term pages use it. A failed index
    // skips the term pages, and either failure skips the introduction.
    if (IndexPage() < 0 || TermPages() < 0)
        return -1;
    IntroPage();
    return 0;
}

} // namespace

int CTovrin1Doc::GenGloss()
{
    // Kept because both branches below need the starting position. posGen itself may change only
    // after Write, which reads it to find the previewed term.
    const POSITION start = gen.posGen;
    const int result = GlossaryWriter(*this).Write();
    // A full run moves posGen past the glossary's elements, whether or not writing succeeded; a
    // preview leaves it on the selected element.
    if (!iPreview)
        gen.posGen = LastBeforeKinds(lstElem2, start, {FAQHEAD, FAQQUEST, FAQCAT, CONHEAD, CONTACT});
    else
        gen.posGen = start;
    return result;
}

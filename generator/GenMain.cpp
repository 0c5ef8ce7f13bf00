// The course home page and, with server-side testing and registration, the
// three registration pages written in the same pass: register (a new
// learner), main2 (the home page after registration) and reg2 (a learner
// who comes back). Each of the four carries the registration form that
// posts to the test server. The course password only decides whether the
// form asks for one; no page ever carries it.
//
// Values that land in script strings (the test names of handlers, the
// certificate alert, the test-server address of the LMS home template) go
// through JsEscape, labels in attributes through AttrEscape; the author's
// HTML (course name heading, title-page text, form labels) stays as written.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/ChapterPageParts.h"
#include "generator/GenStrings.h"
#include "generator/LmsProfileLines.h"
#include "generator/PrintBuffers.h"
#include "generator/RunModes.h"
#include "generator/SiteScriptNames.h"
#include "generator/SiteTagText.h"
#include "generator/SoundPlayer.h"
#include "generator/TemplateLines.h"
#include "model/elements/GenContext.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAudio.h"
#include "model/elements/cCertif.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTxtList.h"
#include "model/elements/cUsrList.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateFile.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/StripTags.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <cstdio>

namespace {

constexpr UINT IDS_TO_CONTINUE = 14460;
constexpr UINT IDS_OPTIONAL = 15797;

constexpr const char16_t* kSstCssScript = u"css/sstcss1.js";
// A template copied from the program folder into the pages that carry the form. It is not the
// main.js of kScriptFile, which is the home page's own output in the site.
constexpr const char16_t* kFormScript = u"css/main.js";
constexpr const char16_t* kScriptFile = u"main.js";

// Graphics-set slots of the continue button: its picture and the
// highlighted one.
constexpr std::size_t kNextButtonSlot = 2;
constexpr std::size_t kNextButtonOnSlot = 3;

// Printable-version options the home page reads: every figure centred, the
// title page, the table of contents.
constexpr int kPrintCentreOption = 0;
constexpr int kPrintTitlePageOption = 12;
constexpr int kPrintContentsOption = 13;

// The navigation modes of the four pages, which are also their pass numbers.
enum HomeMode { kHome = 1, kRegister = 2, kHome2 = 3, kReturning = 4 };

// One row of the pass table. The writer keeps a reference to its row, so rows must outlive the
// writers; the table is constant and does.
struct HomePass {
    HomeMode mode;
    const char16_t* stem;     // file name without the extension
    const char16_t* wrapper;  // class of the division around the page; null for the home page
};

// The home page must stay first: GenMain leaves the loop at the first other row when there is no
// registration, so a home page further down would be lost.
constexpr HomePass kPasses[] = {
    {kHome, u"main", nullptr},
    {kRegister, u"register", u"register"},
    {kHome2, u"main2", u"main2"},
    {kReturning, u"reg2", u"reg2"},
};

// A course name as plain text: its stored line breaks become blanks, its
// tags go.
CString PlainName(CString name)
{
    // The breaks are replaced before the tags are stripped, because they look like tags
    // themselves: "Safety<CR>Basics" must become "Safety Basics" and not one word.
    name.Replace(u"<CR>", u" ");
    name.Replace(u"<cr>", u" ");
    CString plain;
    StripTags(name, &plain, 0);
    return plain;
}

// The access key of a label: its first character as plain text.
CString AccessKey(const CString& label)
{
    CString plain;
    StripTags(label, &plain, 0);
    plain.Trim();
    // The first character is taken before escaping, since cutting escaped text could leave a piece
    // of an entity. A label of tags and blanks only gives an empty key.
    return plain.IsEmpty() ? CString() : AttrEscape(plain.Left(1));
}

// While a registration page writes its scripts inline although the run
// sends script parts to a file, the skeleton's script wrappers must write.
class InlineScripts {
public:
    // The old setting is saved whether or not it is changed, so the destructor can restore it
    // without knowing which case applied.
    InlineScripts(PageSettings& page, bool inlineScripts) : m_page(page), m_saved(page.iSideJs)
    {
        if (inlineScripts)
            m_page.iSideJs = 0;
    }
    // Restoring here covers each return of Write, early ones included. Without it the setting
    // forced for a registration page would stay in the run's page settings for whatever is written
    // next.
    ~InlineScripts() { m_page.iSideJs = m_saved; }
    InlineScripts(const InlineScripts&) = delete;
    InlineScripts& operator=(const InlineScripts&) = delete;

private:
    PageSettings& m_page;
    int m_saved;
};

// Writes one page and is then discarded; GenMain makes a fresh one for each pass, so the flags for
// open markup start out false. ResolveLinks fills the members that the later steps read, and Write
// fixes the order of those steps.
class HomePageWriter : private RunModes {
public:
    // The skeleton is dereferenced here, so the caller must have checked it for null, as GenMain
    // does before its loop.
    HomePageWriter(CTovrin1Doc& doc, cClassHead& head, const HomePass& pass, bool registration)
        : RunModes(doc), m_doc(doc), m_head(head), m_pass(pass), m_registration(registration),
          m_sk(*doc.gen.skeleton), m_fileName(pass.stem + doc.gen.szExt)
    {
    }

    // Writes the page; 0, or -1 when a file could not be opened or written
    // (reported, the run marked failed). `usedScriptFile` tells whether the
    // page loads main.js.
    int Write(bool& usedScriptFile);

private:
    int PrintOption(int index) const { return m_doc.PageContext().PrintOption(index); }

    // Writes to the page itself. Blocks that may move to main.js use m_js instead and must not go
    // through here.
    void Put(const CString& text) const { WriteHtmlText(m_file, text); }
    void PutHidden(const char16_t* name, const CString& value) const;
    void PutHidden(const char16_t* name) const;

    void ResolveLinks();
    void Head();
    CString BodyAttrs() const;
    void BodyScripts();
    void CertificateScript();
    void PreloadScript();
    void TitleBlock();
    void WriteLogo();
    void TextBlock();
    void Form();
    void FormRow(const CString& label, const CString& input) const;
    void UserListRows();
    void ContinueButton();
    void HomeTemplate();
    int PrintContents();
    void CopyrightLine();
    void AutoSubmit();
    void TitleSound();
    void FrameVisibility();

    CTovrin1Doc& m_doc;
    cClassHead& m_head;
    const HomePass& m_pass;
    // True for the home page too when registration is in use, which is why that page carries the
    // form as well.
    const bool m_registration;
    const PageSkeleton& m_sk;
    // Opened by Write for a site page, but borrowed from the run for the printable version and the
    // preview; a borrowed stream is not closed here.
    FILE* m_file = nullptr;
    FILE* m_js = nullptr;  // where unforced script blocks go: main.js or the page
    const CString m_fileName;

    CString m_next;       // the continue button's target (a test name for a server test)
    bool m_nextIsSst = false;
    bool m_certScript = false;  // the certificate follows and the page carries its script
    bool m_ulOpen = false;     // the title block's list, closed after the form
    bool m_tableOpen = false;  // the continue button's table, closed by the copyright line
};

void HomePageWriter::PutHidden(const char16_t* name, const CString& value) const
{
    CString text;
    text.Format(u"<input type=\"hidden\" name=\"%s\" value=\"%s\"/>\n", name, AttrEscape(value));
    Put(text);
}

// Leaves the value out, for fields that a script fills before the form is sent; lesson_id, for
// one, is set by the continue button's handler and by AutoSubmit.
void HomePageWriter::PutHidden(const char16_t* name) const
{
    CString text;
    text.Format(u"<input type=\"hidden\" name=\"%s\"/>\n", name);
    Put(text);
}

// Settles m_next, m_nextIsSst and m_certScript before anything is written, since the form, the
// button and the scripts all read them. The order inside counts: the navigation links come first,
// the fixed targets of the registration pages replace them, and the certificate page can replace
// either.
void HomePageWriter::ResolveLinks()
{
    const GenRunState& gen = m_doc.gen;
    CTovrin1Doc::NavLinks links;
    m_doc.GetNavLinks(m_doc.lstElem.GetHeadPosition(), m_pass.mode, m_fileName, links);
    m_next = links.next;
    m_nextIsSst = links.nextIsSst != 0;
    // The register page leads to index2 and the returning learner's page to main2, whatever the
    // course starts with. With iFrameless equal to 1 the returning page keeps the target from
    // GetNavLinks. Both fixed targets are pages, so the test flag is cleared with them.
    if (m_pass.mode == kRegister || (m_pass.mode == kReturning && gen.iFrameless != 1)) {
        m_next = CString(m_pass.mode == kRegister ? u"index2" : u"main2") + gen.szExt;
        m_nextIsSst = false;
    }

    const cCertif* certif = m_doc.p_certif;
    // The printable version and the preview get no certificate link or script, even when the
    // course has a certificate. A true value also proves that certif is not null, which the next
    // condition and CertificateScript rely on.
    m_certScript = certif && links.certificate && !Print() && !Preview() &&
                   OffersCertificate(gen.iReportMode, gen.iSst);
    // The home page lies at the site root, so the certificate page is
    // cert/ below it.
    if (m_certScript && certif->iCertMode == 1 && certif->iLastTest > 0)
        m_next = u"cert/cert" + gen.szExt;

    // Hands the result to the run state for code outside this class. The name of a server test is
    // no page address, so the link is left empty and only the flag tells of the test.
    m_doc.gen.szNextLink = m_nextIsSst ? CString() : m_next;
    m_doc.gen.iNextIsSst = m_nextIsSst ? 1 : 0;
    // Set in each pass, so that the 3 of the register page is back to 0 when main2 is written
    // after it.
    m_doc.gen.iPageKind = m_pass.mode == kRegister ? 3 : 0;
}

// ResolveLinks has to run before any output. After that the calls follow the page from top to
// bottom, and several depend on markup or flags that an earlier call left open.
int HomePageWriter::Write(bool& usedScriptFile)
{
    usedScriptFile = false;
    ResolveLinks();

    const bool shared = Print() || Preview();
    if (shared) {
        // The printable document or the preview page the run opened.
        m_file = m_doc.gen.fpPrint;
        // Without an open print or preview stream there is nothing to write to; the page is
        // skipped and this does not count as a failure.
        if (!m_file)
            return 0;
    } else {
        m_file = m_doc.OpenRunFile(m_doc.HeldPage(m_fileName), "wb");
        if (!m_file)
            return -1;
    }
    // Only the home page itself sends its scripts to main.js: the pages of
    // one pass would otherwise share one file holding the last page's
    // values.
    const bool scriptFile = m_doc.iSideJs == 1 && m_pass.mode == kHome && !shared;
    // Must live until the end of Write, because the script wrappers look at the setting throughout
    // the page. It forces inline scripts for everything except a home page that has its own
    // main.js.
    InlineScripts inlineScripts(m_doc.gen.page, !scriptFile);
    // By default both names mean the same stream, so the script writers need no case of their own
    // for inline scripts. Head compares the two to decide whether the page must load main.js.
    m_js = m_file;
    if (scriptFile) {
        m_js = m_doc.OpenRunFile(m_doc.HeldPage(kScriptFile), "wb");
        if (!m_js) {
            // The page is already open at this point and nothing closes it automatically, so this
            // return has to do it.
            m_doc.CloseRunFile(m_file, m_fileName);
            return -1;
        }
        WriteBom(m_js, m_doc.iHtmlEnc);
        // Set only once the file is open. GenMain deletes main.js after a home page that leaves
        // this false, so a wrong false would remove the script the page loads.
        usedScriptFile = true;
    }

    // Head stops inside the body tag, after its class. The next line adds the remaining attributes
    // and the closing bracket, so nothing may be written between the two.
    Head();
    Put(BodyAttrs() + u" >\n");
    // On paper there is no navigation, rollover or sound, so the printable version takes only the
    // browser script.
    if (!Print()) {
        BodyScripts();
    } else {
        m_sk.ScriptOpen(m_file, 1);
        TemplateReader(m_doc.szProgDir).CopyTemplate(m_file, kBrowserScript);
        m_sk.ScriptClose(m_file, 1);
    }

    m_sk.WriteOuterDiv(m_file, 1, m_fileName, 1);
    if (m_pass.wrapper) {
        CString text;
        text.Format(u"<div class=\"%s\">\n", m_pass.wrapper);
        Put(text);
    }
    m_sk.WriteHeaderDiv(m_file, 1);
    // The printable version uses a class where the screen page uses an id: its stream is shared
    // with other output of the run, and an id may stand only once in a document.
    if (Sheet())
        Put(Print() ? u"<div style=\"clear:both\"></div>\n<div class=\"pagediv\">\n"
                    : u"<div style=\"clear:both\"></div>\n<div id=\"pagediv\">\n");
    if (Print())
        Put(u"<div class=\"main\">\n<a name=\"main\"></a>\n");
    const bool titlePage = !Print() || PrintOption(kPrintTitlePageOption);

    m_sk.FontStart(m_file, 0);
    if (titlePage) {
        TitleBlock();
        TextBlock();
    }
    if (m_registration)
        Form();
    // Closes the title block's list when Form has not done so, either because there was no form or
    // because the form came in sheet layout, where no list was opened.
    if (m_ulOpen) {
        Put(u"</ul>\n");
        m_ulOpen = false;
    }
    // The register page and the returning learner's page go on through the form's submit button
    // and so get no continue button.
    if ((m_pass.mode == kHome || m_pass.mode == kHome2) && !Print())
        ContinueButton();
    if (UsesLmsProfile(m_doc.gen.iReportMode))
        HomeTemplate();
    // This early return leaks no stream: the condition holds only in the printable version, where
    // the page stream belongs to the run and no main.js was opened.
    if (Print() && !m_doc.gen.iTestOnly && PrintOption(kPrintContentsOption) && PrintContents() < 0)
        return -1;
    if (titlePage)
        CopyrightLine();
    m_sk.FontEnd(m_file, 0);

    // Has to follow the form. The script runs as soon as the browser reads it and addresses
    // document.test, which must exist by then.
    AutoSubmit();
    TitleSound();

    if (Print())
        Put(u"</div>\n");
    if (Sheet())
        Put(u"</div>\n");
    Put(u"<!-- class=\"pagediv\" -->\n");
    m_sk.ClosePage(m_file, m_fileName, 1, m_pass.wrapper, false);
    if (!Print()) {
        FrameVisibility();
        m_sk.WriteEndTags(m_file);
    }

    int result = 0;
    // Both files are closed even when the first close fails, and either failure makes the result
    // -1. Errors held back by buffering show up only here, so the results must not be ignored.
    if (scriptFile && m_doc.CloseRunFile(m_js, kScriptFile) < 0)
        result = -1;
    if (!shared && m_doc.CloseRunFile(m_file, m_fileName) < 0)
        result = -1;
    return result;
}

void HomePageWriter::Head()
{
    m_sk.WriteDocType(m_file, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", m_sk.HtmlOpenTag(CString(), 0), m_sk.HeadOpenTag(),
                PlainName(m_head.szCourseName));
    Put(text);
    m_doc.WriteHeadBlock(m_file);
    if (Sheet())
        m_doc.WriteStyleLinks(m_file, 0);
    // The printable version shows graded answers in the test colours.
    if (Print() && m_doc.p_tstColors) {
        // With a null stream the wrappers return their text instead of writing it. The 1 forces
        // them, so this block stays in the page even while other scripts go to main.js.
        Put(m_sk.ScriptOpen(nullptr, 1) + u"\n" + m_doc.p_tstColors->szColorScript + m_sk.ScriptClose(nullptr, 1));
        Put(u"<style type=\"text/css\" id=\"tstcolorstyle\">\n" + m_doc.p_tstColors->szCss + u"\n</style>\n");
    }
    if (m_doc.p_htmlHead)
        Put(m_doc.p_htmlHead->GetText());
    if (m_js != m_file)
        Put(CString(u"<script type=\"text/javascript\" src=\"") + kScriptFile + u"\"></script>\n");
    // Called while the head is still open: an inline script lands in the head, and with a separate
    // file it becomes the first block of main.js.
    CertificateScript();

    const char16_t* bodyClass = Print() ? u"print"
                                : m_pass.mode == kRegister || m_pass.mode == kReturning ? u"main register"
                                                                                        : u"main";
    // Leaves the body tag unfinished on purpose; Write completes it with the result of BodyAttrs.
    text.Format(u"%s\n%s class=\"%s\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag(), bodyClass);
    Put(text);
}

void HomePageWriter::CertificateScript()
{
    const cCertif* certif = m_doc.p_certif;
    // m_certScript is tested first because certif may be null when it is false.
    if (!m_certScript || certif->iLastTest < 1)
        return;
    CString script;
    // The wrappers are written only after the lines exist, so a refusal leaves no empty script
    // block behind.
    if (!CertScriptLines(m_doc, u"cert/cert" + m_doc.gen.szExt, m_next, u"      ", script))
        return;
    WriteHtmlText(m_js, m_sk.ScriptOpen(nullptr, 0) + script + m_sk.ScriptClose(nullptr, 0));
}

CString HomePageWriter::BodyAttrs() const
{
    const PageSettings& settings = m_doc.gen.page;
    CString attrs;
    // Colours and background picture are written as attributes only for plain HTML; other page
    // types start with an empty list and get at most what the LMS profile adds.
    if (m_sk.IsPlainHtml()) {
        // The lowest bit of the options switches the background colour off: 0 and 2 write bgcolor,
        // 1 and 3 do not.
        if (!(settings.iPageColourOpts & 1))
            attrs.Format(u"bgcolor=\"%s\" ", HtmlColour(settings.clrPage));
        // A name of three characters or fewer counts as no picture. The same test guards the
        // button picture in PreloadScript and ContinueButton.
        if (!settings.iNoBackImage && settings.szMainBackImage.GetLength() > 3)
            attrs.AppendFormat(u" background=\"images/%s\" ", AttrEscape(settings.szMainBackImage));
        if (m_doc.gen.iFontMarkup) {
            if (settings.font)
                attrs.AppendFormat(u" link=\"%s\" vlink=\"%s\"  alink=\"%s\" text=\"%s\" ",
                                   HtmlColour(settings.font->clrLink), HtmlColour(settings.font->clrVisited),
                                   HtmlColour(settings.font->clrHover), HtmlColour(settings.font->clrText));
            else
                attrs += u"text=\"#000000\" link=\"#0000ee\"  vlink=\"#551a8b\" alink=\"#ff0000\" ";
        }
    }
    // The profile's attributes come last, so they are merged with the finished list; an empty text
    // leaves that list as it is.
    if (UsesLmsProfile(m_doc.gen.iReportMode)) {
        CString lms;
        m_doc.ReadLmsBodyAttrs(lms);
        if (!lms.IsEmpty())
            CTovrin1Doc::MergeBodyAttrs(attrs, lms, attrs);
    }
    return attrs;
}

// Splits the scripts over two streams. Those sent to m_js move to main.js when the home page has
// one; the LMS script and the sound player go to m_file and so stay in the page in either case.
void HomePageWriter::BodyScripts()
{
    m_doc.WritePagesScript(m_js);
    m_doc.WritePageVisScript(m_js, 0);
    m_doc.WriteProgReqScript(m_js);
    if (PagesNameCourse(m_doc.gen.iReportMode))
        m_doc.WriteCourseIdScript(m_js);
    PreloadScript();
    if (UsesLmsProfile(m_doc.gen.iReportMode))
        m_doc.WriteLmsBodyScript(m_file);
    if (m_doc.p_audio1) {
        if (!Block())
            Put(u"<br/>\n");
        m_doc.WritePlayItScript(m_file, u"graphics/");
    }
}

// Prepares the pictures that the continue button swaps under the mouse. The button's picture is
// named img2 and its handlers pass 'img2', so the prefixes here and the name there must change
// together.
void HomePageWriter::PreloadScript()
{
    const cGraphSet& set = m_doc.graphSetGen;
    const CString& off = set.szFile[kNextButtonSlot];
    const CString& on = set.szFile[kNextButtonOnSlot];
    // This brace is closed after the picture test and not inside it, so a graphics set without a
    // button picture still gives a complete, empty block.
    CString text = u"  if (document.images) { // Active Images\n";
    if (off.GetLength() > 3) {
        for (const char16_t* name : {u"img2", u"img4"})
            text.AppendFormat(u"    %son = new Image();\n    %son.src = \"images/%s\";\n", name, name, JsEscape(on));
        for (const char16_t* name : {u"img2", u"img4"})
            text.AppendFormat(u"    %soff = new Image();\n    %soff.src = \"images/%s\";\n", name, name, JsEscape(off));
    }
    text += u" }\n";
    // Unforced wrappers: they write script tags in an inline page and none in main.js, where tags
    // would be a syntax error. The same calls therefore serve both cases.
    m_sk.ScriptOpen(m_js, 0);
    WriteHtmlText(m_js, text);
    TemplateReader(m_doc.szProgDir).CopyTemplate(m_js, kRollScript);
    if (UsesLmsProfile(m_doc.gen.iReportMode))
        WriteHtmlText(m_js, LessonLocationLine(m_fileName));
    m_sk.ScriptClose(m_js, 0);
}

// The logo wins over the sound when the course has both. With neither nothing is written, which
// the centred layout in TitleBlock relies on, since it calls this without asking first.
void HomePageWriter::WriteLogo()
{
    const GenContext ctx = m_doc.PageContext();
    if (m_doc.p_logo1)
        m_doc.p_logo1->WriteHtml(m_file, ctx, 0, 1);
    else if (m_doc.p_audio1)
        m_doc.p_audio1->WriteHtml(m_file, ctx, 0, 1);
}

void HomePageWriter::TitleBlock()
{
    // 0 centred, 1 title left and logo right, -1 logo left and title right.
    int position = 0;
    // Without a logo the title is centred, even if a sound takes the logo's place. An alignment of
    // 0 stays centred, 1 puts the logo right, and any other value puts it left.
    if (m_doc.p_logo1)
        position = m_doc.p_logo1->iAlign == 0 ? 0 : m_doc.p_logo1->iAlign == 1 ? 1 : -1;
    if (Print() && PrintOption(kPrintCentreOption))
        position = 0;
    // A right-to-left language mirrors the layout: a logo set to the right gives 1, turned here
    // into -1, so it moves to the left. Centred stays 0. This comes after the print option, which
    // has already centred everything if it is set.
    if (LoadResString(IDS_RTL_LANGUAGE) == u"1")
        position = -position;
    CString name = m_head.szCourseName;
    // Here the stored breaks become real line breaks and other tags stay, unlike in PlainName,
    // which serves places that can show text only.
    name.Replace(u"<CR>", u"<br/>");
    name.Replace(u"<cr>", u"<br/>");
    const bool hasLogo = m_doc.p_logo1 || m_doc.p_audio1;
    CString text;

    // The sheet layout returns from this branch before the list is opened, so m_ulOpen stays false
    // for the rest of such a page.
    if (Sheet()) {
        Put(u"<div class=\"coursetitle\"><div class=\"txtblk\">\n");
        if (hasLogo) {
            Put(position < 0 ? u"<div class=\"graphicleft\">"
                : position > 0 ? u"<div class=\"graphicright\">"
                               : u"<div class=\"graphiccenter\">");
            WriteLogo();
            Put(u"</div>\n");
        }
        // The text takes the side opposite the logo: position -1 pairs graphicleft with txtright,
        // and 1 pairs graphicright with txtleft.
        text.Format(position < 0 ? u"<div class=\"txtright\"><div class=\"title\">%s</div></div>\n"
                    : position > 0 ? u"<div class=\"txtleft\"><div class=\"title\">%s</div></div>\n"
                                   : u"<div class=\"txtcenter\"><div class=\"title\">%s</div></div>\n",
                    name);
        Put(text);
        Put(u"</div></div>\n");
        return;
    }

    // A table is needed only to set title and logo side by side without Block(); the centred form
    // and Block() layouts do without one.
    const bool cells = !Block() && position != 0;
    const auto logo = [&] {
        Put(u"<center>");
        WriteLogo();
        Put(u"</center>\n");
    };
    text.Format(u"<center><h1><font size=\"+4\"><i>%s</i></font></h1></center>\n", name);
    if (cells)
        Put(u"<table width=\"90%\"><tr><td>");
    if (position == 0) {
        Put(u"<center>");
        WriteLogo();
        CString heading;
        heading.Format(u"<br/><h1><font size=\"+4\"><i>%s</i></font></h1></center>\n", name);
        Put(heading);
    } else if (position > 0) {
        Put(text);
        if (cells)
            Put(u"</td><td>");
        logo();
    } else {
        logo();
        if (cells)
            Put(u"</td><td>");
        Put(text);
    }
    if (cells)
        Put(u"</td></tr></table>\n");
    // Stays open past this method so that the text and the form fall inside it; Form or Write
    // closes it. The presentation role keeps screen readers from announcing a list that has no
    // items.
    Put(u"<ul role=\"presentation\">\n");
    m_ulOpen = true;
}

void HomePageWriter::TextBlock()
{
    CString text = m_head.szText;
    // Goes first, because stored "\r\n\r\n" would not match the pair of line feeds looked for
    // below.
    text.Remove(u'\r');
    // Has to come before the paragraph replacement, so that blank lines inside a script in the
    // author's text do not turn into break tags there.
    CollapseScriptBlankLines(text);
    // Only a blank line makes a paragraph: "A\n\nB" gets the tags between A and B, while "A\nB"
    // keeps its single line feed, which a browser shows as a blank.
    text.Replace(u"\n\n", Sheet() && m_sk.IsPlainHtml() ? u"<p>" : u"<br/><br/>\n");
    if (!Sheet())
        Put(u"<br/>" + text + u"\n");
    else if (Print())
        Put(u"<div class=\"summarydiv\"><div class=\"summaryspan\">" + text + u"</div></div>\n");
    else
        Put(u"<div id=\"summarydiv\" tabindex=\"0\"><div id=\"summaryspan\">" + text + u"</div></div>\n");
}

// Both arguments are finished HTML and are not escaped again, so callers must escape the values
// they put in. The row is valid only inside the table that Form opens.
void HomePageWriter::FormRow(const CString& label, const CString& input) const
{
    Put(u"<tr class=\"form\"><td class=\"form\">" + m_sk.FontStart(nullptr, 0) + label + m_sk.FontEnd(nullptr, 0) +
        u"</td><td class=\"form\">" + input + u"</td></tr>\n");
}

// Needs a user list; Form checks the pointer before the call. A column with choices becomes a
// selection list, any other a text field.
void HomePageWriter::UserListRows()
{
    const cUsrList* list = m_doc.p_usrList;
    for (int column = 0; column < list->ColumnsInUse(); ++column) {
        const std::size_t i = static_cast<std::size_t>(column);
        // The same escaped name serves as field name, id and the label's target, which is what
        // ties the label to its input. The learner sees the column's title instead.
        const CString name = AttrEscape(list->szColName[i]);
        CString label;
        label.Format(u"<label for=\"%s\" accesskey=\"%s\">%s</label>", name, AccessKey(list->szColName[i]),
                     list->szColTitle[i]);
        CString input;
        if (!list->iColList[i]) {
            input.Format(u"<input type=\"text\" name=\"%s\" id=\"%s\" class=\"text\" size=\"20\" maxlength=\"255\"/>",
                         name, name);
            FormRow(label, input);
            continue;
        }
        // Starts with an empty, preselected entry, so a learner who picks nothing sends an empty
        // value and not the first real choice.
        input.Format(u"<select class=\"select\" name=\"%s\" id=\"%s\" style=\"width:11em;\">\n"
                     u"<option value=\"\" selected=\"selected\"></option>\n",
                     name, name);
        CString choices = list->szColChoices[i];
        int start = 0;
        // Splits at the bars. For "Red|Blue" the first round takes positions 0 to 2 and sets start
        // to 4; the second finds no bar, uses the length 8 as the end and sets start to 9, which
        // ends the loop. An empty text runs one round and adds nothing.
        while (start <= choices.GetLength()) {
            int bar = choices.Find(u'|', start);
            if (bar < 0)
                bar = choices.GetLength();
            CString choice = choices.Mid(start, bar - start);
            // Advanced before the blank test below, whose continue would otherwise repeat the same
            // choice without end.
            start = bar + 1;
            CString shown = choice;
            shown.Trim();
            if (shown.IsEmpty())
                continue;
            CString value;
            // The learner sees the choice with its markup, but the server gets plain text: tags
            // removed, double quotes turned into single ones and line breaks into blanks. Dropping
            // the carriage return first makes a CR LF pair one blank and not two.
            StripTags(choice, &value, 0);
            value.Replace(u'"', u'\'');
            value.Remove(u'\r');
            value.Replace(u'\n', u' ');
            input.AppendFormat(u"<option value=\"%s\">%s</option>\n", AttrEscape(value), shown);
        }
        input += u"</select>";
        FormRow(label, input);
    }
}

// Writes the form named test, which the continue button and AutoSubmit address from their scripts.
// On main2 it holds hidden fields only, as the learner is registered by then; the other pages add
// the visible rows. Every use of the registration info allows for a null pointer and falls back to
// empty text or no row.
void HomePageWriter::Form()
{
    const cRegInfo* reg = m_doc.p_regInfo;
    // A login-only form asks for the student id and, if the course has one, the password; names
    // and the author's own columns are left out.
    const bool identityOnly = reg && reg->iLoginOnly != 0;
    const bool fields = m_pass.mode != kHome2;
    CString text;

    Put(u"  <!-- Form to register -->\n");
    text.Format(u"<form name=\"test\" action=\"%s\" method=\"post\"%s>\n",
                AttrEscape(m_doc.p_testInfo ? m_doc.p_testInfo->ScriptAddress() : CString()),
                m_pass.mode == kRegister ? u"" : u" ");
    Put(text);
    // On main2 the action is written only when a server test comes next. Elsewhere it starts as
    // register, and the continue button's handler changes it to gentest before it sends the form.
    if (m_pass.mode != kHome2)
        PutHidden(u"action", u"register");
    else if (m_nextIsSst)
        PutHidden(u"action", u"gentest");
    PutHidden(u"course_id", m_doc.szCourseName);
    PutHidden(u"next_file", m_next);
    PutHidden(u"student_id");
    PutHidden(u"au_password");
    PutHidden(u"curr_url");
    PutHidden(u"this_file", m_fileName);
    // Written under the same condition as the scripts that assign to it; without the field their
    // assignment would fail in the browser and the test would not be requested.
    if (m_nextIsSst)
        PutHidden(u"lesson_id");

    if (fields) {
        const CString title = reg ? reg->reg_txt : CString();
        text.Format(Sheet() ? u"<span class=\"formtitle\">%s</span>\n" : u"<center><h2>%s</h2></center><br/>\n", title);
        Put(text);
        Put(u"<table class=\"form\">\n");
        // Builds one labelled text field. The field name doubles as its id, and `before` goes in
        // front of the label, outside it, so it is not part of the clickable text.
        const auto textRow = [&](const char16_t* field, const CString& labelText, const CString& before) {
            CString label;
            label.Format(u"%s<label for=\"%s\" accesskey=\"%s\">%s</label>", before, field, AccessKey(labelText),
                         labelText);
            CString input;
            input.Format(u"<input type=\"text\" name=\"%s\" id=\"%s\" class=\"text\" size=\"20\" maxlength=\"59\"/>",
                         field, field);
            FormRow(label, input);
        };
        // An empty label in the registration info switches its row off; the same goes for the
        // first name and the student id.
        if (reg && !identityOnly && !reg->last_txt.IsEmpty())
            textRow(u"last_name", reg->last_txt, CString());
        if (reg && !identityOnly && !reg->first_txt.IsEmpty())
            textRow(u"first_name", reg->first_txt, CString());
        if (reg && !reg->user_text.IsEmpty()) {
            CString note;
            // Where the id is the only identity asked for it gets no optional mark. Otherwise the
            // mark is trimmed and given a single blank, and an empty text adds no stray blank.
            if (!identityOnly) {
                note = SiteTagTextOrString(m_doc.p_txtList, u"*optional", IDS_OPTIONAL);
                note.Trim();
                if (!note.IsEmpty())
                    note += u" ";
            }
            textRow(u"student_id", reg->user_text, note);
        }
        // Only whether the course has a password matters here; its text is
        // never written.
        if (reg && !reg->passwd.IsEmpty()) {
            // Without a label text the row keeps its first cell empty, so the password field still
            // lines up with the others.
            CString label;
            if (!reg->pass_txt.IsEmpty())
                label.Format(u"<label for=\"password\" accesskey=\"%s\">%s</label>", AccessKey(reg->pass_txt),
                             reg->pass_txt);
            FormRow(label, u"<input type=\"password\" name=\"au_password\" id=\"password\" class=\"text\" "
                           u"size=\"40\" maxlength=\"39\"/>");
        }
        if (!identityOnly && m_doc.p_usrList)
            UserListRows();
        const CString submit = AttrEscape(reg ? reg->submit_txt : CString());
        text.Format(u"</table><br/>\n<input type=\"submit\" class=\"submit\" value=\"%s\" alt=\"%s\" title=\"%s\" "
                    u"id=\"submit1\"/>\n<br/>\n",
                    submit, submit, submit);
        Put(text);
    }

    const TemplateReader reader(m_doc.szProgDir);
    if (Sheet()) {
        text.Format(u"<input type=\"hidden\" name=\"css1\"  value=\"%s%s\"/>\n", kUpOneToken,
                    AttrEscape(m_doc.cssGen.GetSheetName()));
        Put(text);
        m_sk.ScriptOpen(m_file, 1);
        reader.CopyTemplate(m_file, kSstCssScript);
        m_sk.ScriptClose(m_file, 1);
    }
    Put(u"</form>\n");
    if (!Block())
        Put(u"<br/>\n");
    // Copied after the closing form tag, so the form is complete when this script runs. It is
    // forced into the page, even on a home page that sends its other scripts to main.js.
    m_sk.ScriptOpen(m_file, 1);
    reader.CopyTemplate(m_file, kFormScript);
    m_sk.ScriptClose(m_file, 1);
    const CString cookie = reg ? reg->cook_txt : CString();
    if (Sheet()) {
        text.Format(u"<span class=\"cookiemsg\">%s</span>\n", cookie);
    } else {
        // Without sheets the list from the title block ends here. The flag is cleared at once, or
        // Write would close the list a second time.
        text.Format(u"<br/>%s<br/>%s\n", cookie, m_ulOpen ? u"</ul>" : u"");
        m_ulOpen = false;
    }
    Put(text);
}

void HomePageWriter::ContinueButton()
{
    const cGraphSet& set = m_doc.graphSetGen;
    const CString& picture = set.szFile[kNextButtonSlot];
    const CString label = AttrEscape(m_doc.p_regInfo ? m_doc.p_regInfo->next_txt : LoadResString(IDS_NEXT_LABEL));
    // A test the server makes is no page: the button is a link to "#" whose
    // handler asks for it, so that Enter asks as a click does.
    const CString next = m_nextIsSst ? CString(u"#") : AttrEscape(m_next);
    CString handler;
    // The test name stands in a script string inside an HTML attribute, so it needs the escaping
    // for both; AutoSubmit, inside a script block, uses the one for scripts alone. The final
    // return false keeps the browser from following the "#".
    if (m_nextIsSst)
        handler.Format(u"onClick=\"document.test.action.value='gentest';document.test.lesson_id.value='%s';"
                       u"document.test.submit();return false;\" ",
                       ScriptAttrEscape(m_next));
    CString text;

    if (!Block()) {
        Put(u"<br/><center><table width=\"450\" >\n<tr><td>\n");
        m_tableOpen = true;
    }
    Put(m_sk.FontStart(nullptr, 0));
    if (Sheet())
        Put(u"<div class=\"continue\">");
    Put(SiteTagTextOrString(m_doc.p_txtList, u"*click", IDS_CLICK) + u" ");
    if (Sheet())
        Put(u"<span id=\"fwdbtnbot\">");
    text.Format(u"<a href=\"%s\" %saccesskey=\"N\" ", next, handler);
    Put(text);
    // Tests the same length as PreloadScript, so the handlers appear only where the pictures they
    // swap were prepared.
    if (picture.GetLength() > 3)
        Put(u" onMouseOver=\"imgOn('img2')\"  onMouseOut=\"imgOff('img2')\" ");
    Put(u">");
    text.Format(u"<img src=\"images/%s\" name=\"img2\" alt=\"%s\"  title=\"%s\"  %s />", AttrEscape(picture), label,
                label, Sheet() ? u"" : u"style=\"border:none;vertical-align:baseline;\" ");
    Put(text);
    Put(u"</a>");
    if (Sheet()) {
        // A second link with text in place of the picture, in a span of its own. It repeats target
        // and handler, so both links must be changed together.
        text.Format(u"</span><span id=\"fwdbtnbotalt\"><a href=\"%s\" %saccesskey=\"N\" >%s</a></span>", next, handler,
                    label);
        Put(text);
    }
    Put(u" " + SiteTagTextOrString(m_doc.p_txtList, u"*tocontinue", IDS_TO_CONTINUE) + u" \n");
    if (Sheet())
        Put(u"</div>\n");
    Put(m_sk.FontEnd(nullptr, 0));
}

void HomePageWriter::HomeTemplate()
{
    const bool post = m_doc.p_testInfo != nullptr;
    // Escaped for a script string, because that is where the template uses the address.
    const CString address = post ? JsEscape(m_doc.p_testInfo->ScriptAddress()) : CString();
    CString name = m_doc.lmsProf.szLmsFile[kLmsMainTemplate];
    if (LmsFileOff(name))
        return;
    name.Trim();
    ForEachLmsLine(m_doc, name, LmsTargetLabel(m_doc), [&](CString& line) {
        // In a course without test info the token stays in the line as it is.
        if (post)
            line.Replace(kSstPostToken, address.GetString());
        line.Replace(u"\r\n", u"\n");
        Put(line);
    });
}

int HomePageWriter::PrintContents()
{
    // The contents were collected through another stream. What it still buffers has to reach the
    // file first, or the end of the list would be missing from the copy read below.
    if (m_doc.gen.fpPrint2)
        std::fflush(m_doc.gen.fpPrint2);
    TemplateFile contents(m_doc.RunBuffer(kPrintContentsBuffer));
    if (!contents.IsOpen()) {
        ReportFileProblem(kPrintContentsBuffer);
        // The run is marked here because Write only passes the -1 on.
        m_doc.gen.iFailed = 1;
        return -1;
    }
    CString line;
    while (contents.ReadLine(line)) {
        // The reader's line ending is cut off and one fixed ending added, so the copied lines end
        // alike whatever the buffer file used.
        line.TrimRight(u"\r\n");
        Put(line + u" \n");
    }
    return 0;
}

void HomePageWriter::CopyrightLine()
{
    if (!Block()) {
        // The continue button's table holds the line; pages without the
        // button open it here.
        if (!m_tableOpen)
            Put(u"<br/><center><table width=\"450\" >\n<tr><td>\n");
        // Ends the cell the button or the lines above opened, then starts a new row whose single
        // cell spans the table's width.
        Put(u"  </td>\n<td></td>\n</tr>\n<tr>\n  <td colspan=\"3\">\n");
    }
    const CString name = PlainName(m_head.szCourseName);
    const CString copyright = SiteTagTextOrString(m_doc.p_txtList, u"*copyright", IDS_COPYRIGHT) + u" &copy;&nbsp;";
    const CString by = SiteTagTextOrString(m_doc.p_txtList, u"*by", IDS_BY);
    const CString rights = SiteTagTextOrString(m_doc.p_txtList, u"*rightsreserved", IDS_RIGHTS_RESERVED);
    if (Sheet()) {
        // The blank after the name's span keeps the name and the copyright
        // word two words, for the eye and for a reader of the text.
        Put(u"<div class=\"copyright\"><span class=\"coursename\">" + name + u"</span> " + copyright +
            u"<span class=\"copyyears\"> " + m_head.szCopyYears + u"</span><span class=\"copyby\"> " + by +
            u" </span><span class=\"copyco\">" + m_head.szCopyOwner + u"</span><span class=\"copyres\"> " + rights +
            u"</span></div>\n");
    } else {
        Put(u"   <font size=\"-1\"><i>" + name + u"</i> " + copyright + u" " + m_head.szCopyYears + u" " + by + u" " +
            m_head.szCopyOwner + u" " + rights + u"</font>\n");
    }
    if (!Block()) {
        Put(u"</td>\n</tr>\n</table></center>\n");
        m_tableOpen = false;
    }
}

// Sends the form of main2 by itself when a server-made test opens the course, so the learner goes
// from registration straight to that test. The hidden action is already gentest in this case; only
// the test's name has to be filled in.
void HomePageWriter::AutoSubmit()
{
    const GenRunState& gen = m_doc.gen;
    if (m_pass.mode != kHome2 || Print() || !OwnServerMakesTests(gen.iReportMode, gen.iSst) ||
        !m_nextIsSst)
        return;
    CString text;
    text.Format(u"document.test.lesson_id.value='%s';document.test.submit();", JsEscape(m_next));
    Put(m_sk.ScriptOpen(nullptr, 1) + text + m_sk.ScriptClose(nullptr, 1));
}

void HomePageWriter::TitleSound()
{
    const cAudio* sound = m_doc.p_audio1;
    if (!sound || Print() || sound->iPlayMode != 0)
        return;
    // Kinds 0, 5 and 6 go through the sound script; the rest become a hidden embed.
    const int kind = sound->iKind;
    if (kind == 0 || kind == 5 || kind == 6) {
        m_doc.WriteSoundScript(m_file, u"x", sound->szFile, u"graphics/", 1,
                               sound->szCaption.IsEmpty() ? CString() : u" " + sound->szCaption + u" ", 0);
        return;
    }
    // The file name is escaped for the address first and for the attribute second; the other way
    // round would encode the entities themselves.
    Put(HiddenSoundEmbed(u"x", 0L, u"graphics/", AttrEscape(UrlComponentEscape(sound->szFile)),
                         sound->szAttr.IsEmpty() ? CString() : u" " + sound->szAttr + u" "));
}

void HomePageWriter::FrameVisibility()
{
    if (m_pass.mode != kHome2 && m_pass.mode != kReturning)
        return;
    // main2 shows the side bar and the menu again, reg2 hides them.
    const bool show = m_pass.mode == kHome2;
    if (m_doc.gen.iFrameless) {
        const char16_t* display = show ? u"static" : u"none";
        CString text;
        text.Format(u"<style type=\"text/css\">\ndiv.side A, div.side TABLE.side, #sidetitle, .sidetri, "
                    u"div.side span.savegoto {display:%s}\ndiv.menu A {display:%s}\n</style>\n",
                    display, display);
        Put(text);
        return;
    }
    CString script;
    // Each frame has its own try block, so a missing side bar does not keep the bottom frame from
    // being switched.
    for (const char16_t* frame : {u"sidebar", u"bottom"})
        script.AppendFormat(u"try {\n  var obj = parent.frames.%s.document;\n  obj.body.style.display = \"%s\";\n"
                            u"} catch (e) {\n}\n",
                            frame, show ? u"block" : u"none");
    Put(m_sk.ScriptOpen(nullptr, 1) + script + m_sk.ScriptClose(nullptr, 1));
}

} // namespace

// Entry point for the home page and its companions. It returns 0 without writing when there is no
// course head or skeleton, and -1 as soon as one page fails; pages finished before that stay in
// place.
int CTovrin1Doc::GenMain(cClassHead* head, const CString&)
{
    if (!head || !gen.skeleton)
        return 0;
    // The printable version gets the home page once, at the end of the
    // first walk; the run's second call at the first chapter head would
    // repeat it.
    if (iPrint && iGenChap != 0)
        return 0;
    // A preview shows the home page alone and without the form, even when the course uses its own
    // server.
    const bool registration = OwnServerInUse(gen.iReportMode, gen.iSst) && !iPreview;
    // The home page has no page before it: the back link an earlier write of
    // the instructions page left is meant for the first chapter, one folder
    // down, and goes on to it afterwards.
    const CString chainPrev = gen.szPrevLink;
    const int chainPrevIsSst = gen.iPrevIsSst;
    gen.szPrevLink.Empty();
    gen.iPrevIsSst = 0;
    int result = 0;
    for (const HomePass& pass : kPasses) {
        if (pass.mode != kHome && !registration)
            break;
        bool usedScriptFile = false;
        // The first failure ends the loop, so the remaining pages are not tried.
        if (HomePageWriter(*this, *head, pass, registration).Write(usedScriptFile) < 0) {
            result = -1;
            break;
        }
        // A main.js an earlier write of the home page left, in this run or
        // an earlier one, is not used by this one.
        if (pass.mode == kHome && !usedScriptFile && !iPrint && !iPreview)
            DeleteFile(HeldPage(kScriptFile));
    }
    // Reached after a failure as well, since the loop is left by break and not by return. Only the
    // back link is put back; the next link stays as the last pass set it.
    gen.szPrevLink = chainPrev;
    gen.iPrevIsSst = chainPrevIsSst;
    return result;
}

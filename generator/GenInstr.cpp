// The instructions page: a program-folder template that explains the
// course's buttons, copied line by line with its markers filled in, its
// button words in the course's own site texts and its default picture
// names swapped for the course's chosen pictures.

#include "document/CTovrin1Doc.h"
#include "document/GenProgress.h"
#include "document/masters/MasterCopy.h"
#include "generator/GenStrings.h"
#include "generator/RunModes.h"
#include "generator/SiteScriptNames.h"
#include "generator/SiteTagText.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cCertif.h"
#include "model/elements/cHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateFile.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "generator/TemplateLines.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

constexpr int kInstrPageKind = 2;
constexpr int kNavFromInstructions = 5;
constexpr int kFirstLinkPicture = 2;

constexpr const char16_t* kDivTemplate = u"instr1.ht1";
constexpr const char16_t* kTableTemplate = u"instruct.ht1";
constexpr const char16_t* kNextPicture = u"nextbtn0.png";

// The template's button words and the site texts that replace them.
struct ButtonWord {
    const char16_t* word;
    const char16_t* tag;
    UINT fallback;
    bool noBlanks;  // "&nbsp;" taken out of the text
};
// Words applies the entries in this order to the same line, so a later word is also looked for in
// text an earlier entry put in. The search is case-sensitive: "QUIZ" is replaced, "Quiz" is not.
constexpr ButtonWord kWords[] = {
    {u"TEST", u"*testpage", 14715, false},  {u"TELL", u"*tellmore", 14449, false},
    {u"TRY", u"*trythis", 14456, false},    {u"NETLINK", u"*netlink", 23911, false},
    {u"QUIZ", u"*quiz", 14450, false},      {u"STEP", u"*stepbs", 14451, false},
    {u"HOME", u"*home", 4185, false},       {u"FAQS", u"*faq", 4188, false},
    {u"GLOSSARY", u"*glossary", 4187, false}, {u"HELP", u"*help", 4195, false},
    {u"COURSE MAP", u"*index", 4099, false}, {u"SAVE", u"*remember", 14457, true},
    {u"GO TO", u"*loadlast", 14458, true},
};

class InstructionsWriter : private RunModes {
public:
    InstructionsWriter(CTovrin1Doc& doc, FILE* out) : RunModes(doc), m_doc(doc), m_sk(doc.Skeleton()), m_out(out) {}

    void Write(TemplateFile& source);

private:
    bool CertAtEnd() const;
    void Put(const CString& text) { WriteHtmlText(m_out, text); }
    void HeadScripts();
    void CertScript();
    void Forms();
    CString LinkPicture();
    const char16_t* NextKey();
    void Markers(CString& line);
    void Words(CString& line) const;
    void Pictures(CString& line) const;

    CTovrin1Doc& m_doc;
    const PageSkeleton& m_sk;
    FILE* m_out;
    // Filled once at the start of Write; CertAtEnd and Forms give meaningful answers only after
    // that.
    CTovrin1Doc::NavLinks m_links;
    // Target of the next links. CertScript may turn it to the certificate page, which happens at
    // the end of the head, before the markers in the body read it.
    CString m_next;
    CString m_nextText;
    CString m_click;
    // The onClick attribute for the next links. Once Forms has set it, it stays for the markers
    // that follow.
    CString m_handler;
    int m_picture = kFirstLinkPicture;
    // Whether a next link carries the access key already: the first one
    // written does, since a key named twice on a page reaches one link only.
    bool m_keyed = false;
    // Two markers call Forms, but the request forms must appear in the page only once.
    bool m_formsWritten = false;
};

bool InstructionsWriter::CertAtEnd() const
{
    const cCertif* cert = m_doc.p_certif;
    const int report = m_doc.gen.iReportMode;
    return cert && cert->iLastTest > 0 && m_links.atEnd &&
           OffersCertificate(report, m_doc.gen.iSst);
}

// Writes straight to the page, so its output stands ahead of the template line that closes the
// head.
void InstructionsWriter::HeadScripts()
{
    if (Sheet())
        m_doc.WriteStyleLinks(m_out, 0);
    GenRunState& run = m_doc.gen;
    // The counters are set before the two script calls below and stay at 1 afterwards; GenInstr
    // sets them back to 0 when iInstrPage is 1.
    run.iCoursePageNo = 1;
    run.iItemNo = 1;
    run.iChapPageNo = 1;
    run.iChapItemNo = 1;
    m_doc.WritePagesScript(m_out);
    m_doc.WritePageVisScript(m_out, 0);
}

void InstructionsWriter::CertScript()
{
    // Called only after CertAtEnd has returned true, which includes the check that p_certif is
    // set.
    const cCertif& cert = *m_doc.p_certif;
    // In this mode the next link leads straight to the certificate, for example "cert/cert.htm".
    // It has to be set before token c is filled from m_next below.
    if (cert.iCertMode == 1)
        m_next = u"cert/cert" + m_doc.gen.szExt;
    CString alert;
    if (!cert.szCertAlert.IsEmpty())
        alert.Format(u"      alert('%s');", JsEscape(cert.szCertAlert));
    TemplateTokens tokens;
    tokens.AddScriptText(u'a', u"cert/cert" + m_doc.gen.szExt);
    tokens.AddScriptText(u'c', m_next);
    // Last, so that nothing the learner is told is taken for a token.
    tokens.AddText(u'b', alert);
    CString script;
    // The lines are gathered first, so a missing template brings a warning and no empty script
    // block.
    if (!ForEachTemplateLine(TemplateReader(m_doc.szProgDir), kCertScript, [&](CString& line) {
            tokens.Apply(line);
            script += line;
        })) {
        TemplateReader::WarnMissing(m_doc.szProgDir + kCertScript);
        return;
    }
    m_sk.ScriptOpen(m_out, 0);
    Put(script);
    // Adds a line end when the template has none, so the closing script tag starts on a line of
    // its own.
    if (!script.IsEmpty() && script.Right(1) != u"\n")
        Put(u"\n");
    m_sk.ScriptClose(m_out, 0);
}

// Prepares what a next link needs before it is built: the request forms, written directly to the
// page ahead of the current line, and the click handler. Both link markers therefore call it
// first.
void InstructionsWriter::Forms()
{
    const int report = m_doc.gen.iReportMode;
    const bool serverTests = OwnServerMakesTests(report, m_doc.gen.iSst);
    if (serverTests && (m_links.nextIsSst || m_links.atEnd) && !m_formsWritten) {
        CString click;
        m_doc.WriteRequestForms(m_out, m_links.nextIsSst, click, 0, m_next, m_links.testName,
                                u"instr" + m_doc.gen.szExt, m_links);
        m_formsWritten = true;
        // The handler changes only when WriteRequestForms has supplied one.
        if (!click.IsEmpty())
            m_handler = click;
    }
    // Comes second, so at the course's end it replaces a handler from the request forms. Returning
    // false keeps the browser from following the link itself. Preview pages get neither this
    // handler nor the certificate script.
    if (CertAtEnd() && !m_doc.iPreview)
        m_handler = u" onClick=\"nextPage(); return false;\" ";
}

// Gives each link picture a name of its own, "img2", then "img3", so that the mouse-over calls
// change only the picture they belong to.
CString InstructionsWriter::LinkPicture()
{
    CString name;
    name.Format(u"img%ld", static_cast<long>(m_picture++));
    return name;
}

const char16_t* InstructionsWriter::NextKey()
{
    const bool first = !m_keyed;
    m_keyed = true;
    return first ? u"accesskey=\"N\"" : u"";
}

void InstructionsWriter::Markers(CString& line)
{
    const CString next = AttrEscape(m_next);
    // The escaped form goes into the alt and title attributes, while m_nextText itself is used
    // where the label is page text.
    const CString label = AttrEscape(m_nextText);
    CString text;
    if (line.Find(u"<!--Insert Link-->") >= 0) {
        Forms();
        const CString picture = LinkPicture();
        text.Format(u"%s&nbsp;<a href=\"%s\" ", m_click, next);
        text.AppendFormat(u" onMouseOver=\"imgOn('%s')\"  onMouseOut=\"imgOff('%s')\" %s ", picture, picture,
                          m_handler);
        text.AppendFormat(u"%s><span id=\"fwdbtnbot\"><img src=\"images/%s\" name=\"%s\" alt=\"%s\" "
                          u"title=\"%s\" border=\"0\"/></span>",
                          NextKey(), kNextPicture, picture, label, label);
        if (Sheet())
            text.AppendFormat(u"<span id=\"fwdbtnbotalt\">%s</span>", m_nextText);
        text += u"</a>\n";
        line.Replace(u"<!--Insert Link-->", text.GetString());
    }
    // Tested separately from the marker above, so a line may hold both; each link then has its own
    // picture name.
    if (line.Find(u"<!--Insert Link1-->") >= 0) {
        Forms();
        const CString picture = LinkPicture();
        text.Format(u"%s<a href=\"%s\" ", Sheet() ? u"<span id=\"fwdbtntop\">" : u"", next);
        text.AppendFormat(u" onMouseOver=\"imgOn('%s')\"  onMouseOut=\"imgOff('%s')\" %s ", picture, picture,
                          m_handler);
        text.AppendFormat(u"%s>\n<img src=\"images/%s\" name=\"%s\" alt=\"%s\" title=\"%s\" "
                          u"border=\"0\"/></a>",
                          NextKey(), kNextPicture, picture, label, label);
        if (Sheet())
            text += u"</span>";
        line.Replace(u"<!--Insert Link1-->", text.GetString());
    }
    if (line.Find(u"<!--Insert AltLink-->") >= 0) {
        text.Format(u"<a href=\"%s\" %s>%s</a>", next, m_keyed ? u"" : u"accesskey=\"N\" ", m_nextText);
        if (Sheet()) {
            CString wrapped;
            wrapped.Format(u"<span id=\"fwdbtnbotalt\">%s</span>", text);
            text = wrapped;
        }
        line.Replace(u"<!--Insert AltLink-->", text.GetString());
    }
}

void InstructionsWriter::Words(CString& line) const
{
    for (const ButtonWord& word : kWords) {
        if (line.Find(word.word) < 0)
            continue;
        CString text = SiteTagTextOrString(m_doc.p_txtList, word.tag, word.fallback);
        // Some site texts use hard blanks to widen a button; within the running text of this page
        // they are taken out.
        if (word.noBlanks)
            text.Replace(u"&nbsp;", u"");
        line.Replace(word.word, text.GetString());
    }
}

void InstructionsWriter::Pictures(CString& line) const
{
    // The templates carry the standard picture names, so these are what is searched for in the
    // line.
    cGraphSet defaults;
    defaults.SetDefaultNames();
    const cGraphSet& set = m_doc.graphSetGen;
    for (int slot = 0; slot < cGraphSet::kSlotCount; ++slot) {
        const CString& standard = defaults.szFile[static_cast<std::size_t>(slot)];
        const CString& chosen = set.szFile[static_cast<std::size_t>(slot)];
        // A slot without a standard name gives nothing to search for, and one without a chosen
        // picture would wipe the name out of the page.
        if (standard.IsEmpty() || chosen.IsEmpty() || DecidingNumber(set, slot) <= 0)
            continue;
        if (line.Find(standard.GetString()) >= 0)
            line.Replace(standard.GetString(), chosen.GetString());
    }
}

void InstructionsWriter::Write(TemplateFile& source)
{
    // Comes first because the next link, the certificate test and the request forms all work from
    // m_links.
    m_doc.GetNavLinks(m_doc.lstElem.GetHeadPosition(), kNavFromInstructions, u"instr" + m_doc.gen.szExt, m_links);
    m_next = m_links.next;
    // The shared link stays empty when the next page is a server test; iNextIsSst then tells what
    // follows.
    m_doc.gen.szNextLink = m_links.nextIsSst ? CString() : m_links.next;
    m_doc.gen.iNextIsSst = m_links.nextIsSst;
    m_nextText = m_doc.p_regInfo && !m_doc.p_regInfo->next_txt.IsEmpty() ? m_doc.p_regInfo->next_txt
                                                                        : LoadResString(IDS_NEXT_LABEL);
    // Removes only line ends, so blanks an author put at the end of the label remain.
    m_nextText.TrimRight(u"\r\n");
    m_click = SiteTagTextOrString(m_doc.p_txtList, u"*click", IDS_CLICK);

    // Header, footer and head texts refer to pictures from inside a chapter folder. This page lies
    // at the site root, so "../graphics/a.png" becomes "graphics/a.png".
    const auto graphicsDown = [](CString text) {
        text.Replace(u"../graphics/", u"graphics/");
        return text;
    };
    const CString attrs = m_sk.GetHtmlAttrs();
    const CString language = attrs.IsEmpty() ? CString() : u"<html " + attrs + u">";
    CString line;
    while (source.ReadLine(line)) {
        if (line.Find(u"</HEAD>") >= 0)
            HeadScripts();
        // The template names no language; the page declares the one every
        // other page of the site declares, so that it is read out in it.
        if (!language.IsEmpty()) {
            line.Replace(u"<html>", language.GetString());
            line.Replace(u"<HTML>", language.GetString());
        }
        // Only the start of the tag is replaced, so attributes the template gives its body follow
        // the inserted ones.
        line.Replace(u"<BODY", (u"<BODY class=\"instr\" " + m_sk.BodyColorAttrs(nullptr, 0)).GetString());
        if (m_doc.gen.iFontMarkup) {
            line.Replace(u"<!--Start Font-->", m_sk.FontStart(nullptr, 0).GetString());
            line.Replace(u"<!--End Font-->", m_sk.FontEnd(nullptr, 0).GetString());
        }
        const PageSettings& settings = m_doc.gen.page;
        // Without a header setting the marker is replaced by nothing, so it does not stay in the
        // page.
        line.Replace(u"<!--Insert Header-->", graphicsDown(settings.header.value_or(CString())).GetString());
        line.Replace(u"<!--Insert Footer-->", graphicsDown(settings.footer.value_or(CString())).GetString());
        CString lower = line;
        lower.MakeLower();
        // The author's head text and the certificate script are written before this line is, which
        // keeps them inside the head.
        if (lower.Find(u"</head>") >= 0) {
            if (m_doc.p_htmlHead)
                Put(graphicsDown(m_doc.p_htmlHead->GetText()) + u"\n");
            if (CertAtEnd() && !m_doc.iPrint && !m_doc.iPreview)
                CertScript();
        }
        // Runs before Markers, so that the link labels and addresses inserted there are not
        // searched for button words.
        Words(line);
        Markers(line);
        if (line.Find(u"</body") >= 0 || line.Find(u"</BODY") >= 0) {
            if (m_doc.gen.iFrameless) {
                // Without frames the page carries the side bar and menu itself. Their path token
                // is emptied because the page lies at the site root.
                CString side = m_doc.gen.szSideHtml;
                side.Replace(kPathToken, u"");
                CString menu = m_doc.gen.szMenuHtml;
                menu.Replace(kPathToken, u"");
                Put(side + u"\n" + menu + u"\n");
            }
            if (Sheet())
                Put(u"</div>\n");
        }
        // Runs last, so that it also reaches the next picture in the links Markers has inserted.
        Pictures(line);
        Put(line);
    }
}

} // namespace

int CTovrin1Doc::GenInstr()
{
    // Courses with a style sheet use the template built on divisions, the others the one built on
    // tables.
    const CString templatePath = szProgDir + (cssGen.iSheetMode > 0 ? kDivTemplate : kTableTemplate);
    TemplateFile source(templatePath);
    // Checked before the page is opened, so a missing template does not leave an empty
    // instructions page.
    if (!source.IsOpen()) {
        ReportCannotWrite(templatePath);
        return -1;
    }
    const CString page = u"instr" + gen.szExt;
    FILE* out = OpenRunFile(HeldPage(page), "wb");
    if (!out)
        return -1;
    gen.iPageKind = kInstrPageKind;
    // Beside the home page at the site root, the page before this one is
    // the start page, not the chapter-relative link a first write left.
    const CString chainPrev = gen.szPrevLink;
    // Kept together with the link above, because the two describe the same previous page and are
    // restored as a pair.
    const int chainPrevIsSst = gen.iPrevIsSst;
    gen.szPrevLink = gen.szStartPage;
    gen.iPrevIsSst = 0;
    Skeleton().WriteDocType(out, 0);
    InstructionsWriter(*this, out).Write(source);

    // The page counts once in a run, however often it is written.
    const bool outside = p_txtList && p_txtList->iInstrPage == 1;
    // Puts back to 0 the counters that HeadScripts set to 1, so the course's first page does not
    // count on from this one.
    if (outside) {
        gen.iCoursePageNo = 0;
        gen.iItemNo = 0;
        gen.iChapPageNo = 0;
        gen.iChapItemNo = 0;
    } else if (!gen.iInstrCounted) {
        ++gen.iPageTotal;
        ++gen.iItemTotal;
        gen.iInstrCounted = 1;
        if (dlgPrg)
            dlgPrg->SetTotal(gen.iItemTotal);
    }
    // When the page belongs to the course, the next page's back link leads here. That page lies in
    // a chapter folder, hence "../instr.htm" for the extension ".htm". In the other cases the
    // saved link returns, as if this page had not been written.
    if (!gen.iTestOnly && !outside) {
        gen.szPrevLink = u"../instr" + gen.szExt;
        gen.iPrevIsSst = 0;
    } else {
        gen.szPrevLink = chainPrev;
        gen.iPrevIsSst = chainPrevIsSst;
    }
    return CloseRunFile(out, page);
}

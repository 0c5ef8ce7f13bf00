/*
 * Builds two pieces of text for pages in a chapter folder: the attributes of the body tag and the
 * script that leads to the certificate page. The body attributes grow in one string, layer by
 * layer, so the order of the steps decides which value stands. For the script, CertScriptLines
 * fills the tokens of a template line by line, and ChapterCertScript puts the result into a script
 * element.
 */
#include "generator/ChapterPageParts.h"

#include "document/CTovrin1Doc.h"
#include "generator/SiteScriptNames.h"
#include "generator/TemplateLines.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cCertif.h"
#include "model/elements/cFont.h"
#include "model/elements/cHead.h"
#include "model/html/AppendPieces.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"

CString ChapterBodyAttrs(CTovrin1Doc& doc, const cHead* heading)
{
    const PageSettings& settings = doc.gen.page;
    CString attrs;
    if (doc.Skeleton().IsPlainHtml()) {
        // Bit 0 switches the colour off and the other bits do not matter here: options 2 still
        // write it, options 3 leave it out.
        if (!(settings.iPageColourOpts & 1))
            AppendPieces(attrs, {u"bgcolor=\"", HtmlColour(settings.clrPage), u"\" "});
        // A name of three characters or fewer counts as no image. The path climbs one folder
        // because the page lies in its chapter's folder.
        if (!settings.iNoBackImage && settings.szMainBackImage.GetLength() > 3)
            AppendPieces(attrs, {u" background=\"../images/", AttrEscape(settings.szMainBackImage), u"\" "});
        if (doc.gen.iFontMarkup) {
            // A course without a text style has a new style's colours: one
            // set of defaults, so that a style made by the font dialog
            // changes no colour the author did not choose.
            const cFont standard;
            // PageFont and cFont are unrelated types to this code, so the same colour is named by
            // two member pointers, one for each. The null test on settings.font chooses which is
            // read.
            const auto colour = [&](COLORREF PageFont::*style, COLORREF cFont::*made) {
                return HtmlColour(settings.font ? *settings.font.*style : standard.*made);
            };
            AppendPieces(attrs, {u" link=\"", colour(&PageFont::clrLink, &cFont::clrLink), u"\" vlink=\"",
                                 colour(&PageFont::clrVisited, &cFont::clrVisited), u"\"  alink=\"",
                                 colour(&PageFont::clrHover, &cFont::clrHover), u"\" text=\"",
                                 colour(&PageFont::clrText, &cFont::clrText), u"\" "});
        }
    }
    if (UsesLmsProfile(doc.gen.iReportMode)) {
        CString lms;
        doc.ReadLmsBodyAttrs(lms);
        if (!lms.IsEmpty())
            CTovrin1Doc::MergeBodyAttrs(attrs, lms, attrs);
    }
    // A page without a heading passes null and keeps the attributes gathered so far.
    if (heading && !heading->szText2.IsEmpty())
        CTovrin1Doc::MergeBodyAttrs(attrs, heading->szText2, attrs);
    return attrs;
}

bool CertScriptLines(const CTovrin1Doc& doc, const CString& certPage, const CString& next,
                     const char16_t* alertIndent, CString& script)
{
    // The document must have a certificate when this is called, as it is read at once.
    const cCertif* certif = doc.p_certif;
    // Stays empty without an alert text, so that the token for it then puts nothing into the
    // script.
    CString alert;
    if (!certif->szCertAlert.IsEmpty())
        alert.Format(u"%salert('%s');", alertIndent, JsEscape(certif->szCertAlert));
    TemplateTokens tokens;
    tokens.AddScriptText(u'a', certPage);
    tokens.AddScriptText(u'c', next);
    // Last, so that nothing the learner is told is taken for a token.
    tokens.AddText(u'b', alert);
    script.Empty();
    if (!ForEachTemplateLine(TemplateReader(doc.szProgDir), kCertScript, [&](CString& line) {
            // Line ends are cut and written anew, so the script's lines end alike however the
            // template's lines ended.
            line.TrimRight(u"\r\n");
            tokens.Apply(line);
            script += line + u" \n";
        })) {
        TemplateReader::WarnMissing(doc.szProgDir + kCertScript);
        return false;
    }
    return true;
}

CString ChapterCertScript(const CTovrin1Doc& doc, const CString& next, const char16_t* alertIndent)
{
    CString script;
    if (!CertScriptLines(doc, u"../cert/cert" + doc.gen.szExt, next, alertIndent, script))
        return CString();
    const PageSkeleton& sk = doc.Skeleton();
    return sk.ScriptOpen(nullptr, 1) + script + sk.ScriptClose(nullptr, 1);
}

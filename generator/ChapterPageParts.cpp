#include "generator/ChapterPageParts.h"

#include "document/CTovrin1Doc.h"
#include "generator/SiteScriptNames.h"
#include "generator/TemplateLines.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cCertif.h"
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
        if (!(settings.iPageColourOpts & 1))
            AppendPieces(attrs, {u"bgcolor=\"", HtmlColour(settings.clrPage), u"\" "});
        if (!settings.iNoBackImage && settings.szMainBackImage.GetLength() > 3)
            AppendPieces(attrs, {u" background=\"../images/", AttrEscape(settings.szMainBackImage), u"\" "});
        if (doc.gen.iFontMarkup) {
            if (settings.font)
                AppendPieces(attrs, {u" link=\"", HtmlColour(settings.font->clrLink), u"\" vlink=\"",
                                     HtmlColour(settings.font->clrVisited), u"\"  alink=\"",
                                     HtmlColour(settings.font->clrHover), u"\" text=\"",
                                     HtmlColour(settings.font->clrText), u"\" "});
            else
                attrs += u"link=\"#1238d6\" alink=\"#1238d6\" ";
        }
    }
    if (UsesLmsProfile(doc.gen.iReportMode)) {
        CString lms;
        doc.ReadLmsBodyAttrs(lms);
        if (!lms.IsEmpty())
            CTovrin1Doc::MergeBodyAttrs(attrs, lms, attrs);
    }
    if (heading && !heading->szText2.IsEmpty())
        CTovrin1Doc::MergeBodyAttrs(attrs, heading->szText2, attrs);
    return attrs;
}

bool CertScriptLines(const CTovrin1Doc& doc, const CString& certPage, const CString& next,
                     const char16_t* alertIndent, CString& script)
{
    const cCertif* certif = doc.p_certif;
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

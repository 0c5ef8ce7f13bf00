#include "model/elements/cTip.h"

#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/AppendPieces.h"
#include "model/html/HtmlText.h"
#include "model/elements/cClassHead.h"

LXR_IMPLEMENT_SERIAL(cTip, cElem, ELEM_SCHEMA)

namespace {
const cBoxElem::BoxKind kTipBox = {u"*tip", 14455, 14720, u"-----------", 21, &cClassHead::clrTip};
} // namespace

cTip::cTip() : cBoxElem(kTipBox)
{
    iType = TIP;
    iSave = 1;
}

void cTip::WriteHtml(FILE* file, const GenContext& ctx)
{
    const BoxHtml box = PrepareHtml(ctx);
    const CString label = AttrEscape(box.label);
    const bool classes = ctx.ClassLayout();
    CString html;
    if (!ctx.DivisionLayout()) {
        html = classes ? u"<div class=\"tipdiv\">" : u"<br/>\n";
        AppendPieces(html, {u"<!-- Tip start -->\n<table border=\"1\" bgcolor=\"", box.colour,
                            u"\" width=\"80%\" id=\"tiptabl\">\n<tr>\n<td valign=\"top\" width=\"10%\">\n"});
        if (classes)
            html += u"<span class=\"linkimg\"><span class=\"tip\">";
        AppendPieces(html, {u"<img src=\"", box.picture, u"\" \n alt=\"", label, u"\" title=\"", label, u"\"/>\n"});
        if (classes)
            html += u"</span></span>";
        html += u"</td><td>";
        WriteHtmlText(file, html);
        ctx.FontStart(file);
        html = classes ? u"<span class=\"link\"><span class=\"tip\">" + box.text + u"</span></span>" : box.text;
        WriteHtmlText(file, html);
        ctx.FontEnd(file);
        WriteHtmlText(file, classes ? u"</td></tr></table>\n</div>" : u"</td></tr></table>\n");
        return;
    }
    html = u"\n<!-- Tip start -->\n<span class=\"tip\"><div class=\"linkdiv\"><table class=\"linktabl\"><tr><td>";
    html += u"<span class=\"linkimg\"><span class=\"tip\">";
    AppendPieces(html, {u"<img src=\"", box.picture, u"\"  alt=\"", label, u"\" title=\"", label, u"\"/>\n"});
    html += u"</span></span><span class=\"linkalt\"><span class=\"tip\">";
    WriteHtmlText(file, html);
    ctx.FontStart(file);
    WriteHtmlText(file, box.label);
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</span></span>");
    ctx.FontStart(file);
    WriteHtmlText(file, u"<span class=\"link\"><span class=\"tip\">" + box.text + u"</span></span>");
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</td></tr></table></div></span>\n");
}

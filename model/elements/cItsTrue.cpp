#include "model/elements/cItsTrue.h"

#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/cClassHead.h"

LXR_IMPLEMENT_SERIAL(cItsTrue, cElem, ELEM_SCHEMA)

namespace {
const cBoxElem::BoxKind kItsTrueBox = {u"*itstrue", 14454, 14719, u"-----------------", 20, &cClassHead::clrTrue};
} // namespace

cItsTrue::cItsTrue() : cBoxElem(kItsTrueBox)
{
    iType = ITSTRUE;
    iSave = 1;
}

void cItsTrue::WriteHtml(FILE* file, const GenContext& ctx)
{
    const BoxHtml box = PrepareHtml(ctx);
    const CString label = AttrEscape(box.label);
    CString picture;
    picture.Format(u"<img src=\"%s\" alt=\"%s\" title=\"%s\"/>\n", box.picture, label, label);
    const bool classes = ctx.ClassLayout();
    CString html;
    if (!ctx.DivisionLayout()) {
        html = classes ? u"<div class=\"truediv\">" : u"<br/>\n";
        html.AppendFormat(u"<!-- It's true start -->\n<table border=\"1\" bgcolor=\"%s\" width=\"80%%\">\n<tr>\n"
                          u"  <td width=\"10%%\">",
            box.colour);
        html += classes ? u"<span class=\"trueimg\">" + picture + u"</span>" : picture;
        html += u"</td><td>";
        WriteHtmlText(file, html);
        ctx.FontStart(file);
        html = box.text + u"\n";
        if (classes)
            html = u"<span class=\"link\"><span class=\"true\">" + html + u"</span></span>";
        WriteHtmlText(file, html);
        ctx.FontEnd(file);
        html = u"  </td></tr></table><!-- ItsTrue End -->";
        if (classes)
            html += u"</div>";
        WriteHtmlText(file, html + u"\n");
        return;
    }
    html = u"<!-- It's true start -->\n<span class=\"true\"><div class=\"linkdiv\"><table class=\"linktabl\"><tr><td>";
    html += u"<span class=\"linkimg\"><span class=\"true\">" + picture + u"</span></span>";
    html += u"<span class=\"linkalt\"><span class=\"true\">";
    WriteHtmlText(file, html);
    ctx.FontStart(file);
    WriteHtmlText(file, box.label);
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</span></span>");
    ctx.FontStart(file);
    WriteHtmlText(file, u"<span class=\"link\"><span class=\"true\">" + box.text + u"\n</span></span>");
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</td></tr></table></div></span>\n");
}

/*
 * Stores a bullet's text, level and line setting, and writes it as a piece of a page. PageText
 * converts the text's line breaks, and WriteHtml puts the result behind the picture that belongs
 * to the level. The page's layout decides whether table cells are written around them, and its
 * class setting whether the styling comes from class names.
 */
#include "model/elements/cBullet.h"

#include "model/html/AppendPieces.h"
#include "model/html/CollapseScriptBlankLines.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cBullet, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_BULLET_TEXT_LABEL = 14510;
constexpr int kHighestLevel = 10;
// Graphics-set slots of the bullet pictures: level 1, and level n from 2 on
// at kLevelSlotBase + n.
constexpr int kLevel1Slot = 18;
constexpr int kLevelSlotBase = 29;

// With keepLines at 1 every newline becomes a break, except one at the very end, which would add
// an empty line: "a\r\nb\r\n" gives "a<br/>\nb". Otherwise only a pair of newlines breaks, so
// "a\nb" stays unchanged and "a\n\nb" gives "a<br/><br/>\nb".
CString PageText(const CString& text, int keepLines)
{
    CString html = text;
    html.Remove(u'\r');
    CollapseScriptBlankLines(html);
    if (keepLines == 1 && !html.IsEmpty()) {
        if (html.Right(1) == u"\n")
            html = html.Left(html.GetLength() - 1);
        html.Replace(u"\n", u"<br/>\n");
    } else {
        html.Replace(u"\n\n", u"<br/><br/>\n");
    }
    return html;
}
} // namespace

cBullet::cBullet()
{
    iType = BULLET;
    iSave = 1;
}

cBullet::cBullet(CString text) : cBullet()
{
    szText = text;
}

void cBullet::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText << iLevel << iKeepLines;
    else
        ar >> szText >> iLevel >> iKeepLines;
}

void cBullet::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    // A text of nothing but spaces and line ends yields an empty result instead of a lone "+";
    // tabs and markup count as content.
    CString bare = szText;
    bare.Remove(u'\r');
    bare.Remove(u' ');
    bare.Remove(u'\n');
    if (bare.IsEmpty()) {
        out->Empty();
        return;
    }
    CString text = szText;
    text.Remove(u'\r');
    out->Format(u"\n+ %s", text);
    if (out->Right(1) != u"\n")
        *out += u'\n';
}

BOOL cBullet::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_BULLET_TEXT_LABEL, szText});
    return TRUE;
}

void cBullet::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    // The limit applies to the written header only: a level of 12 goes out as 0 while iLevel stays
    // 12.
    const int level = iLevel < 0 || iLevel > kHighestLevel ? 0 : iLevel;
    CString header;
    header.Format(u"*ELE %ld %ld %ld\n", iType, level, iKeepLines);
    WriteTextString(file, header);
    WriteTextBlock(file, szText);
}

int cBullet::ReadText(FILE* file, CString& line)
{
    // Reset before the scan, so that a header with only a level does not leave an earlier setting
    // in place.
    iKeepLines = 0;
    ScanRecordNumbers(line, u"%ld %ld", &iLevel, &iKeepLines);
    const int status = ReadTextLine(file, line);
    return ReadTextBlock(file, line, status, szText);
}

int cBullet::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_BULLET_TEXT_LABEL), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cBullet::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cBullet::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

// In the table layout the cells must add up to `columns`: with 4 columns and level 2 there is one
// empty cell, the picture cell and a text cell spanning 2. Level 0 has neither of the first two,
// and its text spans all 4. `columns` must therefore be greater than iLevel, or the span drops to
// zero or below.
void cBullet::WriteHtml(FILE* file, const GenContext& ctx, int columns)
{
    const CString text = PageText(szText, iKeepLines);
    const bool division = ctx.DivisionLayout();
    const bool classes = ctx.ClassLayout();
    CString html;
    if (iLevel > 0) {
        // Level 1 has a slot of its own, 18; level 3, for example, takes 29 + 3 = 32.
        const CString picture = AttrEscape(ctx.Picture(iLevel == 1 ? kLevel1Slot : kLevelSlotBase + iLevel));
        if (!division) {
            for (int i = 1; i < iLevel; ++i)
                html += u"<td></td>";
            html += u"<td valign=\"TOP\">";
        }
        if (classes) {
            AppendPieces(html, {u"<span class=\"bulletimg", iLevel, u"\">"});
            AppendPieces(html, {u"<img src=\"../images/", picture, u"\" alt=\"\" />"});
            html += u"</span>";
        } else {
            AppendPieces(html, {u"<img src=\"../images/", picture, u"\" style=\"vertical-align:top;\" alt=\"\" />"});
        }
        if (!division)
            html += u"</td>";
    }
    if (!division)
        AppendPieces(html, {u"<td valign=\"top\" width=\"100%\" colspan=\"", columns - iLevel, u"\">"});
    // Written out before the font start so that the opening cell tag precedes the font markup;
    // html is then emptied and reused for the text.
    WriteHtmlText(file, html);

    ctx.FontStart(file);
    html.Empty();
    if (classes)
        AppendPieces(html, {u"<span class=\"bullet", iLevel, u"\">"});
    html += text;
    if (classes)
        html += u"</span>";
    WriteHtmlText(file, html);
    ctx.FontEnd(file);
    if (!division)
        WriteHtmlText(file, u"</td>");
}

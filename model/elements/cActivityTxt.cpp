/*
 * Keeps one HTML text and its line-break switch, stores them in a binary archive and in a text
 * record, and writes the text as HTML. What differs between the text kinds comes from a TextKind,
 * which is held by reference and so must outlive the element. Spell check and editing run the same
 * pass.
 */
#include "model/elements/cActivityTxt.h"

#include "model/html/CollapseScriptBlankLines.h"
#include "model/elements/ElemRecord.h"
#include "model/html/HtmlText.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

void cActivityTxt::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iLineBreaks << szText;
    else
        ar >> iLineBreaks >> szText;
}

void cActivityTxt::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Format(m_kind.plainFormat, szText);
}

BOOL cActivityTxt::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({m_kind.fieldId, szText});
    return TRUE;
}

void cActivityTxt::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld\n", iType, iLineBreaks);
    WriteTextString(file, header);
    WriteTextBlock(file, szText);
}

int cActivityTxt::ReadText(FILE* file, CString& line)
{
    // Cleared first so that a header without the number reads as 0, whatever the element held
    // before.
    iLineBreaks = 0;
    ScanRecordNumbers(line, u"%ld", &iLineBreaks);
    return ReadOneText(file, line, szText);
}

int cActivityTxt::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    if (!RunTextPassStep(dlg, prefix + ResString(m_kind.passId), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cActivityTxt::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cActivityTxt::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

void cActivityTxt::WriteBlock(FILE* file, const char16_t* paragraphBreak) const
{
    CString text = szText;
    text.Remove(u'\r');
    CollapseScriptBlankLines(text);
    if (iLineBreaks == 1 && !text.IsEmpty()) {
        // Without this, "a\nb\n" would end in an extra "<br/>"; now it gives "a<br/>\nb" and the
        // LF added at the end.
        if (text[text.GetLength() - 1] == u'\n')
            text.Delete(text.GetLength() - 1);
        text.Replace(u"\n", u"<br/>\n");
    } else if (iLineBreaks != 1) {
        text.Replace(u"\n\n", paragraphBreak);
    }
    WriteHtmlText(file, text + u"\n");
}

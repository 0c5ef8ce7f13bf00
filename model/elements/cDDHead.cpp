/*
 * Keeps a drill-down's title, text, label, link settings and two addresses. In the text record the
 * title and label take one line each, then comes the multi-line text and, if needed, a block of
 * addresses opened by a tag line. That tag is also what ends the text on reading, so WriteText has
 * to guard text lines that begin with it, and ReadText depends on that guard.
 */
#include "model/elements/cDDHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/html/LinkAddress.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cDDHead, cElem, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_DD_URL = 1268;
constexpr UINT IDS_DRILL_DOWN = 16199;
constexpr UINT IDS_DD_LABEL_PASS = 16200;
constexpr UINT IDS_DD_LABEL = 16202;
constexpr UINT IDS_DD_TEXT = 16207;
constexpr UINT IDS_DD_TITLE_PASS = 16211;
constexpr UINT IDS_DD_TITLE = 16212;

constexpr std::u16string_view kUrlTag = u"*DDURL";

// Compares the beginning only, so a line still matches with its line end attached, and so does a
// longer word that starts with the tag.
bool IsUrlTag(const CString& line)
{
    return line.str().starts_with(kUrlTag);
}

// A one-line text as the record keeps it: an empty line, or the text with
// its line breaks removed.
void WriteOneLine(FILE* file, const CString& text)
{
    // Line breaks vanish without a blank in their place: "ab\r\ncd" is written as "abcd". The
    // caller's text is not changed.
    CString line = text;
    line.Remove(u'\n');
    line.Remove(u'\r');
    WriteLineField(file, line);
}

// A text line that begins with the address tag would end the text on
// reading; a leading blank keeps it in the text.
CString GuardUrlTag(const CString& text)
{
    // Copies the text line by line. With "a\n*DDURL\nb" the second line starts at 2 and gets a
    // blank in front, giving "a\n *DDURL\nb". ReadText leaves that blank in place, and a later
    // save adds no second one, since the line no longer begins with the tag.
    CString out;
    int start = 0;
    while (start < text.GetLength()) {
        // The 6 is the length of kUrlTag and has to change with it.
        if (IsUrlTag(text.Mid(start, 6)))
            out += u' ';
        // A last line without a line break runs to the end of the text, so start moves forward in
        // every round and the loop ends.
        int next = text.Find(u'\n', start);
        next = next < 0 ? text.GetLength() : next + 1;
        out += text.Mid(start, next - start);
        start = next;
    }
    return out;
}

} // namespace

cDDHead::cDDHead()
{
    iType = DDHEAD;
    iSave = 1;
}

void cDDHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << szTitle << szText << szLabel << clrLink << iValue1 << iValue2 << szUrl << szUrl2;
        ar << iOption1 << iOption2 << iOption3;
    } else {
        ar >> szTitle >> szText >> szLabel >> clrLink >> iValue1 >> iValue2 >> szUrl >> szUrl2;
        ar >> iOption1 >> iOption2 >> iOption3;
    }
}

void cDDHead::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Format(u"%s: %s\n%s\n\n", szLabel.IsEmpty() ? ResString(IDS_DRILL_DOWN) : szLabel, szTitle, szText);
}

BOOL cDDHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_DD_TITLE, szTitle});
    fields.push_back({IDS_DD_TEXT, szText});
    fields.push_back({IDS_DD_LABEL, szLabel});
    return TRUE;
}

void cDDHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %x %ld %ld %d %d %d\n", iType, clrLink, iValue1, iValue2, iOption1, iOption2, iOption3);
    WriteTextString(file, header);
    WriteOneLine(file, szTitle);
    WriteOneLine(file, szLabel);
    if (szText.IsEmpty())
        WriteTextString(file, u"\n");
    else
        WriteTextBlock(file, GuardUrlTag(szText));
    // One qualifying address is enough to write both lines, because ReadText tells them apart by
    // position. With lengths 0 and 5 the first line is empty and the second holds szUrl2.
    if (szUrl.GetLength() > 1 || szUrl2.GetLength() > 1) {
        WriteTextString(file, CString(kUrlTag) + u"\n");
        WriteOneLine(file, szUrl);
        WriteOneLine(file, szUrl2);
    }
}

int cDDHead::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%x %ld %ld %d %d %d", &clrLink, &iValue1, &iValue2, &iOption1, &iOption2, &iOption3);
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szTitle);
    status = ReadLineField(file, line, status, szLabel);
    szText.Empty();
    // Stops at the end of the record or at the tag line. In the first case there is no address
    // block, and szUrl and szUrl2 stay as they were.
    while (!AtRecordEnd(status, line) && !IsUrlTag(line)) {
        szText += line;
        status = ReadTextLine(file, line);
    }
    if (AtRecordEnd(status, line))
        return status;
    // Moves past the tag line, which holds no value itself, to the first address.
    status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szUrl);
    status = ReadLineField(file, line, status, szUrl2);
    // Lines after the two addresses belong to no field.
    while (!AtRecordEnd(status, line))
        status = ReadTextLine(file, line);
    return status;
}

// The steps run in the order label, title, text, address, and the first one that returns false
// ends the pass. The second address is not part of it.
int cDDHead::TextPass(TextPassDlg* dlg, const CString& prefix, bool withUrl)
{
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_DD_LABEL_PASS), szLabel)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_DD_TITLE_PASS), szTitle)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_DD_TEXT), szText))
        return TEXTPASS_CANCELLED;
    if (withUrl && !RunTextPassStep(dlg, prefix + ResString(IDS_DD_URL), szUrl))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cDDHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix, false);
}

int cDDHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix, true);
}

CString cDDHead::OutsideAddress() const
{
    // Trims a copy, so szUrl keeps its blanks in the element and in the archive.
    CString address = szUrl;
    address.Trim();
    return SafeLinkAddress(address);
}

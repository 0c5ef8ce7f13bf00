/*
 * Moves a chapter's title-page texts and options between memory, the binary archive and the text
 * record, and runs the text passes over them. Neither form names its fields, so the two branches
 * of Serialize must agree in order, and so must WriteText and ReadText. The two forms differ from
 * each other: the archive has the title before the heading, the text record the heading before the
 * title.
 */
#include "model/elements/cChapHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cChapHead, cElem, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_CHAP_TITLE_LABEL = 14495;
constexpr UINT IDS_CHAP_HEADING_FIELD = 14496;
constexpr UINT IDS_CHAP_HEADING_LABEL = 14497;
constexpr UINT IDS_CHAP_INTRO_FIELD = 14499;
constexpr UINT IDS_INTRO_LABEL = 14491;

// A one-line text as the record keeps it: no CR, every LF a blank, no
// trailing white space.
CString OneLine(const CString& text)
{
    CString line = text;
    // For example, "Part\r\nOne\n" loses its CR, turns into "Part One " and ends as "Part One".
    line.Remove(u'\r');
    line.Replace(u'\n', u' ');
    line.TrimRight();
    return line;
}

} // namespace

cChapHead::cChapHead()
{
    iType = CHAPHEAD;
    iSave = 1;
    iNew = 0;
}

cChapHead::cChapHead(CString title, CString heading, CString intro) : cChapHead()
{
    szTitle = title;
    szHeading = heading;
    szIntro = intro;
}

void cChapHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iNoTitlePage << iNoPageList << iTestChap << iNoChapNum << szTitle << szHeading << szIntro;
    else
        ar >> iNoTitlePage >> iNoPageList >> iTestChap >> iNoChapNum >> szTitle >> szHeading >> szIntro;
}

void cChapHead::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    out->Format(u"%s \n\n%s\n\n%s\n", szHeading, szTitle, szIntro);
    if (out->Right(1) != u"\n")
        *out += u'\n';
}

BOOL cChapHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_CHAP_TITLE_LABEL, szTitle});
    fields.push_back({IDS_CHAP_HEADING_FIELD, szHeading});
    fields.push_back({IDS_CHAP_INTRO_FIELD, szIntro});
    return TRUE;
}

void cChapHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %d %ld %ld\n", iType, iNoTitlePage, iNoPageList, iNew, iTestChap, iNoChapNum);
    WriteTextString(file, header);

    // OneLine works on copies, so the element keeps its own line breaks. An unjoined heading would
    // spill into the line that ReadText takes as the title.
    WriteLineField(file, OneLine(szHeading));
    WriteLineField(file, OneLine(szTitle));
    WriteTextBlock(file, LastCrAsLf(szIntro));
}

// On entry line holds the record's header. Once the numbers are taken from it, it serves as the
// buffer for the lines that follow, and status passes from one read to the next.
int cChapHead::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%ld %ld %d %ld %ld", &iNoTitlePage, &iNoPageList, &iNew, &iTestChap, &iNoChapNum);
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szHeading);
    status = ReadLineField(file, line, status, szTitle);
    return ReadTextBlock(file, line, status, szIntro);
}

// The first step that returns false ends the pass with TEXTPASS_CANCELLED; steps already run are
// not undone here.
int cChapHead::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_CHAP_TITLE_LABEL), szTitle)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_CHAP_HEADING_LABEL), szHeading)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_INTRO_LABEL), szIntro))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cChapHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cChapHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

/*
 * Holds the course's title-page texts and layout numbers and carries them to and from the binary
 * archive and the text record. Both constructors and ReadText call LoadLayoutDefaults before they
 * set anything of their own, because that call overwrites the layout numbers. The course name
 * stays on one line with a marker for each line break; the plain text and the text pass work on a
 * copy with real breaks, and the pass turns them back into markers before storing the name.
 */
#include "model/elements/cClassHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/LayoutDefaults.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

#include <ctime>

LXR_IMPLEMENT_SERIAL(cClassHead, cElem, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_TITLE_LABEL = 1075;
constexpr UINT IDS_COURSE_NAME_LABEL = 14489;
constexpr UINT IDS_TEXT_LABEL = 14491;
constexpr UINT IDS_COPY_OWNER_LABEL = 14493;
constexpr UINT IDS_COPY_YEARS_LABEL = 14780;
constexpr UINT IDS_NO_BOTTOM_NAV = 16810;
constexpr UINT IDS_TEST_COURSE = 17105;

// How a course name keeps its line breaks on one line.
constexpr const char16_t* kStoredBreak = u"<CR>";

// An empty out also gets a line break first, since its last character is not one. The text is
// added without a closing break, which leaves it to the next call to start a new line.
void AppendOnNewLine(CString& out, const CString& text)
{
    if (out.Right(1) != u"\n")
        out += u'\n';
    out += text;
}

} // namespace

CString CurrentYearText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CString year;
    // tm_year counts from 1900, so a value of 100 gives "2000".
    year.Format(u"%ld", local.tm_year + 1900);
    return year;
}

cClassHead::cClassHead()
{
    iType = CLASSHEAD;
    iSave = 1;
    LoadLayoutDefaults();
    szCopyYears = CurrentYearText();
    // These assignments hold because they come after LoadLayoutDefaults; placed before it, they
    // could be replaced by the values it loads.
    iIndexBorder = 0;
    iIndexBorder2 = 0;
    iGlossBorder = 0;
    iFrameless = 0;
    iFramelessMode = 0;
    iFramelessMode2 = 0;
    iSideJs = 0;
    iCopyScope = 0;
    iHtmlEnc = ENC_UTF8;
    iXmlEnc = ENC_ANSI;
}

// Unlike the default constructor, this one does not reset the borders, the frameless choices and
// iSideJs afterwards, so they stay as LoadLayoutDefaults leaves them.
cClassHead::cClassHead(CString title, CString courseName, CString text, CString copyOwner, CString copyYears)
{
    iType = CLASSHEAD;
    iSave = 1;
    szTitle = title;
    szCourseName = courseName;
    szText = text;
    szCopyOwner = copyOwner;
    LoadLayoutDefaults();
    szCopyYears = copyYears.IsEmpty() ? CurrentYearText() : copyYears;
    iCopyScope = 0;
}

void cClassHead::LoadLayoutDefaults()
{
    iTestCourse = 0;
    iCopyToChapters = 0;
    iHtmlEnc = ENC_UTF8;
    iIndexBorder = 0;
    iIndexBorder2 = 0;
    iGlossBorder = 0;
    iXmlEnc = ENC_ANSI;
    iSideJs = 0;
    // Comes after the fixed values above so that whatever it loads can replace them.
    LoadSharedLayoutDefaults(*this, true);
}

void cClassHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    // The values are stored without names, so both branches must list the same fields in the same
    // order. A field added to one branch alone would shift every value read after it.
    if (ar.IsStoring()) {
        ar << szCourseName << szTitle << szCopyOwner << szCopyYears << szText;
        ar << clrSide << clrTitle << clrServ << iSideWidth << clrTip << clrStep << clrTry << clrTrue << iCopyScope;
        ar << iFrame << iServHeight << iGlossWidth << iNoBottomNav << iSideOption << iTestCourse << iCopyToChapters
           << iHtmlEnc << iIndexBorder << iIndexBorder2 << iGlossBorder << iXmlEnc << iFrameless << iFramelessMode
           << iFramelessMode2 << iSideJs;
    } else {
        ar >> szCourseName >> szTitle >> szCopyOwner >> szCopyYears >> szText;
        ar >> clrSide >> clrTitle >> clrServ >> iSideWidth >> clrTip >> clrStep >> clrTry >> clrTrue >> iCopyScope;
        ar >> iFrame >> iServHeight >> iGlossWidth >> iNoBottomNav >> iSideOption >> iTestCourse >> iCopyToChapters
           >> iHtmlEnc >> iIndexBorder >> iIndexBorder2 >> iGlossBorder >> iXmlEnc >> iFrameless >> iFramelessMode
           >> iFramelessMode2 >> iSideJs;
    }
}

void cClassHead::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    CString name = szCourseName;
    // Works on a copy; szCourseName itself must stay on one line for the text record.
    name.Replace(kStoredBreak, u"\n");
    out->Format(u"------ %s -------\n\n%s\n%s\n", name, szText, szCopyOwner);
    if (iNoBottomNav > 0)
        AppendOnNewLine(*out, ResString(IDS_NO_BOTTOM_NAV));
    if (iTestCourse > 0)
        AppendOnNewLine(*out, ResString(IDS_TEST_COURSE));
}

BOOL cClassHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_TITLE_LABEL, szTitle});
    fields.push_back({IDS_COURSE_NAME_LABEL, szCourseName});
    fields.push_back({IDS_COPY_OWNER_LABEL, szCopyOwner});
    fields.push_back({IDS_COPY_YEARS_LABEL, szCopyYears});
    fields.push_back({IDS_TEXT_LABEL, szText});
    return TRUE;
}

void cClassHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    // Colours are written in hexadecimal and the other numbers in decimal, and the scan format in
    // ReadText has to match position by position. It starts at clrSide, because the type is not
    // among the numbers it takes.
    header.Format(u"*ELE %ld %x %x %x %ld %x %x %x %x %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", iType,
        clrSide, clrTitle, clrServ, iSideWidth, clrTip, clrStep, clrTry, clrTrue, iFrame, iServHeight, iGlossWidth,
        iNoBottomNav, iSideOption, iTestCourse, iCopyToChapters, iHtmlEnc, iIndexBorder, iIndexBorder2, iGlossBorder,
        iXmlEnc);
    // Older readers stop after the first 21 numbers; the frameless choices
    // are only written when they are in use.
    if (iFrameless > 0 || iSideJs > 0)
        header.AppendFormat(u" %d %d %d %d", iFrameless, iFramelessMode, iFramelessMode2, iSideJs);
    header += u"\n";
    WriteTextString(file, header);

    // The course name comes before the title here and in ReadText, the reverse of GetTextFields.
    WriteLineField(file, szCourseName);
    WriteLineField(file, szTitle);
    WriteLineField(file, szCopyOwner);
    WriteLineField(file, szCopyYears);

    WriteTextBlock(file, LastCrAsLf(szText));
}

int cClassHead::ReadText(FILE* file, CString& line)
{
    // A header may end before the four frameless and side-bar numbers, so the defaults are loaded
    // first; otherwise those numbers would start from whatever the element held before.
    LoadLayoutDefaults();
    ScanRecordNumbers(line, u"%x %x %x %d %x %x %x %x %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &clrSide,
        &clrTitle, &clrServ, &iSideWidth, &clrTip, &clrStep, &clrTry, &clrTrue, &iFrame, &iServHeight, &iGlossWidth,
        &iNoBottomNav, &iSideOption, &iTestCourse, &iCopyToChapters, &iHtmlEnc, &iIndexBorder, &iIndexBorder2,
        &iGlossBorder, &iXmlEnc, &iFrameless, &iFramelessMode, &iFramelessMode2, &iSideJs);

    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szCourseName);
    szTitle.Empty();
    status = ReadLineField(file, line, status, szTitle);
    szCopyOwner.Empty();
    status = ReadLineField(file, line, status, szCopyOwner);
    status = ReadLineField(file, line, status, szCopyYears);
    return ReadTextBlock(file, line, status, szText);
}

int cClassHead::TextPass(TextPassDlg* dlg)
{
    if (!RunTextPassStep(dlg, ResString(IDS_COPY_OWNER_LABEL), szCopyOwner))
        return TEXTPASS_CANCELLED;
    CString name = szCourseName;
    name.Replace(kStoredBreak, u"\r\n");
    if (!RunTextPassStep(dlg, ResString(IDS_COURSE_NAME_LABEL), name))
        return TEXTPASS_CANCELLED;
    name.Replace(u"\r\n", kStoredBreak);
    szCourseName = name;
    if (!RunTextPassStep(dlg, ResString(IDS_TEXT_LABEL), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cClassHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cClassHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

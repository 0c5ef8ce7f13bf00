/*
 * Keeps two texts of a test page, a script and a block of style rules, and moves them between
 * memory, the binary archive and the text project file. The text record is a header line, the
 * script, then the rules under a tag line, and reading relies on that order. LoadColorScripts
 * fills the same two strings from templates instead, and the edit pass hands them to the dialog
 * one after the other.
 */
#include "model/elements/cTstColors.h"

#include "model/elements/CourseFacts.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/CssText.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/TstRecordText.h"
#include "model/html/TemplateReader.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

LXR_IMPLEMENT_SERIAL(cTstColors, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_SCRIPT_PASS = 25309;
constexpr UINT IDS_COLOURS = 25320;
constexpr UINT IDS_STYLE_RULES = 25321;

constexpr const char16_t* kCssTag = u"*CSS";

// Files of older versions layered the matching and dragging pieces below
// the page; they now sit above it.
void RaiseOldLayers(CString& script)
{
    // Runs on each read of a text record. Only these exact spellings match, so a script already at
    // '15', or at some other value, stays as it is.
    script.Replace(u"var matchZindex1 = '0';", u"var matchZindex1 = '15';");
    script.Replace(u"var dragZindex1 = '5';", u"var dragZindex1 = '15';");
}

// Works on a copy, so the element keeps its own text. Lines starting with *ELE or *CSS go through
// GuardTagLines, because ReadText would take a *CSS line inside the script for the start of the
// rules.
void WriteBlock(FILE* file, const CString& text)
{
    CString block = text;
    block.Remove(u'\r');
    block.TrimRight();
    WriteTextString(file, GuardTagLines(block, {u"*ELE", kCssTag}) + u"\n");
}

// Reads a template of the program folder into `text`, lines ending in LF.
// False, with `text` untouched, when the file cannot be opened.
bool ReadTemplate(const CString& path, CString& text)
{
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    {
        // The byte order mark has to be checked before the first line is read. The inner block
        // ends the encoding scope before the file is closed.
        const InEncodingScope encoding(DetectBom(file));
        text.Empty();
        CString line;
        while (ReadTextLine(file, line) != RECORD_EOF) {
            line.Replace(u"\r\n", u"\n");
            text += line;
        }
    }
    std::fclose(file);
    return true;
}

void ReportMissing(const CString& path)
{
    CString format;
    format.LoadString(TemplateReader::IDS_TEMPLATE_MISSING);
    CString message;
    message.Format(FilterResString(format).GetString(), path);
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

cTstColors::cTstColors()
{
    iType = TSTCOLORS;
    iSave = 1;
}

// Both branches must list the fields in the same order after the base part, since the archive is
// read purely by position.
void cTstColors::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iTestLevel << szColorScript << szCss;
    else
        ar >> iTestLevel >> szColorScript >> szCss;
}

void cTstColors::GetPlainText(int, CString*, CTovrin1Doc*)
{
}

BOOL cTstColors::GetTextFields(cTextFieldArray&)
{
    return TRUE;
}

void cTstColors::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %d %d\n", iType, iTestLevel);
    WriteTextString(file, header);
    if (!szColorScript.IsEmpty())
        WriteBlock(file, szColorScript);
    // With an empty script the tag follows the header directly, and the reading loop then runs
    // zero times.
    if (!szCss.IsEmpty()) {
        WriteTextString(file, CString(kCssTag) + u"\n");
        WriteBlock(file, szCss);
    }
}

// Expects the header in `line`. On return `line` holds the line that stopped the reading and the
// result is its status, so the caller can go on from there.
int cTstColors::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%d", &iTestLevel);
    int status = ReadTextLine(file, line);
    szColorScript.Empty();
    while (!AtRecordEnd(status, line) && !LineStartsWith(line, kCssTag)) {
        // The line still carries its line end, so none is added.
        szColorScript += line;
        status = ReadTextLine(file, line);
    }
    RaiseOldLayers(szColorScript);
    szColorScript.TrimRight();

    if (status != RECORD_EOF && LineStartsWith(line, kCssTag)) {
        status = ReadOneText(file, line, szCss);
        szCss.TrimRight();
    }
    return status;
}

void cTstColors::LoadColorScripts(CTovrin1Doc* doc)
{
    if (!doc)
        return;
    const bool rtl = IsRightToLeftCourse(doc);
    const CString scriptPath = CourseProgramFolder(doc) + u"css/colors1.js";
    if (!ReadTemplate(scriptPath, szColorScript))
        ReportMissing(scriptPath);
    const CString cssPath = CourseProgramFolder(doc) + u"css/colors2.js";
    // Only freshly read rules are mirrored. After a failed read the old text is still there, and
    // mirroring it could turn rules round that were mirrored before.
    if (!ReadTemplate(cssPath, szCss))
        ReportMissing(cssPath);
    else if (rtl)
        szCss = MirrorCssRtl(szCss, 1);
}

int cTstColors::SpellCheck(TextPassDlg*, CTovrin1Doc*, CString)
{
    return TEXTPASS_DONE;
}

int cTstColors::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    // A cancel at the script skips the step for the rules.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_SCRIPT_PASS), szColorScript)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_COLOURS) + u" " + ResString(IDS_STYLE_RULES), szCss))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

/*
 * Keeps the course's test-server settings and moves them between memory, the binary archive, a
 * text record and a plain-text listing. Serialize handles the archive, while WriteText and
 * ReadText form a pair for the text record: a header of numbers, one line with the script
 * addresses, then the settings text. The two addresses share that line with a '|' between them, so
 * a change to one side of the pair needs the same change on the other. UsesTestServer decides the
 * grading line of the listing.
 */
#include "model/elements/cTestInfo.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/TstRecordText.h"
#include "model/html/LinkAddress.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTestInfo, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_SCRIPT = 14651;
constexpr UINT IDS_SETTINGS = 14652;
constexpr UINT IDS_GRADED_IN_BROWSER = 14653;
constexpr UINT IDS_GRADED_ON_SERVER = 14654;
constexpr UINT IDS_SCRIPT2 = 16675;
} // namespace

cTestInfo::cTestInfo()
{
    iType = TESTINFO;
    iSave = 1;
}

bool cTestInfo::UsesTestServer() const
{
    return OwnServerInUse(iReportKind, iServer);
}

CString cTestInfo::ScriptAddress() const
{
    return SafeLinkAddress(szScriptUrl);
}

void cTestInfo::Serialize(CArchive& ar)
{
    // The archive holds bare values, so both chains must name the fields in the same order.
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iServer << iReportKind << iStoreOptions << iRadio << iValue5 << iServerMode << szScriptUrl << szText
           << szScriptUrl2;
    else
        ar >> iServer >> iReportKind >> iStoreOptions >> iRadio >> iValue5 >> iServerMode >> szScriptUrl >> szText
            >> szScriptUrl2;
}

void cTestInfo::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    CString& text = *out;
    text.Format(u"%s: %s\n%s: %s", ResString(IDS_SCRIPT), szScriptUrl, ResString(IDS_SETTINGS), szText);
    if (!szScriptUrl2.IsEmpty())
        text += u"\n" + ResString(IDS_SCRIPT2) + u" " + szScriptUrl2;
    text.Remove(u'\r');
    EndLine(text);
    // A learning-management target keeps iServer at 1 in the record, yet its
    // tests are graded in the page like those of a course without a server.
    text += ResString(UsesTestServer() ? IDS_GRADED_ON_SERVER : IDS_GRADED_IN_BROWSER);
    EndLine(text);
}

void cTestInfo::WriteText(FILE* file) const
{
    // With any other value of iSave nothing is written, not even the header.
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %ld %ld %ld %ld\n", iType, iServer, iReportKind, iStoreOptions, iRadio, iValue5,
        iServerMode);
    WriteTextString(file, header);
    CString script = WithoutLineEnd(szScriptUrl);
    if (!szScriptUrl2.IsEmpty())
        script += u"|" + WithoutLineEnd(szScriptUrl2);
    WriteLineField(file, script);
    WriteTextBlock(file, szText);
}

int cTestInfo::ReadText(FILE* file, CString& line)
{
    // Cleared first so that a header without the sixth number gives 0 and not the value held
    // before.
    iServerMode = 0;
    ScanRecordNumbers(line, u"%ld %ld %ld %ld %ld %ld", &iServer, &iReportKind, &iStoreOptions, &iRadio, &iValue5,
        &iServerMode);
    int status = ReadTextLine(file, line);
    CString script;
    if (!AtRecordEnd(status, line)) {
        status = ReadLineField(file, line, status, script);
        // The first '|' splits the line: "a.exe | b.exe" has its bar at 6, which gives "a.exe" and
        // "b.exe" once trimmed. Without a bar the second address is emptied. A record that ends
        // right after its header leaves both as they were.
        const int bar = script.Find(u'|');
        szScriptUrl = bar < 0 ? script : script.Left(bar);
        szScriptUrl.TrimRight();
        szScriptUrl2 = bar < 0 ? CString() : script.Mid(bar + 1);
        szScriptUrl2.Trim();
    }
    return ReadTextBlock(file, line, status, szText);
}

int cTestInfo::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    // The settings text alone is passed; the script addresses are not offered.
    return RunTextPassStep(dlg, prefix + ResString(IDS_SETTINGS), szText) ? TEXTPASS_DONE : TEXTPASS_CANCELLED;
}

int cTestInfo::EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix)
{
    return SpellCheck(dlg, doc, prefix);
}

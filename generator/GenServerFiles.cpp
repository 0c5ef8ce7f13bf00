// The files the course's test server reads from the site's test/ folder:
// the course's test list (first line, one line per test, the certificate
// line), the server's copy of the course settings (<course id>.tin), the
// registration settings, the side-bar and menu markup of frameless courses,
// and each test's definition file.
//
// The list's first line is the report password and register.txt holds the
// course password: both stay in the formats the server reads, so test/ must
// not be served by the web server.

#include "document/CTovrin1Doc.h"
#include "document/project/ProjectMessages.h"
#include "generator/GenStrings.h"
#include "generator/TestPage.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cCertif.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cElem.h"
#include "model/elements/cFont.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTxtList.h"
#include "model/elements/cVersion.h"
#include "model/text/EncodingScope.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

constexpr UINT IDS_NO_TEST_FOLDER = 14689;
constexpr UINT IDS_NO_ERRORS_FILE = 14819;
// The profile's display number that marks the test list for the server.
constexpr int kShowScorm = 2;

bool ServerSettingsOn(const GenRunState& gen)
{
    return OwnServerInUse(gen.iReportMode, gen.iSst);
}

CString ListName(const CTovrin1Doc& doc)
{
    return u"test/" + doc.szCourseName + u".lst";
}

// The list is built whole in the run's private folder and takes its place
// once, at the end of the run: a kill or a full disk leaves the old list or
// the new one.
CString ListBuffer(const CTovrin1Doc& doc)
{
    return doc.RunBuffer(doc.szCourseName + u".lst");
}

CString SettingsName(const CTovrin1Doc& doc)
{
    return u"test/" + doc.szCourseName + u".tin";
}

// Blanks and line breaks would shift the server's blank-separated fields.
CString ListField(const CString& text)
{
    CString field;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c == u'%')
            field += u"%25";
        else if (c == u' ')
            field += u"%20";
        else if (c == u'\t')
            field += u"%09";
        else if (c == u'\n')
            field += u"%0A";
        else if (c == u'\r')
            field += u"%0D";
        else
            field += c;
    }
    return field;
}

// A whole file in UTF-8 without a mark; -1 after message 14501.
int WriteUtf8File(CTovrin1Doc& doc, const CString& name, const CString& text)
{
    FILE* file = doc.OpenRunFile(name, "wb");
    if (!file)
        return -1;
    {
        OutEncodingScope utf8(ENC_UTF8);
        WriteTextString(file, text);
    }
    return doc.CloseRunFile(file, name);
}

} // namespace

int CTovrin1Doc::GenServerSettings(cElem* elem)
{
    if (!ServerSettingsOn(gen) || !elem)
        return 0;
    if (!gen.fpSettings) {
        // A settings file that could not be made is not tried again.
        if (gen.iFailed)
            return -1;
        // The folder, the error texts and the list's first line come first.
        if (!IsFolder(u"test") && !CreateDirectory(u"test")) {
            ReportResString(IDS_NO_TEST_FOLDER, MB_ICONWARNING);
        } else {
            const CString errors = szProgDir + u"errors.txt";
            if (!PathExists(errors))
                ReportResString(IDS_NO_ERRORS_FILE, MB_ICONWARNING);
            else if (!PathExists(u"test/errors.txt"))
                CopyFile(errors, u"test/errors.txt", TRUE);
            FILE* list = OpenRunFile(ListBuffer(*this), "wb");
            if (list) {
                CString first = p_regInfo ? p_regInfo->rep_pw : CString();
                first.Trim();
                if (lmsProf.iLmsDisplay == kShowScorm)
                    first += u"| showscorm";
                {
                    OutEncodingScope site(iHtmlEnc);
                    WriteBom(list, iHtmlEnc);
                    WriteTextString(list, first + u"\n");
                }
                CloseRunFile(list, ListBuffer(*this));
            }
        }
        gen.fpSettings = OpenRunFile(SettingsName(*this), "wb");
        if (!gen.fpSettings)
            return -1;
        cVersion version;
        version.SetText(LoadResString(IDS_VERSION));
        OutEncodingScope utf8(ENC_UTF8);
        version.WriteText(gen.fpSettings);
    }
    OutEncodingScope utf8(ENC_UTF8);
    switch (elem->GetType()) {
    case CSS:
        cssGen.WriteText(gen.fpSettings);
        break;
    case FONT:
        if (p_font)
            p_font->WriteText(gen.fpSettings);
        break;
    case REGINFO: {
        auto* reg = static_cast<cRegInfo*>(elem);
        if (const cClassHead* head = CourseHead()) {
            reg->iSrvOpt1 = head->iNoBottomNav;
            reg->iSrvOpt2 = head->iTestCourse;
            reg->iSrvOpt3 = head->iFrameless;
            reg->iSrvOpt5 = head->iSideJs;
        }
        if (p_txtList)
            reg->iSrvOpt4 = p_txtList->iTxtFlags;
        const CString name = u"test/register.txt";
        FILE* file = OpenRunFile(name, "wb");
        if (!file)
            return -1;
        WriteBom(file, ENC_UTF8);
        reg->WriteText(file);
        return CloseRunFile(file, name);
    }
    default:
        elem->WriteText(gen.fpSettings);
        break;
    }
    return 0;
}

int CTovrin1Doc::GenServerFiles()
{
    if (!ServerSettingsOn(gen))
        return 0;
    const CString buffer = ListBuffer(*this);
    if (PathExists(buffer)) {
        if (p_certif && p_certif->iLastTest > 0) {
            FILE* list = OpenRunFile(buffer, "ab");
            if (!list)
                return -1;
            {
                OutEncodingScope utf8(ENC_UTF8);
                WriteTextString(list, u"cert_sst.txt\n");
            }
            if (CloseRunFile(list, buffer) < 0)
                return -1;
        }
        const bool placed = CopyFile(buffer, ListName(*this), FALSE) != FALSE;
        const DWORD error = GetLastError();
        DeleteFile(buffer);
        if (!placed) {
            RunFileFailed(ListName(*this), error);
            return -1;
        }
    }
    if (gen.iFrameless == 1) {
        if (WriteUtf8File(*this, u"test/side.htm", gen.szSideHtml) < 0)
            return -1;
        if (WriteUtf8File(*this, u"test/menu.htm", gen.szMenuHtml) < 0)
            return -1;
    }
    return 0;
}

int AppendTestListLine(CTovrin1Doc& doc, const TestFacts& test, const CString& pass, int passIsSst,
                       const CString& fail, int failIsSst)
{
    const CString name = ListBuffer(doc);
    FILE* list = doc.OpenRunFile(name, "ab");
    if (!list)
        return -1;
    CString line;
    line.Format(u"%s.txt %s %ld %s %ld %s %ld\n", test.serverName, ListField(doc.gen.szPrevLink),
                static_cast<long>(doc.gen.iPrevIsSst), ListField(pass), static_cast<long>(passIsSst),
                ListField(fail), static_cast<long>(failIsSst));
    {
        OutEncodingScope utf8(ENC_UTF8);
        WriteTextString(list, line);
    }
    return doc.CloseRunFile(list, name);
}

FILE* OpenTestDefinition(CTovrin1Doc& doc, const TestFacts& test)
{
    const CString name = u"test/" + test.serverName + u".tst";
    FILE* file = doc.OpenRunFile(name, "wb");
    if (!file)
        return nullptr;
    const GenRunState& gen = doc.gen;
    const bool inSequence = test.head->iPlacement == 1 || gen.iTestOnly || gen.iChapTestFlag[doc.iGenChap];
    const auto position = [inSequence](int value) { return inSequence ? value : -1; };
    testServerRecord record;
    record.r[0] = position(gen.iCoursePageNo);
    record.r[1] = position(gen.iItemNo);
    record.r[2] = position(gen.iChapPageNo);
    record.r[3] = position(gen.iChapItemNo);
    record.r[4] = position(gen.iChapPageTotal);
    record.r[5] = position(gen.iChapItemTotal);
    record.r[6] = doc.iGenChap;
    record.iTstNum = gen.iTestNum;
    OutEncodingScope utf8(ENC_UTF8);
    test.head->WriteText(file, &record);
    if (cTstColors* colors = test.colors ? test.colors : doc.p_tstColors)
        colors->WriteText(file);
    if (cTstPts* points = test.testPoints ? test.testPoints : doc.p_tstPts)
        points->WriteText(file);
    return file;
}

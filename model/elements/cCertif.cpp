/*
 * Holds a course's certificate settings: when it is offered, what it shows and the texts that go
 * with it. The constructor fills them with defaults, which the archive or a text record can then
 * replace. The plain-text listing depends on more than these settings, as it also asks the
 * course's test server entry how results are reported. The archive and the text record keep the
 * strings in different orders, so a change to one format cannot simply be copied to the other.
 */
#include "model/elements/cCertif.h"

#include "model/elements/CourseFacts.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReadJoinedLines.h"
#include "model/elements/ReportMode.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cTestInfo.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

#include <initializer_list>
#include <utility>

LXR_IMPLEMENT_SERIAL(cCertif, cElem, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_CERTIFICATE = 16700;
constexpr UINT IDS_AFTER_LAST_TEST = 16702;
constexpr UINT IDS_AFTER_TESTS = 16703;
constexpr UINT IDS_MASTER_TITLE = 16707;
constexpr UINT IDS_MASTER_TITLE_DEFAULT = 16708;
constexpr UINT IDS_MASTER_ACT = 16709;
constexpr UINT IDS_MASTER_ACT_DEFAULT = 16710;
constexpr UINT IDS_COMP_TITLE = 16712;
constexpr UINT IDS_COMP_TITLE_DEFAULT = 16713;
constexpr UINT IDS_COMP_ACT = 16714;
constexpr UINT IDS_COMP_ACT_DEFAULT = 16715;
constexpr UINT IDS_SHOW_DATE = 16718;
constexpr UINT IDS_CERT_SHOW_SCORE = 16719;
constexpr UINT IDS_SCORE_PERCENT = 16720;
constexpr UINT IDS_SCORE_COUNT = 16721;
constexpr UINT IDS_CERT_LINK = 16722;
constexpr UINT IDS_CERT_LINK_DEFAULT = 16723;
constexpr UINT IDS_COMPLETION = 16770;
constexpr UINT IDS_CERT_ALERT = 16771;
constexpr UINT IDS_LATEST_SCORE = 25255;
constexpr UINT IDS_BEST_SCORE = 25256;

void AddLine(CString& out, const CString& text)
{
    out += text;
    out += u'\n';
}

} // namespace

cCertif::cCertif()
{
    iType = CERTIF;
    iSave = 1;
    SetDefaults();
}

// The default texts come from string resources, while the numbers are fixed here. With iLastTest
// at 0 the certificate is off, and GetPlainText gives an empty text.
void cCertif::SetDefaults()
{
    iLastTest = 0;
    iBestFirst = 0;
    iShowScore = 1;
    iShowDate = 1;
    iUseTitle = 0;
    iCertMode = 0;
    fCertPerc = 80.0f;
    master_title = ResString(IDS_MASTER_TITLE_DEFAULT);
    master_act = ResString(IDS_MASTER_ACT_DEFAULT);
    comp_title = ResString(IDS_COMP_TITLE_DEFAULT);
    comp_act = ResString(IDS_COMP_ACT_DEFAULT);
    szCertServer.Empty();
    szCertLink = ResString(IDS_CERT_LINK_DEFAULT);
    szCertAlert = ResString(IDS_CERT_ALERT);
}

void cCertif::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << iLastTest << iBestFirst << iShowScore << iShowDate << iUseTitle << iCertMode << fCertPerc;
        // Here szCertServer precedes szCertLink; WriteText and ReadText have them the other way
        // round.
        ar << master_title << master_act << comp_title << comp_act << szCertServer << szCertLink << szCertAlert;
    } else {
        ar >> iLastTest >> iBestFirst >> iShowScore >> iShowDate >> iUseTitle >> iCertMode >> fCertPerc;
        ar >> master_title >> master_act >> comp_title >> comp_act >> szCertServer >> szCertLink >> szCertAlert;
    }
}

// The result is emptied before the early return, so a caller never sees old text when there is
// nothing to list. The two activity texts, the pass percentage and iUseTitle are not listed.
void cCertif::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (!out)
        return;
    out->Empty();
    const cTestInfo* server = CourseTestServer(doc);
    // A course without a test server entry counts as having the server off and no reporting.
    const int serverOn = server ? server->iServer : 0;
    const int reportKind = server ? server->iReportKind : kReportNone;
    // A target that launches each test in its own session shows no
    // certificate settings at all.
    if (ReportsBySession(reportKind) || iLastTest <= 0)
        return;

    AddLine(*out, ResString(IDS_CERTIFICATE));
    // Only 1 means after the last test; any higher value takes the other wording.
    AddLine(*out, ResString(iLastTest == 1 ? IDS_AFTER_LAST_TEST : IDS_AFTER_TESTS));
    AddLine(*out, ResString(iBestFirst == 0 ? IDS_LATEST_SCORE : IDS_BEST_SCORE));
    AddLine(*out, ResString(IDS_MASTER_TITLE) + u": " + master_title);
    // The mode selects one of two blocks: zero or below lists the alert text, anything above lists
    // the completion title.
    if (iCertMode <= 0) {
        AddLine(*out, ResString(IDS_CERT_ALERT));
        AddLine(*out, szCertAlert);
    } else {
        AddLine(*out, ResString(IDS_COMPLETION));
        AddLine(*out, ResString(IDS_COMP_TITLE) + u": " + comp_title);
    }
    // At 0 the score line is left out, 1 gives the percentage wording and any higher value the
    // count wording.
    if (iShowScore > 0)
        AddLine(*out, ResString(IDS_CERT_SHOW_SCORE) + u": " + ResString(iShowScore == 1 ? IDS_SCORE_PERCENT : IDS_SCORE_COUNT));
    if (iShowDate > 0)
        AddLine(*out, ResString(IDS_SHOW_DATE));
    if (OffersRequestLink(reportKind, serverOn))
        AddLine(*out, ResString(IDS_CERT_LINK) + u": " + szCertLink);
    if (serverOn > 0 && !szCertServer.IsEmpty())
        AddLine(*out, szCertServer);
}

void cCertif::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    // With the defaults, the numbers after the type are 0 0 1 1 0 0 80.000000. ReadText scans them
    // in this order.
    header.Format(u"*ELE %ld %ld %ld %ld %ld %ld %ld %f\n", iType, iLastTest, iBestFirst, iShowScore, iShowDate,
        iUseTitle, iCertMode, fCertPerc);
    WriteTextString(file, header);
    // The alert must stay last, because ReadText joins whatever lines remain into it; a string
    // written after it would be read as part of the alert.
    for (const CString* text : {&master_title, &master_act, &comp_title, &comp_act, &szCertLink, &szCertServer,
             &szCertAlert})
        WriteLineField(file, *text);
}

int cCertif::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%ld %ld %ld %ld %ld %ld %f", &iLastTest, &iBestFirst, &iShowScore, &iShowDate,
        &iUseTitle, &iCertMode, &fCertPerc);
    int status = ReadTextLine(file, line);
    for (CString* text : {&master_title, &master_act, &comp_title, &comp_act, &szCertLink})
        status = ReadLineField(file, line, status, *text);
    // Cleared first, so that a record ending before this line does not keep an earlier server.
    szCertServer.Empty();
    status = ReadLineField(file, line, status, szCertServer);
    return ReadJoinedLines(file, line, status, szCertAlert);
}

// The table holds pointers to the members, so each step works on the setting itself, in the order
// listed. A cancelled step ends the pass at once, and nothing here restores the texts of the steps
// before it. szCertServer is not among the texts offered.
int cCertif::TextPass(TextPassDlg* dlg)
{
    const std::pair<UINT, CString*> texts[] = {
        {IDS_MASTER_TITLE, &master_title},
        {IDS_MASTER_ACT, &master_act},
        {IDS_COMP_TITLE, &comp_title},
        {IDS_COMP_ACT, &comp_act},
        {IDS_CERT_LINK, &szCertLink},
        {IDS_CERT_ALERT, &szCertAlert},
    };
    for (const auto& [label, text] : texts)
        if (!RunTextPassStep(dlg, ResString(label), *text))
            return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cCertif::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cCertif::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

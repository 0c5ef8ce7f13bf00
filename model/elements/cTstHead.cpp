/*
 * Holds a test's heading text, its options and the look of its link, and converts them to and from
 * the archive, the text record and a readable summary. The text record is positional: a header of
 * numbers, the heading, then an optional link block and an optional score instructions block, in
 * that order. WriteText leaves out a block that has nothing to say, and ReadText puts the defaults
 * in its place, so the two must agree on them. The summary also asks the course for its
 * certificate and test server settings and prints just the options that matter there.
 */
#include "model/elements/cTstHead.h"

#include "model/elements/CourseFacts.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/TstRecordText.h"
#include "model/elements/cTestInfo.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTstHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_STORE_ANSWERS = 1130;
constexpr UINT IDS_HEADING_PASS = 5001;
constexpr UINT IDS_ATTEMPTS = 5616;
constexpr UINT IDS_SCORE_INST = 5636;
constexpr UINT IDS_HEADING_FIELD = 14548;
constexpr UINT IDS_TEST = 14715;
constexpr UINT IDS_MASTERY = 15823;
constexpr UINT IDS_COUNT_SHOWN = 16683;
constexpr UINT IDS_SHOW_WRONG = 17388;
constexpr UINT IDS_TEST_SHOW_SCORE = 17389;
constexpr UINT IDS_FEEDBACK_NONE = 17390;
constexpr UINT IDS_FEEDBACK_QUESTION = 17391;
constexpr UINT IDS_FEEDBACK_ANSWER = 17392;
constexpr UINT IDS_QANUM = 17393;
constexpr UINT IDS_TESTFLAG1 = 17395;
constexpr UINT IDS_STORE_TIME = 23915;
constexpr UINT IDS_NO_CERTIF = 25101;
constexpr UINT IDS_NO_REPORT = 25102;
constexpr UINT IDS_CERTIF = 25103;
constexpr UINT IDS_REPORT = 25104;
constexpr UINT IDS_STORE_COURSE = 25105;
constexpr UINT IDS_STORE_NONE = 25108;
constexpr UINT IDS_LINK_IMAGE = 25267;
constexpr UINT IDS_LINK_TEXT = 25269;

// Must equal the initial value of clrLink in the class. WriteText may leave out the link block at
// this colour, and ReadText then restores it from here.
constexpr COLORREF kDefaultLinkColour = 0xFFFFFF;
constexpr const char16_t* kImageLinkTag = u"*IMAGELINK";
constexpr const char16_t* kScoreInstTag = u"*SCOREINST";

bool IsBlockTag(const CString& line)
{
    return LineStartsWith(line, kImageLinkTag) || LineStartsWith(line, kScoreInstTag);
}

// A multi-line text read up to the next header or score instructions: each
// line followed by CR LF, trailing white space trimmed.
int ReadLinesUntilScoreInst(FILE* file, CString& line, int status, CString& text)
{
    // `status` must belong to the line passed in. The text is appended to, so the caller empties
    // it first.
    while (!AtRecordEnd(status, line) && !LineStartsWith(line, kScoreInstTag)) {
        text += WithoutLineEnd(line) + u"\r\n";
        status = ReadTextLine(file, line);
    }
    text.TrimRight();
    return status;
}

// Values out of range become 0, not the nearest bound: 2 and -1 both give 0.
int ZeroOrOne(int value)
{
    return value == 0 || value == 1 ? value : 0;
}
} // namespace

cTstHead::cTstHead()
{
    iType = TSTHEAD;
    iSave = 1;
}

// The two branches mirror each other field by field; a field added to one must be added at the
// same place in the other.
void cTstHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << szText << iPlacement << iSurvey;
        ar << iMastery << iCountShown << iOmitWrong << iOmitScore << iFeedback << iQANum << iTestFlag1 << iTestFlag2
           << iTestFlag3 << iTestFlag4 << iCertif << iReport << iStore << iAttemptLim;
        ar << iLinkFlag << clrLink << iTextLink;
        ar << szLinkImage << szLinkImage2 << szLinkText << szLinkText2 << szScoreInst;
    } else {
        ar >> szText >> iPlacement >> iSurvey;
        ar >> iMastery >> iCountShown >> iOmitWrong >> iOmitScore >> iFeedback >> iQANum >> iTestFlag1 >> iTestFlag2
            >> iTestFlag3 >> iTestFlag4 >> iCertif >> iReport >> iStore >> iAttemptLim;
        ar >> iLinkFlag >> clrLink >> iTextLink;
        ar >> szLinkImage >> szLinkImage2 >> szLinkText >> szLinkText2 >> szScoreInst;
    }
}

void cTstHead::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (!out)
        return;
    CString& text = *out;
    // Format replaces what `out` held; the later lines append.
    text.Format(u"%s: %s\n", ResString(IDS_TEST), szText);
    // A mastery of 0 is printed; only a negative value counts as not set.
    if (iMastery > -1)
        text.AppendFormat(u"%s%d\n", ResString(IDS_MASTERY), iMastery);
    if (iCountShown > 0)
        text.AppendFormat(u"%s %d\n", ResString(IDS_COUNT_SHOWN), iCountShown);
    if (iOmitWrong == 0)
        AppendLine(text, ResString(IDS_SHOW_WRONG));
    if (iOmitScore == 0)
        AppendLine(text, ResString(IDS_TEST_SHOW_SCORE));
    // A value other than 0 or 1 is shown as feedback per answer.
    AppendLine(text, ResString(iFeedback == 0 ? IDS_FEEDBACK_NONE
                               : iFeedback == 1 ? IDS_FEEDBACK_QUESTION
                                                : IDS_FEEDBACK_ANSWER));
    // These options print only when there is feedback. The four flag labels have consecutive ids,
    // so iTestFlag3 at 1 prints string 17395 + 2 = 17397.
    if (iFeedback != 0) {
        const int flags[] = {iQANum, iTestFlag1, iTestFlag2, iTestFlag3, iTestFlag4};
        const UINT labels[] = {IDS_QANUM, IDS_TESTFLAG1, IDS_TESTFLAG1 + 1, IDS_TESTFLAG1 + 2, IDS_TESTFLAG1 + 3};
        for (int i = 0; i < 5; ++i)
            if (flags[i] == 1)
                AppendLine(text, ResString(labels[i]));
    }
    if (CourseHasCertificate(doc))
        AppendLine(text, ResString(iCertif == 0 ? IDS_NO_CERTIF : IDS_CERTIF));

    const cTestInfo* server = CourseTestServer(doc);
    // False without a server, so the later blocks that test this flag may use `server` without a
    // null check of their own.
    const bool serverInUse = server && server->UsesTestServer();
    // The report line is for courses with a test server in use and for those that report to an
    // LMS; the storage and attempt lines below need the test server.
    if (server && (serverInUse || ReportsToLms(server->iReportKind)))
        AppendLine(text, ResString(iReport == 0 ? IDS_NO_REPORT : IDS_REPORT));
    if (serverInUse && server->iStoreOptions > 0) {
        const int options = server->iStoreOptions;
        // Store 0 follows the course, so its details come from the server options: 1 prints
        // answers and time, 2 answers, 3 time. Stores 2 to 4 name their details themselves, and an
        // unknown value prints nothing.
        switch (iStore) {
        case 0:
            AppendLine(text, ResString(IDS_STORE_COURSE));
            if (options == 1 || options == 2)
                AppendLine(text, ResString(IDS_STORE_ANSWERS));
            if (options == 1 || options == 3)
                AppendLine(text, ResString(IDS_STORE_TIME));
            break;
        case 1:
            AppendLine(text, ResString(IDS_STORE_NONE));
            break;
        case 2:
            AppendLine(text, ResString(IDS_STORE_ANSWERS));
            AppendLine(text, ResString(IDS_STORE_TIME));
            break;
        case 3:
            AppendLine(text, ResString(IDS_STORE_ANSWERS));
            break;
        case 4:
            AppendLine(text, ResString(IDS_STORE_TIME));
            break;
        default:
            break;
        }
    }
    if (serverInUse && iAttemptLim > 0) {
        text += ResString(IDS_ATTEMPTS);
        text.AppendFormat(u"%d\n", iAttemptLim);
    }
    // Everything below, score instructions included, is left out unless the placement is 0.
    if (iPlacement != 0)
        return;
    if (iTextLink == 0) {
        for (const CString* image : {&szLinkImage, &szLinkImage2})
            if (!image->IsEmpty())
                AppendLine(text, ResString(IDS_LINK_IMAGE) + *image);
    } else if (!szLinkText.IsEmpty()) {
        AppendLine(text, ResString(IDS_LINK_TEXT) + szLinkText);
    }
    // Depends on the layout flag, not on iTextLink, so this text can also follow the pictures.
    if (iLinkFlag == 1 && !szLinkText2.IsEmpty())
        AppendLine(text, ResString(IDS_LINK_TEXT) + szLinkText2);
    if (!szScoreInst.IsEmpty())
        AppendLine(text, ResString(IDS_SCORE_INST) + szScoreInst);
}

BOOL cTstHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_HEADING_FIELD, szText});
    return TRUE;
}

void cTstHead::WriteText(FILE* file) const
{
    WriteText(file, nullptr);
}

// Writes header, heading, link block and score block in the order ReadText expects. The trimming
// is done on copies, so the object is unchanged.
void cTstHead::WriteText(FILE* file, const testServerRecord* rec) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", iType, iPlacement, iSurvey, iMastery,
        iCountShown, iOmitWrong, iOmitScore, iFeedback, iQANum, iTestFlag1, iTestFlag2, iTestFlag3, iTestFlag4);
    // Six run numbers go in before iCertif, which moves the last four settings from places 13 to
    // 16 to places 19 to 22. ReadText scans the form without them.
    if (rec)
        header.AppendFormat(u" %ld %ld %ld %ld %ld %ld", rec->r[0], rec->r[1], rec->r[2], rec->r[3], rec->r[4],
            rec->r[5]);
    header.AppendFormat(u" %ld %ld %ld %ld", iCertif, iReport, iStore, iAttemptLim);
    // The test number is written counted from 0, so test 1 becomes 0.
    if (rec)
        header.AppendFormat(u" %ld %ld", rec->r[6], rec->iTstNum - 1);
    header += u"\n";
    WriteTextString(file, header);
    // Every block tag starts with '*': a text line that does too is written
    // with a leading blank so that it cannot end the text early.
    WriteTextBlock(file, szText, u"*");

    const CString linkImage = CString(szLinkImage).Trim();
    const CString linkImage2 = CString(szLinkImage2).Trim();
    const CString linkText = CString(szLinkText).Trim();
    const CString linkText2 = CString(szLinkText2).Trim();
    // If all of these are at their defaults the block is left out. A new link setting must be
    // added to this test, or a head that differs in it alone would lose it.
    if (!linkImage.IsEmpty() || !linkImage2.IsEmpty() || !linkText.IsEmpty() || !linkText2.IsEmpty()
        || iLinkFlag > 0 || iTextLink > 0 || clrLink != kDefaultLinkColour) {
        CString block;
        block.Format(u"%s %ld %ld %ld\n", kImageLinkTag, iLinkFlag, iTextLink, clrLink);
        WriteTextString(file, block);
        WriteLineField(file, linkImage);
        WriteLineField(file, linkImage2);
        WriteLineField(file, linkText);
        // Only this field gets the guard for lines starting with '*'. It may run over several
        // lines and is read up to a tag, while the three before it are read as one field each.
        WriteLineField(file, linkText2, u"*");
    }

    // Trimmed on the right only, so leading blanks of the instructions survive.
    const CString scoreInst = CString(szScoreInst).TrimRight();
    if (!scoreInst.IsEmpty()) {
        WriteTextString(file, CString(kScoreInstTag) + u"\n");
        WriteLineField(file, scoreInst);
    }
}

// Starts with the header in `line` and returns with the line that ended the record and its status.
// The scan order must match the header WriteText builds without run numbers.
int cTstHead::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &iPlacement,
        &iSurvey, &iMastery, &iCountShown, &iOmitWrong, &iOmitScore, &iFeedback, &iQANum, &iTestFlag1,
        &iTestFlag2, &iTestFlag3, &iTestFlag4, &iCertif, &iReport, &iStore, &iAttemptLim);

    int status = ReadTextLine(file, line);
    szText.Empty();
    while (!AtRecordEnd(status, line) && !IsBlockTag(line)) {
        // Line ends are dropped and nothing is put between the lines: "AB" and "CD" are joined to
        // "ABCD".
        szText += WithoutLineEnd(line);
        status = ReadTextLine(file, line);
    }

    // The link block is optional, so the defaults are set first; otherwise an object read a second
    // time would keep its old link settings.
    szLinkImage.Empty();
    szLinkImage2.Empty();
    szLinkText.Empty();
    szLinkText2.Empty();
    iLinkFlag = 0;
    iTextLink = 0;
    clrLink = kDefaultLinkColour;
    if (status != RECORD_EOF && LineStartsWith(line, kImageLinkTag)) {
        // 10 is the length of *IMAGELINK; the offset has to change with the tag.
        ScanFormat(line.GetString() + 10, u"%ld %ld %ld", &iLinkFlag, &iTextLink, &clrLink);
        iLinkFlag = ZeroOrOne(iLinkFlag);
        iTextLink = ZeroOrOne(iTextLink);
        status = ReadTextLine(file, line);
        // Checked before each field, so a short block leaves the remaining fields empty and does
        // not swallow the score tag or the next header as a link text.
        for (CString* field : {&szLinkImage, &szLinkImage2, &szLinkText}) {
            if (AtRecordEnd(status, line) || LineStartsWith(line, kScoreInstTag))
                break;
            status = ReadLineField(file, line, status, *field);
        }
        // After an early stop above this returns at once, since the same line ends it too.
        status = ReadLinesUntilScoreInst(file, line, status, szLinkText2);
    }

    szScoreInst.Empty();
    if (status != RECORD_EOF && LineStartsWith(line, kScoreInstTag)) {
        status = ReadTextLine(file, line);
        // The last block of the record, so only the record's end stops it. Each line gets CR LF,
        // and the trim removes the last one.
        while (!AtRecordEnd(status, line)) {
            szScoreInst += WithoutLineEnd(line) + u"\r\n";
            status = ReadTextLine(file, line);
        }
        szScoreInst.TrimRight();
    }
    return status;
}

// Shared by both passes. The first cancelled step ends the pass; the two link texts appear under
// the same label.
int cTstHead::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_HEADING_PASS), szText)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_LINK_TEXT), szLinkText)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_LINK_TEXT), szLinkText2)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_SCORE_INST), szScoreInst))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cTstHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cTstHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

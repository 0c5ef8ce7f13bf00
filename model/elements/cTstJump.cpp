/*
 * Keeps a test's time limit and the targets for a passed and a failed test, and carries them
 * through the archive, the text record, a readable summary and the edit pass. A target is a choice
 * number, with a text of its own for the custom choice. The archive and the text record list the
 * fields in different orders, so each reader fits only its own writer.
 */
#include "model/elements/cTstJump.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/TstRecordText.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTstJump, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_PASS_FIRST = 11500;
constexpr UINT IDS_FAIL_FIRST = 11507;
constexpr UINT IDS_TIME_LIMIT = 16686;
constexpr UINT IDS_MINUTES = 16687;
constexpr UINT IDS_IF_PASSED = 16750;
constexpr UINT IDS_IF_FAILED = 16751;
constexpr UINT IDS_PASS_NEW_WINDOW = 16762;
constexpr UINT IDS_FAIL_NEW_WINDOW = 16763;

// Choices 0 to 4 are fixed and 5 is the custom one right after them. With more fixed choices the
// custom number would have to move as well.
constexpr int kFixedTargets = 5;
constexpr int kCustomTarget = 5;
} // namespace

cTstJump::cTstJump()
{
    iType = TSTJUMP;
    iSave = 1;
}

// The minutes stand between iJump2 and iJump3 here, but after the fail target in the text record.
void cTstJump::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iTimeLimit << iBranch << iPassTarget << iFailTarget << iPassNewWin << iFailNewWin << iJump1 << iJump2
           << fMinutes << iJump3 << szPassTarget << szFailTarget;
    else
        ar >> iTimeLimit >> iBranch >> iPassTarget >> iFailTarget >> iPassNewWin >> iFailNewWin >> iJump1 >> iJump2
            >> fMinutes >> iJump3 >> szPassTarget >> szFailTarget;
}

void cTstJump::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    CString& text = *out;
    text.Empty();
    // Without a time limit the result is empty, and the branch targets are not listed either.
    if (iTimeLimit <= 0)
        return;
    text = ResString(IDS_TIME_LIMIT);
    // %f prints six decimals, so 30 minutes appear as 30.000000.
    text.AppendFormat(u"= %f %s", fMinutes, ResString(IDS_MINUTES));
    if (iBranch > 0) {
        const auto target = [](int choice, UINT firstId, const CString& custom, int newWin, UINT newWinId) {
            // The strings of each set have consecutive ids: choice 3 gives 11500 + 3 = 11503 for a
            // pass and 11507 + 3 = 11510 for a fail. A number outside 0 to 5 gives an empty target
            // after the comma.
            if (choice >= 0 && choice < kFixedTargets)
                return ResString(firstId + choice);
            if (choice != kCustomTarget)
                return CString();
            // The new-window note is added to a custom target only.
            return newWin == 1 ? custom + u" " + ResString(newWinId) : custom;
        };
        EndLine(text);
        text += ResString(IDS_IF_PASSED) + u", "
            + target(iPassTarget, IDS_PASS_FIRST, szPassTarget, iPassNewWin, IDS_PASS_NEW_WINDOW);
        EndLine(text);
        text += ResString(IDS_IF_FAILED) + u", "
            + target(iFailTarget, IDS_FAIL_FIRST, szFailTarget, iFailNewWin, IDS_FAIL_NEW_WINDOW);
        EndLine(text);
    }
    EndLine(text);
}

void cTstJump::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %ld %ld %f %ld %ld %ld %ld %ld\n", iType, iTimeLimit, iBranch, iPassTarget,
        iFailTarget, fMinutes, iPassNewWin, iFailNewWin, iJump1, iJump2, iJump3);
    WriteTextString(file, header);
    // Each target has to stay on one line, as ReadText fetches them as two line fields in this
    // order.
    WriteLineField(file, WithoutLineEnd(szPassTarget));
    WriteLineField(file, WithoutLineEnd(szFailTarget));
}

// The format must follow the header in WriteText, with the minutes in fifth place as the one
// number with decimals.
int cTstJump::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%ld %ld %ld %ld %f %ld %ld %ld %ld %ld", &iTimeLimit, &iBranch, &iPassTarget,
        &iFailTarget, &fMinutes, &iPassNewWin, &iFailNewWin, &iJump1, &iJump2, &iJump3);
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szPassTarget);
    status = ReadLineField(file, line, status, szFailTarget);
    // Skips further lines of the record, so that `line` ends at the next header or the file's end,
    // as the caller needs it.
    while (!AtRecordEnd(status, line))
        status = ReadTextLine(file, line);
    return status;
}

int cTstJump::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    // Both targets are offered whatever the chosen number is; a cancel at the first skips the
    // second.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_IF_PASSED), szPassTarget)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_IF_FAILED), szFailTarget))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

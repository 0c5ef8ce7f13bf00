/*
 * Fills three launch hooks with functions that open the test dialogs, so the code that calls a
 * hook needs no dialog header. Each function copies the request's fields into a dialog on the
 * stack and runs it modally; the two editor hooks also return the dialog's result. One hook is a
 * member of the launchers passed in, the other two are slots reached through functions.
 */
#include "assessment/AssessmentLaunchers.h"

#include "assessment/TstDlg.h"
#include "assessment/TstParmDlg.h"
#include "assessment/TstQuestDlg.h"
#include "model/elements/cTstHead.h"
#include "document/DocEditors.h"
#include "document/DocLaunchers.h"

void RegisterAssessmentLaunchers(DocLaunchers& launchers)
{
    launchers.testReportingId = [](CTovrin1Doc& doc, cTstHead& head, POSITION headPos, const CString& caption) {
        TstParmDlg dialog(nullptr);
        dialog.p_doc = &doc;
        dialog.p_tstHead = &head;
        dialog.posHead = headPos;
        dialog.szTarget = caption;
        dialog.DoModal();
    };
    ItemEditorSlot(kEditTest) = [](ItemEditorRun& run) {
        TstDlg dialog(nullptr);
        dialog.p_doc = run.doc;
        dialog.posHead = run.posHead;
        dialog.iQuestSel = run.questSel;
        dialog.iTestChapter = run.testChapter;
        dialog.iChapter = run.chapter;
        dialog.iTab = run.tab;
        const int result = static_cast<int>(dialog.DoModal());
        // After result 3 the caller gets a null head position back, so it must not use posHead
        // without testing it.
        if (result == 3)
            run.posHead = nullptr;
        return result;
    };
    TstQuestEditorSlot() = [](TstQuestRun& run) {
        TstQuestDlg dialog(nullptr);
        dialog.p_doc = run.doc;
        dialog.posHead = run.posHead;
        dialog.iQuest = run.row;
        dialog.iChapter = run.chapter;
        dialog.iTab = run.tab;
        dialog.host = run.host;
        return static_cast<int>(dialog.DoModal());
    };
}

#include "assessment/AssessmentLaunchers.h"

#include "assessment/TstDlg.h"
#include "document/DocEditors.h"
#include "document/DocLaunchers.h"

void RegisterAssessmentLaunchers(DocLaunchers&)
{
    ItemEditorSlot(kEditTest) = [](ItemEditorRun& run) {
        TstDlg dialog(nullptr);
        dialog.p_doc = run.doc;
        dialog.posHead = run.posHead;
        dialog.iQuestSel = run.questSel;
        dialog.iTestChapter = run.testChapter;
        dialog.iChapter = run.chapter;
        dialog.iTab = run.tab;
        const int result = static_cast<int>(dialog.DoModal());
        if (result == 3)
            run.posHead = nullptr;
        return result;
    };
}

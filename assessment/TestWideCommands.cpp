/*
 * Runs the commands that concern a whole test: the colours dialog, the points request and the
 * registration data. They work on list positions that the caller keeps, where null means the
 * element is not there.
 */
#include "assessment/TestWideCommands.h"

#include "assessment/TstColorsDlg.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/cTstPts.h"

namespace TestWide {

namespace {

cTstPts* Points(CTovrin1Doc& doc, POSITION pos)
{
    return pos ? static_cast<cTstPts*>(doc.lstElem.GetAt(pos)) : nullptr;
}

} // namespace

POSITION RunColours(CTovrin1Doc& doc, POSITION head, POSITION colours)
{
    TstColorsDlg dialog(nullptr);
    dialog.p_doc = &doc;
    dialog.posTestColors = colours;
    dialog.posInsertAfter = head;
    // Unless the dialog ends with OK, the caller gets its old position back and can store the
    // result either way.
    return dialog.DoModal() == IDOK ? dialog.posTestColors : colours;
}

TestPointsRequest PointsRequest(CTovrin1Doc& doc, POSITION head, POSITION testPts)
{
    TestPointsRequest request;
    request.iLevels = 1;
    request.posTestAfter = head;
    request.posTestPts = testPts;
    request.p_testPts = Points(doc, testPts);
    return request;
}

// Extends a request already filled by PointsRequest: iLevels rises from 1 to 3 and the question's
// fields join the test's, which stay as they were.
void AddQuestion(TestPointsRequest& request, CTovrin1Doc& doc, POSITION question, POSITION questionPts)
{
    request.iLevels = 3;
    request.posQuestAfter = question;
    request.posQuestPts = questionPts;
    request.p_questPts = Points(doc, questionPts);
}

void RunRegInfo(CTovrin1Doc& doc)
{
    // Does nothing while no launcher has been put into the slot.
    if (const auto& slot = GetDocLaunchers().regInfo)
        slot(doc);
}

} // namespace TestWide

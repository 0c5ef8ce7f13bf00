#pragma once
// What the test page editor and the question editor share of their
// commands on the whole test: the colours dialog, the points request and
// the registration texts. The editor stores what was typed first and walks
// its run again afterwards.

#include "document/DocLaunchers.h"
#include "platform/core/WinTypes.h"

class CTovrin1Doc;

namespace TestWide {

// The colours dialog for the test at `head` whose colours stand at
// `colours` (null: the course's); where the test's colours stand after it
// (`colours` when cancelled).
POSITION RunColours(CTovrin1Doc& doc, POSITION head, POSITION colours);

// The points request for the course and the test at `head` with its points
// at `testPts` (null: none).
TestPointsRequest PointsRequest(CTovrin1Doc& doc, POSITION head, POSITION testPts);
// The request widened to the question at `question` with its points at
// `questionPts` (null: none).
void AddQuestion(TestPointsRequest& request, CTovrin1Doc& doc, POSITION question, POSITION questionPts);

// The registration texts' dialog, when the program offers it.
void RunRegInfo(CTovrin1Doc& doc);

} // namespace TestWide

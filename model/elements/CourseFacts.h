#pragma once
// What element texts read of the course document itself. The document
// defines these; a null document gives no test server and empty texts.

#include "platform/core/CString.h"

class CTovrin1Doc;
class cTestInfo;

const cTestInfo* CourseTestServer(CTovrin1Doc* doc);
// The course identifier of the current or last generation run.
CString CourseIdentifier(CTovrin1Doc* doc);
// The program folder, ending with '/'.
CString CourseProgramFolder(CTovrin1Doc* doc);

#pragma once
// What element texts read of the course document itself. The model cannot
// see the document's members, so the document hands the values down through
// a source it installs when one is made; without a document or a source
// there is no test server and the texts are empty.

#include "platform/core/CString.h"

class CTovrin1Doc;
class cTestInfo;

struct CourseFacts {
    const cTestInfo* testServer = nullptr;
    // The course identifier of the current or last generation run.
    CString identifier;
    // The program folder, ending with '/'.
    CString programFolder;
};

using CourseFactsSource = CourseFacts (*)(const CTovrin1Doc& doc);
void SetCourseFactsSource(CourseFactsSource source);

const cTestInfo* CourseTestServer(CTovrin1Doc* doc);
CString CourseIdentifier(CTovrin1Doc* doc);
CString CourseProgramFolder(CTovrin1Doc* doc);

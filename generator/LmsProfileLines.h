#pragma once
// The learning-management profile's own files (lms/ of the program folder)
// as the start and exit pages copy them: include lines expanded and the
// stock names of the closing pages ("end.htm", "notauth.htm",
// "expauth.htm") turned into the site's own ("end" + extension and so on).

#include "document/LmsProfile.h"
#include "platform/core/CString.h"

#include <functional>

class CTovrin1Doc;

// Names the closing pages in a line with the site's page extension.
void NameClosingPages(CString& line, const CString& ext);

// Hands every line of lms/<name> to `each`, closing pages named. A file
// that cannot be opened is reported (warning 330 with its full path and
// `label`) and gives false.
bool ForEachLmsLine(const CTovrin1Doc& doc, const CString& name, const CString& label,
                    const std::function<void(CString&)>& each);

// The label of a profile file in warning 330: the target's name.
CString LmsTargetLabel(const CTovrin1Doc& doc);

// The script line that tells the profile's scripts where the learner is:
// the page's path in the site, which they report as the lesson location.
CString LessonLocationLine(const CString& pagePath);

#pragma once
// The sample course of examples/ opened from a copy in the test's folder,
// so that saving and generating never touch the original.

#include "LxrTestPaths.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "support/TestFolder.h"

#include <string>

inline BOOL OpenSampleCopy(CTovrin1Doc& doc, const TestFolder& folder)
{
    const std::string project = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting.lxt";
    CopyFile(CString::FromUtf8(project), folder(u"course.lxt"), FALSE);
    CopyFile(CString::FromUtf8(project.substr(0, project.size() - 1) + "g"), folder(u"course.lxg"), FALSE);
    return doc.OnOpenDocument(folder(u"course.lxt"));
}

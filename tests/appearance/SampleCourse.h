#pragma once
// The sample course of examples/ opened from a copy in the test's folder,
// so that saving and generating never touch the original.

#include "LxrTestPaths.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

inline BOOL OpenSampleCopy(CTovrin1Doc& doc, const TestFolder& folder)
{
    const std::string project = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting.lxt";
    CopyFile(CString::FromUtf8(project), folder(u"course.lxt"), FALSE);
    CopyFile(CString::FromUtf8(project.substr(0, project.size() - 1) + "g"), folder(u"course.lxg"), FALSE);
    return doc.OnOpenDocument(folder(u"course.lxt"));
}

// A fixture with the resources loaded and a copy of the sample open and
// unmodified; the working folder, which generating and saving may move,
// is put back afterwards.
class SampleCourseTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        m_start = GetCurrentDirectory();
        ASSERT_TRUE(OpenSampleCopy(doc, folder));
        doc.SetModifiedFlag(FALSE);
    }
    void TearDown() override { SetCurrentDirectory(m_start); }

    CTovrin1Doc doc;
    MessageBoxRecorder boxes;

private:
    CString m_start;
};

// A text's lines, without their line feeds.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

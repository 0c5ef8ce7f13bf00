#pragma once
// The settings dialogs' tests on the sample course, saved into the test
// folder and opened from there, with the launchers the program registers at
// start-up, the message boxes recorded and the browser launches caught.

#include "LxrTestPaths.h"
#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "platform/core/FileSystem.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Dialog.h"
#include "settings/SettingsLaunchers.h"
#include "support/LaunchRecorder.h"
#include "support/MessageBoxRecorder.h"
#include "support/SampleCoursePath.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"
#include "ui/UiLaunchers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    void Enable(BOOL on) override { enabled = on != FALSE; }
    std::optional<bool> enabled;
};

inline DocLaunchers StartupLaunchers()
{
    DocLaunchers l;
    RegisterUiLaunchers(l);
    RegisterSettingsLaunchers(l);
    return l;
}

// A script action saving the dialog as a picture at `path`.
inline std::function<void(CWnd&)> RenderInto(const std::string& path)
{
    return [path](CWnd& w) {
        CBitmap picture;
        ASSERT_TRUE(w.RenderToBitmap(picture));
        ASSERT_TRUE(picture.SaveAsPng(CString::FromUtf8(path)));
        std::printf("rendered %s\n", path.c_str());
    };
}

inline bool Checked(CWnd& w, UINT id) { return w.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
inline bool Enabled(CWnd& w, UINT id) { return w.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
inline bool Visible(CWnd& w, UINT id) { return w.GetDlgItem(static_cast<int>(id))->IsWindowVisible() != FALSE; }

class SampleCourseTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        m_start = GetCurrentDirectory();
        doc = std::make_unique<CTovrin1Doc>();
    }
    void TearDown() override
    {
        SetCurrentDirectory(m_start);
        doc.reset();
    }

    // The sample, saved into the test folder and opened from there.
    void OpenSample()
    {
        CopyFile(CString::FromUtf8(kSample), folder(u"course.lxt"), FALSE);
        CopyFile(CString::FromUtf8(kSample.substr(0, kSample.size() - 1) + "g"), folder(u"course.lxg"), FALSE);
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"course.lxt")));
        doc->SetModifiedFlag(FALSE);
    }
    std::string Saved(const char16_t* name)
    {
        EXPECT_TRUE(doc->OnSaveDocument(folder(name)));
        return folder.ReadFile(name);
    }
    CString Made(const char16_t* name)
    {
        const CString path = folder(name);
        CreateDirectory(path);
        return path;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
    LaunchRecorder browser;

private:
    CString m_start;
};

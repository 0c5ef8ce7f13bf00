#pragma once
// A fresh temporary folder for one test. While it lives, the user's folders
// point into it: XDG_DATA_HOME (data/), XDG_CONFIG_HOME (config/, so the
// registry starts empty), XDG_DOCUMENTS_DIR (documents/) and TMPDIR (tmp/).
// The destructor deletes the folder, restores the environment and reloads
// the registry.
//
//     TEST_F(WithTestFolder, SavesTheCourse) { ... folder.Path() ... }

#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder, ending with '/'.
    const CString& Path() const { return m_path; }
    // Path() followed by a relative path.
    CString operator()(const CString& relative) const { return m_path + relative; }

    CString DataHome() const { return m_path + u"data"; }
    CString ConfigHome() const { return m_path + u"config"; }
    CString Documents() const { return m_path + u"documents"; }
    CString Temp() const { return m_path + u"tmp/"; }

    // Writes bytes to a file below the folder, creating its folders first.
    void WriteFile(const CString& relative, std::string_view bytes) const;
    // The bytes of a file below the folder; empty when it cannot be read.
    std::string ReadFile(const CString& relative) const;

private:
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
    };
    CString m_path;
    SavedVariable m_saved[4];
};

// A gtest fixture with one TestFolder per test.
class WithTestFolder : public ::testing::Test {
protected:
    TestFolder folder;
};

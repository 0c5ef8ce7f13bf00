/*
 * Checks where the user's folders are found: in the environment variables first, then in the
 * user-dirs file for documents, and at last below the home folder. Each test changes variables
 * through scoped objects that put the old state back, so the tests do not depend on their order.
 */
#include "platform/core/UserFolders.h"

#include "LxrTestPaths.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets (or, with null, removes) one environment variable for a scope.
class ScopedVariable {
public:
    // Keeps the name as a pointer, so it must outlive the object; the tests pass literals. The old
    // value is copied, because a later setenv may invalidate what getenv returned.
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable()
    {
        // Tells a variable that was unset from one that was set but empty, and restores either
        // state.
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string Utf8(const CString& text)
{
    return WideToMultiByte(CP_UTF8, text.str());
}

using UserFolders = WithTestFolder;

TEST_F(UserFolders, TheTestFolderOwnsEveryUserFolder)
{
    EXPECT_EQ(GetAppDataFolder(), folder.DataHome());
    EXPECT_EQ(GetDocumentsFolder(), folder.Documents());
    EXPECT_EQ(GetTempFolder(), folder.Temp());
}

TEST_F(UserFolders, FallBackToTheHomeFolder)
{
    const std::string home = Utf8(folder(u"home"));
    ScopedVariable homeVar("HOME", home.c_str());
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    ScopedVariable docs("XDG_DOCUMENTS_DIR", nullptr);
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    ScopedVariable temp("TMPDIR", nullptr);
    EXPECT_EQ(Utf8(GetAppDataFolder()), home + "/.local/share");
    EXPECT_EQ(Utf8(GetDocumentsFolder()), home + "/Documents");
    // The temporary folder ends in a slash, unlike the two above.
    EXPECT_EQ(Utf8(GetTempFolder()), "/tmp/");
    // A fresh account has neither yet; callers create only "norvale/" below.
    EXPECT_TRUE(IsFolder(folder(u"home/.local/share")));
    // Asking for the folders is what creates them, so these checks have to follow the calls.
    EXPECT_TRUE(IsFolder(folder(u"home/Documents")));
}

TEST_F(UserFolders, RelativeValuesAreIgnoredAndTrailingSlashesDropped)
{
    const std::string home = Utf8(folder(u"home"));
    ScopedVariable homeVar("HOME", home.c_str());
    {
        ScopedVariable data("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(Utf8(GetAppDataFolder()), home + "/.local/share");
    }
    {
        const std::string elsewhere = Utf8(folder(u"elsewhere"));
        // Both trailing slashes have to go. The temporary string may end with this statement
        // because setenv makes its own copy.
        ScopedVariable data("XDG_DATA_HOME", (elsewhere + "//").c_str());
        EXPECT_EQ(Utf8(GetAppDataFolder()), elsewhere);
    }
    {
        ScopedVariable temp("TMPDIR", "/var/tmp");
        EXPECT_EQ(Utf8(GetTempFolder()), "/var/tmp/");
    }
}

TEST_F(UserFolders, DocumentsComeFromTheUserDirsFile)
{
    const std::string home = Utf8(folder(u"home"));
    ScopedVariable homeVar("HOME", home.c_str());
    // Has to be unset, or the variable would be used and the file never consulted.
    ScopedVariable docs("XDG_DOCUMENTS_DIR", nullptr);
    const std::string root = Utf8(folder.Path());
    struct Case {
        std::string file;
        std::string expected;
    };
    // $HOME is expanded only as a whole name, so $HOMEWORK does not count. A relative path or a
    // missing closing quote also falls back to Documents, while escaped quotes become part of the
    // name.
    const Case cases[] = {
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", home + "/Docs"},
        {"XDG_DOCUMENTS_DIR=\"" + root + "My \\\"Docs\\\"\"\n", root + "My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", home + "/Documents"},
    };
    for (const Case& c : cases) {
        // The file is rewritten for each case with no reload between, so each call must read it
        // afresh.
        folder.WriteFile(u"config/user-dirs.dirs", c.file);
        EXPECT_EQ(Utf8(GetDocumentsFolder()), c.expected) << c.file;
    }
}

TEST(ProgramFolder, IsTheFolderOfTheExecutable)
{
    EXPECT_EQ(Utf8(GetProgramFolder()), std::string(LXR_BIN_DIR) + "/");
}

} // namespace

/*
 * Gives a test its own home by pointing four environment variables at subfolders of a new folder.
 * The constructor saves the old values before it sets new ones, and both constructor and
 * destructor reload the registry only after the environment has changed. The file methods work on
 * paths relative to that folder.
 */
#include "support/TestFolder.h"

#include "support/FileBytes.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

void SetVariable(const char* name, const CString& value)
{
    ::setenv(name, NativePath(value).c_str(), 1);
}

} // namespace

TestFolder::TestFolder()
    : m_saved{{"XDG_DATA_HOME", {}}, {"XDG_CONFIG_HOME", {}}, {"XDG_DOCUMENTS_DIR", {}}, {"TMPDIR", {}}}
{
    for (SavedVariable& saved : m_saved) {
        if (const char* value = std::getenv(saved.name)) {
            saved.value = value;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is unset or not absolute gives way to /tmp. mkdtemp fills in the six X in
    // place, so `pattern` is the folder's real path afterwards.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/lxr-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder in " + pattern);
    }
    m_path = PathFromNative(pattern) + u"/";
    for (const char16_t* sub : {u"data", u"config", u"documents", u"tmp"}) {
        CreateDirectory(m_path + sub);
    }
    SetVariable("XDG_DATA_HOME", DataHome());
    SetVariable("XDG_CONFIG_HOME", ConfigHome());
    SetVariable("XDG_DOCUMENTS_DIR", Documents());
    SetVariable("TMPDIR", Temp());
    ReloadRegistry();
}

TestFolder::~TestFolder()
{
    for (const SavedVariable& saved : m_saved) {
        // A variable that was not set before is removed again, since an empty value is not the
        // same as none.
        if (saved.value) {
            ::setenv(saved.name, saved.value->c_str(), 1);
        } else {
            ::unsetenv(saved.name);
        }
    }
    ReloadRegistry();
    // A test may have left read-only files or folders behind.
    SetFileAttributes(m_path, 0);
    DeleteTree(m_path);
}

void TestFolder::WriteFile(const CString& relative, std::string_view bytes) const
{
    // For "a/b/c.txt" this creates "a", then "a/b"; what follows the last slash is the file.
    for (int slash = relative.Find(u'/'); slash >= 0; slash = relative.Find(u'/', slash + 1)) {
        CreateDirectory(m_path + relative.Left(slash));
    }
    FILE* file = OpenFile(m_path + relative, "wb");
    ASSERT_NE(file, nullptr) << NativePath(m_path + relative);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    EXPECT_EQ(std::fclose(file), 0);
}

std::string TestFolder::ReadFile(const CString& relative) const
{
    return ReadBytes(m_path + relative);
}

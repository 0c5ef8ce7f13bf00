// The links a zip archive holds, read from archives the system's zip makes
// of a small folder, and from files that are no archive.

#include "support/TestFolder.h"

#include "generator/SiteArchive.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

class SiteArchiveTest : public WithTestFolder {
protected:
    // zip's archive of folder(u"tree") with `options`, as archive.zip.
    CString Zip(const std::string& options) const
    {
        const std::string command = "cd '" + NativePath(folder(u"tree")) + "' && zip -q -r " + options + " '" +
                                    NativePath(folder(u"archive.zip")) + "' . > /dev/null";
        EXPECT_EQ(0, std::system(command.c_str()));
        return folder(u"archive.zip");
    }
};

TEST_F(SiteArchiveTest, ALinkStoredAsALinkIsFoundByItsName)
{
    folder.WriteFile(u"tree/page.htm", "page");
    folder.WriteFile(u"tree/glossary/a.htm", "a");
    folder.WriteFile(u"outside/kept.txt", "kept");
    ASSERT_EQ(0, ::symlink(NativePath(folder(u"outside")).c_str(), NativePath(folder(u"tree/pictures")).c_str()));

    // -y stores the link itself; without it zip packs what the link names.
    EXPECT_EQ(std::optional<CString>(u"pictures"), FirstLinkInArchive(Zip("-y")));
    DeleteFile(folder(u"archive.zip"));
    EXPECT_EQ(std::optional<CString>(CString()), FirstLinkInArchive(Zip("")));
}

TEST_F(SiteArchiveTest, WhatIsNoArchiveCannotBeRead)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a page", "<html></html>"},
        // An end record whose directory lies beyond the file.
        {"cut short", std::string("PK\x05\x06", 4) + std::string(8, '\0') + std::string("\x2e\0\0\0\x10\0\0\0", 8) +
                          std::string(2, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteFile(u"bad.zip", c.bytes);
        EXPECT_EQ(std::nullopt, FirstLinkInArchive(folder(u"bad.zip")));
    }
    EXPECT_EQ(std::nullopt, FirstLinkInArchive(folder(u"missing.zip")));
}

} // namespace

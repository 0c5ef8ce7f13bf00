// The directory of archives the system's zip makes of a small folder (a
// link, a folder, files of several lengths), checked entry by entry against
// the files, and of files that are no archive.

#include "platform/core/ZipDirectory.h"

#include "platform/core/FileSystem.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class ZipDirectory : public WithTestFolder {
protected:
    // zip's archive of folder(u"tree") with `options`, as archive.zip.
    CString Zip(const std::string& options) const
    {
        DeleteFile(folder(u"archive.zip"));
        const std::string command = "cd '" + NativePath(folder(u"tree")) + "' && zip -q -r " + options + " '" +
                                    NativePath(folder(u"archive.zip")) + "' . > /dev/null";
        EXPECT_EQ(0, std::system(command.c_str()));
        return folder(u"archive.zip");
    }

    // The archive's entries by name; nothing when it cannot be read.
    static std::optional<std::map<std::string, ZipEntry>> Entries(const CString& path)
    {
        const std::unique_ptr<FILE, int (*)(FILE*)> file(OpenFile(path, "rb"), &std::fclose);
        const std::optional<std::vector<ZipEntry>> entries = ReadZipDirectory(file.get());
        if (!entries)
            return std::nullopt;
        std::map<std::string, ZipEntry> named;
        for (const ZipEntry& entry : *entries)
            named[entry.name] = entry;
        return named;
    }
};

TEST_F(ZipDirectory, EachEntryHasItsFilesLengthAndCrcAndItsKind)
{
    const std::map<std::string, std::string> files = {
        {"page.htm", "<html>page</html>"},
        {"empty.txt", ""},
        {"glossary/caf\xC3\xA9.htm", std::string(300000, 'x') + "end"},
    };
    for (const auto& [name, bytes] : files)
        folder.WriteFile(u"tree/" + CString::FromUtf8(name), bytes);
    folder.WriteFile(u"outside/kept.txt", "kept");
    ASSERT_EQ(0, ::symlink(NativePath(folder(u"outside")).c_str(), NativePath(folder(u"tree/pictures")).c_str()));

    // -y stores the link itself; without it zip packs what the link names.
    const auto linked = Entries(Zip("-y"));
    ASSERT_TRUE(linked);
    EXPECT_EQ(5u, linked->size());
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(linked->contains(name));
        const ZipEntry& entry = linked->at(name);
        EXPECT_EQ(bytes.size(), entry.length);
        EXPECT_EQ(ZipCrc32(0, bytes.data(), bytes.size()), entry.crc);
        EXPECT_FALSE(entry.folder || entry.link);
    }
    ASSERT_TRUE(linked->contains("glossary/"));
    EXPECT_TRUE(linked->at("glossary/").folder);
    ASSERT_TRUE(linked->contains("pictures"));
    EXPECT_TRUE(linked->at("pictures").link);

    const auto followed = Entries(Zip(""));
    ASSERT_TRUE(followed);
    ASSERT_TRUE(followed->contains("pictures/kept.txt"));
    EXPECT_FALSE(followed->at("pictures/kept.txt").link);
    EXPECT_TRUE(followed->at("pictures/").folder);

    // A checksum taken in parts is the checksum of the whole.
    const std::string whole = files.at("glossary/caf\xC3\xA9.htm");
    EXPECT_EQ(ZipCrc32(0, whole.data(), whole.size()),
              ZipCrc32(ZipCrc32(0, whole.data(), 1000), whole.data() + 1000, whole.size() - 1000));
    EXPECT_EQ(0xCBF43926u, ZipCrc32(0, "123456789", 9));
}

TEST_F(ZipDirectory, WhatIsNoArchiveCannotBeRead)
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
        EXPECT_EQ(std::nullopt, Entries(folder(u"bad.zip")));
    }
    EXPECT_EQ(std::nullopt, ReadZipDirectory(nullptr));
}

} // namespace

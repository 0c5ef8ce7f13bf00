// Whether the archive in an output folder is an earlier run's, by the file
// system's times of the archive and of the files it packs as they stand in
// the folder; for an archive whose list cannot be read, of the start page
// every site run writes anew, in the course's page extension.

#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "generator/EarlierArchive.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

TEST(EarlierArchive, AnArchiveOlderThanTheLastRunsPagesIsAnEarlierRuns)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        const char16_t* ext;  // the registration settings' extension
        // Files of the folder and their age in seconds (older: larger).
        std::initializer_list<std::pair<const char16_t*, int>> files;
        bool earlier;
    };
    const Case cases[] = {
        {"no archive", u"", {{u"index.htm", 10}}, false},
        {"the archive made after the pages", u"", {{u"index.htm", 20}, {u"course.zip", 10}}, false},
        {"the archive and the pages in one tick", u"", {{u"index.htm", 10}, {u"course.zip", 10}}, false},
        {"pages written after the archive", u"", {{u"course.zip", 20}, {u"index.htm", 10}}, true},
        {"a printable page written after it", u"", {{u"index.htm", 30}, {u"course.zip", 20}, {u"print.htm", 10}},
         false},
        {"another page written after it", u"", {{u"index.htm", 30}, {u"course.zip", 20}, {u"main.htm", 10}},
         false},
        {"the course's own extension", u" .html ", {{u"course.zip", 20}, {u"index.html", 10}}, true},
        {"a page of another extension", u".html", {{u"index.html", 30}, {u"course.zip", 20}, {u"index.htm", 10}},
         false},
    };
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        CTovrin1Doc doc;
        cRegInfo reg;
        reg.szExt = c.ext;
        doc.p_regInfo = &reg;
        for (const auto& [name, age] : c.files) {
            folder.WriteFile(CString(u"site/") + name, "bytes");
            std::filesystem::last_write_time(NativePath(folder(u"site/") + name), now - age * 1s);
        }

        const CString archive = EarlierRunArchive(doc, folder(u"site/"));

        EXPECT_EQ(archive, c.earlier ? CString(u"course.zip") : CString()) << archive.ToUtf8();
        doc.p_regInfo = nullptr;
    }
}

// A real archive of index.htm and main.htm (and print.htm where packed): a
// file it packs written after it makes it an earlier run's; a printable
// page written beside it since, when it does not pack one, does not.
TEST(EarlierArchive, OnlyAFileTheArchivePacksWrittenAfterItMakesItAnEarlierRuns)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        bool packsPrint;
        const char16_t* newer;  // written after the archive
        bool earlier;
    };
    const Case cases[] = {
        {"nothing since", false, nullptr, false},
        {"a printable version beside the site", false, u"print.htm", false},
        {"a printable version it packs", true, u"print.htm", true},
        {"a page it packs", false, u"main.htm", true},
        {"a page it packs written again as it was", false, u"index.htm", false},
    };
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        CTovrin1Doc doc;
        for (const char16_t* page : {u"index.htm", u"main.htm"})
            folder.WriteFile(CString(u"site/") + page, "page");
        if (c.packsPrint)
            folder.WriteFile(u"site/print.htm", "printable");
        const std::string site = NativePath(folder(u"site"));
        ASSERT_EQ(0, std::system(("cd '" + site + "' && zip -q -X course.zip *.htm").c_str()));
        for (const char16_t* page : {u"index.htm", u"main.htm", u"print.htm"})
            if (PathExists(folder(u"site/") + page))
                std::filesystem::last_write_time(NativePath(folder(u"site/") + page), now - 30s);
        std::filesystem::last_write_time(site + "/course.zip", now - 20s);
        if (c.newer) {
            if (CString(c.newer) != u"index.htm")
                folder.WriteFile(CString(u"site/") + c.newer, "written since");
            std::filesystem::last_write_time(NativePath(folder(u"site/") + c.newer), now - 10s);
        }

        const CString archive = EarlierRunArchive(doc, folder(u"site/"));

        EXPECT_EQ(archive, c.earlier ? CString(u"course.zip") : CString()) << archive.ToUtf8();
    }
}

} // namespace

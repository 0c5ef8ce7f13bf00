// Whether the archive in an output folder is an earlier run's, by the file
// system's times of the archive and of the pages every run writes anew (the
// start page, the printable page) in the course's page extension.

#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "generator/EarlierArchive.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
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
         true},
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

} // namespace

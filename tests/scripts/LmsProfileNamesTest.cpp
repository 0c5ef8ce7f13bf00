// lxr_generate of a course that reports to a learning-management system
// whose profile, in a copy of the program folder, names one of its
// templates or its launch page by a name that is not one file of lms/: the
// run names it once, writes and reads nothing outside the site, and ends
// "done".

#include "FolderFiles.h"
#include "SampleCourse.h"

#include "platform/core/FileSystem.h"
#include "support/FileBytes.h"
#include "support/StandInZip.h"
#include "support/TestFolder.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// The course's target: SCORM 1.2, whose stock profile names a launch page
// (line 4, second name) and templates on its lines 4 to 9.
const std::string kLmsTarget = "*ELE 256 1 1 0 0 0 0\n"
                               "https://tests.example.invalid/cgi-bin/nvtest\n"
                               "*ELE 67 0\n"
                               "scorm12\n"
                               "LIFT-01\n"
                               "SCORM 1.2 learning-management system\n";

// What a file outside the program folder holds, for a template read from
// there to show in the site.
const std::string kOutsideBytes = "var outsideBytes = 'read from outside';\n";

class LmsProfileNames : public WithTestFolder {
protected:
    void SetUp() override
    {
        std::string course = ReadBytes(kSample + ".lxt");
        const std::size_t chapter = course.find("\n*ELE 102 ");
        ASSERT_NE(std::string::npos, chapter);
        course.insert(chapter + 1, kLmsTarget);
        folder.WriteFile(u"course.lxt", course);
        folder.WriteFile(u"course.lxg", ReadBytes(kSample + ".lxg"));
        folder.WriteFile(u"outside/kept.txt", "someone else's file");
        folder.WriteFile(u"outside.js", kOutsideBytes);
    }

    // Every entry below the test folder but the site, the run's message
    // file and the user's folders that the run may use (its working and
    // temporary folders, the courses folder), by path: a hash of its state, so that a failure
    // names the paths and not the program folder's bytes.
    std::map<std::string, std::size_t> EverythingButTheSite() const
    {
        std::map<std::string, std::size_t> entries;
        const std::string root = NativePath(folder(u""));
        for (const auto& [path, state] : TreeSnapshot(folder(u""))) {
            const std::string below = path.size() > root.size() ? path.substr(root.size()) : std::string();
            const bool own = below.empty() || below.starts_with("site") || below.starts_with("messages.txt") ||
                             below.starts_with("data") || below.starts_with("tmp") || below.starts_with("documents") ||
                             below.starts_with("config");
            if (!own)
                entries[below] = std::hash<std::string>()(state);
        }
        return entries;
    }
};

TEST_F(LmsProfileNames, ANameOutsideTheLmsFolderIsNamedAndNothingIsWrittenOrReadForIt)
{
    const struct {
        const char* what;
        int line;            // of the profile
        const char* stock;   // the name there
        const char* given;
    } cases[] = {
        {"a launch page beside the site", 4, "lmsstart.htm", "../x.htm"},
        {"a launch page over a file outside", 4, "lmsstart.htm", "../outside/kept.txt"},
        // Cut to 19 characters, it still names the site's parent.
        {"a launch page by an absolute path", 4, "lmsstart.htm", "/proc/self/cwd/../x"},
        {"the start page's script", 4, "idx12.js", "../../outside.js"},
        {"every page's head script", 4, "lmspage.js", "../../outside.js"},
        {"the home page's template", 5, "lmshome.htm", "../../outside.js"},
        {"the side bar's bottom (the rest of a line)", 7, "lmsside.htm", "../../outside.js"},
        {"the exit page's text (the rest of the last line)", 9, "lmsexitx.htm", "../../outside.js"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const CString& made : {u"site", u"prog"})
            std::filesystem::remove_all(NativePath(folder(made)));
        const StandInZip program(NativePath(folder(u"prog")), std::string());
        const std::string profilePath = program.Folder() + "lms/scorm12.des";
        std::string profile = ReadBytes(profilePath);
        std::size_t lineStart = 0;
        for (int line = 1; line < c.line; ++line)
            lineStart = profile.find('\n', lineStart) + 1;
        const std::size_t at = profile.find(c.stock, lineStart);
        ASSERT_LT(at, profile.find('\n', lineStart));
        profile.replace(at, std::string(c.stock).size(), c.given);
        std::ofstream(profilePath, std::ios::binary | std::ios::trunc) << profile;
        const auto before = EverythingButTheSite();

        const std::string command = "'" + program.Generate() + "' '" + NativePath(folder(u"course.lxt")) + "' '" +
                                    NativePath(folder(u"site")) + "' 2> '" + NativePath(folder(u"messages.txt")) +
                                    "'";
        const int status = std::system(command.c_str());

        ASSERT_TRUE(WIFEXITED(status));
        const std::string messages = folder.ReadFile(u"messages.txt");
        EXPECT_EQ(0, WEXITSTATUS(status)) << messages;
        EXPECT_EQ(before, EverythingButTheSite());
        std::vector<std::string> readOutside;
        for (const auto& [name, bytes] : FilesBelow(NativePath(folder(u"site"))))
            if (bytes.find("read from outside") != std::string::npos)
                readOutside.push_back(name);
        EXPECT_EQ(std::vector<std::string>(), readOutside);
        // One message, naming the name as the profile gives it.
        EXPECT_NE(std::string::npos, messages.find("\"" + std::string(c.given) + "\"")) << messages;
        EXPECT_NE(std::string::npos, messages.find("done, 1 warning")) << messages;
        EXPECT_TRUE(PathExists(folder(u"site/index.htm")));
    }
}

} // namespace

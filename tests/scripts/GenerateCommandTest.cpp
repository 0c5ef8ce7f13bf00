// lxr_generate run as a program: its exit status, its last line, and the
// working folder it makes for the course, gone however the run ends.

#include "LxrTestPaths.h"
#include "platform/core/FileSystem.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using GenerateCommand = WithTestFolder;

TEST_F(GenerateCommand, EveryEndRemovesTheWorkingFolder)
{
    folder.WriteFile(u"course.lxt", ReadBytes(LXR_FIXTURES_DIR "/project/course-utf8.lxt"));
    // A plain file cannot have a folder below it, so blocked/site cannot be made, whatever rights
    // the user running the test has.
    folder.WriteFile(u"blocked", "a file where the site's folder would go");
    struct Case {
        const char* run;
        const char16_t* project;
        const char16_t* site;
        int status;
        const char* lastLine;
    };
    // The cases share one test folder and the course file in it, but each names its own site. A
    // null last line means that the messages are not compared, only the exit status.
    const Case cases[] = {
        {"a course that generates", u"course.lxt", u"out/site", 0, "done, 1 warning\n"},
        {"a course that cannot be opened", u"missing.lxt", u"site2", 2, nullptr},
        {"a site folder that cannot be made", u"course.lxt", u"blocked/site", 1, "failed, 2 warnings\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        // The quotes keep a path with blanks in one piece in the shell. Standard error goes to a
        // file, written anew by each run, from which the last line is read.
        const std::string command = std::string("'") + LXR_BIN_DIR + "/lxr_generate' '" +
                                    NativePath(folder(c.project)) + "' '" + NativePath(folder(c.site)) + "' 2> '" +
                                    NativePath(folder(u"messages.txt")) + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status; the exit status can be taken from it only if the
        // program ended by itself.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string messages = folder.ReadFile(u"messages.txt");
        if (c.lastLine != nullptr) {
            EXPECT_TRUE(messages.ends_with(c.lastLine)) << messages;
        }
        if (c.status == 0) {
            EXPECT_TRUE(PathExists(folder(c.site) + u"/index.htm"));
        }
        // The folder the working folders go in stays, empty.
        const fs::path base = fs::path(NativePath(folder.DataHome())) / "norvale";
        // Fatal, because the iterator below throws when the folder does not exist.
        ASSERT_TRUE(fs::is_directory(base));
        for (const fs::directory_entry& entry : fs::directory_iterator(base)) {
            ADD_FAILURE() << "left behind: " << entry.path();
        }
    }
}

}  // namespace

// The files a course names, listed in one place: every kind of element that
// names a file by a field of its own, and the open of a course whose file
// list lost any one of them names it.

#include "ProjectTestKit.h"

#include "LxrTestPaths.h"
#include "document/CourseFileUse.h"
#include "document/LoadLosses.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cMaster.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "support/FileBytes.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace projecttest;

namespace {

using CourseFileUse = ProjectTest;

// Joins folder and name, so a file from the images folder reads as "images/m1.png" and one without
// a folder as its bare name. Order and repeats are kept, which lets the tests compare whole lists.
std::vector<std::string> Listed(const CTovrin1Doc& doc)
{
    std::vector<std::string> names;
    for (const NamedFile& file : CourseFileNames(doc))
        names.push_back((file.folder + file.name).ToUtf8());
    return names;
}

// The caller takes over the new element; the test below hands it to a document's list. The file
// text goes in unchanged, blanks included, so any trimming seen in the results is done by the
// listing.
cFigure* Figure(int type, int kind, const char16_t* file, const char16_t* others = u"")
{
    auto* figure = new cFigure;
    figure->iType = type;
    figure->iKind = kind;
    figure->szFile = file;
    figure->szOtherFiles = others;
    return figure;
}

// A play mode of 1 makes the file text an address, which the listing leaves out; the default 0
// makes it a file of the course.
cAudio* Sound(int type, const char16_t* file, int playMode = 0)
{
    auto* sound = new cAudio;
    sound->iType = type;
    sound->szFile = file;
    sound->iPlayMode = playMode;
    return sound;
}

TEST_F(CourseFileUse, EveryKindOfElementThatNamesAFileIsListed)
{
    // The element is made by a function, so it comes into being only when its case runs and can go
    // straight into that case's document.
    struct Case {
        const char* name;
        std::function<cElem*()> make;
        std::vector<std::string> listed;
    };
    // The first case shows how accompanying files are split: "b.js| sub\c.dat |" is cut at the
    // bars, blanks around each piece are dropped and the empty last piece is skipped, leaving b.js
    // and sub\c.dat after the picture itself. Cases with an empty list hold text that is no course
    // file: an address, or a placeholder such as "-" or "x".
    const Case cases[] = {
        {"a page's picture and its accompanying files",
         [] { return Figure(FIGURE, FIG_PICTURE, u"a.png", u"b.js| sub\\c.dat |"); }, {"a.png", "b.js", "sub\\c.dat"}},
        {"a picture beside the bullets", [] { return Figure(FIGBULL, FIG_PICTURE, u" a.png "); }, {"a.png"}},
        {"the title page's logo", [] { return Figure(LOGO1, FIG_PICTURE, u"logo.png"); }, {"logo.png"}},
        {"the side bar's logo", [] { return Figure(LOGO2, FIG_PICTURE, u"logo2.png"); }, {"logo2.png"}},
        {"a glossary term's picture", [] { return Figure(GLOSSFIG, FIG_PICTURE, u"term.png"); }, {"term.png"}},
        {"an applet", [] { return Figure(FIGURE, FIG_APPLET, u"applet.jar"); }, {"applet.jar"}},
        {"an embedded object", [] { return Figure(FIGURE, FIG_OBJECT, u"movie.swf"); }, {"movie.swf"}},
        {"a picture that is a link", [] { return Figure(FIGURE, FIG_LINKED, u"linked.png"); }, {"linked.png"}},
        {"a video", [] { return Figure(FIGURE, FIG_VIDEO, u"clip.mp4"); }, {"clip.mp4"}},
        {"a video from the web", [] { return Figure(FIGURE, FIG_VIDEO, u"http://example.com/clip.mp4"); }, {}},
        {"a picture's address", [] { return Figure(FIGURE, FIG_ADDRESS, u"pictures/a.png"); }, {}},
        {"raw HTML, with its accompanying file",
         [] { return Figure(FIGURE, FIG_HTML, u"<b>bold</b>", u"style.css"); }, {"style.css"}},
        {"a page's sound", [] { return Sound(AUDIO, u"page.wav"); }, {"page.wav"}},
        {"the title page's sound", [] { return Sound(AUDIO1, u"welcome.wav"); }, {"welcome.wav"}},
        {"the side bar's sound", [] { return Sound(AUDIO2, u"side.wav"); }, {"side.wav"}},
        {"a glossary term's sound", [] { return Sound(GLOSSAUDIO, u"term.wav"); }, {"term.wav"}},
        {"a sound played from an address", [] { return Sound(AUDIO, u"sounds/page.wav", 1); }, {}},
        {"a drill-down head's roll-over picture",
         [] {
             auto* head = new cDDHead;
             head->szUrl2 = u"over.png";
             return head;
         },
         {"over.png"}},
        {"a drill-down head without one",
         [] {
             auto* head = new cDDHead;
             head->szUrl2 = u"-";
             return head;
         },
         {}},
        {"a test head's link pictures",
         [] {
             auto* head = new cTstHead;
             head->szLinkImage = u"test.png";
             head->szLinkImage2 = u"test-over.png";
             return head;
         },
         {"test.png", "test-over.png"}},
        {"a test question's pictures",
         [] {
             auto* question = new cTstQuest;
             question->szPicture = u"sources.png";
             question->szTargetPicture = u"targets.png";
             return question;
         },
         {"sources.png", "targets.png"}},
        {"a test question's one-character placeholder",
         [] {
             auto* question = new cTstQuest;
             question->szPicture = u"x";
             return question;
         },
         {}},
        {"the master's pictures",
         [] {
             auto* master = new cMaster;
             master->szPicture1 = u"m1.png";
             master->szPicture2 = u"m2.png";
             return master;
         },
         {"images/m1.png", "images/m2.png"}},
        {"the graphics set's own pictures: a button pair, the background; not the set's",
         [] {
             auto* set = new cGraphSet;
             set->iFrom[0] = cGraphSet::FROM_AUTHOR;
             set->szFile[0] = u"back0.png";
             set->szFile[1] = u"back1.png";
             set->iFrom[2] = cGraphSet::FROM_SET;
             set->szFile[2] = u"next0.png";
             set->iFrom[3] = cGraphSet::FROM_AUTHOR;
             set->szFile[3] = u"next1.png";
             set->iFrom[23] = cGraphSet::FROM_AUTHOR;
             set->szFile[23] = u"background.jpg";
             return set;
         },
         {"images/back0.png", "images/back1.png", "images/background.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so names from the case before cannot appear in the list.
        doc = std::make_unique<CTovrin1Doc>();
        cElem* elem = c.make();
        doc->lstElem.AddTail(elem);
        EXPECT_EQ(c.listed, Listed(*doc));
        for (const std::string& name : c.listed) {
            // CourseNamesFile is expected to answer only for names outside the images folder:
            // "a.png" gives true, "images/m1.png" gives false. A backslash does not count as a
            // folder here, so "sub\c.dat" is expected to be found too.
            const bool root = name.find('/') == std::string::npos;
            // An editor replacing a picture asks whether another element
            // still names it; the element itself does not count.
            EXPECT_EQ(root, CourseNamesFile(*doc, CString::FromUtf8(name), nullptr)) << name;
            // With its only element left out of the search, the document names nothing, whichever
            // folder the file is in.
            EXPECT_FALSE(CourseNamesFile(*doc, CString::FromUtf8(name), elem)) << name;
        }
    }
}

// One entry of a file list: its header, name and bytes, each line ending.
struct Entry {
    std::string name;
    // Offset in the list of the first character of the entry's header.
    std::size_t at = 0;
    // Counts from the header through the line end after the bytes, so erasing this many characters
    // at the offset joins the neighbouring entries without a stray line.
    std::size_t length = 0;
};

// Steps from header to header. The line after a header is the name, and the size in the header
// tells how many bytes follow the name's line.
std::vector<Entry> Entries(const std::string& list)
{
    std::vector<Entry> entries;
    for (std::size_t at = list.find("*ELE 30"); at != std::string::npos; at = list.find("*ELE 30", at + 1)) {
        const std::size_t nameStart = list.find('\n', at) + 1;
        const std::size_t nameEnd = list.find('\n', nameStart);
        // The size runs from offset 9 of the header to just before its line end. With the header
        // at 0 and the name starting at 13, the length is 3: characters 9, 10 and 11.
        const std::size_t size = std::stoul(list.substr(at + 9, nameStart - at - 10));
        // The two added ones are the line ends after the name and after the bytes. With the header
        // at 100, the name ending at 120 and 50 bytes, the length is 120 + 1 + 50 + 1 - 100 = 72.
        entries.push_back({list.substr(nameStart, nameEnd - nameStart), at, nameEnd + 1 + size + 1 - at});
    }
    return entries;
}

// Every file of the sample and of the fixtures with drill-down heads,
// activities and every question kind, its entry taken out of the list: the
// open names it (a file the course does not name is no loss).
TEST_F(CourseFileUse, AnOpenNamesEveryFileWhoseEntryWasTakenOut)
{
    struct Course {
        // Path without its extension; the project (.lxt) and its file list (.lxg) share it.
        std::string stem;
        // Files that are in the list although no element names them, so the open must stay silent
        // when their entry is gone.
        std::set<std::string> unnamed;
    };
    const std::string fixtures = LXR_FIXTURES_DIR;
    const Course courses[] = {
        {fixtures + "/../../examples/safe-lifting/SafeLifting", {}},
        {fixtures + "/course/question-kinds/QuestionKinds", {}},
        {fixtures + "/course/activities/Activities", {"signals-on.png"}},
    };
    for (const Course& course : courses) {
        const std::string project = ReadBytes(course.stem + ".lxt");
        const std::string list = ReadBytes(course.stem + ".lxg");
        const std::vector<Entry> entries = Entries(list);
        // Without entries the loop below would check nothing and the test would still pass.
        ASSERT_FALSE(entries.empty()) << course.stem;
        for (const Entry& entry : entries) {
            SCOPED_TRACE(course.stem + " without " + entry.name);
            folder.WriteFile(u"course.lxt", project);
            // The cut is made in a copy, so each turn lacks exactly one entry and the offsets
            // found above stay right for the next.
            folder.WriteFile(u"course.lxg", std::string(list).erase(entry.at, entry.length));
            doc = std::make_unique<CTovrin1Doc>();
            // The recorder outlives the single open; clearing it makes the count below that of
            // this open alone.
            boxes.Clear();
            // A missing file is reported but does not make the open fail.
            ASSERT_TRUE(doc->OnOpenDocument(folder(u"course.lxt")));
            if (course.unnamed.contains(entry.name)) {
                EXPECT_EQ(0, boxes.Count());
                EXPECT_TRUE(doc->loadLosses.Empty());
                continue;
            }
            // Stops here if there is no box, since the next line reads the first one. The text
            // must name this one file and no other.
            ASSERT_EQ(1, boxes.Count());
            EXPECT_EQ("The course uses these files, which are missing: " + entry.name + ".", boxes[0].text.ToUtf8());
            EXPECT_FALSE(doc->loadLosses.Empty());
        }
    }
}

// A picture named by a whole path, as typed, is lost to the site whether or
// not the file is there, and so is a second one whose last component names
// a file another element uses: the open names each as it is written.
TEST_F(CourseFileUse, AnOpenNamesEveryPathTheSiteCannotLookUp)
{
    const std::string stem = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting";
    std::string project = ReadBytes(stem + ".lxt");
    // Replaces the nth line that equals the given text in full. The line ends on both sides of the
    // search text keep it from matching part of a longer line, and the search starts again one
    // character on for each further match.
    const auto retarget = [&project](const std::string& line, std::size_t nth, const std::string& to) {
        std::size_t at = project.find("\n" + line + "\n");
        for (std::size_t i = 1; i < nth && at != std::string::npos; ++i)
            at = project.find("\n" + line + "\n", at + 1);
        ASSERT_NE(at, std::string::npos) << line;
        // The match begins at the line end before the wanted line, so the replacement starts one
        // character later and both line ends stay.
        project.replace(at + 1, line.size(), to);
    };
    retarget("grip.png", 1, "/home/author/pictures/box.png");
    // Only the second "lift.png" line changes. The first still names the file in the list, so a
    // lookup by last component alone would wrongly find the moved one.
    retarget("lift.png", 2, "/elsewhere/lift.png");
    folder.WriteFile(u"course.lxt", project);
    // The file list is complete, so the two changed paths are the only cause of a loss.
    folder.WriteFile(u"course.lxg", ReadBytes(stem + ".lxg"));
    doc = std::make_unique<CTovrin1Doc>();
    boxes.Clear();
    ASSERT_TRUE(doc->OnOpenDocument(folder(u"course.lxt")));
    ASSERT_EQ(1, boxes.Count());
    // Both losses share one box, in the order the test expects from the course, each with its
    // whole path.
    EXPECT_EQ("The course uses these files, which are missing: " +
                  NamedList({u"/home/author/pictures/box.png", u"/elsewhere/lift.png"}).ToUtf8() + ".",
              boxes[0].text.ToUtf8());
}

// The files an open notes as its load puts each element in its list are the
// files a walk of the loaded course lists, in the same order: the course
// list's before the back matter's, the old logos record's pictures among
// them.
TEST_F(CourseFileUse, TheFilesNotedWhileLoadingAreTheFilesTheCourseNames)
{
    const std::string fixtures = LXR_FIXTURES_DIR;
    const std::string courses[] = {
        fixtures + "/../../examples/safe-lifting/SafeLifting.lxt",
        fixtures + "/project/logos.lxt",
        fixtures + "/course/question-kinds/QuestionKinds.lxt",
        fixtures + "/course/activities/Activities.lxt",
        fixtures + "/course/backmatter/BackMatter.lxt",
    };
    // Writes both lists in the same form, folder and name joined, so a difference in either part
    // shows.
    const auto paths = [](const std::vector<NamedFile>& files) {
        std::vector<std::string> out;
        for (const NamedFile& file : files)
            out.push_back((file.folder + file.name).ToUtf8());
        return out;
    };
    for (const std::string& course : courses) {
        SCOPED_TRACE(course);
        doc = std::make_unique<CTovrin1Doc>();
        ByteFile file(ReadBytes(course));
        // The input encoding is a setting outside the document. It must be set before the load
        // reads any text, and is put back straight after so that later loads do not inherit it.
        const TextEncoding saved = iInEncoding;
        iInEncoding = ENC_UTF8;
        NamedFileList named;
        // Loads directly instead of through an open, so the list that collects the names can be
        // handed in and read afterwards.
        doc->LoadFile(file.get(), nullptr, nullptr, CString(), nullptr, &named);
        iInEncoding = saved;
        const std::vector<std::string> walked = paths(CourseFileNames(*doc));
        // Two empty lists would compare equal, so this makes sure that the comparison below has
        // something to compare.
        EXPECT_FALSE(walked.empty());
        EXPECT_EQ(walked, paths(named.Files()));
    }
}

} // namespace

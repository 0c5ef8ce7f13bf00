// Hand-made project files under tests/fixtures/project/: each is opened as a
// course and saved again, and the saved project must be the bytes the
// fixture's ".saved" partner holds (or the fixture itself when the program
// has nothing to change in it). Files of older program versions show the
// repairs the reader makes; the same course in the three encodings must
// read to the same texts; file records inside a project fill the working
// folder and never reach outside it.

#include "LxrTestPaths.h"
#include "ProjectTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "platform/core/FileSystem.h"

#include <fstream>
#include <iterator>

using namespace projecttest;

namespace {

std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(LXR_FIXTURES_DIR) + "/project/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RoundTrip {
    const char* file;
    const char* saved;  // null: the fixture saves to its own bytes
    TextEncoding encoding;
    const char* shows;
};

const RoundTrip kRoundTrips[] = {
    {"every-kind.lxt", nullptr, ENC_UTF8, "every element kind of both lists"},
    {"course-ansi.lxt", nullptr, ENC_ANSI, "the ANSI code page without a mark"},
    {"course-utf8.lxt", nullptr, ENC_UTF8, "UTF-8 with its mark"},
    {"course-utf16.lxt", nullptr, ENC_UNICODE, "UTF-16 with its mark"},
    {"version-3.1.lxt", "version-3.1.saved.lxt", ENC_ANSI,
     "bullet levels, figure row spans and the white title bar's graphics option of files before 3.15"},
    {"version-4.0.lxt", "version-4.0.saved.lxt", ENC_ANSI, "only levels and row spans out of range repaired"},
    {"version-5.3.lxt", "version-5.3.saved.lxt", ENC_ANSI, "multiple-select scoring unscored before 5.4"},
    {"version-6.0.7.lxt", "version-6.0.7.saved.lxt", ENC_ANSI, "scale and applet scoring unscored in 6.0 builds before 8"},
    {"version-6.0.9.lxt", "version-6.0.9.saved.lxt", ENC_ANSI, "build 9 keeps its scoring"},
    {"version-unreadable.lxt", "version-unreadable.saved.lxt", ENC_ANSI,
     "a version beyond 50 counts as the oldest"},
    {"logos.lxt", "logos.saved.lxt", ENC_ANSI, "the old logo record becomes two logo figures"},
};

class FixtureRoundTrip : public ProjectTest {
protected:
    // Opens the fixture from the test folder (beside an empty file list) and
    // saves it there, OK given when the save asks whether the course may go
    // without what the open lost; returns the saved project's bytes.
    std::string OpenAndSave(const std::string& name)
    {
        folder.WriteFile(u"in.lxt", Fixture(name));
        folder.WriteFile(u"in.lxg", "");
        EXPECT_TRUE(doc->OnOpenDocument(folder(u"in.lxt")));
        if (!doc->loadLosses.Empty())
            boxes.Answer(IDOK);
        EXPECT_TRUE(doc->OnSaveDocument(folder(u"out.lxt")));
        return folder.ReadFile(u"out.lxt");
    }
};

TEST_F(FixtureRoundTrip, SavesToTheExpectedBytes)
{
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.shows);
        doc = std::make_unique<CTovrin1Doc>();
        const std::string saved = OpenAndSave(c.file);
        EXPECT_EQ(c.encoding, doc->iFileEnc);
        EXPECT_EQ(Fixture(c.saved ? c.saved : c.file), saved);
        if (c.saved) {
            // What the program wrote it reads back to the same bytes.
            doc = std::make_unique<CTovrin1Doc>();
            EXPECT_EQ(saved, OpenAndSave(c.saved));
        }
    }
    // The fixtures' pictures are not in their empty file lists: the open
    // names them, the first save after it says so; nothing else is said.
    for (const auto& box : boxes.Boxes())
        EXPECT_TRUE(box.text.Find(u"The course's file list is cut short or empty") == 0 ||
                    box.text.Find(u"Saving it now writes it without") >= 0)
            << box.text.ToUtf8();
}

TEST_F(FixtureRoundTrip, FileRecordsInAProjectGoToTheWorkingFolderOnly)
{
    const std::string saved = OpenAndSave("file-records.lxt");
    EXPECT_EQ(Fixture("file-records.saved.lxt"), saved);
    EXPECT_EQ(5, GetFileLength(doc->szTempDir + u"pic.png"));
    EXPECT_FALSE(PathExists(doc->szTempDir + u"../escape.png"));
    // Named at the open, and again by the save that leaves it out for good.
    ASSERT_EQ(2, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"escape.png"));
    EXPECT_NE(-1, boxes[1].text.Find(u"without ../escape.png"));
}

TEST_F(FixtureRoundTrip, TheThreeEncodingsReadToTheSameTexts)
{
    std::vector<CString> texts[3];
    const char* files[] = {"course-ansi.lxt", "course-utf8.lxt", "course-utf16.lxt"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        doc = std::make_unique<CTovrin1Doc>();
        OpenAndSave(files[i]);
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->iType == CLASSHEAD)
                texts[i].push_back(static_cast<cClassHead*>(elem)->szTitle);
            else if (elem->iType == CHAPHEAD || elem->iType == PAGEHEAD || elem->iType == BULLET)
                texts[i].push_back(elem->GetText());
        }
    }
    ASSERT_EQ(5u, texts[0].size());
    EXPECT_EQ(CString(u"Caf\u00e9 \u201cSafety\u201d \u2013 \u20ac5"), texts[0][0]);
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(texts[0], texts[2]);
}

} // namespace

// The course structure files of the sample course: the SCORM 1.1 structure
// with its records, the AICC files at levels 1 and 3b (golden files, the
// rule checker), and the checker itself refusing broken AICC tables.

#include "PackageKit.h"

#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"

namespace packagetest {
namespace {

class StructureFilesTest : public SampleSite {
protected:
    // Names the sample's test "liftquiz" for the objectives table.
    void AddTestName()
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            // GetNext moves pos on to the following element, so the position of the element being
            // looked at is kept for InsertAfter.
            const POSITION at = pos;
            const auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTHEAD) {
                // The cast relies on CreateElem returning a cTstParm for TSTPARM. The new element
                // goes directly behind the test's head, and the return below leaves any later test
                // unnamed.
                auto* parm = static_cast<cTstParm*>(CreateElem(TSTPARM));
                parm->SetTestName(u"liftquiz");
                doc->lstElem.InsertAfter(at, parm);
                return;
            }
        }
        // Reached only when the list holds no TSTHEAD. FAIL leaves just this helper, so the
        // calling test still runs on with the failure recorded.
        FAIL() << "the sample has no test";
    }
};

TEST_F(StructureFilesTest, CsfGoldenFiles)
{
    doc->lmsProf.szLaunchParam = u"$FILE";
    for (int units : {1, 0}) {
        const CString caseName = units ? u"lms-csf-chapters" : u"lms-csf-course";
        SCOPED_TRACE(caseName.ToUtf8());
        // Taken before GenCsf runs, so that NewFiles can tell this round's files from those the
        // site already had.
        const std::set<std::string> before = Files(site.ToUtf8());
        doc->gen.iChapUnits = units;
        doc->iXmlEnc = ENC_UTF8;
        EXPECT_EQ(0, InSite([&] { return doc->GenCsf(); }));
        EXPECT_EQ(0, boxes.Count());
        const std::vector<std::string> made = NewFiles(before);
        for (const std::string& name : made) {
            const CommandResult xml = WellFormed(fs::path(site.ToUtf8()) / name);
            EXPECT_EQ(0, xml.status) << name << xml.output;
        }
        ExpectGoldenFolder(Collect(caseName, made), caseName);
        // The next round may write the same names. Files left behind would already be in its
        // `before` set and would not count as new.
        for (const std::string& name : made)
            fs::remove(fs::path(site.ToUtf8()) / name);
    }
}

TEST_F(StructureFilesTest, AiccGoldenFilesPassTheChecker)
{
    AddTestName();
    // The same name is handed to the checker below as the base name of the files to read.
    doc->szCourseName = u"lift101";
    doc->lmsProf.szLaunchParam = u"$File";
    const struct {
        const char16_t* name;
        int kind;
        int units;
    } cases[] = {
        {u"lms-aicc1-chapters", 1, 1},
        {u"lms-aicc3b-chapters", 3, 1},
        {u"lms-aicc3b-course", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        // Starting from an empty folder keeps one case's files out of the next one's listing.
        // Otherwise files from an earlier case could upset the count and the golden comparison.
        fs::remove_all(fs::path(site.ToUtf8()) / "lms");
        fs::create_directory(fs::path(site.ToUtf8()) / "lms");
        doc->lmsProf.iLmsKind = c.kind;
        doc->gen.iChapUnits = c.units;
        EXPECT_EQ(0, InSite([&] { return doc->GenAicc(); }));
        EXPECT_EQ(0, boxes.Count());
        const CommandResult rules = Check("aicc", site, "lift101");
        EXPECT_EQ(0, rules.status) << rules.output;
        std::vector<std::string> made;
        // Files are listed relative to lms, and the prefix makes the names relative to the site,
        // as Collect receives them in the CSF test.
        for (const std::string& name : Files(fs::path(site.ToUtf8()) / "lms"))
            made.push_back("lms/" + name);
        // Kind 3 writes seven files whether the units are chapters or the course; kind 1 writes
        // four.
        EXPECT_EQ(c.kind == 3 ? 7u : 4u, made.size());
        ExpectGoldenFolder(Collect(c.name, made), c.name);
    }
}

// A small valid AICC set, then one fault at a time.
TEST_F(StructureFilesTest, CheckerRefusesBrokenTables)
{
    // The counts have to agree with the tables below: Total_AUs = 1 stands for the single A010000
    // row, which the .au, .des and .cst texts all refer to by that ID.
    const std::string crs =
        "[Course]\nCourse_Creator = A\nCourse_ID = C\nCourse_System = S\nCourse_Title = T\nLevel = 1\n"
        "Max_Fields_CST = 2\nTotal_AUs = 1\nTotal_Blocks = 0\nVersion = 1.0\n[Course_Behavior]\nMax_Normal = 99\n"
        "\n[Course_Description]\nText\n";
    const std::string au = "\"system_ID\",\"file_name\"\n\"A010000\",\"page.htm\"\n";
    const std::string des = "\"System_ID\",\"title\"\n\"A010000\",\"One\"\n";
    const std::string cst = "\"block\",\"member\"\n\"root\",\"A010000\"";
    // A null problem marks a set the checker must accept; otherwise it is text the checker's
    // output must contain.
    struct Broken {
        const char* name;
        std::string crs, au, des, cst;
        const char* problem;
    };
    // Each replace works on a copy, so crs stays valid for the other rows. The lengths are those
    // of the text searched for: "Version = 1.0" and its line break make 14 characters, "Total_AUs
    // = 1" makes 13. If crs is edited so that a search fails, find returns npos and replace throws
    // std::out_of_range.
    const Broken cases[] = {
        {"valid", crs, au, des, cst, nullptr},
        {"missing key", std::string(crs).replace(crs.find("Version = 1.0\n"), 14, ""), au, des, cst,
         "key version missing"},
        {"AU count", std::string(crs).replace(crs.find("Total_AUs = 1"), 13, "Total_AUs = 2"), au, des, cst,
         "Total_AUs 2"},
        {"unquoted field", crs, "\"system_ID\",\"file_name\"\nA010000,\"page.htm\"\n", des, cst, "unquoted field"},
        {"stray quote", crs, au, "\"System_ID\",\"title\"\n\"A010000\",\"On\"e\"\n", cst, "stray quote"},
        {"AU missing from cst", crs, au, des, "\"block\",\"member\"\n\"root\",\"A020000\"", "missing from .cst"},
        {"missing file", crs, "\"system_ID\",\"file_name\"\n\"A010000\",\"gone.htm\"\n", des, cst, "no such file"},
        {"field count", crs, au, "\"System_ID\",\"title\"\n\"A010000\",\"One\",\"Two\"\n", cst, "3 fields"},
    };
    // Written once, since no case changes it. The "missing file" case names gone.htm instead,
    // which is never created.
    folder.WriteFile(u"aicc/page.htm", "page");
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // All four tables are rewritten for every case, including the unchanged ones, so the fault
        // of the previous case is gone before the next check.
        folder.WriteFile(u"aicc/lms/t.crs", c.crs);
        folder.WriteFile(u"aicc/lms/t.au", c.au);
        folder.WriteFile(u"aicc/lms/t.des", c.des);
        folder.WriteFile(u"aicc/lms/t.cst", c.cst);
        const CommandResult result = Check("aicc", folder(u"aicc"), "t");
        if (!c.problem) {
            EXPECT_EQ(0, result.status) << result.output;
        } else {
            // Status 1 is required exactly, so a checker that ends with some other error code does
            // not pass as a refusal.
            EXPECT_EQ(1, result.status) << result.output;
            // The message is compared as well, because a table refused for a different reason
            // would also give status 1.
            EXPECT_NE(std::string::npos, result.output.find(c.problem)) << result.output;
        }
    }
}

} // namespace
} // namespace packagetest

// Importing an assembled style sheet into style parts of the course.

#include "document/StyleSheetImport.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Runs small style sheets through ImportStyleSheet and compares the part files that end up in the
// course's css folder, byte for byte. Import writes the given bytes under sheets/ and imports
// them, and CourseParts then reads the folder back. The two share one test folder, so parts left
// by an earlier import in the same test are still there for the next one. The failure cases also
// check that one message box appears and that the old parts survive.
class StyleSheetImportTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        LoadResources();
        // The template whose text the tests expect at the end of part a when the sheet is older
        // than 6.0.4 or names no version.
        folder.WriteFile(u"prog/css/new603a.css", "/* added */\nnew {}\n");
        // One level is made per call, so course has to come before course/css.
        CreateDirectory(folder(u"course"));
        CreateDirectory(folder(u"course/css"));
    }
    StylePartFile Parts() const { return StylePartFile(folder(u"course/"), folder(u"prog/")); }
    StyleSheetImport Import(const char* name, const std::string& bytes)
    {
        const CString path = folder(u"sheets/") + CString::FromUtf8(name);
        folder.WriteFile(u"sheets/" + CString::FromUtf8(name), bytes);
        return ImportStyleSheet(Parts(), folder(u"prog/"), path);
    }
    // Every part file of the course by name, with its bytes.
    std::map<std::string, std::string> CourseParts() const
    {
        std::map<std::string, std::string> parts;
        CFileFind finder;
        // FindNextFile loads the entry and tells whether another follows, so the last entry is
        // still handled in the pass that sets more to FALSE.
        for (BOOL more = finder.FindFile(folder(u"course/css/*")); more;) {
            more = finder.FindNextFile();
            if (!finder.IsDots())
                parts[finder.GetFileName().ToUtf8()] = folder.ReadFile(u"course/css/" + finder.GetFileName());
        }
        return parts;
    }
};

std::string Marker(char letter)
{
    return std::string("/* *nv") + letter + " --------------------- */\n";
}

TEST_F(StyleSheetImportTest, SectionsBecomePartsInStorageOrder)
{
    // The e section also covers a rewritten selector: ".chapter #titleimg" has to come out as
    // "BODY.chapter .titleimg".
    const std::string body = Marker('a') + "a1 {}\n" + Marker('e') + "e1 {}\n.chapter #titleimg {}\n";
    const struct {
        const char* what;
        std::string first;
        std::string expectedA;
    } cases[] = {
        {"current version", "/* *nvlversion 6.0.4 */\n", "a1 {}\n"},
        {"later version", "/* *nvlversion 8.3.0 */\n", "a1 {}\n"},
        {"6.0.3 gets the template", "/* *nvlversion 6.0.3 */\n", "a1 {}\n/* added */\nnew {}\n"},
        {"5.9 gets the template", "/* *nvlversion 5.9 */\n", "a1 {}\n/* added */\nnew {}\n"},
        {"no version line", "p {}\n", "a1 {}\n/* added */\nnew {}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxRecorder boxes;
        // "generated {}" stands before the first marker, so it belongs to no section and must not
        // show up in a part.
        const StyleSheetImport result = Import("site.css", c.first + "generated {}\n" + body);
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_TRUE(result.done);
        EXPECT_EQ(result.name.ToUtf8(), "site");
        EXPECT_EQ(result.letters, (std::vector<char16_t>{u'a', u'e'}));
        const auto parts = CourseParts();
        // Every case imports under the same name into the same folder, so the count stays at two
        // only if each import replaces the parts of the one before.
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts.at("nva_site.cs1"), c.expectedA);
        EXPECT_EQ(parts.at("nve_site.cs1"), "e1 {}\nBODY.chapter .titleimg {}\n");
    }
}

TEST_F(StyleSheetImportTest, MarkerLettersAreNotReadAndSectionsAfterTheTenthAreDropped)
{
    std::string sheet = "/* *nvlversion 8.3.0 */\n";
    for (int i = 0; i < 12; ++i)
        sheet += Marker('z') + "s" + std::to_string(i) + " {}\n";
    const StyleSheetImport result = Import("many.sheet.css", sheet);
    // Only the last extension is taken off the sheet's name.
    EXPECT_EQ(result.name.ToUtf8(), "many.sheet");
    ASSERT_EQ(result.letters.size(), 10u);
    // Letters are given by position, not alphabetically: s1 goes to nve, s2 to nvc, and s10 and
    // s11 get no part.
    const char order[] = "aecbdhfgij";
    const auto parts = CourseParts();
    EXPECT_EQ(parts.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(parts.at(std::string("nv") + order[i] + "_many.sheet.cs1"), "s" + std::to_string(i) + " {}\n") << i;
}

TEST_F(StyleSheetImportTest, FirstLineMarkerStartsNoSection)
{
    // The first line is not taken as a section start, so the j marker opens the first section and
    // its text becomes part a. With no version named, the template follows it.
    const StyleSheetImport result = Import("x.css", Marker('i') + "dropped {}\n" + Marker('j') + "kept {}\n");
    EXPECT_EQ(result.letters, std::vector<char16_t>{u'a'});
    EXPECT_EQ(CourseParts().at("nva_x.cs1"), "kept {}\n/* added */\nnew {}\n");
}

TEST_F(StyleSheetImportTest, OldPartsOfAToHGoOrientationPartsStay)
{
    for (const char* name : {"nva_old.cs1", "nvb_old.cs1", "nvh_old.cs1", "nvi_phone.cs1", "nvJ_tall.cs1"})
        folder.WriteFile(u"course/css/" + CString::FromUtf8(name), "old");
    Import("new.css", "/* *nvlversion 8.3.0 */\n" + Marker('a') + "a {}\n");
    const auto parts = CourseParts();
    // The new part and the two orientation parts; the i and j parts stay whichever case their
    // letter has.
    EXPECT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts.count("nva_new.cs1"), 1u);
    EXPECT_EQ(parts.count("nvi_phone.cs1"), 1u);
    EXPECT_EQ(parts.count("nvJ_tall.cs1"), 1u);
}

TEST_F(StyleSheetImportTest, TheSheetsEncodingIsKept)
{
    std::string sheet("\xFF\xFE", 2);
    // Each ASCII character becomes a UTF-16 little-endian unit, low byte first and then a zero.
    for (char c : "/* *nvlversion 8.3.0 */\n" + Marker('a') + "a {}\n") {
        sheet += c;
        sheet += '\0';
    }
    Import("wide.css", sheet);
    // The length is passed because the text holds zero bytes: 2 for the mark and 5 characters of 2
    // bytes make 12. The literal is split after \xFE so that the "a" is not read as another hex
    // digit.
    EXPECT_EQ(CourseParts().at("nva_wide.cs1"), std::string("\xFF\xFE" "a\0 \0{\0}\0\n\0", 12));
}

TEST_F(StyleSheetImportTest, FailuresChangeNothing)
{
    // A successful import would remove this part, so finding it at the end shows that no failed
    // import cleared the old ones.
    folder.WriteFile(u"course/css/nva_old.cs1", "old");
    {
        MessageBoxRecorder boxes;
        const StyleSheetImport result =
            ImportStyleSheet(Parts(), folder(u"prog/"), folder(u"sheets/missing.css"));
        EXPECT_FALSE(result.done);
        EXPECT_EQ(boxes.Count(), 1);
    }
    {
        // A part that cannot be written: a folder stands in its way.
        CreateDirectory(folder(u"course/css/nve_blocked.cs1.lxr-part~"));
        MessageBoxRecorder boxes;
        const StyleSheetImport result =
            Import("blocked.css", "/* *nvlversion 8.3.0 */\n" + Marker('a') + "a {}\n" + Marker('e') + "e {}\n");
        EXPECT_FALSE(result.done);
        EXPECT_EQ(boxes.Count(), 1);
    }
    {
        // A full disk: the second part does not fit, the first did.
        const std::string large(200, 'x');
        // Written before the limit applies, since the sheet itself is longer than 100 bytes. Part
        // a takes 5 bytes and fits; part e takes 219 and does not.
        folder.WriteFile(u"sheets/full.css", "/* *nvlversion 8.3.0 */\n" + Marker('a') + "a {}\n" + Marker('e') +
                                                 "e { content: \"" + large + "\"; }\n");
        MessageBoxRecorder boxes;
        StyleSheetImport result;
        {
            const FileSizeLimit disk(100);
            result = ImportStyleSheet(Parts(), folder(u"prog/"), folder(u"sheets/full.css"));
        }
        EXPECT_FALSE(result.done);
        ASSERT_EQ(boxes.Count(), 1);
        // The message has to name the part that failed, not the one written before it.
        EXPECT_NE(boxes[0].text.Find(u"nve_full.cs1"), -1) << boxes[0].text.ToUtf8();
    }
    const auto parts = CourseParts();
    EXPECT_EQ(parts.at("nva_old.cs1"), "old");
    // Part a comes before the failing part e, so it must be gone too, along with its temporary
    // file. The nve_blocked temporary name is not listed because the test made that folder itself.
    for (const char* name : {"nva_blocked.cs1", "nva_blocked.cs1.lxr-part~", "nva_full.cs1", "nva_full.cs1.lxr-part~",
                             "nve_full.cs1", "nve_full.cs1.lxr-part~"})
        EXPECT_EQ(parts.count(name), 0u) << name;
}

} // namespace

// Style part files: names, the header reader, change detection, listing,
// restoring, saving as base, the part writer and the user's program folder
// that takes every write meant for the program folder.

#include "AsciiUtf16.h"
#include "document/ProgramFolder.h"
#include "document/StylePartFile.h"
#include "model/text/EncodingScope.h"
#include "platform/core/FileSystem.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Turns a string into bytes that GoogleTest can print, so a failed comparison shows readable text.
std::string Utf8(const CString& text)
{
    return text.ToUtf8();
}

// The UTF-8 byte order mark. Some cases put it before their input, and the part writer is expected
// to start its files with it.
const std::string kBom = "\xEF\xBB\xBF";

// A course folder and a program folder below the test's folder.
class StylePartFileTest : public WithTestFolder {
protected:
    // Only the course folder itself is made here. A test that calls the writer directly, without
    // first placing a file through a helper, has to create course/css itself.
    void SetUp() override
    {
        LoadResources();
        CreateDirectory(folder(u"course"));
    }
    // A new object for each call, so a result depends on the files on disk at that moment and not
    // on anything kept from an earlier call.
    StylePartFile Parts() const { return StylePartFile(folder(u"course/"), folder(u"prog/")); }
    void Course(const char* name, std::string_view bytes) { folder.WriteFile(CString(u"course/css/") + CString::FromUtf8(name), bytes); }
    void Program(const char* name, std::string_view bytes) { folder.WriteFile(CString(u"prog/css/") + CString::FromUtf8(name), bytes); }
    // Places a file in the user's own program folder, which ranks between the course and the
    // program folder when a part is looked up.
    void User(const char* name, std::string_view bytes)
    {
        folder.WriteFile(CString(u"data/norvale/prog/css/") + CString::FromUtf8(name), bytes);
    }
    // Returns the raw bytes, so comparisons also cover the encoding, the byte order mark and the
    // line ends.
    std::string CourseBytes(const char* name) const { return folder.ReadFile(CString(u"course/css/") + CString::FromUtf8(name)); }
    // The save-as-base test counts on an empty string here when the user has no such file.
    std::string UserBytes(const char* name) const
    {
        return folder.ReadFile(CString(u"data/norvale/prog/css/") + CString::FromUtf8(name));
    }
    // Tells a missing copy from an empty one, which the bytes alone could not do.
    bool CourseHas(const char* name) const { return PathExists(folder(u"course/css/") + CString::FromUtf8(name)); }
};

// Each row is checked in both directions: letter j and an empty name give "nvj_.cs1", and that
// file gives the empty name again. Names pass through as they are, with blanks, dots and slashes,
// and only the final ".cs1" is cut off, so "a..b" survives.
TEST(StylePartNames, FileNameAndVariant)
{
    const struct {
        char16_t letter;
        const char16_t* name;
        const char16_t* file;
    } cases[] = {
        {u'a', u"base", u"nva_base.cs1"},
        {u'j', u"", u"nvj_.cs1"},
        {u'b', u"Dark Blue", u"nvb_Dark Blue.cs1"},
        {u'c', u"../x", u"nvc_../x.cs1"},
        {u'd', u"a..b", u"nvd_a..b.cs1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.file));
        EXPECT_EQ(StylePartFile::VariantFile(c.letter, c.name), CString(c.file));
        EXPECT_EQ(StylePartFile::VariantName(c.file), CString(c.name));
    }
}

// Folders are cut at either kind of slash, then the last extension is exchanged for ".css" or
// added when there is none. Earlier dots stay: "my.site.v2.txt" becomes "my.site.v2.css".
TEST(StylePartNames, SheetNamesBecomeOneCssFileName)
{
    const struct {
        const char16_t* typed;
        const char16_t* sheet;
    } cases[] = {
        {u"norvale.css", u"norvale.css"}, {u"site", u"site.css"},
        {u"my.site.v2.txt", u"my.site.v2.css"}, {u"C:\\courses\\look.css", u"look.css"},
        {u"a/b/c.old", u"c.css"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseSheetName(c.typed), CString(c.sheet)) << Utf8(c.typed);
}

// The header comes back with its comment marks removed and CR LF line ends. The description is the
// section of the asked language alone: with "en" and the sections de, en and fr it starts after
// "*en:" and stops before "*fr:". The language code matches in either case, and the vertical flag
// counts only on the first line.
TEST_F(StylePartFileTest, HeaderReading)
{
    const struct {
        const char* what;
        std::string bytes;
        const char16_t* language;
        int vertical;
        const char16_t* description;
        const char16_t* header;
    } cases[] = {
        {"flag and section on the first line", "/* *vertical=1*xx: Short\n*/\n\nbody {}\n", u"xx", 1,
         u"Short \r\n\r\n", u"*vertical=1*xx: Short\r\n"},
        {"another language", "/* *vertical=1*xx: Short\n*/\n\nbody {}\n", u"en", 1, u"", u"*vertical=1*xx: Short\r\n"},
        {"current code in another case", "/* *EN: Hello\n   world */\n\n", u"en", 0, u"Hello \r\nworld \r\n",
         u"*EN: Hello\r\nworld \r\n"},
        {"two sections, the second read", "/* intro\n*de: Hallo\n*en: Hi\nthere\n*fr: Salut */\n\nx{}\n", u"en", 0,
         u"Hi \r\nthere \r\n", u"intro\r\n*de: Hallo\r\n*en: Hi\r\nthere\r\n*fr: Salut \r\n"},
        {"flag on the second line is not seen", "/* *en: x\n*vertical=1 */\n\n", u"en", 0, u"x \r\n*vertical=1 \r\n",
         u"*en: x\r\n*vertical=1 \r\n"},
        {"CR LF line ends and a mark", kBom + "/* *vertical=0 *en: Win\r\n*/\r\n\r\nbody {}\r\n", u"en", 0,
         u"Win \r\n\r\n", u"*vertical=0 *en: Win\r\n"},
        {"no header", "\nbody {}\n", u"en", 0, u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program("nvb_t.cs1", c.bytes);
        // Starts at the opposite of the expected answer, so the call has to write it. No course
        // copy exists in these cases, hence nothing can differ.
        bool differs = true;
        const StylePartHeader h = Parts().ReadHeader(u'b', u"t", c.language, &differs);
        EXPECT_EQ(h.vertical, c.vertical);
        EXPECT_EQ(Utf8(h.description), Utf8(c.description));
        EXPECT_EQ(Utf8(h.header), Utf8(c.header));
        EXPECT_FALSE(differs);
    }
}

// The body begins after the header and its empty line. Old selectors are rewritten while reading
// and lines are joined with CR LF, but a last line without a line end gets none added. A variant
// that is not found gives an empty body.
TEST_F(StylePartFileTest, BodyIsUpgradedAndKeepsItsLastLine)
{
    Program("nva_x.cs1", "/* *en: x */\n\n.chapter #titleimg {a:b}\nlast {}");
    EXPECT_EQ(Utf8(Parts().ReadBody(u'a', u"x")), "BODY.chapter .titleimg {a:b}\r\nlast {}");
    EXPECT_EQ(Utf8(Parts().ReadBody(u'a', u"missing")), "");
}

// Only letters decide in these cases: white space, punctuation, the byte order mark and the
// encoding do not count. "color-red" therefore equals "color:red;", while "rod" for "red" is a
// change. Text added after the end of the program's content is not reported either.
TEST_F(StylePartFileTest, ChangeDetection)
{
    const std::string program = "/* *en: Plain */\n\nbody {color:red;}\n";
    const struct {
        const char* what;
        std::string course;
        bool differs;
    } cases[] = {
        {"same", program, false},
        {"white space and line ends", "/*   *en:   Plain */\r\n\r\nbody { color : red ; }\r\n", false},
        {"punctuation and mark", kBom + "/* *en: Plain! */\n\nbody {color-red}\n", false},
        {"a changed letter", "/* *en: Plain */\n\nbody {color:rod;}\n", true},
        {"a longer copy", program + "p {margin:0}\n", false},
        {"the same text in UTF-16", Utf16(program), false},
        {"UTF-16 with a changed letter", Utf16("/* *en: Plain */\n\nbody {color:rad;}\n"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program("nvc_v.cs1", program);
        Course("nvc_v.cs1", c.course);
        // Set to the wrong answer beforehand, so a call that leaves the flag alone fails in every
        // row.
        bool differs = !c.differs;
        Parts().ReadHeader(u'c', u"v", u"en", &differs);
        EXPECT_EQ(differs, c.differs);
    }
}

// The files are added from the lowest rank to the highest and none is removed, so each step shows
// the new file winning over those already there.
TEST_F(StylePartFileTest, CourseCopyIsFoundBeforeTheUsersBeforeTheProgramsAndUnsafeNamesFindNothing)
{
    Program("nvd_v.cs1", "p");
    bool fromProgram = false;
    EXPECT_EQ(Parts().Locate(u'd', u"v", &fromProgram), folder(u"prog/css/nvd_v.cs1"));
    EXPECT_TRUE(fromProgram);
    User("nvd_v.cs1", "u");
    EXPECT_EQ(Parts().Locate(u'd', u"v", &fromProgram), folder(u"data/norvale/prog/css/nvd_v.cs1"));
    // The user's copy counts as a program file too; the flag turns false only for a copy in the
    // course folder.
    EXPECT_TRUE(fromProgram);
    Course("nvd_v.cs1", "c");
    EXPECT_EQ(Parts().Locate(u'd', u"v", &fromProgram), folder(u"course/css/nvd_v.cs1"));
    EXPECT_FALSE(fromProgram);
    Program("nvd_..cs1", "p");
    EXPECT_EQ(Parts().Locate(u'd', u"..", &fromProgram), CString());
}

// The list holds at most 100 names. The current choice comes first, the two user variants next,
// and the program's variants fill the remaining 97 places.
TEST_F(StylePartFileTest, ListingTakesTheChoiceThenUsersThenProgramsEachOnce)
{
    // Makes v000 to v149, more than the list can take, so the limit is really reached.
    for (int i = 0; i < 150; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "nve_v%03d.cs1", i);
        Program(name, "x");
    }
    // Differs from the choice "base" only in case, so it must not appear as a second entry.
    Program("nve_Base.cs1", "x");
    User("nve_mine.cs1", "x");
    // Hides the program's v001, since names are compared without regard to case.
    User("nve_V001.cs1", "x");
    // Course copies are not listed, and neither is the variant of category f below.
    Course("nve_course.cs1", "x");
    Program("nvf_other.cs1", "x");
    const std::vector<CString> names = Parts().ListVariants(u'e', u"base");
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(Utf8(names[0]), "base");
    // The order among the user's files is left open because a folder listing promises none; both
    // orders are accepted.
    const std::string users = Utf8(names[1]) + " " + Utf8(names[2]);
    EXPECT_TRUE(users == "mine V001" || users == "V001 mine") << users;
    int v001 = 0;
    for (const CString& name : names) {
        EXPECT_NE(Utf8(name), "Base");
        EXPECT_NE(Utf8(name), "course");
        EXPECT_NE(Utf8(name), "other");
        // Adds 1 for each spelling of the name, so a total of 1 means that the user's entry stands
        // alone.
        v001 += name.CompareNoCase(u"v001") == 0;
    }
    EXPECT_EQ(v001, 1);
    // Category i has no files at all, and still the choice itself, here an empty name, is listed.
    EXPECT_EQ(Parts().ListVariants(u'i', CString()), std::vector<CString>{CString()});
}

// The first call finds no course copy and writes one with upgraded selectors. The second finds the
// author's own text and leaves it untouched, yet still reports success.
TEST_F(StylePartFileTest, RestoreWithoutAllMakesOnlyAMissingCopy)
{
    Program("nvc_v.cs1", "/* p */\n\n.chapter #titleimg {}\n");
    ASSERT_TRUE(Parts().RestoreVariant(u'c', u"v", false));
    EXPECT_EQ(CourseBytes("nvc_v.cs1"), "/* p */\n\nBODY.chapter .titleimg {}\n");
    Course("nvc_v.cs1", "own");
    ASSERT_TRUE(Parts().RestoreVariant(u'c', u"v", false));
    EXPECT_EQ(CourseBytes("nvc_v.cs1"), "own");
}

// With the last argument true the other copies of the category are removed from the course as
// well. A question comes up only if one of them differs from its program copy. After No nothing
// may have happened: the old copy stays and the new one is not made.
TEST_F(StylePartFileTest, RestoreAllKeepsTheEncodingAndAsksBeforeDroppingTheAuthorsWork)
{
    const std::string utf16 = Utf16("/* p */\n\nx\n");
    const struct {
        const char* what;
        std::string course;  // "": none; the copy of category c named "other"
        int answer;          // 0: no question expected
        bool restored;
    } cases[] = {
        {"no course copies", "", 0, true},
        {"a copy equal to its program copy", "/* o */\n\ny\n", 0, true},
        {"a changed copy, Yes", "/* o */\n\nchanged\n", IDYES, true},
        {"a changed copy, No", "/* o */\n\nchanged\n", IDNO, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both copies may be left over from the previous row and would change whether a question
        // is asked.
        DeleteFile(folder(u"course/css/nvc_other.cs1"));
        DeleteFile(folder(u"course/css/nvc_v.cs1"));
        Program("nvc_v.cs1", utf16);
        Program("nvc_other.cs1", "/* o */\n\ny\n");
        if (!c.course.empty())
            Course("nvc_other.cs1", c.course);
        MessageBoxRecorder boxes;
        // The answer has to be set before the call that opens the box. Rows without a question set
        // none and expect a count of 0.
        if (c.answer)
            boxes.Answer(c.answer);
        EXPECT_EQ(Parts().RestoreVariant(u'c', u"v", true), c.restored);
        EXPECT_EQ(boxes.Count(), c.answer ? 1 : 0);
        EXPECT_EQ(CourseHas("nvc_v.cs1"), c.restored);
        if (c.restored) {
            // The UTF-16 file arrives byte for byte, so restoring does not turn it into another
            // encoding.
            EXPECT_EQ(CourseBytes("nvc_v.cs1"), utf16);
            EXPECT_FALSE(CourseHas("nvc_other.cs1"));
        } else {
            EXPECT_EQ(CourseBytes("nvc_other.cs1"), c.course);
        }
    }
}

// No program copy exists to take the variant from, so after Yes the course copy goes and nothing
// replaces it. The call still counts this as success.
TEST_F(StylePartFileTest, RestoreAllOfACourseOnlyVariantLeavesNone)
{
    Course("nvg_mine.cs1", "/* m */\n\nx\n");
    MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    EXPECT_TRUE(Parts().RestoreVariant(u'g', u"mine", true));
    EXPECT_FALSE(CourseHas("nvg_mine.cs1"));
}

// The result goes to the user's program folder. A course copy is preferred and taken byte for
// byte, old selectors included; without one the program's variant is used with its selectors
// upgraded and its byte order mark kept.
TEST_F(StylePartFileTest, SaveAsBase)
{
    const std::string ansi = "/* v */\n\n.chapter #titleimg {}\n";
    const struct {
        const char* what;
        const char* name;
        std::string course;   // "": none
        std::string program;  // "": none
        std::string base;     // the user's base afterwards; "": none
    } cases[] = {
        {"base without a course copy: nothing", "base", "", "/* b */\n\nx\n", ""},
        {"a program variant, upgraded", "v", "", ansi, "/* v */\n\nBODY.chapter .titleimg {}\n"},
        {"a UTF-8 program variant keeps its mark", "v", "", kBom + ansi, kBom + "/* v */\n\nBODY.chapter .titleimg {}\n"},
        {"a course copy byte for byte", "v", "/* c */\r\n\r\n.chapter #titleimg {}\r\n", ansi,
         "/* c */\r\n\r\n.chapter #titleimg {}\r\n"},
        {"the course's base copy", "base", "/* c */\n\nmine\n", "", "/* c */\n\nmine\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Source and target files are removed before each row, so an empty entry in the table
        // really means that no such file exists.
        DeleteFile(folder(u"data/norvale/prog/css/nvh_base.cs1"));
        DeleteFile(folder(u"course/css/nvh_") + CString::FromUtf8(c.name) + u".cs1");
        DeleteFile(folder(u"prog/css/nvh_") + CString::FromUtf8(c.name) + u".cs1");
        if (!c.course.empty())
            Course((std::string("nvh_") + c.name + ".cs1").c_str(), c.course);
        if (!c.program.empty())
            Program((std::string("nvh_") + c.name + ".cs1").c_str(), c.program);
        // True is expected in every row, even in the first, where the base has no course copy and
        // nothing is written.
        EXPECT_TRUE(Parts().SaveAsBase(u'h', CString::FromUtf8(c.name)));
        EXPECT_EQ(UserBytes("nvh_base.cs1"), c.base);
    }
}

// The section of the current language is replaced in place or appended, and the others are kept.
// The flag is touched only when b is true. An existing flag changes its digit; in the two insert
// rows it goes in after the third character, so "*en:d" turns into "*en*vertical=1:d".
TEST(StylePartHeaderComposition, Table)
{
    const struct {
        const char* what;
        const char16_t* header;
        const char16_t* description;
        bool b;
        int vertical;
        const char16_t* composed;
    } cases[] = {
        {"label absent, appended", u"intro\r\n", u"New", false, 0, u"intro\r\n*en:New"},
        {"own section replaced, others kept", u"*de: Alt\r\n*en: Old\r\n*fr: Vieux\r\n", u"New", false, 0,
         u"*de: Alt\r\n*en:New\r\n*fr: Vieux\r\n"},
        {"two other sections, new one follows", u"*de: A\r\n*fr: B\r\n", u"C", false, 0, u"*de: A\r\n*fr: B\r\n*en:C"},
        {"empty lines squeezed", u"", u"one\r\n\r\n\r\ntwo\r\n", false, 0, u"*en:one\ntwo\n"},
        {"comment marks dropped", u"", u"a */ b /* c", false, 0, u"*en:a  b  c"},
        {"flag flipped to vertical", u"*vertical=0 *en: x\r\n", u"x", true, 1, u"*vertical=1 *en:x"},
        {"flag flipped to horizontal", u"*vertical=1 *en: x\r\n", u"x", true, 0, u"*vertical=0 *en:x"},
        {"flag inserted into an empty header", u"", u"d", true, 1, u"*en*vertical=1:d"},
        {"flag inserted into a short header", u"ab", u"", true, 0, u"ab\r*vertical=0\n*en:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8(ComposeStylePartHeader(c.header, c.description, u"en", c.b, c.vertical)), Utf8(c.composed));
    }
}

// A full round trip: compose the header, write the part, compare the bytes, then read the header
// back. In the file each CR is gone, runs of empty lines in the body are squeezed, and the body
// ends with one line end: "a {}", two empty lines and "b {}" become two adjacent lines.
TEST_F(StylePartFileTest, WrittenPartsReadBackAsSaved)
{
    const struct {
        const char* what;
        const char16_t* header;
        const char16_t* description;
        bool b;
        int vertical;
        const char16_t* body;
        const char* bytes;
    } cases[] = {
        {"category b, empty header, vertical", u"", u"Dark", true, 1, u"a {}\r\n\r\n\r\nb {}",
         "/* *en*vertical=1:Dark */\n\na {}\nb {}\n"},
        {"current label present", u"*en: Old\r\n", u"New\r\n", false, 0, u"", "/* *en:New\n */\n\n\n"},
        {"other language kept", u"*de: Alt\r\n", u"Neu\r\n\r\nzwei", false, 0, u"x {}\n",
         "/* *de: Alt\n*en:Neu\nzwei */\n\nx {}\n"},
    };
    // The test hands the writer a path directly, and no helper has made this folder yet.
    CreateDirectory(folder(u"course/css"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CString header = ComposeStylePartHeader(c.header, c.description, u"en", c.b, c.vertical);
        ASSERT_TRUE(WriteStylePartFile(folder(u"course/css/nvb_w.cs1"), header, c.body));
        EXPECT_EQ(CourseBytes("nvb_w.cs1"), kBom + c.bytes);
        const StylePartHeader back = Parts().ReadHeader(u'b', u"w", u"en");
        // Without b no flag is written, and a header without a flag reads as 0.
        EXPECT_EQ(back.vertical, c.b ? c.vertical : 0);
        CString expected = c.description;
        expected.Remove(u'\r');
        // One replacement pass is not enough for longer runs: three line ends become two, and only
        // the next pass makes them one. Replace returns 0 when nothing is left to join.
        while (expected.Replace(u"\n\n", u"\n") > 0) {}
        CString got = back.description;
        got.Remove(u'\r');
        // The reader puts a blank before each line end, which the description handed in did not
        // have. Trailing white space is then cut on both sides for the same reason.
        got.Replace(u" \n", u"\n");
        got.TrimRight();
        expected.TrimRight();
        EXPECT_EQ(Utf8(got), Utf8(expected));
    }
}

// The writer fills a neighbouring file with the added ending ".lxr-part~" first, so a failure at
// that stage leaves the old part as it was. Both ways to fail are forced here.
TEST_F(StylePartFileTest, AFailedWriteKeepsTheOldFile)
{
    // 8192 letters take one byte each in UTF-8, twice the limit of 4096 set below, so the write
    // cannot fit.
    const CString rules(std::u16string(8192, u'b'));
    {
        SCOPED_TRACE("a folder in the way");
        Course("nva_keep.cs1", "old");
        // A folder that already bears the name of the temporary file keeps the writer from opening
        // it.
        CreateDirectory(folder(u"course/css/nva_keep.cs1.lxr-part~"));
        EXPECT_FALSE(WriteStylePartFile(folder(u"course/css/nva_keep.cs1"), u"h", u"b"));
        EXPECT_EQ(CourseBytes("nva_keep.cs1"), "old");
    }
    {
        SCOPED_TRACE("a full disk");
        Course("nvb_keep.cs1", "old");
        // The lambda ends the life of the limit right after the write, so reading the result and
        // reporting it run without the limit.
        const bool written = [&] {
            const FileSizeLimit limit(4096);
            return WriteStylePartFile(folder(u"course/css/nvb_keep.cs1"), u"h", rules);
        }();
        EXPECT_FALSE(written);
        EXPECT_EQ(CourseBytes("nvb_keep.cs1"), "old");
        // The half-written file must be gone too, or it would stay behind in the course folder.
        EXPECT_FALSE(PathExists(folder(u"course/css/nvb_keep.cs1.lxr-part~")));
    }
}

// Writing and reading follow different rules: a write always gets a path in the user's folder,
// while a read falls back to the program folder as long as the user has no such file.
TEST_F(StylePartFileTest, ProgramFolderWritesGoToTheUsersFolder)
{
    EXPECT_EQ(UserProgramFolder(), folder.DataHome() + u"/norvale/prog/");
    const CString target = ProgramFileToWrite(u"css/nva_x.cs1");
    EXPECT_EQ(target, folder(u"data/norvale/prog/css/nva_x.cs1"));
    // The folder exists although nothing has been written yet, so asking for the write path is
    // what creates it.
    EXPECT_TRUE(IsFolder(folder(u"data/norvale/prog/css")));
    // No file of this name exists in either folder at this point; the program path is returned all
    // the same, and the caller has to deal with a missing file.
    EXPECT_EQ(ProgramFileToRead(folder(u"prog/"), u"css/nva_x.cs1"), folder(u"prog/css/nva_x.cs1"));
    User("nva_x.cs1", "mine");
    EXPECT_EQ(ProgramFileToRead(folder(u"prog/"), u"css/nva_x.cs1"), target);
}

} // namespace

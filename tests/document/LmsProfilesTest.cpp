/*
 * Checks how ReadLmsProfile turns a target's .des file, found under lms/ in the program folder by
 * the name in cLmsInfo, into the fields of doc->lmsProf. Each test writes a profile, sets some
 * fields beforehand to values that show whether the load resets, keeps or replaces them, and then
 * compares. The load also sets the document's XML encoding and holds the target option down to the
 * course's choice. Problems in finding the file show up as recorded message boxes.
 */
#include "LxrTestPaths.h"
#include "document/ProjectTestKit.h"
#include "model/elements/cLmsInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// The document and its element list share one cLmsInfo, which the tests change through info before
// a load. Its name is "Target" while Profile writes target.des, so the load has to find the file
// under the lowered name.
class LmsProfiles : public projecttest::ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        doc->szProgDir = folder.Path();
        info = new cLmsInfo;
        info->szLmsName = u"Target";
        info->szLmsDesc = u"Our target";
        info->iLmsChoice = 5;
        doc->lstElem.AddTail(info);
        doc->p_lmsInfo = info;
    }

    void Profile(const std::string& bytes) { folder.WriteFile(u"lms/target.des", bytes); }

    CString File(int index) const { return doc->lmsProf.szLmsFile.at(static_cast<std::size_t>(index)); }

    // The template names that are not "none", by index.
    std::map<int, CString> Named() const
    {
        // An empty name differs from "none" and is therefore kept in the map, which lets a test
        // tell a slot that was filled with nothing from one that was left alone.
        std::map<int, CString> named;
        for (int i = 0; i < LmsProfile::kFileCount; ++i)
            if (File(i) != u"none")
                named[i] = File(i);
        return named;
    }

    cLmsInfo* info = nullptr;
};

TEST_F(LmsProfiles, ReadsEveryLineOfAProfile)
{
    // Blanks inside the last name of a line are dropped: "p9 .js" must give p9.js in slot 9, and
    // "e 2\t0", with a blank and a tab, e20 in slot 20.
    Profile("Display name\n"
            "1.2 100 4 8 2\n"
            "12 345 id=course&mode=full\n"
            "  f0.htm f1.htm f2.htm f3.js\n"
            "f4.txt f5.txt f6.htm\n"
            "p7.js p8.js p9 .js\n"
            "p10.js p11.js p12.js\n"
            "t13 t14 t15 t16 t17\n"
            "e18 e19 e 2\t0\n"
            "A note for the dialog\n"
            "x1.js|x2.js\n");
    // Starts as ANSI so that the UTF-8 expected below shows a change made by the load.
    doc->iXmlEnc = ENC_ANSI;
    // A choice above the profile's option of 12 leaves that option uncut; the 5 from SetUp would
    // lower it.
    info->iLmsChoice = 400;

    doc->ReadLmsProfile();

    const LmsProfile& prof = doc->lmsProf;
    EXPECT_FLOAT_EQ(1.2f, prof.fLmsVersion);
    EXPECT_EQ(100, prof.iScoreScale);
    EXPECT_EQ(4, prof.iLmsMode);
    EXPECT_EQ(8, prof.iLmsXmlEnc);
    EXPECT_EQ(ENC_UTF8, doc->iXmlEnc);
    EXPECT_EQ(2, prof.iLmsDisplay);
    EXPECT_EQ(12, prof.iLmsOption);
    EXPECT_EQ(345, prof.iLmsKind);
    EXPECT_EQ(CString(u"id=course&mode=full"), prof.szLaunchParam);
    const std::map<int, CString> expected{{0, u"f0.htm"}, {1, u"f1.htm"}, {2, u"f2.htm"}, {3, u"f3.js"},
        {4, u"f4.txt"}, {5, u"f5.txt"}, {6, u"f6.htm"}, {7, u"p7.js"}, {8, u"p8.js"}, {9, u"p9.js"},
        {10, u"p10.js"}, {11, u"p11.js"}, {12, u"p12.js"}, {13, u"t13"}, {14, u"t14"}, {15, u"t15"},
        {16, u"t16"}, {17, u"t17"}, {18, u"e18"}, {19, u"e19"}, {20, u"e20"}};
    EXPECT_EQ(expected, Named());
    // The note and the extra line end in CR LF although the profile has bare line feeds.
    EXPECT_EQ(CString(u"A note for the dialog\r\n"), prof.szLmsNote);
    EXPECT_EQ(CString(u"x1.js|x2.js\r\n"), prof.szLmsExtra);
    EXPECT_EQ(0, boxes.Count());
}

// Lines 6 to 9 are cut at blanks; what a short line leaves alone stays "none".
TEST_F(LmsProfiles, ShortLinesOfNamesFillOnlyTheirFirstSlots)
{
    struct Case {
        const char* lines;  // lines 6 to 9
        std::map<int, CString> named;
    };
    const Case cases[] = {
        {"p7\nq10\nt13\ne18\n", {}},
        {"p7 p8\nq10 q11\nt13 t17\ne18 e19\n", {{7, u"p7"}, {10, u"q10"}, {11, u"q11"}, {13, u"t13"},
            {17, u"t17"}, {18, u"e18"}}},
        {"p7 p8 \nq10 q11 \nt13 t14 t15 t16 t17 more\ne18 e19 \n", {{7, u"p7"}, {8, u"p8"}, {9, u""}, {10, u"q10"},
            {11, u"q11"}, {13, u"t13"}, {14, u"t14"}, {15, u"t15"}, {16, u"t16"}, {17, u"t17more"},
            {18, u"e18"}, {19, u"e19"}, {20, u""}}},
        {"a-name-of-more-than-nineteen x y\n\n\n\n", {{7, u"a-name-of-more-than"}, {8, u"x"}, {9, u"y"}}},
    };
    for (const Case& c : cases) {
        Profile(std::string("Name\n1 100 1 0 0\n0 0 Desc\nnone none none none\nnone none none\n") + c.lines);
        doc->ReadLmsProfile();
        EXPECT_EQ(c.named, Named()) << c.lines;
    }
}

TEST_F(LmsProfiles, TheCourseLimitsTheTargetOption)
{
    struct Case {
        int choice;
        const char* line3;
        int option;
        int choiceAfter;
    };
    // The option becomes the smaller of the profile's number and the course's choice: 1 and 3 give
    // 1, 1 and 0 give 0, and -1 on either side gives -1. The choice itself stays as it was.
    const Case cases[] = {
        {0, "1 2 Desc", 0, 0},
        {3, "1 2 Desc", 1, 3},
        {-1, "1 2 Desc", -1, -1},
        {3, "-1 2 Desc", -1, -1},
    };
    for (const Case& c : cases) {
        Profile(std::string("Name\n1 100 1 0 0\n") + c.line3 + "\n");
        info->iLmsChoice = static_cast<short>(c.choice);
        doc->ReadLmsProfile();
        EXPECT_EQ(c.option, doc->lmsProf.iLmsOption) << c.choice << " " << c.line3;
        EXPECT_EQ(c.choiceAfter, info->iLmsChoice) << c.choice << " " << c.line3;
    }
}

TEST_F(LmsProfiles, AMissingProfileIsReportedAndLeavesTheResetValues)
{
    // The valid profile lies at lms/target.des in each round, so none of these three names leads
    // to it.
    for (const char16_t* name : {u"absent", u"../target", u"sub/target"}) {
        Profile("Name\n1.2 100 4 8 2\n1 2 Desc\nf0 f1 f2 f3\n");
        // The old note and mode 3 stand for an earlier target; they must be gone even though no
        // file was read.
        doc->lmsProf.szLmsNote = u"old note";
        doc->lmsProf.iLmsMode = 3;
        info->szLmsName = name;
        boxes.Clear();

        doc->ReadLmsProfile();

        ASSERT_EQ(1, boxes.Count()) << NativePath(name);
        // The message names the target by its description, not by szLmsName.
        EXPECT_NE(-1, boxes[0].text.Find(u"Our target"));
        EXPECT_NE(-1, boxes[0].text.Find(u".des"));
        EXPECT_EQ(MB_ICONWARNING, boxes[0].type & MB_ICONMASK);
        EXPECT_TRUE(Named().empty());
        EXPECT_EQ(1, doc->lmsProf.iLmsMode);
        EXPECT_EQ(1001, doc->lmsProf.iScoreScale);
        EXPECT_TRUE(doc->lmsProf.szLmsNote.IsEmpty());
    }
}

TEST_F(LmsProfiles, MalformedNumbersKeepTheirPreviousValues)
{
    Profile("Name\n2.5 80 x 9 1\n7 y Desc\n");
    // Kind and display are both set beforehand, yet only the kind survives: the load resets the
    // display to 0 before it reads and leaves the kind alone.
    doc->lmsProf.iLmsKind = 4;
    doc->lmsProf.iLmsDisplay = 2;

    doc->ReadLmsProfile();

    EXPECT_FLOAT_EQ(2.5f, doc->lmsProf.fLmsVersion);
    EXPECT_EQ(80, doc->lmsProf.iScoreScale);
    EXPECT_EQ(1, doc->lmsProf.iLmsMode);
    EXPECT_EQ(0, doc->lmsProf.iLmsXmlEnc);
    EXPECT_EQ(0, doc->lmsProf.iLmsDisplay);
    EXPECT_EQ(5, doc->lmsProf.iLmsOption);
    EXPECT_EQ(4, doc->lmsProf.iLmsKind);
    EXPECT_TRUE(doc->lmsProf.szLaunchParam.IsEmpty());
}

// A number past an int keeps the value before it rather than wrap into
// another (4294967297 would be 1); the edges themselves are taken, and a
// version that is no finite number is not.
TEST_F(LmsProfiles, NumbersBeyondAnIntKeepTheirPreviousValues)
{
    // Unlike a word, a number out of range does not end the line: the second and third are
    // refused, but 2147483647 after them is still taken.
    Profile("Name\ninf 4294967297 -2147483649 2147483647 12345678901234567890\n"
            "-9223372036854775808 -2147483648 Desc\n");
    doc->lmsProf.fLmsVersion = 5.0f;
    doc->lmsProf.iLmsKind = 4;

    doc->ReadLmsProfile();

    EXPECT_FLOAT_EQ(5.0f, doc->lmsProf.fLmsVersion);
    EXPECT_EQ(1001, doc->lmsProf.iScoreScale);
    EXPECT_EQ(1, doc->lmsProf.iLmsMode);
    EXPECT_EQ(2147483647, doc->lmsProf.iLmsXmlEnc);
    EXPECT_EQ(0, doc->lmsProf.iLmsDisplay);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(-2147483647 - 1, doc->lmsProf.iLmsKind);
}

TEST_F(LmsProfiles, AUtf16ProfileReadsLikeAnAnsiOne)
{
    const std::string text = "Name\r\n1 100 2 0 0\r\n0 2 Kurs \xC3\xBC" "ber\r\nf0 f1 f2 f3\r\n";
    std::string utf16 = "\xFF\xFE";
    // Widens each ASCII byte to a little-endian unit by adding a zero byte. The one pair that is
    // not ASCII, C3 BC, becomes the unit 00FC, and the extra step of i skips its second byte.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC3) {
            // The length is given because the literal holds a NUL, at which a string built from
            // the pointer alone would end.
            utf16 += std::string("\xFC\0", 2);
            ++i;
        } else {
            utf16 += text[i];
            utf16 += '\0';
        }
    }
    Profile(utf16);

    doc->ReadLmsProfile();

    EXPECT_EQ(2, doc->lmsProf.iLmsMode);
    EXPECT_EQ(2, doc->lmsProf.iLmsKind);
    EXPECT_EQ(CString(u"Kurs \u00FCber"), doc->lmsProf.szLaunchParam);
    EXPECT_EQ(CString(u"f3"), File(3));
    // The input encoding is global, so a load of a UTF-16 profile must not leave it changed for
    // the next read.
    EXPECT_EQ(iDefInEncoding, iInEncoding);
}

TEST_F(LmsProfiles, TheStockProfilesRead)
{
    // Each stock target asks for its own package and launches its units at
    // their start pages, with no parameter.
    struct Case {
        const char16_t* name;
        int kind;
    } cases[] = {{u"SCORM12", 2}, {u"scorm2004", 6}, {u"AiccHacp", 1}};
    // Reads from the built program's folder instead of the test folder; the slash is needed
    // because "lms/" is appended directly.
    doc->szProgDir = CString::FromUtf8(LXR_BIN_DIR) + u"/";
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        info->szLmsName = c.name;

        doc->ReadLmsProfile();

        EXPECT_EQ(0, boxes.Count());
        EXPECT_EQ(100, doc->lmsProf.iScoreScale);
        EXPECT_EQ(1, doc->lmsProf.iLmsMode);
        EXPECT_EQ(c.kind, doc->lmsProf.iLmsKind);
        EXPECT_EQ(ENC_UTF8, doc->iXmlEnc);
        EXPECT_TRUE(doc->lmsProf.szLaunchParam.IsEmpty()) << doc->lmsProf.szLaunchParam.ToUtf8();
        // The stock targets have no address of their own.
        EXPECT_TRUE(doc->lmsProf.szLmsNote.IsEmpty());
        // Every template the profile names is in the program folder.
        const auto named = Named();
        // Without this, a profile that named no template would pass the loop below unchecked.
        EXPECT_FALSE(named.empty());
        for (const auto& [slot, name] : named)
            EXPECT_TRUE(PathExists(doc->szProgDir + u"lms/" + name)) << "slot " << slot << ": " << name.ToUtf8();
    }
}

} // namespace

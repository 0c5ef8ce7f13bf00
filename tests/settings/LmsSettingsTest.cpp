// The results-reporting settings without a window: finding the stored
// target, changing it, what a store leaves in the course for each target,
// and the values refused or encoded on the way.

#include "settings/LmsSettings.h"

#include "settings/KindTwoIds.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The tests pick a profile by its place here, as kFirstProfileChoice + n, and count on the kinds
// being 1, 2 and 3 in that order. Reordering the list would shift the kinds, names and addresses
// they expect.
std::vector<LmsProfileEntry> Profiles()
{
    std::vector<LmsProfileEntry> list(3);
    list[0] = {u"Alpha", u"alpha", 1, 2, 0, u"https://lms.example/alpha"};
    list[1] = {u"Beta", u"beta", 2, -1, 0, u""};
    list[2] = {u"Gamma", u"gamma", 3, 0, 0, u""};
    return list;
}

class LmsSettingsTest : public WithTestFolder {
protected:
    // The modified flag is cleared last, after the title is set, so that a later IsModified()
    // tells of the settings code and not of this preparation.
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
        ASSERT_TRUE(doc->NewCourse());
        doc->szCourseTitle = u"Intro to Sales: Module 1!";
        doc->SetModifiedFlag(FALSE);
    }
    // The types of the course list up to its first chapter.
    std::vector<int> Leading() const
    {
        // The walk stops at the first CHAPHEAD, so an element counts only if it stands ahead of
        // the chapters. The lists are compared in order, so its place matters too.
        std::vector<int> types;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            const int type = static_cast<const cElem*>(doc->lstElem.GetNext(pos))->iType;
            if (type == CHAPHEAD)
                break;
            types.push_back(type);
        }
        return types;
    }
    std::unique_ptr<CTovrin1Doc> doc;
};

TEST_F(LmsSettingsTest, OpeningANewCourseReportsNowhereAndMarksNothing)
{
    // The course id proposed from the title is in lower case, with an underscore for each blank or
    // punctuation mark: the colon and the blank after "Sales" give two, the final "!" gives one.
    const LmsSettings s = LmsSettings::Read(*doc, Profiles());
    EXPECT_EQ(s.iChoice, kChoiceNone);
    EXPECT_EQ(s.szCourseId, u"intro_to_sales__module_1_");
    EXPECT_EQ(s.szScriptUrl, DefaultScriptUrl());
    EXPECT_FALSE(doc->IsModified());
}

// The cases run in order on one document, each starting from what the one before stored, so the
// rows cannot be rearranged. Going back to the server removes LMSINFO but keeps AUTHOR. The kind-3
// profile then adds a new LMSINFO behind AUTHOR, the reverse of the order in the first profile's
// row.
TEST_F(LmsSettingsTest, StoringEachTargetMakesOrRemovesItsElements)
{
    const std::vector<int> before = Leading();
    struct Case {
        const char* name;
        int choice;
        int mode;          // the radios' mode for the server targets
        std::vector<int> added;
        int sstMode, kind;
    } cases[] = {
        {"no reporting", kChoiceNone, 1, {}, 0, 0},
        {"own server, no mode", kChoiceServer, 0, {}, 0, 0},
        {"own server, mode 2", kChoiceServer, 2, {REGINFO, TESTINFO, TESTINFO2}, 2, 0},
        {"a profile", kFirstProfileChoice, 1, {REGINFO, TESTINFO, TESTINFO2, LMSINFO, AUTHOR}, 1, 1},
        {"back to the server", kChoiceServer, 1, {REGINFO, TESTINFO, TESTINFO2, AUTHOR}, 1, 0},
        {"a kind-3 profile", kFirstProfileChoice + 2, 2, {REGINFO, TESTINFO, TESTINFO2, AUTHOR, LMSINFO}, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LmsSettings s = LmsSettings::Read(*doc, Profiles());
        s.iSstMode = c.mode;
        s.Choose(c.choice, doc->p_lmsInfo != nullptr);
        // The mode is set again after Choose for these two targets, so that Save sees the table's
        // mode whatever Choose left in iSstMode.
        if (c.choice == kChoiceServer || c.choice == kFirstProfileChoice + 2)
            s.iSstMode = c.mode;
        // An author is offered in every round, but the server row before the first profile expects
        // no AUTHOR: the server target does not create one, it only leaves an existing one in
        // place.
        s.szAuthor = u"A. Author";
        s.Save(*doc);
        std::vector<int> expected = before;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Leading(), expected);
        if (doc->p_testInfo) {
            EXPECT_EQ(doc->p_testInfo->iServer, c.sstMode);
            EXPECT_EQ(doc->p_testInfo->iReportKind, c.kind);
        }
        EXPECT_TRUE(doc->IsModified());
    }
    // The last round leaves the third profile stored, with its id in szLmsName and its caption in
    // szLmsDesc.
    ASSERT_NE(doc->p_lmsInfo, nullptr);
    EXPECT_EQ(doc->p_lmsInfo->szLmsName, u"gamma");
    EXPECT_EQ(doc->p_lmsInfo->szLmsDesc, u"Gamma");
}

TEST_F(LmsSettingsTest, StoredRegistrationValues)
{
    LmsSettings s = LmsSettings::Read(*doc, Profiles());
    s.Choose(kFirstProfileChoice, false);
    // Capitals, the blank and the slash are all changed on storing, which gives my_course_one.
    s.szCourseId = u"My Course/One";
    s.bPasswords = true;
    // Each password is trimmed, blank ones are dropped and the rest are joined with "|", so the
    // four boxes become three parts.
    s.szPasswords = {u" first ", u"", u"third", u"fourth "};
    s.szRepPw = u"  report ";
    s.szRegNumber = u"12";
    s.szLmsAddr = u"https://lms.example/ a\tb\r\n";
    s.szAuthor = u"Ann\tOther\r\n";
    s.iOption = 2;
    s.Save(*doc);
    const cRegInfo& r = *doc->p_regInfo;
    EXPECT_EQ(r.course_id, u"my_course_one");
    EXPECT_EQ(r.passwd, u"first|third|fourth");
    EXPECT_EQ(r.rep_pw, u"report");
    EXPECT_EQ(r.iRegValue, 12);
    EXPECT_EQ(doc->p_lmsInfo->szLmsId, u"https://lms.example/ab");
    EXPECT_EQ(doc->p_lmsInfo->iLmsChoice, 2);
    EXPECT_EQ(doc->p_author->szAuthor, u"AnnOther");

    // The next opening shows the three parts in the first three boxes.
    LmsSettings again = LmsSettings::Read(*doc, Profiles());
    EXPECT_TRUE(again.bPasswords);
    // The empty second box is not remembered: "third" was typed in the third box and comes back in
    // the second.
    EXPECT_EQ(again.szPasswords[0], u"first");
    EXPECT_EQ(again.szPasswords[1], u"third");
    EXPECT_EQ(again.szPasswords[2], u"fourth");
    EXPECT_EQ(again.szRegNumber, u"12");
    EXPECT_EQ(again.iChoice, kFirstProfileChoice);
    EXPECT_EQ(again.iOption, 2);

    // An author of blanks only removes the author element.
    again.szAuthor = u" \t ";
    // An empty number is stored as -1, and -1 is read back as an empty text, so the box does not
    // show "-1" at the next opening.
    again.szRegNumber = u"";
    again.Save(*doc);
    EXPECT_EQ(doc->p_author, nullptr);
    EXPECT_EQ(doc->p_regInfo->iRegValue, -1);
    EXPECT_EQ(LmsSettings::Read(*doc, Profiles()).szRegNumber, u"");
}

TEST_F(LmsSettingsTest, MatchingTheStoredTarget)
{
    LmsSettings s = LmsSettings::Read(*doc, Profiles());
    s.Choose(kFirstProfileChoice + 1, false);
    // Saving a profile first makes the p_lmsInfo element whose name the loop then overwrites.
    s.Save(*doc);
    struct Case {
        const char16_t* stored;
        bool found;
        int choice, kind;
    } cases[] = {
        {u"beta", true, kFirstProfileChoice + 1, 2},
        {u"Beta", false, kChoiceNone, 0},
        {u"gone", false, kChoiceNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.stored).ToUtf8());
        // The match is on the profile's id and is case-sensitive: "beta" is found, while "Beta",
        // which is that profile's caption, is not.
        doc->p_lmsInfo->szLmsName = c.stored;
        const LmsSettings read = LmsSettings::Read(*doc, Profiles());
        // A name that matches no profile falls back to no reporting with kind 0, and
        // missingProfile carries the name with ".des" added as its first text.
        EXPECT_EQ(read.missingProfile.has_value(), !c.found);
        EXPECT_EQ(read.iChoice, c.choice);
        EXPECT_EQ(read.iLmsKind, c.kind);
        if (!c.found)
            EXPECT_EQ((*read.missingProfile)[0], CString(c.stored) + u".des");
    }
}

TEST_F(LmsSettingsTest, ChangingTheTarget)
{
    struct Case {
        const char* name;
        int from, to;
        // In this table a move to the kind-2 profile asks 16056, a move away from it asks 16057,
        // and 0 means that no question is due.
        unsigned question;
        int kind, usesServer;
        const char16_t* address;
    } cases[] = {
        {"none to kind 2", kChoiceNone, kFirstProfileChoice + 1, 16056, 2, 0, u""},
        {"kind 2 to the server", kFirstProfileChoice + 1, kChoiceServer, 16057, 0, 0, u""},
        {"kind 2 to none", kFirstProfileChoice + 1, kChoiceNone, 16057, 0, 0, u""},
        {"server to the first profile", kChoiceServer, kFirstProfileChoice, 0, 1, 0, u"https://lms.example/alpha"},
        {"kind 3", kChoiceNone, kFirstProfileChoice + 2, 0, 3, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LmsSettings s = LmsSettings::Read(*doc, Profiles());
        // Nothing is saved in this test, so each round reads the same untouched course and reaches
        // its starting target through Choose alone.
        s.Choose(c.from, false);
        EXPECT_EQ(s.ChoiceQuestion(c.to), c.question);
        s.Choose(c.to, false);
        EXPECT_EQ(s.iChoice, c.to);
        EXPECT_EQ(s.iLmsKind, c.kind);
        EXPECT_EQ(s.iUsesServer, c.usesServer);
        // The address is compared only for a chosen profile of another kind than 3, so the empty
        // address in the kind-3 row is not checked.
        if (s.Profile() && s.iLmsKind != 3)
            EXPECT_EQ(s.szLmsAddr, c.address);
    }
    EXPECT_FALSE(doc->IsModified());
}

TEST(LmsValuesTest, RefusedAndReadValues)
{
    struct Number {
        const char16_t* text;
        // An empty, blank or non-numeric text gives -1, the value for no number. No value at all
        // means refused: the number lies outside -32768 to 32767, even when it has too many digits
        // for an int.
        std::optional<int> value;
    } numbers[] = {
        {u"", -1}, {u"  ", -1}, {u"12", 12}, {u" -5 ", -5}, {u"abc", -1}, {u"32767", 32767},
        {u"-32768", -32768}, {u"40000", std::nullopt}, {u"-40000", std::nullopt}, {u"99999999999999999999", std::nullopt},
    };
    for (const Number& n : numbers)
        EXPECT_EQ(ParseRegNumber(n.text), n.value) << CString(n.text).ToUtf8();

    struct Name {
        const char16_t* text;
        // Dots are allowed inside a name, but "." and ".." are refused although they hold no other
        // character. Blanks, slashes and non-ASCII letters are refused too.
        bool plain;
    } names[] = {
        {u"users.txt", true}, {u"a-b_c.1", true}, {u"", false}, {u".", false}, {u"..", false},
        {u"../x", false}, {u"a b", false}, {u"a/b", false}, {u"\u00e9.txt", false},
    };
    for (const Name& n : names)
        EXPECT_EQ(IsWebSafeFileName(n.text), n.plain) << CString(n.text).ToUtf8();
}

TEST(LmsValuesTest, VerificationAddress)
{
    struct Case {
        const char16_t* script;
        const char16_t* course;
        const char16_t* password;
        // The last part of the script's path is replaced by nvlrpt and keeps its extension if it
        // has one. The dot in "dir.v2" belongs to a folder and must not be taken for one.
        // Backslashes become slashes, and the course and password are percent-encoded, so "a b&c"
        // turns into "a%20b%26c".
        const char16_t* address;   // null: none
    } cases[] = {
        {u"http://127.0.0.1/scripts/nvlsvtst.exe", u"intro", u"pw",
         u"http://127.0.0.1/scripts/nvlrpt.exe?course_name=intro&action=verify&name=administrator&password=pw"},
        {u"https://host.example/cgi/nvlsvtst", u"c", u"a b&c#d\"e'f",
         u"https://host.example/cgi/nvlrpt?course_name=c&action=verify&name=administrator&password=a%20b%26c%23d%22e%27f"},
        {u"http:\\\\host\\dir.v2\\script", u"c", u"",
         u"http://host/dir.v2/nvlrpt?course_name=c&action=verify&name=administrator&password="},
        {u"HTTP://Host:8080/dir.v2/script", u"c&x", u"",
         u"HTTP://Host:8080/dir.v2/nvlrpt?course_name=c%26x&action=verify&name=administrator&password="},
        {u"javascript:alert(1)//x.exe", u"c", u"p", nullptr},
        {u"file:///etc/passwd", u"c", u"p", nullptr},
        {u"http:///scripts/x.exe", u"c", u"p", nullptr},
        {u"scripts/x.exe", u"c", u"p", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.script).ToUtf8());
        const std::optional<CString> address = VerificationAddress(c.script, c.course, c.password);
        // An address needs an http or https scheme, in either case of letters, and a host.
        // Otherwise there is none, and the comparison below must not run.
        ASSERT_EQ(address.has_value(), c.address != nullptr);
        if (address)
            EXPECT_EQ(*address, c.address) << address->ToUtf8();
    }
}

TEST(LmsValuesTest, KindTwoCaptions)
{
    // A title of only blanks and line breaks counts as empty, so the caption is the two numbers
    // without quotes.
    EXPECT_EQ(KindTwoCaption(3, 2, u""), u"3.2");
    EXPECT_EQ(KindTwoCaption(3, 2, u" \r\n"), u"3.2");
    // The title is trimmed, and the line break with the blank after it shrinks to one blank.
    EXPECT_EQ(KindTwoCaption(1, 4, u" Lifting\r\n loads "), u"1.4 \"Lifting loads\"");
}

} // namespace

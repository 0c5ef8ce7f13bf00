// What the package writers read of a course: the mastery score of a unit,
// the glossary page names, the language code and the unit page lists.

#include "support/PageTestKit.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/GlossaryPageNames.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstRight.h"
#include "publish/PackageValues.h"

#include <gtest/gtest.h>

namespace {

class PackageValuesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    cElem* Add(int code)
    {
        cElem* elem = CreateElem(code);
        doc.lstElem.AddTail(elem);
        return elem;
    }

    cTstHead* Test(int mastery, int survey = 0, int unrecorded = 0, int leading = 0)
    {
        auto* head = static_cast<cTstHead*>(Add(TSTHEAD));
        head->iMastery = mastery;
        head->iSurvey = survey;
        head->iReport = unrecorded;
        head->iCountShown = leading;
        return head;
    }

    void Question(int points, int kind = 0, int unscored = 0)
    {
        Add(TSTQUEST);
        auto* rule = static_cast<cTstRight*>(Add(TSTRIGHT));
        rule->iWeight = points;
        rule->iKind = kind;
        rule->iParam = unscored;
    }

    void Chapter(const char16_t* folder)
    {
        Add(CHAPHEAD);
        doc.gen.szChapFolder.Set(doc.gen.szChapFolder.Count() + 1 > 0 ? doc.gen.szChapFolder.Count() + 1 : 1,
                                 folder);
    }

    CTovrin1Doc doc;
};

TEST_F(PackageValuesTest, MasteryScoreTable)
{
    // One test: mastery 8 over questions worth 10 points, and the records
    // the pages never score, which add nothing: kind 5, an unscored record,
    // kind 15. Every file of the package states this one pass mark.
    Add(CLASSHEAD);
    Test(8);
    Question(4);
    Question(6);
    Question(3, 5);
    Question(3, 0, 1);
    Question(5, 15);
    PackageUnit unit = CollectPackageValues(doc).units.at(0);
    EXPECT_EQ(10, unit.points);
    EXPECT_EQ(80, UnitMasteryScore(unit, 100));
    EXPECT_EQ(8, UnitMasteryScore(unit, 1));
    EXPECT_EQ(16, UnitMasteryScore(unit, 2));
    EXPECT_EQ(5, unit.questions);

    // A survey, an unrecorded test and leading questions add nothing.
    Test(50, 1);
    Question(7);
    Test(50, 0, 1);
    Question(7);
    Test(2, 0, 0, 1);
    Question(9);
    Question(1);
    unit = CollectPackageValues(doc).units.at(0);
    EXPECT_EQ(11, unit.points);
    EXPECT_EQ(10, unit.masterySum);
    EXPECT_EQ(90, UnitMasteryScore(unit, 100));
    EXPECT_EQ(8, unit.questions);  // a survey's questions are recorded

    // No counted points: 0; a percentage over 100 is 100.
    PackageUnit none;
    none.masterySum = 5;
    EXPECT_EQ(0, UnitMasteryScore(none, 100));
    none.points = 1;
    EXPECT_EQ(100, UnitMasteryScore(none, 100));
}

TEST_F(PackageValuesTest, MasteryPerChapterUnit)
{
    Add(CLASSHEAD);
    doc.gen.iChapUnits = 1;
    Chapter(u"one01");
    Add(PAGEHEAD);
    Test(1);
    Question(2);
    Chapter(u"two02");
    Add(PAGEHEAD);
    Add(QZHEAD);
    Add(DDHEAD);
    Add(DDHEAD);
    Add(PAGEHEAD);
    Add(DDHEAD);
    Test(3);
    Question(4);
    const PackageValues v = CollectPackageValues(doc);
    ASSERT_EQ(2u, v.units.size());
    EXPECT_EQ(50, UnitMasteryScore(v.units[0], 100));
    EXPECT_EQ(75, UnitMasteryScore(v.units[1], 100));
    EXPECT_TRUE(v.units[0].hasTest);
    const std::vector<CString> pages = {u"two02/00two02.htm", u"two02/01two02.htm", u"two02/01two02q.htm",
                                        u"two02/01two02d.htm", u"two02/01two02e.htm", u"two02/02two02.htm",
                                        u"two02/02two02d.htm", u"two02/02two02z.htm"};
    EXPECT_EQ(pages, v.units[1].pages);

    // Tests only: the test pages alone.
    doc.gen.iTestOnly = 1;
    const std::vector<CString> tests = {u"two02/02two02z.htm"};
    EXPECT_EQ(tests, CollectPackageValues(doc).units[1].pages);
}

TEST(GlossaryPageNamesTest, NamesAreDistinct)
{
    const struct {
        std::vector<CString> terms;
        std::vector<CString> names;
    } cases[] = {
        {{u"Apple", u"apricot"}, {u"app0000.htm", u"apr0000.htm"}},
        {{u"Apple", u"Applet"}, {u"app0000.htm", u"app0001.htm"}},
        {{u"Apple", u"Banana", u"Applet"}, {u"app0000.htm", u"ban0000.htm", u"app0001.htm"}},
        {{u"3D", u"4D", u"Dog"}, {u"ndn0000.htm", u"ndn0001.htm", u"dog0000.htm"}},
        {{u"ndn", u"3D"}, {u"ndn0000.htm", u"ndn0001.htm"}},
        {{u"a", u"", u"  ", u"\u00e9t\u00e9"}, {u"ann0000.htm", u"", u"", u"ntn0000.htm"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.names, GlossaryPageNames(c.terms, u".htm"));
}

TEST_F(PackageValuesTest, LanguageCode)
{
    const struct {
        const char16_t* lang;
        const char16_t* code;
    } cases[] = {
        {u"lang=\"de\"", u"de"}, {u"fr", u"fr"}, {u"x", u"en"}, {u"", u"en"}, {u"=\"it\"", u"=it"},
    };
    doc.p_regInfo = static_cast<cRegInfo*>(Add(REGINFO));
    for (const auto& c : cases) {
        doc.p_regInfo->lang = c.lang;
        EXPECT_EQ(CString(c.code), LanguageCode(doc, true)) << CString(c.lang).ToUtf8();
    }
    doc.p_regInfo->lang = u"x";
    EXPECT_EQ(CString(u"x"), LanguageCode(doc, false));
}

TEST_F(PackageValuesTest, ManifestPassMarkStaysAPercentage)
{
    // Mastery 6 over 8 points: a course without a profile keeps the unset
    // scale 1001, whose product 6006 no system can apply; the output-folder
    // dialog leaves 0, which would make every unit one anyone passes.
    PackageUnit unit;
    unit.masterySum = 6;
    unit.points = 8;
    const struct {
        int scale;
        int expected;
    } cases[] = {{1001, 75}, {100, 75}, {0, 75}, {1, 6}, {10, 60}, {20, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(c.expected, ManifestMasteryScore(unit, c.scale));
    }
}

TEST_F(PackageValuesTest, RecordTexts)
{
    // The course title's line-break marker, an empty stem and the rights
    // texts of a course without site texts.
    auto* head = static_cast<cClassHead*>(Add(CLASSHEAD));
    head->szCopyYears = u"2024";
    head->szCopyOwner = u"Harbourside Logistics";
    doc.szCourseTitle = u"Safe Lifting<CR>A short course";
    doc.szCourseName = u"  ";
    PackageValues v = CollectPackageValues(doc);
    EXPECT_EQ(CString(u"Safe Lifting A short course"), v.courseTitle);
    EXPECT_EQ(CString(u"No test name"), v.catalog);
    EXPECT_TRUE(v.catalogKeyword.IsEmpty());
    EXPECT_EQ(CString(u"_Safe_Lifting_CR_A_short_course"), v.identifier);
    EXPECT_EQ(-1, v.rights.Find(u"LogisticsAll"));
    EXPECT_NE(-1, v.rights.Find(u"Logistics. "));
    // A second writer of the same run sees the stem the first one set.
    v = CollectPackageValues(doc);
    EXPECT_TRUE(v.catalogKeyword.IsEmpty());
    doc.szCourseName = u"lift";
    EXPECT_EQ(CString(u"lift"), CollectPackageValues(doc).catalogKeyword);

    const struct {
        const char16_t* first;
        const char16_t* second;
        const char16_t* joined;
    } joins[] = {
        {u"by Harbourside", u"All rights reserved.", u"by Harbourside. All rights reserved."},
        {u"by Harbourside Ltd.", u"All rights reserved.", u"by Harbourside Ltd. All rights reserved."},
        {u"", u"All rights reserved.", u"All rights reserved."},
        {u"by Harbourside", u"", u"by Harbourside"},
    };
    for (const auto& j : joins)
        EXPECT_EQ(CString(j.joined), JoinedSentences(j.first, j.second)) << CString(j.first).ToUtf8();
}

TEST_F(PackageValuesTest, MediaFormatFromExtension)
{
    const struct {
        const char16_t* path;
        const char16_t* format;
    } cases[] = {
        {u"graphics/welcome.wav", u"audio/wav"},  {u"graphics/tip.MP3", u"audio/mpeg"},
        {u"graphics/lift.png", u"image/png"},     {u"photo.JPG", u"image/jpeg"},
        {u"clip.mpeg", u"video/mpeg"},            {u"style.css", u"text/css"},
        {u"graphics/no-extension", u"application/octet-stream"},
        {u"dotted.folder/readme", u"application/octet-stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.format), MediaFormat(c.path)) << CString(c.path).ToUtf8();
}

} // namespace

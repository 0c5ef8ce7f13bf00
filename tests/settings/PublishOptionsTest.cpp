// The publishing options without a window: the manifest preselection of an
// LMS profile, the UTF-16 lock, what the panel shows on opening and what
// OK stores, the charset rule; the test-chapter marks and the chapter box
// grid; the printable-version copy and its width box.

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cPrintable.h"
#include "settings/ChapterTests.h"
#include "settings/PrintableSettings.h"
#include "settings/PublishOptions.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the logic behind the publishing dialogs through tables of inputs and expected results,
// with no window open. A stored request becomes panel controls through OpenControls and is taken
// back from them by ReadControls, while the rules for manifest kinds, charset, box positions and
// width text are called on their own. The last two tests need a real document: their fixture
// builds a course of three chapters, the settings are read from it, changed in memory and stored,
// and then the document itself is inspected.
TEST(PublishOptionsTest, ProfileKindPreselectsTheManifest)
{
    // The dialog opens on the kind chosen last (a SCORM 1.2 one here): a
    // target that asks for a kind replaces it, one that asks for none keeps it.
    struct Case {
        int profileKind;
        int manifest;
        int kind;
    } cases[] = {
        {2, 1, 2}, {4, 1, 1}, {5, 1, 3}, {6, 1, 4}, {1, 1, 2}, {3, 1, 2}, {0, 1, 2}, {7, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profileKind);
        int manifest = 1;
        // Starting from kind 2 makes a replacement visible: profile kinds 4, 5 and 6 turn it into
        // 1, 3 and 4, while 0, 1, 3 and 7 leave the 2 standing.
        int kind = 2;
        PresetManifest(c.profileKind, manifest, kind);
        EXPECT_EQ(manifest, c.manifest);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(PublishOptionsTest, AManifestOfAnotherKindThanTheTargetsDisagrees)
{
    // The expected value uses the numbers of the manifest kinds, not those of the profile kinds
    // above: 4 against 4 agrees. There is no disagreement while the manifest is off, the target
    // expects 0 or the chosen kind is 0. An expected 2 also accepts a chosen 3, but an expected 3
    // does not accept a 4.
    struct Case {
        int expected, manifest, kind;
        bool disagrees;
    } cases[] = {
        {4, 1, 2, true}, {4, 1, 4, false}, {4, 0, 2, false}, {0, 1, 2, false}, {2, 1, 0, false}, {2, 1, 3, false}, {3, 1, 4, true}, {1, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected << " " << c.manifest << " " << c.kind);
        EXPECT_EQ(ManifestDisagrees(c.expected, c.manifest, c.kind), c.disagrees);
    }
}

TEST(PublishOptionsTest, OpeningFollowsTheCourseAndTheRun)
{
    struct Case {
        const char* name;
        // Filled by position in the rows below, so reordering the fields of PublishFacts changes
        // what the rows mean and may still compile, as 0 and 1 fit both int and bool.
        PublishFacts facts;
        int manifest, kind, zip, openManifest;
        TextEncoding html;
        // Expected controls.
        int shownManifest, shownKind;
        bool kindsEnabled, utf16Enabled, mediaEnabled;
        TextEncoding shownHtml;
        // Opening can change the request as well as fill the controls. A ticked manifest with kind
        // 0 gets kind 1 in the request although the panel shows no radio, and the printable run
        // keeps the stored 2 while showing 0.
        int requestKind;  // the request's kind after opening
    } cases[] = {
        {"server testing locks UTF-16", {0, true, 0, 1, false, 0, true}, 0, 0, 0, 0, ENC_UNICODE, 0, 0, false, false, true,
         ENC_UTF8, 0},
        {"test server reporting locks it too", {0, true, 3, 2, false, 0, true}, 0, 0, 0, 0, ENC_UNICODE, 0, 0, false, false,
         true, ENC_UTF8, 0},
        {"an LMS target leaves it free", {0, true, 1, 1, false, 0, true}, 0, 0, 0, 0, ENC_UNICODE, 0, 0, false, true, true,
         ENC_UNICODE, 0},
        {"the printable run counts as no target", {1, true, 1, 1, true, 4, true}, 0, 0, 0, 0, ENC_UNICODE, 0, 0, false, false,
         false, ENC_UTF8, 0},
        {"no server testing", {0, true, 0, 0, false, 0, true}, 0, 0, 0, 0, ENC_UNICODE, 0, 0, false, true, true, ENC_UNICODE, 0},
        {"profile kind 4 ticks an IMS manifest", {0, true, 4, 0, true, 4, true}, 0, 0, 0, 0, ENC_UTF8, 1, 1, true, true, true,
         ENC_UTF8, 1},
        {"profile kind 1 preselects nothing", {0, true, 1, 0, true, 1, true}, 0, 0, 0, 0, ENC_UTF8, 0, 0, false, true, true,
         ENC_UTF8, 0},
        {"a profile without an LMS element is not read", {0, true, 2, 0, false, 4, true}, 0, 0, 0, 0, ENC_UTF8, 0, 0, false,
         true, true, ENC_UTF8, 0},
        {"manifest without a kind shows no radio", {0, false, 0, 0, false, 0, true}, 1, 0, 0, 0, ENC_ANSI, 1, 0, true, true, true,
         ENC_ANSI, 1},
        {"the printable run keeps the manifest off", {1, false, 0, 0, false, 0, true}, 1, 2, 1, 1, ENC_UTF8, 0, 0, false, true,
         false, ENC_UTF8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFolderRequest request;
        request.iManifest = c.manifest;
        request.iManifestKind = c.kind;
        request.iZip = c.zip;
        request.iOpenManifest = c.openManifest;
        request.options.iHtmlEnc = c.html;
        // The request is made anew for each row because this call may write to it. Where UTF-16 is
        // locked, a stored ENC_UNICODE must come back as ENC_UTF8, so that the panel never opens
        // with a disabled radio chosen.
        const PublishControls shown = OpenControls(request, c.facts);
        EXPECT_EQ(shown.iManifest, c.shownManifest);
        EXPECT_EQ(shown.iKind, c.shownKind);
        EXPECT_EQ(shown.kindsEnabled, c.kindsEnabled);
        EXPECT_EQ(shown.utf16Enabled, c.utf16Enabled);
        EXPECT_EQ(shown.mediaEnabled, c.mediaEnabled);
        EXPECT_EQ(shown.manifestEnabled, c.facts.iPrint == 0);
        EXPECT_EQ(shown.iHtmlEnc, c.shownHtml);
        EXPECT_EQ(request.iManifestKind, c.requestKind);
        // The printable run shows the zip box as the template has it.
        EXPECT_EQ(shown.iZip, c.facts.iPrint ? 0 : c.zip);
    }
}

TEST(PublishOptionsTest, OkStoresTheControls)
{
    PublishControls shown;
    shown.iNumbers = 1;
    shown.iManifest = 1;
    shown.iKind = 3;
    shown.iZip = 0;
    shown.iOpenManifest = 1;  // ticked, but the zip box is not
    shown.iSaveFirst = 1;
    // A disabled box counts as unticked: iSaveFirst is 1 here, yet 0 has to be stored.
    shown.saveFirstEnabled = false;
    shown.iHtmlEnc = ENC_UNICODE;
    shown.iXmlEnc = ENC_ANSI;
    shown.iMediaLocal = 1;
    shown.iSideJs = 1;

    OutputFolderRequest normal;
    ReadControls(shown, 0, normal);
    EXPECT_EQ(normal.iTextNumbers, 1);
    EXPECT_EQ(normal.iManifest, 1);
    EXPECT_EQ(normal.iManifestKind, 3);
    EXPECT_EQ(normal.iOpenManifest, 0);
    EXPECT_EQ(normal.iSaveFirst, 0);
    EXPECT_EQ(normal.options.iHtmlEnc, ENC_UNICODE);
    EXPECT_EQ(normal.options.iXmlEnc, ENC_ANSI);
    EXPECT_EQ(normal.options.iCopyToChapters, 1);
    EXPECT_EQ(normal.options.iSideJs, 1);

    // The printable run leaves the manifest settings as they were.
    OutputFolderRequest print;
    // These differ from the 1 and 3 in the controls, so a printable run that overwrote them would
    // be noticed.
    print.iManifest = 0;
    print.iManifestKind = 2;
    ReadControls(shown, 1, print);
    EXPECT_EQ(print.iManifest, 0);
    EXPECT_EQ(print.iManifestKind, 2);

    // A locked UTF-16 radio never stores UTF-16.
    shown.utf16Enabled = false;
    // The request still holds ENC_UNICODE from the first call, so ENC_ANSI shows that the value is
    // replaced and not just left alone. Storing under the lock falls back to ANSI, whereas opening
    // under it falls back to UTF-8.
    ReadControls(shown, 0, normal);
    EXPECT_EQ(normal.options.iHtmlEnc, ENC_ANSI);
}

TEST(PublishOptionsTest, CharsetRule)
{
    // A charset is cleared when it begins with "iso-8859", in either case, and the pages are not
    // written as ANSI. The rows sit on the edge of the prefix: "iso-8859" alone is enough,
    // "iso-885" is one character short.
    struct Case {
        const char16_t* charset;
        TextEncoding html;
        bool cleared;
    } cases[] = {
        {u"ISO-8859-1", ENC_UTF8, true},   {u"iso-8859-15", ENC_UNICODE, true}, {u"ISO-8859-1", ENC_ANSI, false},
        {u"utf-8", ENC_UTF8, false},       {u"iso", ENC_UTF8, false},           {u"iso-8859", ENC_UTF8, true},
        {u"iso-885", ENC_UTF8, false},     {u"", ENC_UTF8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.charset).ToUtf8());
        EXPECT_EQ(ClearsCharset(c.charset, c.html), c.cleared);
    }
}

TEST(PublishOptionsTest, ChapterGrids)
{
    // In the test grid, boxes are 35 by 20, 40 apart across and 25 apart down. The first three
    // rows hold ten boxes and the fourth thirteen: box 42 is the thirteenth of its row, at 15 + 12
    // * 40 = 495, and box 43 starts a new row at 15. The printable grid steps by 45 and 30, and
    // its row from box 20 holds thirteen as well, which puts box 33 back at 20.
    struct Case {
        const ChapterGrid* grid;
        int index;
        int left, top, right, bottom;
    } cases[] = {
        {&kTestChapterGrid, 0, 15, 105, 50, 125},   {&kTestChapterGrid, 9, 375, 105, 410, 125},
        {&kTestChapterGrid, 10, 15, 130, 50, 150},  {&kTestChapterGrid, 29, 375, 155, 410, 175},
        {&kTestChapterGrid, 30, 15, 180, 50, 200},  {&kTestChapterGrid, 42, 495, 180, 530, 200},
        {&kTestChapterGrid, 43, 15, 205, 50, 225},  {&kPrintChapterGrid, 10, 20, 440, 70, 465},
        {&kPrintChapterGrid, 19, 425, 440, 475, 465}, {&kPrintChapterGrid, 20, 20, 470, 70, 495},
        {&kPrintChapterGrid, 33, 20, 500, 70, 525},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const CRect r = c.grid->Box(c.index);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.bottom, c.bottom);
    }
}

TEST(PublishOptionsTest, WidthBox)
{
    // Filtering keeps digits and a sign in first place, so "4-0" becomes "40" and "a1-2" becomes
    // "12". Text without a digit is stored as -1, and a number too large for an int stops at
    // 2147483647.
    struct Case {
        const char16_t* typed;
        const char16_t* kept;
        int stored;
    } cases[] = {
        {u"a1-2", u"12", 12},       {u"-40", u"-40", -40},   {u"+7", u"+7", 7},     {u"", u"", -1},
        {u"-", u"-", -1},           {u"4-0", u"40", 40},     {u"x", u"", -1},       {u"99999999999999999999", u"99999999999999999999", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.typed).ToUtf8());
        EXPECT_EQ(FilterWidthText(c.typed), CString(c.kept));
        // Parsing is given the filtered text, as letters are gone by then.
        EXPECT_EQ(ParseWidthText(c.kept), c.stored);
    }
}

class CourseSettingsTest : public ::testing::Test {
protected:
    // A new course already has one chapter, and the two appended make the three that the tests
    // count on. The modified flag is cleared last, because building the course may set it and the
    // tests use it to tell whether a store took place.
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        ASSERT_TRUE(doc.NewCourse());
        doc.AppendChap();
        doc.AppendChap();
        doc.SetModifiedFlag(FALSE);
    }
    CTovrin1Doc doc;
};

TEST_F(CourseSettingsTest, TestMarksGoIntoTheHeadsAndTheDocument)
{
    ChapterTests tests = ChapterTests::Read(doc);
    ASSERT_EQ(tests.iTestChap.size(), 3u);
    EXPECT_FALSE(doc.IsModified());
    tests.iTestChap = {0, 1, 0};
    tests.Store(doc);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.iChapTest, (std::vector<int>{0, 1, 0}));
    // One marked chapter is enough to make the selection active. Further down, the course mark
    // alone does the same with all chapters cleared, and it drops to 0 once both are gone.
    EXPECT_EQ(ChapSelActive(doc), 1);
    EXPECT_EQ(ChapterTests::Read(doc).iTestChap, (std::vector<int>{0, 1, 0}));

    tests.iTestChap = {0, 0, 0};
    tests.iTestCourse = 1;
    tests.Store(doc);
    EXPECT_EQ(doc.CourseHead()->iTestCourse, 1);
    EXPECT_EQ(ChapSelActive(doc), 1);
    tests.iTestCourse = 0;
    tests.Store(doc);
    EXPECT_EQ(ChapSelActive(doc), 0);
}

TEST_F(CourseSettingsTest, PrintableElementIsMadeBeforeTheFirstChapterAtTheFirstStore)
{
    PrintableSettings settings = PrintableSettings::Read(doc);
    // Reading a course without the element must not create it: the settings come from defaults,
    // with all three chapters printed.
    EXPECT_EQ(doc.p_printable, nullptr);
    EXPECT_EQ(settings.iChapPrint, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(settings.iOptions, cPrintable().iOptions);
    settings.SetChapPrint(1, 0);
    settings.iOptions[kPrintMaxPictureWidth] = 300;
    settings.Store(doc);
    ASSERT_NE(doc.p_printable, nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.p_printable->GetChapPrint(1), 0);
    EXPECT_EQ(doc.p_printable->iOptions[kPrintMaxPictureWidth], 300);
    cElem* previous = nullptr;
    // GetNext returns the current element and moves the position on, so the loop keeps the element
    // before it by hand. At the first chapter head, that one must be the new printable element.
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        if (elem->iType == CHAPHEAD) {
            EXPECT_EQ(previous, doc.p_printable);
            break;
        }
        previous = elem;
    }
    // A second store changes the element in place.
    cPrintable* first = doc.p_printable;
    settings = PrintableSettings::Read(doc);
    EXPECT_EQ(settings.iChapPrint, (std::vector<int>{1, 0, 1}));
    settings.Store(doc);
    // The same pointer shows that the element was reused; a second one in the list would leave the
    // course with two sets of settings.
    EXPECT_EQ(doc.p_printable, first);
}

} // namespace

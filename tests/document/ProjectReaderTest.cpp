// The project reader: dispatch by type code, the structural rules, the
// repairs of files from older versions, and foreign loads.

#include "ProjectTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cCertif.h"
#include "model/elements/cCSS.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cFont.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstRight.h"
#include "model/elements/cVersion.h"
#include "platform/core/FileSystem.h"
#include "support/FileBytes.h"
#include "support/SampleCoursePath.h"

#include <algorithm>
#include <cctype>
#include <functional>

using namespace projecttest;

namespace {

// Joins the copies with nothing between them, so a record must bring its own final line end. Zero
// times gives an empty string.
std::string Repeat(const std::string& record, int times)
{
    std::string bytes;
    for (int i = 0; i < times; ++i)
        bytes += record;
    return bytes;
}

// Takes the codes by value, so the caller's vector stays whole; the codes that are left keep their
// order.
std::vector<int> Without(std::vector<int> codes, std::initializer_list<int> dropped)
{
    std::erase_if(codes, [&](int code) { return std::ranges::find(dropped, code) != dropped.end(); });
    return codes;
}

// The defaults every course gets are checked on their own.
std::vector<int> CourseCodes(const CObList& list)
{
    // A dropped code still takes a place in the list, so an index into this result need not fit
    // At. Tests that need a position search Codes instead.
    return Without(Codes(list), {TSTPTS, TSTCOLORS});
}

TEST_F(ProjectTest, ALongRunOfBulletsGoesOnOnANewPage)
{
    // The file has a single page record. The second page expected below can therefore come only
    // from the reader, which starts it when bullet 31 arrives: 35 bullets become 30 and 5.
    Load("*ELE 102 0 0 0 0 0\nChapter\nHeading\n*ELE 105\nPage\n" + Repeat("*ELE 143 1 0\ntext\n", 35));

    std::vector<int> expected = {CHAPHEAD, PAGEHEAD};
    expected.insert(expected.end(), 30, BULLET);
    expected.push_back(PAGEHEAD);
    expected.insert(expected.end(), 5, BULLET);
    EXPECT_EQ(expected, CourseCodes(doc->lstElem));
    const auto codes = Codes(doc->lstElem);
    // Searches from the back for the last page head. base() of a reverse iterator points one past
    // the element found, hence the minus one: with the chapter head, the first page and 30 bullets
    // at 0 to 31, base() is at 33 and the page at 32.
    const int second = static_cast<int>(std::find(codes.rbegin(), codes.rend(), PAGEHEAD).base() - codes.begin()) - 1;
    auto* page = At<cPageHead>(doc->lstElem, second);
    EXPECT_EQ(CString(u"Continued"), page->szTitle);
    EXPECT_TRUE(page->szText.IsEmpty());
    EXPECT_EQ(0, page->iNew);
}

TEST_F(ProjectTest, BulletLevelsAndFigureRowSpansOfOlderFiles)
{
    struct Case {
        const char* name;
        const char* version;
        const char* record;
        int expected;
    };
    // A level of 9, or any level in a file before 3.15, becomes 1. A row span of 0 is derived from
    // the height, which is the first number: 400 gives 5, 40 gives 1 and auto gives 3. A height
    // too large for the result stops at the largest int. In the 3.1.0 file the stored span of 7
    // gives way to the derived 5, while type 178 keeps its 0.
    const Case cases[] = {
        {"level out of range", "6.0.1", "*ELE 143 9 0\nx\n", 1},
        {"level before 3.15", "3.1.0", "*ELE 143 3 0\nx\n", 1},
        {"level kept", "4.0.0", "*ELE 143 3 0\nx\n", 3},
        {"version out of range counts as 1.0", "60.0.1", "*ELE 143 3 0\nx\n", 1},
        {"row span from a tall height", "6.0.1", "*ELE 172 400 -1 0 1 0 0 0\na.png\n", 5},
        {"row span from a short height", "6.0.1", "*ELE 172 40 -1 0 1 0 0 0\na.png\n", 1},
        {"row span without a height", "6.0.1", "*ELE 172 auto -1 0 1 0 0 0\na.png\n", 3},
        {"row span from a height beyond any span", "6.0.1", "*ELE 172 99999999999999999 -1 0 1 0 0 0\na.png\n",
         2147483647},
        {"row span kept", "6.0.1", "*ELE 172 400 -1 0 1 0 7 0\na.png\n", 7},
        {"row span of an old file", "3.1.0", "*ELE 172 400 -1 0 1 0 7 0\na.png\n", 5},
        {"figure keeps its span", "6.0.1", "*ELE 178 400 -1 0 1 0 0 0\na.png\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new document, so elements and the version of the case before cannot
        // shift the index or change the repair.
        doc = std::make_unique<CTovrin1Doc>();
        Load(std::string("*ELE 10 ") + c.version + "\n*ELE 105\nPage\n" + c.record);
        // The version record is at 0 and the page at 1, which puts the record under test at 2.
        auto* elem = At(doc->lstElem, 2);
        // The casts are static and unchecked, so a new case must yield either a BULLET or an
        // element that really is a cFigBull.
        if (elem->iType == BULLET)
            EXPECT_EQ(c.expected, static_cast<cBullet*>(elem)->iLevel);
        else
            EXPECT_EQ(c.expected, static_cast<cFigBull*>(elem)->iRowSpan);
    }
}

TEST_F(ProjectTest, AWhiteTitleOfAnOldFileTurnsOnTheGraphicsSetsTitleOption)
{
    struct Case {
        const char* version;
        const char* title;
        int option;
    };
    // Both conditions are needed: the title colour must be ffffff and the version older than
    // 3.4.0. The second case breaks the first condition, the third case the second.
    const Case cases[] = {{"3.3.0", "ffffff", 1}, {"3.3.0", "ff0000", 0}, {"3.4.0", "ffffff", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version + std::string(" ") + c.title);
        doc = std::make_unique<CTovrin1Doc>();
        // The graphics set record is the same in all cases, so a difference in iOpt[2] can only
        // come from the version and the title colour.
        Load(std::string("*ELE 10 ") + c.version + "\n*ELE 50 ff " + c.title +
             " ff 150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nName\nTitle\nOwner\n2001\n*ELE 51 59 ffffff 0 0 0 0 0 0 0 0\n\n");
        ASSERT_NE(nullptr, doc->p_graphSet);
        EXPECT_EQ(c.option, doc->p_graphSet->iOpt[2]);
    }
}

TEST_F(ProjectTest, CourseHeadSetsTheDocumentsColoursTitleAndFolder)
{
    Load("*ELE 50 123456 abcdef 654321 150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nName\nMy Course\nOwner\n2001\n"
         "*ELE 56 0\nC:\\out\\site\n");
    // The first three fields are hexadecimal and keep their digit order: 123456 loads as 0x123456,
    // with no swap of the red and blue bytes.
    EXPECT_EQ(0x123456u, doc->clrSide);
    EXPECT_EQ(0xABCDEFu, doc->clrTitle);
    EXPECT_EQ(0x654321u, doc->clrServ);
    EXPECT_EQ(CString(u"My Course"), doc->szCourseTitle);
    // The last output folder, when it is a path, is the course folder.
    EXPECT_EQ(CString(u"C:/out/site"), doc->szCourseDir);
    EXPECT_EQ(1, At(doc->lstElem, 0)->iNew);
    EXPECT_NE(nullptr, doc->p_lastGen);
}

TEST_F(ProjectTest, ChaptersAreIndexedWithTheirOptions)
{
    // Only the first chapter sets its first number, and only the second sets its third and fourth,
    // so options mixed up between chapters or fields would show in the vectors below.
    Load("*ELE 102 1 0 0 0 0\nH\nOne\n*ELE 105\nP\n*ELE 102 0 0 1 1 0\nH\nTwo\n");
    // Stops the test here on a wrong count, because the lines below index posChap with 0 and 1.
    ASSERT_EQ(2, doc->iChapCnt);
    EXPECT_EQ(CHAPHEAD, static_cast<cElem*>(doc->lstElem.GetAt(doc->posChap[0]))->iType);
    EXPECT_EQ(CString(u"Two"), static_cast<cChapHead*>(doc->lstElem.GetAt(doc->posChap[1]))->szTitle);
    // Whole vectors are compared, so their length must match the chapter count as well.
    EXPECT_EQ((std::vector<int>{1, 0}), doc->iChapNoTitle);
    EXPECT_EQ((std::vector<int>{0, 1}), doc->iChapTest);
    // The chapter head's own record says whether it is new.
    EXPECT_EQ(1, static_cast<cElem*>(doc->lstElem.GetAt(doc->posChap[1]))->iNew);
}

TEST_F(ProjectTest, BackMatterListsAndHeads)
{
    // The same record type 62 appears twice. The one before the glossary head lands in the first
    // list, the one after it in the second, together with the glossary's figure and audio.
    Load("*ELE 62 0 0\n\n\n<b>page</b>\n*ELE 220\nTerm\nMeaning\n*ELE 226 -1 -1 0 1 0 0 0\nt.png\n"
         "*ELE 62 0 0\n\n\nterm head\n*ELE 324 1 0 0\ns.mp3\n\n");
    EXPECT_EQ(std::vector<int>{HEAD}, CourseCodes(doc->lstElem));
    EXPECT_EQ((std::vector<int>{GLOSSHEAD, GLOSSFIG, HEAD, GLOSSAUDIO}), Codes(doc->lstElem2));
    // At casts without a check, so the dynamic_cast is what proves that a glossary figure is built
    // as a real cFigure and not merely given the code.
    EXPECT_NE(nullptr, dynamic_cast<cFigure*>(At(doc->lstElem2, 1)));
}

TEST_F(ProjectTest, AtMostFortyFaqEntriesOfEachKind)
{
    // Both kinds go over the limit in one file. With a limit shared between them, the two counts
    // could not both reach 40.
    Load("*ELE 305\nFAQ\n" + Repeat("*ELE 308\nQ\nA\n", 45) + Repeat("*ELE 311\nC\n", 41));
    const auto codes = Codes(doc->lstElem2);
    EXPECT_EQ(40, std::ranges::count(codes, FAQQUEST));
    EXPECT_EQ(40, std::ranges::count(codes, FAQCAT));
}

TEST_F(ProjectTest, UnknownRecordsAreReportedAndSkipped)
{
    // The page after the unknown records shows that the reader skips their text lines and picks up
    // again at the next header.
    Load("*ELE 105\nBefore\n*ELE 999 1 2\nline\n*ELE 149\nold\n*ELE 105\nAfter\n");
    EXPECT_EQ((std::vector<int>{PAGEHEAD, PAGEHEAD}), CourseCodes(doc->lstElem));
    ASSERT_EQ(2, boxes.Count());
    EXPECT_EQ(CString(u"LoadFile:Element 999 not found"), boxes[0].text);
    EXPECT_EQ(CString(u"LoadFile:Element 149 not found"), boxes[1].text);
}

TEST_F(ProjectTest, AHeaderWithoutANumberIsADamagedRecordOfItsOwn)
{
    // Line 5 holds the damaged header, after a bullet it must not join.
    const std::string project = "*ELE 105\nBefore\n*ELE 143 1 0\nfirst\n*ELE abc\nstray\n*ELE 105\nAfter\n";
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::string bytes;
    };
    std::string wide;
    // The braces build a string of two characters, the letter and a zero byte, which is UTF-16
    // with the low byte first. This holds for ASCII text only.
    for (const char c : project)
        wide += std::string{c, '\0'};
    const Case cases[] = {
        {"UTF-8", ENC_UTF8, project},
        {"UTF-16", ENC_UNICODE, wide},
        {"CR LF", ENC_UTF8, "*ELE 105\r\nBefore\r\n*ELE 143 1 0\r\nfirst\r\n*ELE abc\r\nstray\r\n*ELE 105\r\nAfter\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CTovrin1Doc>();
        boxes.Clear();
        {
            // Load would force UTF-8, so this case calls LoadFile itself. The encoding is a global
            // and is put back at once, so that later loads do not inherit it.
            ByteFile file(c.bytes);
            const TextEncoding saved = iInEncoding;
            iInEncoding = c.encoding;
            doc->LoadFile(file.get(), nullptr, nullptr);
            iInEncoding = saved;
        }
        EXPECT_EQ((std::vector<int>{PAGEHEAD, BULLET, PAGEHEAD}), CourseCodes(doc->lstElem));
        // A single box means that the stray line counts as part of the damaged record and is not
        // reported separately.
        ASSERT_EQ(1, boxes.Count());
        EXPECT_GE(boxes[0].text.Find(u"Line 5 "), 0) << boxes[0].text.ToUtf8();
        EXPECT_GE(boxes[0].text.Find(u"*ELE abc"), 0) << boxes[0].text.ToUtf8();
        EXPECT_FALSE(doc->loadLosses.Empty());
    }
}

// Every record the program writes ends with its line end and holds all its
// one-line texts, so a course the program wrote, ended after any of its
// records, reads without a loss; the sample ended inside any line is named
// as cut in the record of that line. In UTF-16 a half unit at the end is a
// cut too.
TEST_F(ProjectTest, ACourseCutInsideALineIsNamedAndOneEndedAfterARecordIsNot)
{
    const std::string fixtures = LXR_FIXTURES_DIR;
    for (const std::string& path : {kSample, fixtures + "/course/question-kinds/QuestionKinds.lxt",
                                    fixtures + "/course/activities/Activities.lxt",
                                    fixtures + "/course/backmatter/BackMatter.lxt"}) {
        SCOPED_TRACE(path);
        std::string course = ReadBytes(path);
        // Load reads its bytes as UTF-8 without a mark, so the three mark bytes must go first.
        if (course.rfind("\xef\xbb\xbf", 0) == 0)
            course.erase(0, 3);
        // recordLine starts at 1, which is right only if the first line is a header.
        ASSERT_TRUE(IsRecordHeader(CString::FromUtf8(course.substr(0, 4))));
        long line = 1;
        long recordLine = 1;
        for (std::size_t start = 0; start < course.size();) {
            // One past the line feed, so end - start includes the feed and end is where the next
            // line begins.
            const std::size_t end = course.find('\n', start) + 1;
            if (course.compare(start, 4, "*ELE") == 0) {
                // Set before the cut below, so that a cut inside a header line is expected under
                // that header's own number.
                recordLine = line;
                doc = std::make_unique<CTovrin1Doc>();
                boxes.Clear();
                // Loads everything before this header, so the bytes end exactly after the previous
                // record. For the first header that is an empty file.
                Load(course.substr(0, start));
                EXPECT_TRUE(doc->loadLosses.Empty()) << "ended before line " << line;
            }
            // Lines of at least three bytes, feed included, lose at least one character besides
            // the feed when halved: "Page" with its feed has 5 bytes, 5 / 2 is 2, and "Pa" is
            // left.
            if (path == kSample && end - start > 2) {
                doc = std::make_unique<CTovrin1Doc>();
                boxes.Clear();
                Load(course.substr(0, start + (end - start) / 2));
                ASSERT_GE(boxes.Count(), 1) << "cut inside line " << line;
                CString said;
                said.Format(u"ends inside its record at line %ld:", recordLine);
                // Other boxes may come earlier in the load, so the report of the cut is looked for
                // in the last one.
                EXPECT_GE(boxes[boxes.Count() - 1].text.Find(said), 0)
                    << "cut inside line " << line << ": " << boxes[boxes.Count() - 1].text.ToUtf8();
                EXPECT_FALSE(doc->loadLosses.Empty());
            }
            start = end;
            ++line;
        }
    }

    std::string wide;
    for (const char c : std::string("*ELE 105\nPage\n*ELE 143 1 0\nfirst\n"))
        wide += std::string{c, '\0'};
    // Each character takes two bytes. Cutting 1 byte leaves half of the final line feed; cutting 4
    // removes the feed and the "t" of "first".
    for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
        SCOPED_TRACE(cut);
        doc = std::make_unique<CTovrin1Doc>();
        boxes.Clear();
        ByteFile file(wide.substr(0, wide.size() - cut));
        const TextEncoding saved = iInEncoding;
        iInEncoding = ENC_UNICODE;
        doc->LoadFile(file.get(), nullptr, nullptr);
        iInEncoding = saved;
        EXPECT_EQ(doc->loadLosses.Empty(), cut == 0);
    }
}

TEST_F(ProjectTest, AForeignLoadLeavesTheCoursesLossesAlone)
{
    Load("*ELE 105\nPage\n*ELE 999\nx\n");
    ASSERT_FALSE(doc->loadLosses.Empty());
    CObList scratch;
    // Adds two boxes, one for the damaged header and one for type 998, to the one from the first
    // load.
    Load("*ELE abc\n*ELE 998\n", &scratch, &scratch);
    EXPECT_EQ(3, boxes.Count());
    // Asking to confirm the save shows the fourth box, whose text must list the document's own
    // loss and nothing from the scratch load.
    EXPECT_FALSE(doc->loadLosses.ConfirmSave());
    ASSERT_EQ(4, boxes.Count());
    EXPECT_GE(boxes[3].text.Find(u"type 999 at line 3"), 0) << boxes[3].text.ToUtf8();
    EXPECT_LT(boxes[3].text.Find(u"998"), 0) << boxes[3].text.ToUtf8();
}

TEST_F(ProjectTest, AFirstLineThatIsNoRecordIsReportedAsCodeZero)
{
    // The page after the bad line still loads, so the report does not end the reading.
    Load("This is not a project\n*ELE 105\nPage\n");
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(CString(u"LoadFile:Element 0 not found"), boxes[0].text);
    EXPECT_EQ(std::vector<int>{PAGEHEAD}, CourseCodes(doc->lstElem));
}

TEST_F(ProjectTest, EmptyAndShortFilesGiveEmptyLists)
{
    // The second input has lines but no record header. It is taken as empty like the first, with
    // result 0 and no box.
    for (const char* bytes : {"", "a\n\nx\n"}) {
        doc = std::make_unique<CTovrin1Doc>();
        EXPECT_EQ(0, Load(bytes));
        EXPECT_TRUE(CourseCodes(doc->lstElem).empty());
        EXPECT_TRUE(doc->lstElem2.IsEmpty());
    }
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(ProjectTest, VersionRecordsShareOneElement)
{
    EXPECT_EQ(VERSION, Load("*ELE 10 8.1.4\n*ELE 10 8.2.7\n"));
    // The second record reads into the element of the first, so the list holds one version and the
    // later text wins.
    EXPECT_EQ(std::vector<int>{VERSION}, CourseCodes(doc->lstElem));
    ASSERT_NE(nullptr, doc->p_version);
    EXPECT_EQ(CString(u"8.2.7"), doc->p_version->text);
}

TEST_F(ProjectTest, FontRecordsOfTheDispatch)
{
    Load("*ELE 66\n\n\n*ELE 68 1 2 3 4 0\n<b>\n</b>\n*ELE 68 5 6 7 8 0\n<i>\n</i>\n");
    ASSERT_NE(nullptr, doc->p_font2);
    // Record 66 carries no numbers, so these colours are the reader's defaults.
    EXPECT_EQ(0x00D7FFu, doc->p_font2->clrText);
    EXPECT_EQ(0xFFFFFFu, doc->p_font2->clrLink);
    EXPECT_EQ(0x00D7FFu, doc->p_font2->clrVisited);
    EXPECT_EQ(0x0000FFu, doc->p_font2->clrHover);
    ASSERT_NE(nullptr, doc->p_font3);
    EXPECT_EQ(FONT3, doc->p_font3->iType);
    // A second record of a kind the course holds reads into that element.
    EXPECT_EQ((std::vector<int>{FONT2, FONT3}), CourseCodes(doc->lstElem));
    // The first record set this to 1; the 5 shows that the second one overwrote it in place.
    EXPECT_EQ(5u, doc->p_font3->clrText);
}

TEST_F(ProjectTest, StyleRecordGetsExactlyTenParts)
{
    Load("*ELE 340 0 2 10 0\nsite.css\nnva\nnvb\n");
    ASSERT_NE(nullptr, doc->p_css);
    // Three text lines follow the header, yet the count is the class constant, so it does not
    // depend on how many lines there are.
    EXPECT_EQ(cCSS::kPartCount, doc->p_css->iPartCount);
}

TEST_F(ProjectTest, OldLogoPairBecomesLogoFigures)
{
    // The two pictures share a relative path but differ in length, 7 and 12 bytes, so the length
    // checked at the end tells which one was copied.
    folder.WriteFile(u"course/images/logo.png", "PNGDATA");
    folder.WriteFile(u"images/logo.png", "NOT THIS ONE");
    // The picture comes from the folder of the file read, wherever the
    // program was started.
    const CString saved = GetCurrentDirectory();
    // Makes the wrong picture the one that images/logo.png would name from the working directory.
    ASSERT_TRUE(SetCurrentDirectory(folder.Path()));
    Load("*ELE 53\nimages/logo.png\n\n", nullptr, nullptr, folder(u"course/"));
    // The working directory belongs to the whole process, so it is restored before the checks and
    // for later tests.
    SetCurrentDirectory(saved);

    EXPECT_EQ(std::vector<int>{LOGO1}, CourseCodes(doc->lstElem));
    ASSERT_NE(nullptr, doc->p_logo1);
    EXPECT_EQ(CString(u"logo.png"), doc->p_logo1->szFile);
    // The second line of the pair is blank, so no second logo element is made.
    EXPECT_EQ(nullptr, doc->p_logo2);
    EXPECT_EQ(GetFileLength(doc->szTempDir + u"logo.png"), 7);
}

TEST_F(ProjectTest, OldLogoPathsOutsideImagesAreNotCopied)
{
    folder.WriteFile(u"secret.txt", "secret");
    folder.WriteFile(u"course/images/a.png", "a");
    // Seen from course/, the first path leads to the secret.txt that was just written. The file
    // exists, so its absence from the temporary folder cannot be due to a missing source.
    Load("*ELE 53\nimages/../../secret.txt\n/etc/passwd\n", nullptr, nullptr, folder(u"course/"));

    // Both elements are still created; only the copying of the files is left out.
    EXPECT_EQ((std::vector<int>{LOGO1, LOGO2}), CourseCodes(doc->lstElem));
    EXPECT_FALSE(PathExists(doc->szTempDir + u"secret.txt"));
    EXPECT_FALSE(PathExists(doc->szTempDir + u"passwd"));
    ASSERT_EQ(1, boxes.Count()) << "the path leaving images/ is refused, the one outside it never copied";
    EXPECT_EQ(CString(u"The file ") + folder(u"course/images/../../secret.txt") + u" cannot be opened.",
              boxes[0].text);

    // Without the folder of the file read nothing is copied.
    boxes.Clear();
    doc = std::make_unique<CTovrin1Doc>();
    Load("*ELE 53\nimages/a.png\n\n");
    EXPECT_FALSE(PathExists(doc->szTempDir + u"a.png"));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(ProjectTest, FileListRecordsInAProjectRestoreFilesAndAddNothing)
{
    // The 3 is the number of bytes after the file name, here "abc". The page Q that follows shows
    // that the reader resumes at the right place after them.
    Load("*ELE 105\nP\n*ELE 301 3\nb.png\nabc\n*ELE 105\nQ\n");
    EXPECT_EQ((std::vector<int>{PAGEHEAD, PAGEHEAD}), CourseCodes(doc->lstElem));
    EXPECT_EQ(3, GetFileLength(doc->szTempDir + u"images/b.png"));
}

TEST_F(ProjectTest, NumbersThatAreNotFiniteLoadAsTheDefault)
{
    struct Case {
        const char* record;
        std::function<double(CTovrin1Doc&)> value;
        double expected;
    };
    // A which of 1 reads dPts1; any other number reads dPts5.
    const auto points = [](int which) {
        return [which](CTovrin1Doc& d) { return which == 1 ? d.p_tstPts->dPts1 : d.p_tstPts->dPts5; };
    };
    // Index 1, because the 245 record of these cases is at 0.
    const auto minutes = [](CTovrin1Doc& d) {
        return static_cast<double>(At<cTstJump>(d.lstElem, 1)->fMinutes);
    };
    const auto right = [](bool high) {
        return [high](CTovrin1Doc& d) {
            // Index 2, after the 245 record and the question.
            auto* scoring = At<cTstRight>(d.lstElem, 2);
            return high ? scoring->dHigh : scoring->dLow;
        };
    };
    // Besides the words for infinity and not-a-number, the cases hold overflows: 1e400 is too
    // large for a double, and 1e39 fits a double but not a float, whose limit is about 3.4e38. The
    // value expected instead differs from field to field.
    const Case cases[] = {
        {"*ELE 45 nan 0.5 0 1 100 1 0.5 0 0\n", points(1), 1.0},
        {"*ELE 45 1 0.5 0 1 inf 1 0.5 0 0\n", points(5), 100.0},
        {"*ELE 45 1 0.5 0 1 1e400 1 0.5 0 0\n", points(5), 100.0},
        {"*ELE 45 1 0.5 0 1 -INF 1 0.5 0 0\n", points(5), 100.0},
        {"*ELE 245 0\n*ELE 262 1 0 0 0 nan 0 0 0 0 0\n\n\n", minutes, 0.0},
        {"*ELE 245 0\n*ELE 262 1 0 0 0 1e39 0 0 0 0 0\n\n\n", minutes, 0.0},
        {"*ELE 264 0 0 0 0 0 0 inf\n", [](CTovrin1Doc& d) { return static_cast<double>(d.p_certif->fCertPerc); },
         80.0},
        {"*ELE 245 0\n*ELE 248 0 0 0\nQ\n*ELE 251 3 0 1\nnan 1e400\n", right(false), 0.0},
        {"*ELE 245 0\n*ELE 248 0 0 0\nQ\n*ELE 251 3 0 1\n2 inf\n", right(true), 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        doc = std::make_unique<CTovrin1Doc>();
        Load(c.record);
        // A not-a-number equals nothing, itself included, so one left in the field would fail this
        // comparison.
        EXPECT_EQ(c.expected, c.value(*doc));
        // The numbers written back: header lines and lines of numbers.
        std::string saved = Save();
        // Lower case lets one search find every spelling, such as INF or NaN. The unsigned char
        // parameter matters because tolower is undefined for negative values, which bytes of UTF-8
        // text can be.
        std::ranges::transform(saved, saved.begin(), [](unsigned char ch) { return std::tolower(ch); });
        for (std::size_t at = 0; at < saved.size();) {
            // Without a further line feed, find returns npos and min turns it into the end of the
            // text; at then passes the size and the loop stops.
            const std::size_t end = std::min(saved.find('\n', at), saved.size());
            const std::string line = saved.substr(at, end - at);
            // Text lines are left out, since ordinary words such as "information" contain "inf".
            if (line.rfind("*ele", 0) == 0 || line.find_first_of("0123456789") == 0) {
                EXPECT_EQ(std::string::npos, line.find("nan")) << line;
                EXPECT_EQ(std::string::npos, line.find("inf")) << line;
            }
            at = end + 1;
        }
    }
}

TEST_F(ProjectTest, ForeignLoadLeavesTheDocumentAlone)
{
    Load("*ELE 10 8.3.0\n*ELE 50 1 2 3 150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nN\nOwn\nO\n2001\n*ELE 102 0 0 0 0 0\nC\nH\n");
    // The pointer is kept, not the text, to show that the element itself is not replaced.
    cVersion* version = doc->p_version;
    const COLORREF title = doc->clrTitle;

    CObList scratch;
    // One list serves as both lists, so the glossary head ends up behind the course elements. The
    // font and the chapter are there to show that p_font and iChapCnt do not follow a foreign
    // load.
    Load("*ELE 10 5.0.0\n*ELE 50 9 9 9 150 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\nN\nMaster\nO\n2001\n*ELE 65 1 2 3 4 0\n\n\n"
         "*ELE 102 0 0 0 0 0\nC\nH\n*ELE 220\nT\nM\n",
         &scratch, &scratch);
    // Uses Codes and not CourseCodes: the defaults every course gets must be absent from a foreign
    // list.
    EXPECT_EQ((std::vector<int>{VERSION, CLASSHEAD, FONT, CHAPHEAD, GLOSSHEAD}), Codes(scratch));
    EXPECT_EQ(version, doc->p_version);
    EXPECT_EQ(title, doc->clrTitle);
    EXPECT_EQ(CString(u"Own"), doc->szCourseTitle);
    EXPECT_EQ(nullptr, doc->p_font);
    EXPECT_EQ(1, doc->iChapCnt);
    // CObList holds plain pointers and does not delete what they point to, so the test hands the
    // elements to EmptyList before scratch goes out of scope.
    CTovrin1Doc::EmptyList(scratch);
}

} // namespace

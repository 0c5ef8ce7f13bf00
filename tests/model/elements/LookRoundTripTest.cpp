// The course-wide look records write their records and read them back
// unchanged in each file encoding, survive the clipboard's archive form, and
// never crash or overrun on damaged records or archives.

#include "ElemTestKit.h"

#include "model/elements/cCSS.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cColors.h"
#include "model/elements/cFont.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLogos.h"
#include "model/elements/cMaster.h"
#include "model/elements/cPrintable.h"

#include "support/TestFolder.h"

using namespace elemtest;

namespace {

// Supplies the elements for each test in this file: a name, a function that fills a blank element,
// and a type where the class has several, such as HTMLHEAD or FONT3. Most fields get values that
// differ from their neighbours, so that two fields swapped between writer and reader show up. A
// new field is covered only when a case sets it.
std::vector<RoundTripCase> LookCases()
{
    return {
        Case<cClassHead>("course head",
            [](cClassHead& e) {
                e.szTitle = u"Safety at work";
                e.szCourseName = u"Safety<CR>at work";
                e.szCopyOwner = u"Norvale";
                e.szCopyYears = u"2003-2024";
                e.szText = kHtml;
                e.clrSide = 0x123456;
                e.clrTitle = 0xABCDEF;
                e.clrServ = 0x0;
                // A width can be negative, so the sign has to survive writing and reading.
                e.iSideWidth = -150;
                e.clrTip = 0x1;
                e.clrStep = 0x20;
                e.clrTry = 0x300;
                e.clrTrue = 0xFFFFFF;
                e.iFrame = 8;
                e.iServHeight = 40;
                e.iGlossWidth = 200;
                e.iNoBottomNav = 1;
                e.iSideOption = 1;
                e.iTestCourse = 1;
                e.iCopyToChapters = 1;
                e.iHtmlEnc = ENC_UNICODE;
                e.iIndexBorder = 2;
                e.iIndexBorder2 = 3;
                e.iGlossBorder = 4;
                e.iXmlEnc = ENC_UTF8;
                e.iFrameless = 1;
                e.iFramelessMode = 2;
                e.iFramelessMode2 = 3;
                e.iSideJs = 1;
            }),
        Case<cClassHead>("course head with side script only", [](cClassHead& e) {
            // Just the name and the side script are set. The other fields must come back with
            // their defaults even though a value is stored for iSideJs.
            e.szCourseName = u"Name";
            e.iSideJs = 1;
        }),
        Case<cClassHead>("course head without texts", [](cClassHead& e) { e.szCopyYears.Empty(); }),
        Case<cColors>("colours",
            [](cColors& e) {
                e.clrSide = 0xFF;
                e.iSideWidth = -90;
                e.clrTrue = 0x10203;
                e.iFrame = 3;
                e.iGlossWidth = 100;
                e.iNoBottomNav = 1;
                e.iSideOption = 1;
                e.iFrameless = 1;
                e.iFramelessMode = 4;
                e.iFramelessMode2 = 5;
            }),
        Case<cLogos>("logos", [](cLogos& e) {
            // The blank inside the first name must not end it. The accented letter in the second
            // lies outside ASCII and takes different bytes in each encoding: two in UTF-8, for
            // instance, and one 16-bit unit in UTF-16.
            e.szLogo1 = u"images/a b.png";
            e.szLogo2 = u"images/caf\u00e9.gif";
        }),
        Case<cLastGen>("last generation", [](cLastGen& e) {
            e.szFolder = u"C:\\out\\site\\";
            e.iTextNumbers = 1;
        }),
        Case<cLastGen>("last generation without folder", [](cLastGen&) {}),
        Case<cCSS>("style sheet",
            [](cCSS& e) {
                e.iLayout = 0;
                e.iSheetMode = 2;
                e.iVertical = 1;
                e.szSheetName = u"norvale.css";
                // The names are in storage order, a, e, c, b and so on, because the loop fills
                // szPart directly and does not go through the lettered setters.
                const char16_t* names[] = {u"a1", u"e1", u"c1", u"b1", u"d1", u"h1", u"f1", u"g1", u"i1", u"j1"};
                for (int i = 0; i < cCSS::kPartCount; ++i)
                    e.szPart[i] = names[i];
            }),
        Case<cCSS>("style sheet with blank parts", [](cCSS& e) {
            // Styles A and J are the first and the last part. The eight empty parts between them
            // must keep their lines, or J would move up to the second part.
            e.iSheetMode = 1;
            e.SetStyleA(u"base");
            e.SetStyleJ(u"print");
        }),
        Case<cHead>("page head", [](cHead& e) {
            e.szText = u"<meta name=\"x\" content=\"y\">\r\n";
            e.szText2 = u"second";
            e.szText3 = u"onload=\"go()\"";
            e.iNoTopNav = 1;
            e.iOption2 = 1;
        }),
        Case<cHead>("page head without texts", [](cHead&) {}),
        Case<cHead>("HTML head", [](cHead& e) { e.szText = kHtml; }, HTMLHEAD),
        Case<cFont>("font", [](cFont& e) {
            e.szOpen = u"<font face=\"Arial\" size=\"2\">";
            e.szClose = u"</font>";
            e.clrText = 0x102030;
            e.iMarkup = 1;
        }),
        Case<cFont>("menu font with defaults", [](cFont&) {}, FONT3),
        Case<cPrintable>("printable",
            [](cPrintable& e) {
                for (int i = 0; i < cPrintable::kOptionCount; ++i)
                    e.iOptions[i] = i % 2;
                // The tenth option is the one whose default is -1, so it gets a value that is
                // neither the default nor one of the zeros and ones the loop gives.
                e.iOptions[9] = 7;
                // Five flags against the default two: the reader has to take the number of
                // chapters from the line itself.
                e.iChapPrint = {0, 1, 1, 0, 1};
            }),
        Case<cPrintable>("printable with defaults", [](cPrintable&) {}),
        Case<cMaster>("master", [](cMaster& e) {
            e.szPicture1 = u"m1.png";
            e.szPicture2 = u"m2.png";
            e.szMasterName = u"Blue office";
            e.szDescription = kHtml;
        }),
        Case<cMaster>("master without texts", [](cMaster&) {}),
        Case<cGraphSet>("graphics set",
            [](cGraphSet& e) {
                e.clrBack = 0xC0FFEE;
                e.iOpt = {1, 3, 1, 0, 5, 6, 7, 8};
                e.szSetName = u"ocean";
                e.szNumbers = u"ocean/1.gif";
                e.iNumbersFrom = cGraphSet::FROM_SET;
                // SetDefaultNames must come first, as it would overwrite the name given to slot 0
                // below. That name holds a blank, which checks that a slot line is split at its
                // first blank only.
                e.SetDefaultNames();
                e.iFrom[0] = cGraphSet::FROM_AUTHOR;
                e.szFile[0] = u"my back.png";
                e.iFrom[58] = cGraphSet::FROM_SET;
            }),
        Case<cGraphSet>("empty graphics set", [](cGraphSet&) {}),
    };
}

// Every case runs with an empty registry, so that layout defaults that the
// readers load are the built-in ones.
class LookRoundTrip : public ::testing::TestWithParam<TextEncoding> {
protected:
    TestFolder folder;
};

TEST_P(LookRoundTrip, RecordReadsBackUnchanged)
{
    // The encoding has to be in force before the first record is written and until the last is
    // read, since both sides must agree on it.
    EncodingScope scope(GetParam());
    ExpectRecordsReadBack(LookCases());
}

// The suffix carries the encoding's number, because test names must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Encodings, LookRoundTrip, ::testing::Values(ENC_ANSI, ENC_UTF8, ENC_UNICODE),
    [](const auto& info) { return "Encoding" + std::to_string(info.param); });

class LookArchive : public WithTestFolder {};

TEST_F(LookArchive, RecreatesEachClassByName)
{
    ExpectArchivesRecreateTheirClass(LookCases());
}

TEST_F(LookArchive, TruncatedDataThrows)
{
    ExpectCutArchivesThrow(LookCases());
}

// The archive form's counts of style parts, slots and chapter flags come
// from the data: a count that does not fit the element is clamped, and one
// larger than the data ends in the archive's error.
TEST_F(LookArchive, CountsFromTheDataAreClamped)
{
    cGraphSet set;
    set.SetDefaultNames();
    std::vector<BYTE> bytes = Archived(set);
    const std::string name = "cGraphSet";
    // The archive starts with six bytes of class data (tag, schema and name length) and then the
    // name. Twelve more bytes precede the slot count, so it stands at 6 + 9 + 12 = 27. The check
    // for 59 below stops the test if that layout changes, before other bytes are overwritten by
    // mistake.
    const std::size_t countAt = 6 + name.size() + 12;
    ASSERT_EQ(59, bytes[countAt]);

    // Far more slots than the data holds.
    const BYTE huge[] = {0xFF, 0xFF, 0xFF, 0x7F};
    // The bytes are little-endian and make 2147483647. They replace the four bytes of the count,
    // and the rest of the data stays as written, so the reader runs out of data.
    std::copy(std::begin(huge), std::end(huge), bytes.begin() + countAt);
    EXPECT_THROW(Unarchived(bytes), CArchiveException);

    // One more than stored, negative, fewer: the data is misread, but the
    // element stays within its slots.
    const BYTE counts[][4] = {{60, 0, 0, 0}, {0xFB, 0xFF, 0xFF, 0xFF}, {2, 0, 0, 0}};
    // The counts are 60, -5 and 2. Each overwrites the one before at the same place, so no trace
    // of an earlier round is left in the bytes.
    for (const auto& count : counts) {
        std::copy(std::begin(count), std::end(count), bytes.begin() + countAt);
        try {
            auto copy = Unarchived(bytes);
            auto* read = dynamic_cast<cGraphSet*>(copy.get());
            ASSERT_NE(nullptr, read);
            EXPECT_GE(read->iCount, 0);
            EXPECT_LE(read->iCount, cGraphSet::kSlotCount);
            // Writing the record goes through the slots again, which would expose an element left
            // in a bad state by the misread data.
            Record(*read);
        } catch (const CArchiveException&) {
            // Misread data may also end in the archive's error; it must not crash.
        }
    }
}

// Damaged records: every cut of every written record, and headers and lines
// that no writer makes. The readers must return at a header or at the end of
// the file, and the element must still write a record.
TEST(LookRecords, DamagedRecordsNeverCrash)
{
    TestFolder folder;
    EncodingScope scope(ENC_UTF8);
    std::vector<std::string> inputs;
    for (const RoundTripCase& c : LookCases()) {
        const std::string written = Record(*c.make());
        // The bound is inclusive: a record of n bytes gives n + 1 inputs, from the empty string to
        // the whole record. Cuts therefore fall inside the header, inside numbers and between
        // lines.
        for (std::size_t cut = 0; cut <= written.size(); ++cut)
            inputs.push_back(written.substr(0, cut));
    }
    const char* odd[] = {
        "*ELE",
        "*ELE 51 99999999 -1 1 2\nset\n1 n\n",
        "*ELE 51 -5\nset\n\n0 a\n",
        "*ELE 51 59\n\n\n7\n",
        "*ELE 340 0 0 -3 0\nsheet\na\n",
        "*ELE 340 x y z\n",
        "*ELE 71\n1 2 3\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nstray\n",
        "*ELE 71\n\n\n",
        "*ELE 50 zz\n",
        "*ELE 50 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27\n",
        "*ELE 65 -1 -1 -1 -1 -1\n\n\n\n",
        "*ELE 56 99999999999999999999\n",
    };
    inputs.insert(inputs.end(), std::begin(odd), std::end(odd));

    // Each class reads the inputs of all classes, not just its own, so a reader also meets headers
    // with the wrong number and too few or too many fields. The line feed put before the closing
    // header ends a line that was cut short, which keeps that header on a line of its own.
    for (const RoundTripCase& c : LookCases()) {
        SCOPED_TRACE(c.name);
        for (const std::string& bytes : inputs) {
            RecordStream in(bytes + "\n*ELE 10 1.0\n");
            auto elem = c.blank();
            // The reader's result is not checked, as it depends on the input. What counts is that
            // in.line holds a header afterwards and that the element can still be written and
            // archived.
            c.read(*elem, in.get(), in.line);
            EXPECT_TRUE(IsRecordHeader(in.line)) << bytes;
            Record(*elem);
            Archived(*elem);
        }
    }
}

} // namespace

// Every element class of the framework writes its record and reads it back
// unchanged, in each of the three file encodings, and survives the
// clipboard's archive form.

#include "ElemTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cFaqCat.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cVersion.h"

#include <functional>

using namespace elemtest;

namespace {

// Both users of this table get fresh elements, since a case holds factories and not objects. No
// row passes a type code, so each element keeps the type its constructor gives it. The rows
// without texts write a default element, which pins how empty members are stored and read.
std::vector<RoundTripCase> ElemCases()
{
    return {
        Case<cVersion>("version", [](cVersion& e) { e.text = u"8.0.12"; }),
        Case<cChapHead>("chapter with options",
            [](cChapHead& e) {
                e.iNoTitlePage = 1;
                e.iNoPageList = 1;
                e.iNew = 1;
                e.iTestChap = 1;
                e.iNoChapNum = 1;
                e.szTitle = u"Getting started";
                e.szHeading = u"Welcome to the caf\u00e9";
                e.szIntro = kHtml;
            }),
        Case<cChapHead>("chapter without texts", [](cChapHead&) {}),
        Case<cPageHead>("page", [](cPageHead& e) {
            e.szTitle = u"First steps";
            e.szText = kHtml;
        }),
        Case<cPageHead>("page without text", [](cPageHead& e) { e.szTitle = u"Only a title"; }),
        Case<cGlossHead>("glossary term", [](cGlossHead& e) {
            e.szTerm = u"Bandwidth";
            e.szText = kHtml;
        }),
        Case<cGlossHead>("glossary term without texts", [](cGlossHead&) {}),
        Case<cFaqHead>("FAQ head", [](cFaqHead& e) {
            e.szTitle = u"Questions";
            e.szText = kHtml;
        }),
        Case<cFaqQuest>("FAQ question", [](cFaqQuest& e) {
            e.szQuestion = u"How do I start?";
            // The trailing CR LF matters: a read ends every line of a multi-line text that way,
            // and these cases also compare members through their archive images. Without it that
            // comparison would fail even though the record matched.
            e.szAnswer = u"Press <b>Start</b>.\r\n";
        }),
        Case<cFaqCat>("FAQ category", [](cFaqCat& e) { e.szName = u"Basics\r\n"; }),
        Case<cFaqCat>("FAQ category without name", [](cFaqCat&) {}),
        Case<cConHead>("contacts head", [](cConHead& e) { e.szText = kHtml; }),
        Case<cConHead>("contacts head of one empty line", [](cConHead& e) { e.szText = u"\r\n"; }),
        Case<cContact>("contact with link", [](cContact& e) {
            e.iHasLink = 1;
            e.szLink = u"mailto:help@example.org";
            e.szText = u"Help desk\r\nRoom 4\r\n";
        }),
        Case<cContact>("contact without link", [](cContact& e) { e.szText = u"Front office\r\n"; }),
    };
}

class ElemRoundTrip : public ::testing::TestWithParam<TextEncoding> {};

TEST_P(ElemRoundTrip, RecordReadsBackUnchanged)
{
    // Records are written in the current output encoding, so the scope has to exist before the
    // first one is written and last until the final comparison.
    EncodingScope scope(GetParam());
    ExpectRecordsReadBack(ElemCases());
}

INSTANTIATE_TEST_SUITE_P(Encodings, ElemRoundTrip, ::testing::Values(ENC_ANSI, ENC_UTF8, ENC_UNICODE),
    [](const auto& info) { return "Encoding" + std::to_string(info.param); });

TEST(ElemArchive, RecreatesEachClassByName)
{
    ExpectArchivesRecreateTheirClass(ElemCases());
}

TEST(ElemArchive, StartsWithTheElementHeader)
{
    cContact contact;
    // The header below expects 0 for the new flag, so it is set here; the save flag's 1 is what a
    // new contact starts with.
    contact.iNew = 0;
    const std::vector<BYTE> bytes = Archived(contact);
    // The tag and class record come first; the element's own data begins
    // with type, save flag and new flag as 32-bit little-endian numbers,
    // then the link flag as 16 bits.
    const std::vector<BYTE> header = {317 & 0xFF, 317 >> 8, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::string name = "cContact";
    // Three 16-bit values precede the name, so it starts at byte 6, and after the eight letters of
    // cContact the data starts at byte 14. The type is stored as 61, 1, 0, 0, because 317 = 256 +
    // 61.
    const std::size_t dataStart = 2 + 2 + 2 + name.size();
    ASSERT_GT(bytes.size(), dataStart + header.size());
    EXPECT_EQ(name, std::string(bytes.begin() + 6, bytes.begin() + 6 + name.size()));
    EXPECT_EQ(header, std::vector<BYTE>(bytes.begin() + dataStart, bytes.begin() + dataStart + header.size()));
}

TEST(ElemArchive, TruncatedDataThrowsAndLeaksNothing)
{
    cGlossHead term;
    term.szTerm = u"Latency";
    term.szText = u"The delay before a transfer starts.\r\n";
    const std::vector<BYTE> bytes = Archived(term);
    // The cuts run from nothing at all to one byte short of the image, so they fall in the class
    // record, the numbers and the strings in turn. The full length is left out because it loads
    // without an error.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<BYTE> part(bytes.begin(), bytes.begin() + cut);
        EXPECT_THROW(Unarchived(part), CArchiveException) << "cut at " << cut;
    }
}

} // namespace

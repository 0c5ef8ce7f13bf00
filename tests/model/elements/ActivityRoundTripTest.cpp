// Every activity element survives its project record and its archive form,
// and no malformed record makes a reader overrun or hang.

#include "ElemTestKit.h"

#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cQzRight.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsMore.h"
#include "model/elements/cSbsTxt.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTryTxt.h"

#include <string>

using namespace elemtest;

namespace {

// Texts as a read record holds them: multi-line texts end in CR LF.
const std::vector<RoundTripCase>& Kinds()
{
    // Built once and shared by all the tests here; each `make` call gives a test its own filled
    // element, so changing one does not affect the next. The name has to equal the runtime class
    // name, which the archive test compares.
    static const std::vector<RoundTripCase> kinds = {
        Case<cQzHead>("cQzHead", [](cQzHead& e) { e.szTitle = u"Quiz é"; e.szText = u"Intro\r\n<b>x</b>\r\n"; }),
        Case<cQzQuest>("cQzQuest", [](cQzQuest& e) { e.szText = u"Which?\r\n"; e.iTwoColumns = 1; }),
        Case<cQzAns>("cQzAns", [](cQzAns& e) { e.szText = u"Paris\r\n"; e.szText2 = u"France"; e.iTwoColumns = 1; }),
        Case<cQzRight>("cQzRight", [](cQzRight& e) { e.szText = u"Red\r\n"; }),
        Case<cTmmHead>("cTmmHead", [](cTmmHead& e) { e.szTitle = u"More\r\n"; }),
        Case<cTmmTxt>("cTmmTxt", [](cTmmTxt& e) { e.szText = u"a\r\n\r\nb\r\n"; e.iLineBreaks = 1; }),
        Case<cTryHead>("cTryHead", [](cTryHead& e) { e.szTitle = u"Try\r\n"; e.szLinkText = u"Go"; }),
        Case<cTryTxt>("cTryTxt", [](cTryTxt& e) { e.szText = u"Do it\r\n"; }),
        Case<cSbsHead>("cSbsHead", [](cSbsHead& e) {
            e.szTitle = u"T";
            e.szHeading = u"H";
            e.szIntro = u"I\r\n";
        }),
        Case<cSbsTxt>("cSbsTxt", [](cSbsTxt& e) { e.szText = u"Step\r\n"; e.szText2 = u"Pic"; }),
        Case<cSbsMore>("cSbsMore", [](cSbsMore& e) { e.szText = u"End\r\n"; }),
        Case<cDDHead>("cDDHead", [](cDDHead& e) {
            e.szTitle = u"Title";
            e.szLabel = u"Label";
            e.szText = u"Text\r\n";
            e.clrLink = 0x123456;
            e.iValue1 = 7;
            // A negative number shows that the sign survives the record.
            e.iValue2 = -1;
            // The two addresses differ, so a reader that mixed them up would be noticed.
            e.szUrl = u"http://a/";
            e.szUrl2 = u"http://b/";
            e.iOption1 = 1;
            e.iOption2 = 1;
        }),
        Case<cDDTxt>("cDDTxt", [](cDDTxt& e) { e.szText = u"Deep\r\n"; e.iLineBreaks = 1; }),
    };
    return kinds;
}

TEST(ActivityRoundTrip, ProjectRecords)
{
    for (TextEncoding encoding : {ENC_UTF8, ENC_UNICODE, ENC_ANSI}) {
        SCOPED_TRACE(::testing::Message() << "encoding " << encoding);
        // The scope lives for one turn of the loop, so writing and reading back happen under the
        // same encoding.
        EncodingScope scope(encoding);
        ExpectRecordsReadBack(Kinds());
    }
}

TEST(ActivityRoundTrip, ArchiveForm)
{
    for (const RoundTripCase& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto original = kind.make();
        // An element with `iSave` 0 writes an empty record. Without this line the comparison at
        // the end could hold for two empty strings and prove nothing.
        original->iSave = 1;
        original->iNew = 0;
        auto copy = Unarchived(Archived(*original));
        // The copy is used through its pointer below, so a failed load has to end the test here.
        ASSERT_TRUE(copy);
        EXPECT_STREQ(kind.name, copy->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(original->iType, copy->iType);
        EXPECT_EQ(0, copy->iNew);
        // Comparing the records covers the fields each class writes, without naming them class by
        // class.
        EXPECT_EQ(Record(*original), Record(*copy));
    }
}

TEST(ActivityRoundTrip, UnsavedElementsWriteNothing)
{
    for (const RoundTripCase& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        auto elem = kind.make();
        elem->iSave = 0;
        EXPECT_EQ("", Record(*elem));
    }
}

TEST(ActivityRoundTrip, MalformedRecordsEndCleanly)
{
    // Longer than 65535, so a line length kept in 16 bits would overflow.
    const std::string longLine(70000, 'x');
    // The inputs include cut headers, letters where numbers belong, a number too large for 64
    // bits, stray line ends and repeated marks. The last one gives its length because the
    // constructor would otherwise stop at the embedded zero; 16 counts its 15 characters and the
    // literal's closing zero.
    const std::string inputs[] = {
        "",
        "*ELE",
        "*ELE\n",
        "*ELE 330 zz -\n",
        "*ELE 192 99999999999999999999\nA\n",
        "*ELE 330 ffffffffff 1 2 3 4 5 6 7 8\n*DDURL\n*DDURL\n*DDURL\n",
        "*ELE 183 1\n" + longLine + "\n*ELE 186\n",
        "*ELE 201\n\r\n\r\r\n*ELE",
        std::string("*ELE 198 1\nA\0B\n", 16),
    };
    for (const std::string& bytes : inputs) {
        // Each input goes to each kind, so readers also meet headers with the type numbers of
        // other elements.
        for (const RoundTripCase& kind : Kinds()) {
            SCOPED_TRACE(kind.name);
            RecordStream in(bytes);
            auto elem = kind.make();
            const int status = kind.read(*elem, in.get(), in.line);
            // The reader stops at the next header or at the end of the file.
            EXPECT_TRUE(AtRecordEnd(status, in.line)) << bytes.substr(0, 40);
            // The result does not matter; writing must merely cope with whatever fields the reader
            // left behind.
            Record(*elem);
        }
    }
}

} // namespace

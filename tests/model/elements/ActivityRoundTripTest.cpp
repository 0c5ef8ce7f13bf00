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

#include <functional>
#include <string>

using namespace elemtest;

namespace {

struct Kind {
    const char* className;
    std::function<std::unique_ptr<cElem>()> filled;
    std::function<std::unique_ptr<cElem>()> fresh;
    std::function<int(cElem&, FILE*, CString&)> read;
};

template <class T>
Kind MakeKind(const char* name, std::function<void(T&)> fill)
{
    return {name,
        [fill] {
            auto elem = std::make_unique<T>();
            fill(*elem);
            return std::unique_ptr<cElem>(std::move(elem));
        },
        [] { return std::unique_ptr<cElem>(std::make_unique<T>()); },
        [](cElem& elem, FILE* file, CString& line) { return static_cast<T&>(elem).ReadText(file, line); }};
}

// Texts as a read record holds them: multi-line texts end in CR LF.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        MakeKind<cQzHead>("cQzHead", [](cQzHead& e) { e.szTitle = u"Quiz é"; e.szText = u"Intro\r\n<b>x</b>\r\n"; }),
        MakeKind<cQzQuest>("cQzQuest", [](cQzQuest& e) { e.szText = u"Which?\r\n"; e.iTwoColumns = 1; }),
        MakeKind<cQzAns>("cQzAns", [](cQzAns& e) { e.szText = u"Paris\r\n"; e.szText2 = u"France"; e.iTwoColumns = 1; }),
        MakeKind<cQzRight>("cQzRight", [](cQzRight& e) { e.szText = u"Red\r\n"; }),
        MakeKind<cTmmHead>("cTmmHead", [](cTmmHead& e) { e.szTitle = u"More\r\n"; }),
        MakeKind<cTmmTxt>("cTmmTxt", [](cTmmTxt& e) { e.szText = u"a\r\n\r\nb\r\n"; e.iLineBreaks = 1; }),
        MakeKind<cTryHead>("cTryHead", [](cTryHead& e) { e.szTitle = u"Try\r\n"; e.szLinkText = u"Go"; }),
        MakeKind<cTryTxt>("cTryTxt", [](cTryTxt& e) { e.szText = u"Do it\r\n"; }),
        MakeKind<cSbsHead>("cSbsHead", [](cSbsHead& e) {
            e.szTitle = u"T";
            e.szHeading = u"H";
            e.szIntro = u"I\r\n";
        }),
        MakeKind<cSbsTxt>("cSbsTxt", [](cSbsTxt& e) { e.szText = u"Step\r\n"; e.szText2 = u"Pic"; }),
        MakeKind<cSbsMore>("cSbsMore", [](cSbsMore& e) { e.szText = u"End\r\n"; }),
        MakeKind<cDDHead>("cDDHead", [](cDDHead& e) {
            e.szTitle = u"Title";
            e.szLabel = u"Label";
            e.szText = u"Text\r\n";
            e.clrLink = 0x123456;
            e.iValue1 = 7;
            e.iValue2 = -1;
            e.szUrl = u"http://a/";
            e.szUrl2 = u"http://b/";
            e.iOption1 = 1;
            e.iOption2 = 1;
        }),
        MakeKind<cDDTxt>("cDDTxt", [](cDDTxt& e) { e.szText = u"Deep\r\n"; e.iLineBreaks = 1; }),
    };
    return kinds;
}

TEST(ActivityRoundTrip, ProjectRecords)
{
    for (TextEncoding encoding : {ENC_UTF8, ENC_UNICODE, ENC_ANSI}) {
        EncodingScope scope(encoding);
        for (const Kind& kind : Kinds()) {
            SCOPED_TRACE(kind.className);
            auto original = kind.filled();
            const std::string record = Record(*original);
            RecordStream in(record);
            auto read = kind.fresh();
            EXPECT_EQ(RECORD_EOF, kind.read(*read, in.get(), in.line));
            EXPECT_EQ(record, Record(*read));
        }
    }
}

TEST(ActivityRoundTrip, ArchiveForm)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.className);
        auto original = kind.filled();
        original->iSave = 1;
        original->iNew = 0;
        auto copy = Unarchived(Archived(*original));
        ASSERT_TRUE(copy);
        EXPECT_STREQ(kind.className, copy->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(original->iType, copy->iType);
        EXPECT_EQ(0, copy->iNew);
        EXPECT_EQ(Record(*original), Record(*copy));
    }
}

TEST(ActivityRoundTrip, UnsavedElementsWriteNothing)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.className);
        auto elem = kind.filled();
        elem->iSave = 0;
        EXPECT_EQ("", Record(*elem));
    }
}

TEST(ActivityRoundTrip, MalformedRecordsEndCleanly)
{
    const std::string longLine(70000, 'x');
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
        for (const Kind& kind : Kinds()) {
            SCOPED_TRACE(kind.className);
            RecordStream in(bytes);
            auto elem = kind.filled();
            const int status = kind.read(*elem, in.get(), in.line);
            // The reader stops at the next header or at the end of the file.
            EXPECT_TRUE(AtRecordEnd(status, in.line)) << bytes.substr(0, 40);
            Record(*elem);
        }
    }
}

} // namespace

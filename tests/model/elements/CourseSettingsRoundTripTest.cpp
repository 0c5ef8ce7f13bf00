// The course-wide settings elements write their records and read them back
// unchanged in each of the three file encodings, survive the clipboard's
// archive form, and refuse a cut archive without leaking.

#include "ElemTestKit.h"

#include "model/elements/cAuthor.h"
#include "model/elements/cCertif.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTxtList.h"
#include "model/elements/cUsrList.h"
#include "support/TestResources.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace elemtest;

namespace {

// Texts as a read returns them: the tagged registration texts without a
// final line end, the site texts and multi-line texts with CR LF after every
// line, the joined texts on one line.
const CString kAccents = u"Caf\u00e9 \u2013 \u20ac5";

// The site texts as a file gives them back: every text ends with CR LF.
void ReadBack(cTxtList& list)
{
    RecordStream in(Record(list));
    list.ReadText(in.get(), in.line);
}

std::vector<RoundTripCase> CourseSettingsCases()
{
    return {
        Case<cRegInfo>("registration, defaults", [](cRegInfo& e) { e.SetDefaults(); }),
        Case<cRegInfo>("registration, filled", [](cRegInfo& e) {
            e.SetDefaults();
            e.clrRegTitle = 0x123456;
            e.iLoginOnly = 1;
            e.iRegOptA = 1;
            e.iRegValue = 42;
            e.iRegOptB = 1;
            e.course_id = u"safety-101";
            e.passwd = u"p@ss word";
            e.reg_instr = u"<p>" + kAccents + u"</p>\r\n<p>Second</p>";
            e.score_info = u"Score: ";
            e.sidebktxt = u"Back";
            e.locale = u"he-IL";
            e.lang = u"lang=\"he\" dir=\"rtl\"";
        }),
        Case<cTxtList>("site texts, new", [](cTxtList&) {}),
        Case<cTxtList>("site texts, filled", [](cTxtList& e) {
            e.SetDefaults();
            ReadBack(e);
            e.iInstrPage = 1;
            e.iTxtFlags = 5;
            e.home = kAccents + u"\r\n";
            e.faqintro = u"<p>One</p>\r\n<p>Two</p>\r\n";
        }),
        Case<cCertif>("certificate, new", [](cCertif&) {}),
        Case<cCertif>("certificate, filled", [](cCertif& e) {
            e.iLastTest = 3;
            e.iBestFirst = 1;
            e.iShowScore = 2;
            e.iShowDate = 0;
            e.iUseTitle = 1;
            e.iCertMode = 1;
            e.fCertPerc = 72.25f;
            e.master_title = kAccents;
            e.szCertServer = u"Ask the desk";
            e.szCertAlert = u"";
        }),
        Case<cUsrList>("user list, empty", [](cUsrList&) {}),
        Case<cUsrList>("user list, full tables", [](cUsrList& e) {
            e.iColCount = cUsrList::kMaxColumns;
            for (int i = 0; i < cUsrList::kMaxColumns; ++i) {
                e.szColName[i].Format(u"col%d", i);
                e.szColTitle[i] = kAccents;
                e.iColOpt[i] = i * 3 - 7;
                e.iColList[i] = i % 2;
                if (i % 2)
                    e.szColChoices[i] = u"a | b|c";
            }
        }),
        Case<cHeader>("header", [](cHeader& e) { e.szText = u"<div>" + kAccents + u"</div>\r\n"; }),
        Case<cHeader>("header, one empty line", [](cHeader& e) { e.szText = u"\r\n"; }),
        Case<cFooter>("footer", [](cFooter& e) { e.szText = u"<p>(c)</p>\r\n<p>more</p>\r\n"; }),
        Case<cLmsInfo>("learning-management target", [](cLmsInfo& e) {
            e.iLmsChoice = 3;
            e.szLmsName = u"Campus";
            e.szLmsId = u"C-7";
            e.szLmsDesc = kAccents;
        }),
        Case<cLmsInfo>("learning-management target, empty", [](cLmsInfo&) {}),
        Case<cAuthor>("author", [](cAuthor& e) {
            e.iAuthorNum = 2;
            e.szAuthor = u"Kim Park";
            e.szAuthor2 = kAccents;
            e.szAuthorNote = u"Line one\r\nLine two\r\n";
        }),
        Case<cAuthor>("author without note", [](cAuthor& e) { e.szAuthor = u"Kim"; }),
    };
}

class CourseSettingsRoundTrip : public ::testing::TestWithParam<TextEncoding> {
protected:
    void SetUp() override
    {
        LoadResources();
    }
};

TEST_P(CourseSettingsRoundTrip, RecordReadsBackUnchanged)
{
    EncodingScope scope(GetParam());
    ExpectRecordsReadBack(CourseSettingsCases());
}

INSTANTIATE_TEST_SUITE_P(Encodings, CourseSettingsRoundTrip, ::testing::Values(ENC_ANSI, ENC_UTF8, ENC_UNICODE),
    [](const auto& info) { return "Encoding" + std::to_string(info.param); });

TEST(CourseSettingsArchive, RecreatesEachClassByName)
{
    ExpectArchivesRecreateTheirClass(CourseSettingsCases());
}

TEST(CourseSettingsArchive, TruncatedDataThrowsAndLeaksNothing)
{
    ExpectCutArchivesThrow(CourseSettingsCases(), 7);
}

// The archive form keeps the order the clipboard of other copies of the
// program expects: the registration's last option before its last three
// texts, the site texts' flags after all texts.
TEST(CourseSettingsArchive, FieldOrder)
{
    cRegInfo reg;
    reg.iRegOptB = 0x0A0B0C0D;
    reg.notauth = u"N";
    const std::vector<BYTE> regBytes = Archived(reg);
    const std::vector<BYTE> optB = {0x0D, 0x0C, 0x0B, 0x0A};
    const auto optAt = std::search(regBytes.begin(), regBytes.end(), optB.begin(), optB.end());
    ASSERT_NE(regBytes.end(), optAt);
    EXPECT_EQ(optAt, std::find(regBytes.begin(), optAt, 'N'));
    EXPECT_NE(regBytes.end(), std::find(optAt + 4, regBytes.end(), 'N'));

    cTxtList list;
    list.iTxtFlags = 0x01020304;
    const std::vector<BYTE> listBytes = Archived(list);
    const std::vector<BYTE> flags = {0x04, 0x03, 0x02, 0x01};
    ASSERT_GE(listBytes.size(), 4u);
    EXPECT_EQ(flags, std::vector<BYTE>(listBytes.end() - 4, listBytes.end()));
}

} // namespace

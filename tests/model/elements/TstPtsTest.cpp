// Question points: the one-line record, the check that puts back the
// defaults, and the points' silence in texts.

#include "ElemTestKit.h"

#include "model/elements/cTstPts.h"

using namespace elemtest;

namespace {

// Appends the header of a next element, so reading has to end there and not at the end of the
// file. That header must then be in in.line, ready for the next reader.
std::unique_ptr<cTstPts> ReadPts(const std::string& record)
{
    RecordStream in(record + "*ELE 254\n");
    auto pts = std::make_unique<cTstPts>();
    EXPECT_NE(RECORD_EOF, pts->ReadText(in.get(), in.line));
    EXPECT_TRUE(IsRecordHeader(in.line));
    return pts;
}

// Seven points with six decimals, then two whole numbers.
const std::string kDefaultRecord = "*ELE 45 1.000000 0.500000 0.000000 1.000000 100.000000 1.000000 0.500000 0 0\n";

TEST(TstPtsRecord, DefaultsWrittenWithSixDecimals)
{
    cTstPts pts;
    EXPECT_EQ(kDefaultRecord, Record(pts));
}

TEST(TstPtsRecord, ImpossibleValuesGiveTheDefaults)
{
    // One impossible value resets the whole record, mode and flag included: 150 in the sixth place
    // also turns the leading 2 back into 1. A short record is no error, and the numbers it lacks
    // keep their defaults.
    struct {
        const char* record;
        bool defaults;
        double first;
    } const cases[] = {
        {"*ELE 45 2 0.5 0 1 100 150 0.5 1 2\n", true, 1.0},
        {"*ELE 45 0 0.5 0 1 100 1 0.5 1 2\n", true, 1.0},
        {"*ELE 45 0.5 0.5 0 1 100 1 0.5 1 2\n", false, 0.5},
        {"*ELE 45 2 0.25 3\n", false, 2.0},
        {"*ELE 45\n", false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        auto pts = ReadPts(c.record);
        EXPECT_EQ(c.first, pts->dPts1);
        if (c.defaults) {
            EXPECT_EQ(kDefaultRecord, Record(*pts));
        }
    }
    auto partial = ReadPts("*ELE 45 2 0.25 3\n");
    EXPECT_EQ(0.25, partial->dPts2);
    EXPECT_EQ(3.0, partial->dPts3);
    EXPECT_EQ(100.0, partial->dPts5);
    EXPECT_EQ(0, partial->iPtsMode);
}

TEST(TstPtsRecord, ModeAndFlagSurvive)
{
    cTstPts pts;
    // Two different values, so a swap of mode and flag would show.
    pts.iPtsMode = 2;
    pts.iPtsFlag = 1;
    auto back = ReadPts(Record(pts));
    EXPECT_EQ(2, back->iPtsMode);
    EXPECT_EQ(1, back->iPtsFlag);
}

TEST(TstPtsText, NoTextAndNoFields)
{
    cTstPts pts;
    CString text = u"old";
    pts.GetPlainText(0, &text, nullptr);
    EXPECT_TRUE(text.IsEmpty());
    // The field already in the array must survive, and none may be added.
    cTextFieldArray fields{{1, u"kept"}};
    EXPECT_TRUE(pts.GetTextFields(fields));
    EXPECT_EQ(1u, fields.size());
}

} // namespace

// Which feedback texts of a question the pages use, per feedback setting
// and question kind, from the texts a question holds in list order.

#include "model/elements/FeedbackPick.h"
#include "model/elements/cTstQuest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The feedback kinds of `kinds` (digits) that the pick takes.
std::string Taken(int setting, int questKind, const std::string& kinds)
{
    FeedbackPick pick(setting, questKind);
    std::string out;
    for (char k : kinds)
        if (pick.Take(k - '0'))
            out += k;
    return out;
}

TEST(FeedbackPickTest, TakesWhatTheSettingAndKindUse)
{
    const struct {
        const char* name;
        int setting;
        int kind;
        const char* held;
        const char* taken;
    } cases[] = {
        {"no feedback", 0, TSTQ_CHOICE, "12", ""},
        {"per question: first right and wrong", 1, TSTQ_TEXT, "1212", "12"},
        {"per question: kind 0 counts as wrong", 1, TSTQ_TRUEFALSE, "0101", "01"},
        {"per question on a per-answer kind", 1, TSTQ_CHOICE, "00012", "01"},
        {"per answer: the answers' texts", 2, TSTQ_CHOICE, "12000", "000"},
        {"per answer: multiple select pairs", 2, TSTQ_MULTISEL, "0303", "0303"},
        {"per answer on another kind", 2, TSTQ_NUMBER, "1200", "12"},
        {"scale tables", 1, TSTQ_SCALE, "12", ""},
        {"custom script", 2, TSTQ_SCRIPT, "12", ""},
        {"custom applet", 1, TSTQ_APPLET, "12", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Taken(c.setting, c.kind, c.held), c.taken);
    }
}

} // namespace

// Which feedback texts of a question the pages use and where they go, per
// feedback setting and question kind, from the texts a question holds in
// list order.

#include "model/elements/FeedbackPick.h"
#include "model/elements/cTstQuest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The slots of the feedback kinds `kinds` (digits): "d<i>" for fd[i], "b<i>"
// for fdb[i], "-" for a text left out.
std::string Slots(int setting, int questKind, int answers, const std::string& kinds)
{
    FeedbackPick pick(setting, questKind, answers);
    std::string out;
    for (char k : kinds) {
        const FeedbackPick::Slot slot = pick.Take(k - '0');
        if (!out.empty())
            out += ' ';
        if (slot.array == FeedbackPick::Array::None)
            out += '-';
        else
            out += (slot.array == FeedbackPick::Array::Fd ? "d" : "b") + std::to_string(slot.index);
    }
    return out;
}

TEST(FeedbackPickTest, PlacesWhatTheSettingAndKindUse)
{
    const struct {
        const char* name;
        int setting;
        int kind;
        int answers;
        const char* held;
        const char* slots;
    } cases[] = {
        {"no feedback", 0, TSTQ_CHOICE, 2, "12", "- -"},
        {"per question: first right and wrong", 1, TSTQ_TEXT, 0, "1212", "d1 d0 - -"},
        {"per question: kind 0 counts as wrong", 1, TSTQ_TRUEFALSE, 2, "0101", "d0 d1 - -"},
        {"per question on a per-answer kind", 1, TSTQ_CHOICE, 3, "00012", "d0 - - d1 -"},
        {"custom script keeps its texts", 1, TSTQ_SCRIPT, 5, "01", "d0 d1"},
        // The right answer's text may carry kind 1: its place counts.
        {"per answer: any kind by answer", 2, TSTQ_CHOICE, 3, "010", "d0 d1 d2"},
        {"per answer: none past the answers", 2, TSTQ_LISTONE, 2, "0010", "d0 d1 - -"},
        {"per answer: a kind-3 text on a choice", 2, TSTQ_PICCLICK, 2, "0303", "d0 - d1 -"},
        {"per answer: multiple select pairs", 2, TSTQ_MULTISEL, 4, "13031303", "d0 b0 d1 b1 d2 b2 d3 b3"},
        {"per answer: a second text needs a first", 2, TSTQ_MULTISEL, 1, "3033", "- d0 b0 -"},
        {"per answer: past the answers, no second", 2, TSTQ_MULTISEL, 1, "0303", "d0 b0 - -"},
        {"per answer on another kind", 2, TSTQ_NUMBER, 0, "0012", "d0 - d1 -"},
        {"scale tables", 1, TSTQ_SCALE, 4, "12", "- -"},
        {"custom applet", 2, TSTQ_APPLET, 0, "12", "- -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Slots(c.setting, c.kind, c.answers, c.held), c.slots);
    }
}

} // namespace

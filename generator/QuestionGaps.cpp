/*
 * Checks a question's facts and collects what is missing as independent bits, which
 * QuestionGapsText turns into resource texts in the order of its table. Small tests on the
 * question kind decide which checks apply, and HasKey reads the scoring rule in the way that kind
 * stores it. Nothing is reported or changed here; the caller acts on the bits.
 */
#include "generator/QuestionGaps.h"

#include "generator/MenuButtons.h"
#include "generator/TestPage.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/Resources.h"

#include <utility>

namespace {

constexpr UINT IDS_GAP_NO_TEXT = 14751;
constexpr UINT IDS_GAP_NO_ANSWERS = 14752;
constexpr UINT IDS_GAP_NO_KEY = 14753;
constexpr UINT IDS_GAP_NO_PICTURE = 14754;

bool ListsAnswers(int kind)
{
    switch (kind) {
    case TSTQ_CHOICE: case TSTQ_MULTISEL: case TSTQ_PICCLICK: case TSTQ_HOTSPOT: case TSTQ_RANKING:
    case TSTQ_MATCHING: case TSTQ_DRAG: case TSTQ_LINES: case TSTQ_LISTMULTI: case TSTQ_LISTONE:
        return true;
    default:
        return false;
    }
}

// Kinds that pair the first group with the second.
bool PairsAnswers(int kind)
{
    return kind == TSTQ_MATCHING || kind == TSTQ_DRAG || kind == TSTQ_LINES;
}

// A key of letters, one a row: "@" (ranking, matching, lines) or "x"
// (dragging) marks a row left without one, so a key of nothing else names
// no right answer.
bool NamesALetter(const CString& key)
{
    // Only capitals count: "@B@" names an answer, "@@@" and "xxx" do not.
    for (int i = 0; i < key.GetLength(); ++i)
        if (key[i] >= u'A' && key[i] <= u'Z')
            return true;
    return false;
}

// Kinds that fall to the default, such as multiple selection, pass as soon as a scoring rule
// exists; what the rule holds is not examined.
bool HasKey(const TestQuestionFacts& q)
{
    if (!q.right)
        return false;
    const cTstRight& rule = *q.right;
    const int answers = static_cast<int>(q.first.size());
    switch (q.kind) {
    // With no answers listed the key passes, because QuestionGaps already raises kGapNoAnswers for
    // these kinds. With three answers iRight must be 0 to 2.
    case TSTQ_CHOICE: case TSTQ_PICCLICK: case TSTQ_LISTONE:
        // An index past the answers names none the learner can pick.
        return answers == 0 || (rule.iRight >= 0 && rule.iRight < answers);
    case TSTQ_TEXT:
        return HasVisibleText(rule.szRight);
    case TSTQ_RANKING: case TSTQ_MATCHING: case TSTQ_DRAG: case TSTQ_LINES:
        return NamesALetter(rule.szRight);
    default:
        return true;
    }
}

bool NeedsKey(int kind)
{
    return kind != TSTQ_SCALE && kind != TSTQ_SCRIPT && kind != TSTQ_APPLET && kind != TSTQ_HOTSPOT;
}

} // namespace

unsigned QuestionGaps(const TestQuestionFacts& q, bool graded)
{
    unsigned gaps = 0;
    if (!q.quest || !HasVisibleText(q.quest->szText))
        gaps |= kGapNoText;
    if (ListsAnswers(q.kind) && (q.first.empty() || (PairsAnswers(q.kind) && q.second.empty())))
        gaps |= kGapNoAnswers;
    // A question without a scoring rule does not count as ungraded, so in a graded test it goes on
    // to HasKey and is refused there.
    const bool ungraded = q.right && q.right->iParam == 1;
    if (graded && !ungraded && NeedsKey(q.kind) && !HasKey(q))
        gaps |= kGapNoKey;
    // A question without its record has already raised kGapNoText, and there is no picture field
    // to read.
    if ((q.kind == TSTQ_HOTSPOT || q.kind == TSTQ_PICCLICK) && q.quest && !HasVisibleText(q.quest->szPicture))
        gaps |= kGapNoPicture;
    return gaps;
}

CString QuestionGapsText(unsigned gaps)
{
    // The table fixes the order of the texts: gaps 5 gives the no-text entry, then the no-key
    // entry.
    const std::pair<unsigned, UINT> names[] = {{kGapNoText, IDS_GAP_NO_TEXT},
                                               {kGapNoAnswers, IDS_GAP_NO_ANSWERS},
                                               {kGapNoKey, IDS_GAP_NO_KEY},
                                               {kGapNoPicture, IDS_GAP_NO_PICTURE}};
    CString text;
    for (const auto& [gap, id] : names) {
        if (!(gaps & gap))
            continue;
        if (!text.IsEmpty())
            text += u", ";
        text += LoadResString(id);
    }
    return text;
}

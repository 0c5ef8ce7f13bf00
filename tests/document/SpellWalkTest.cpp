// The course-wide spelling walk: which elements each start node and range
// covers, the numbering prefix each gets, where the walk stops, the back
// matter, and a cancelled dialog ending the walk at once; and what the
// find-and-replace pass walks besides.

#include "ProjectTestKit.h"

#include "document/DocumentWindows.h"
#include "document/SpellWalk.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cBullet.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstFdb.h"

#include <string>
#include <utility>
#include <vector>

using namespace projecttest;

namespace {

// One course of every numbered kind: course-level elements, chapter 1 with a
// quiz, chapter 2 with a step-by-step page and a drill-down page, chapter 3
// with a test whose second question has two answers and feedback.
const int kCourse[] = {
    CLASSHEAD, HEADER, HEAD, LOGO1, TXTLIST,                          // 0..4
    CHAPHEAD, PAGEHEAD, BULLET, QZHEAD, QZQUEST, QZANS, QZANS,       // 5..11
    QZQUEST, QZANS,                                                   // 12..13
    CHAPHEAD, PAGEHEAD, SBSHEAD, SBSTXT, SBSTXT, SBSMORE,             // 14..19
    PAGEHEAD, DDHEAD, DDTXT, DDHEAD,                                  // 20..23
    CHAPHEAD, PAGEHEAD, TSTHEAD, TSTQUEST, TSTANS, TSTQUEST, TSTANS,  // 24..30
    TSTANS, TSTRIGHT, TSTFDB, TSTFDB, TSTHINT, PAGEHEAD, BULLET,      // 31..37
};
// Entries labelled "b" in the expectations are indices into this array: 0 is the glossary head, 1
// to 3 the question head with its two questions, 4 and 5 the contact head with its one element.
const int kBackMatter[] = {GLOSSHEAD, FAQHEAD, FAQQUEST, FAQQUEST, CONHEAD, CONTACT};

// The prefix each element of the whole course gets, in list order.
const char* const kWholePrefixes[] = {
    "", "", "", "", "",
    "1. ", "1.1. ", "1.1. ", "1.1.Q ", "1.1.Q.1 ", "1.1.Q.1.1 ", "1.1.Q.1.2 ", "1.1.Q.2 ", "1.1.Q.2.1 ",
    "2. ", "2.1. ", "2.1.S ", "2.1.S.1 ", "2.1.S.2 ", "2.1.S ", "2.2. ", "2.2.1 ", "2.2.1 ", "2.2.2 ",
    "3. ", "3.1. ", "3.1.Z ", "3.1.Z.1 ", "3.1.Z.1.A", "3.1.Z.2 ", "3.1.Z.2.A", "3.1.Z.2.B", "3.1.Z.2",
    "3.1.Z.2.B", "3.1.Z.2.+", "3.1.Z.2", "3.2. ", "3.2. ",
};

// Elements go to the tail in array order, so on an empty list the list index of each element
// equals its array index. The expectation tables depend on that.
void Fill(CObList& list, const int* codes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        cElem* elem = CreateElem(codes[i]);
        elem->SetNew(0);
        list.AddTail(elem);
    }
}

// What the walk handed on: the list ("c" course, "b" back matter), index
// and prefix of each checked element.
struct Checked {
    std::string where;
    int index;
    std::string prefix;
    // The defaulted comparison covers all three members, so one EXPECT_EQ on two vectors checks
    // order, list, index and prefix together.
    bool operator==(const Checked&) const = default;
};

// GoogleTest prints a failed comparison through this operator and finds it because it stands in
// the namespace of Checked. The quotes make trailing blanks visible, as in c12 '1.1.Q.2 '.
std::ostream& operator<<(std::ostream& out, const Checked& c)
{
    return out << c.where << c.index << " '" << c.prefix << "'";
}

// The lists are filled afresh for each test, so a test may replace or delete elements without
// touching the next one. Walk produces the actual records; Course and Join build the expected
// ones.
class SpellWalk : public ProjectTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run before the fills, which append to the lists of doc. The table
        // indices hold because both lists are still empty at this point.
        ProjectTest::SetUp();
        Fill(doc->lstElem, kCourse, std::size(kCourse));
        Fill(doc->lstElem2, kBackMatter, std::size(kBackMatter));
        // The first feedback belongs to the last answer, the second follows
        // a right answer.
        At<cTstFdb>(doc->lstElem, 34)->SetKind(1);
    }

    // Elements are compared by pointer, so two of the same kind stay distinct. The answer -1 for
    // an absent element is how Walk tells back matter from course elements.
    int IndexIn(const CObList& list, cElem* elem) const
    {
        int i = 0;
        for (POSITION pos = list.GetHeadPosition(); pos; ++i)
            if (list.GetNext(pos) == elem)
                return i;
        return -1;
    }

    // Runs the real walk with a callback that records instead of checking text. cancelAt counts
    // calls from 1 and the cancelled element is recorded too, so 3 leaves three records; the
    // default -1 never equals a size. The walk's return code is handed out only when result is
    // given.
    std::vector<Checked> Walk(int start, const RangeOptions& range, int cancelAt = -1, int* result = nullptr,
                              TextPassKind kind = TextPassKind::Spelling)
    {
        std::vector<Checked> out;
        const int code = WalkSpelling(doc->lstElem, doc->lstElem2, doc->lstElem.FindIndex(start), range,
                                      [&](cElem* elem, const CString& prefix) {
                                          // The course list is searched first and the back matter
                                          // only on a miss. An element in neither list would be
                                          // recorded as "b" with index -1 and fail the comparison.
                                          const int inCourse = IndexIn(doc->lstElem, elem);
                                          // The record is added before the cancel test below, so
                                          // the size already counts the current element.
                                          out.push_back({inCourse >= 0 ? "c" : "b",
                                                         inCourse >= 0 ? inCourse : IndexIn(doc->lstElem2, elem),
                                                         prefix.ToUtf8()});
                                          return static_cast<int>(out.size()) == cancelAt ? TEXTPASS_CANCELLED
                                                                                          : TEXTPASS_DONE;
                                      },
                                      kind);
        if (result)
            *result = code;
        return out;
    }

    // Course elements first..last with their prefixes in the whole course.
    static std::vector<Checked> Course(int first, int last)
    {
        // Both bounds are inclusive: Course(14, 23) gives ten records, from "2. " to "2.2.2 ".
        // Since the prefixes come from the whole-course table, a walk that starts in the middle
        // must still number as if it had begun at the top.
        std::vector<Checked> out;
        for (int i = first; i <= last; ++i)
            out.push_back({"c", i, kWholePrefixes[i]});
        return out;
    }
    // Swaps the whole content of a list for new elements, after which the indices count from 0
    // again.
    void Replace(CObList& list, const std::initializer_list<int> codes)
    {
        // GetNext moves pos on before the element is deleted, so the loop never steps through a
        // freed element. The nodes still hold the dead pointers afterwards, and RemoveAll has to
        // drop them before the list is filled again.
        for (POSITION pos = list.GetHeadPosition(); pos;)
            delete list.GetNext(pos);
        list.RemoveAll();
        const std::vector<int> all(codes);
        Fill(list, all.data(), all.size());
    }
    // The first vector is taken by value and extended, so expectations shared between cases, such
    // as the back matter, stay unchanged.
    static std::vector<Checked> Join(std::vector<Checked> a, const std::vector<Checked>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// Builds the options from their defaults, sets the mode and then each named switch through its
// member pointer. Switches that are not named keep their default, so a case shows just what it
// depends on.
RangeOptions Range(int mode, std::initializer_list<std::pair<int RangeOptions::*, int>> switches = {})
{
    RangeOptions range;
    range.iRangeMode = mode;
    for (const auto& [member, value] : switches)
        range.*member = value;
    return range;
}

// Each row names a start index, a range and the exact records expected. The rows with an inner
// start show where a part ends: the bullet at 7 runs on to 13, because the quiz belongs to the
// same page, and stops before the chapter head at 14.
TEST_F(SpellWalk, EveryStartKindCoversItsPartWithTheNumberingOfTheWholeCourse)
{
    // Both arrays take their size from their initialisers, so a code added without its prefix
    // fails to compile instead of shifting the later expectations.
    static_assert(std::size(kWholePrefixes) == std::size(kCourse));
    // The switch decides whether the following parts of the same level are walked as well. From
    // chapter 2 at index 14 the walk ends at 23 without it and at 37 with it; from page 2.1 at 15
    // it still ends at 23, the end of the chapter.
    const RangeOptions on = Range(0, {{&RangeOptions::bRangeOn, 1}});
    const RangeOptions only;
    struct Case {
        const char* what;
        int start;
        RangeOptions range;
        std::vector<Checked> expected;
    };
    // The first two heads carry the last course prefix, "3.2. ". The questions then count on their
    // own, the contact head still shows the last count "2", and the contact element gets no
    // prefix.
    const std::vector<Checked> backMatter = {{"b", 0, "3.2. "}, {"b", 1, "3.2. "}, {"b", 2, "1"},
                                             {"b", 3, "2"},      {"b", 4, "2"},      {"b", 5, ""}};
    const Case cases[] = {
        {"whole course, then all the back matter", 0, Range(0), Join(Course(0, 37), backMatter)},
        {"settings only, layout group: header and the page heading met before chapter 1", 0,
         Range(1, {{&RangeOptions::bRangeLayout, 1}}), {{"c", 1, ""}, {"c", 2, ""}}},
        {"settings only, course group: the course head and the site texts", 0,
         Range(1, {{&RangeOptions::bRangeCourse, 1}}), {{"c", 0, ""}, {"c", 2, ""}, {"c", 4, ""}}},
        {"chapters with the glossary", 0, Range(2, {{&RangeOptions::bRangeGloss, 1}}),
         Join(Join({{"c", 0, ""}, {"c", 2, ""}}, Course(5, 37)), {{"b", 0, "3.2. "}})},
        {"chapter 2 alone keeps its real number", 14, only, Course(14, 23)},
        {"chapter 2 and the following ones", 14, on, Course(14, 37)},
        {"the last chapter alone", 24, only, Course(24, 37)},
        {"page 1.1 alone ends at the next chapter", 6, only, Course(6, 13)},
        {"page 2.1 and the following pages of its chapter", 15, on, Course(15, 23)},
        {"page 3.1 alone", 25, only, Course(25, 35)},
        {"page 3.1 and the following one, to the end of the course", 25, on, Course(25, 37)},
        {"a quiz question and its answers", 9, only, Course(9, 11)},
        {"the second test question with answers, right text, feedback and hint", 29, only, Course(29, 35)},
        {"the first test question ends at the second", 27, only, Course(27, 28)},
        {"the first step ends at the next", 17, only, Course(17, 17)},
        {"the last step ends at the activity's closing text", 18, only, Course(18, 18)},
        {"a drill-down page ends at the next", 21, only, Course(21, 22)},
        {"a bullet: the rest of its page", 7, only, Course(7, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int result = 0;
        // The -1 switches the cancel off, so every row has to run to its end and report
        // TEXTPASS_DONE.
        EXPECT_EQ(Walk(c.start, c.range, -1, &result), c.expected);
        EXPECT_EQ(result, TEXTPASS_DONE);
    }
}

// The course list is cut down to one back-matter element, which becomes the start. With no course
// numbering before them the heads get an empty prefix, while the questions still count 1 and 2.
// Kinds that are not heads yield no record.
TEST_F(SpellWalk, BackMatterStartsCheckTheirOwnPartOnly)
{
    // The outline shows no back matter; a back-matter element at the start
    // walks no course element and only the part its head names.
    struct Case {
        int code;
        std::vector<Checked> expected;
    } const cases[] = {
        {GLOSSHEAD, {{"b", 0, ""}}},
        {FAQHEAD, {{"b", 1, ""}, {"b", 2, "1"}, {"b", 3, "2"}}},
        {CONHEAD, {{"b", 4, ""}, {"b", 5, ""}}},
        {FAQQUEST, {}},
        {FAQCAT, {}},
        {CONTACT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The elements are deleted first and the nodes dropped afterwards, as in Replace; each
        // round leaves one start element for the next round to delete.
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            delete doc->lstElem.GetNext(pos);
        doc->lstElem.RemoveAll();
        cElem* start = CreateElem(c.code);
        start->SetNew(0);
        doc->lstElem.AddTail(start);
        // No expected record has the label "c", so the start element itself must not be handed to
        // the callback.
        EXPECT_EQ(Walk(0, RangeOptions()), c.expected);
    }
}

// The same start and range without a cancel reach the back matter, as the whole-course case shows.
// Ending after exactly three records therefore proves that the cancel skips both the rest of the
// course and the second list.
TEST_F(SpellWalk, ACancelEndsTheWalkAndSkipsTheBackMatter)
{
    int result = 0;
    EXPECT_EQ(Walk(0, Range(0), 3, &result), Course(0, 2));
    EXPECT_EQ(result, TEXTPASS_CANCELLED);
}

TEST_F(SpellWalk, TheFindPassAlsoWalksColoursJumpsAndHeadsWithoutNumbers)
{
    // The course's colours belong to the test settings; a test's own stand
    // under its current question. Head elements lose the number; the
    // glossary brings the back matter's head element along.
    Replace(doc->lstElem, {CLASSHEAD, TSTCOLORS, HEAD, CHAPHEAD, PAGEHEAD, HEAD, TSTHEAD, TSTCOLORS, TSTQUEST,
                           TSTJUMP, TSTANS});
    Replace(doc->lstElem2, {GLOSSHEAD, HEAD, FAQHEAD});
    // This level makes the colours at index 7 the test's own; those at index 1 keep the default
    // level and count as course settings.
    At<cTstColors>(doc->lstElem, 7)->iTestLevel = 1;
    // Index 7 gets "1.1.Z.0" because no question has been met yet when the walk reaches it. The
    // jump at 9 repeats the prefix of its question at 8, and the head element at 5 has none.
    const std::vector<Checked> chapter = {{"c", 3, "1. "},       {"c", 4, "1.1. "},    {"c", 5, ""},
                                          {"c", 6, "1.1.Z "},    {"c", 7, "1.1.Z.0"},  {"c", 8, "1.1.Z.1 "},
                                          {"c", 9, "1.1.Z.1 "},  {"c", 10, "1.1.Z.1.A"}};
    // The same lists are walked with both kinds. Spelling leaves out indices 1, 7 and 9 and the
    // second back-matter element, and gives the head at 5 the prefix "1.1. " that the find pass
    // leaves empty. In the last two rows, chapter.begin() + 1 is the page at index 4 and + 5 the
    // question at index 8.
    struct Case {
        const char* what;
        int start;
        RangeOptions range;
        TextPassKind kind;
        std::vector<Checked> expected;
    } const cases[] = {
        {"whole course", 0, Range(0), TextPassKind::FindReplace,
         Join(Join({{"c", 0, ""}, {"c", 1, ""}, {"c", 2, ""}}, chapter),
              {{"b", 0, "1.1.Z.1.A"}, {"b", 1, "1.1.Z.1.A"}, {"b", 2, "1.1.Z.1.A"}})},
        {"the spelling passes over colours, jumps and the back matter's head", 0, Range(0),
         TextPassKind::Spelling,
         {{"c", 0, ""}, {"c", 2, ""}, {"c", 3, "1. "}, {"c", 4, "1.1. "}, {"c", 5, "1.1. "}, {"c", 6, "1.1.Z "},
          {"c", 8, "1.1.Z.1 "}, {"c", 10, "1.1.Z.1.A"}, {"b", 0, "1.1.Z.1.A"}, {"b", 2, "1.1.Z.1.A"}}},
        {"settings only, test group: the course's colours", 0, Range(1, {{&RangeOptions::bRangeTests, 1}}),
         TextPassKind::FindReplace, {{"c", 1, ""}, {"c", 2, ""}}},
        {"settings only, layout group: no colours", 0, Range(1, {{&RangeOptions::bRangeLayout, 1}}),
         TextPassKind::FindReplace, {{"c", 2, ""}}},
        {"chapters with the glossary", 0, Range(2, {{&RangeOptions::bRangeGloss, 1}}), TextPassKind::FindReplace,
         Join(Join({{"c", 0, ""}, {"c", 2, ""}}, chapter), {{"b", 0, "1.1.Z.1.A"}, {"b", 1, "1.1.Z.1.A"}})},
        {"a page", 4, RangeOptions(), TextPassKind::FindReplace, {chapter.begin() + 1, chapter.end()}},
        {"a test question", 8, RangeOptions(), TextPassKind::FindReplace, {chapter.begin() + 5, chapter.end()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int result = 0;
        EXPECT_EQ(Walk(c.start, c.range, -1, &result, c.kind), c.expected);
        EXPECT_EQ(result, TEXTPASS_DONE);
    }
}

// The dialog side: records each caption and text and, when told, changes
// the text or ends the pass.
class RecordingPassDlg : public TextPassDlg {
public:
    void SetPassCaption(const CString& caption) override { captions.push_back(caption.ToUtf8()); }
    void SetPassText(const CString& text) override { m_text = text; }
    // Hands back whatever RunPass left in the text, which is how a correction gets from the dialog
    // to the element.
    CString GetPassText() const override { return m_text; }
    // The cancel is tested before the text is touched, so a cancelled run leaves no correction
    // behind. Only the exact text "speling" is changed; any other text comes back as it was set.
    int RunPass() override
    {
        if (static_cast<int>(captions.size()) == cancelAt)
            return IDCANCEL;
        if (m_text == u"speling")
            m_text = u"spelling";
        return IDOK;
    }

    std::vector<std::string> captions;
    // Counts captions from 1: with 1 the run after the first caption is cancelled. The default -1
    // matches no size, so the dialog then accepts every text.
    int cancelAt = -1;

private:
    CString m_text;
};

// Runs the full spelling pass on real elements, with only the dialog replaced. Starting at page
// 3.2, index 36, the default range reaches the bullet at 37, so all captions must carry that
// page's number.
TEST_F(SpellWalk, ElementsShowTheirTextsUnderThePrefixAndKeepTheCorrections)
{
    auto* bullet = At<cBullet>(doc->lstElem, 37);
    bullet->szText = u"speling";
    RecordingPassDlg dlg;
    RangeOptions range;
    EXPECT_EQ(SpellCheckCourse(*doc, doc->lstElem.FindIndex(36), range, &dlg), TEXTPASS_DONE);
    // Without this check the loop below would pass for a pass that showed nothing at all.
    ASSERT_FALSE(dlg.captions.empty());
    // rfind with position 0 looks at the start of the caption only, so the result 0 means that it
    // begins with the prefix.
    for (const std::string& caption : dlg.captions)
        EXPECT_EQ(caption.rfind("3.2. ", 0), 0u) << caption;
    EXPECT_EQ(bullet->szText, CString(u"spelling"));

    RecordingPassDlg cancelling;
    cancelling.cancelAt = 1;
    EXPECT_EQ(SpellCheckCourse(*doc, doc->lstElem.GetHeadPosition(), range, &cancelling), TEXTPASS_CANCELLED);
    // One caption means that the cancel in the first element stopped the whole pass, not just that
    // element.
    EXPECT_EQ(cancelling.captions.size(), 1u);
}

// The windows a pass tells when it changed the course.
class PassWindows : public DocumentWindows {
public:
    // Counting the calls lets the test see a repeated refresh as well as a missing one.
    void ShowStoredInEditors(CTovrin1Doc&) override { ++shown; }
    int shown = 0;
};

// Either pass marks the course changed, and has its editors show it again,
// exactly when a run gave an element a text other than its own; a pass
// that changed nothing leaves the mark as it was, set or clear.
TEST_F(SpellWalk, APassMarksTheCourseOnlyWhenItChangedAText)
{
    // find picks the pass to run. cancelAt goes to the dialog, and the two marks are the state of
    // the course before and after the pass.
    struct Case {
        const char* what;
        bool find;
        const char16_t* text;  // the bullet's text ("speling" is corrected)
        int cancelAt;
        bool markedBefore;
        bool marked;
    } const cases[] = {
        {"a correction", false, u"speling", -1, false, true},
        {"a replacement", true, u"speling", -1, false, true},
        {"nothing to correct", false, u"spelling", -1, false, false},
        {"nothing to replace", true, u"spelling", -1, false, false},
        {"nothing to correct in a changed course", false, u"spelling", -1, true, true},
        {"cancelled before the correction", false, u"speling", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassWindows windows;
        // The former windows object is kept, because the counting one lives only for this round.
        DocumentWindows* previous = SetDocumentWindows(&windows);
        // All rows share one document, so text and modified mark are set anew each time; otherwise
        // the correction made by one row would decide the result of the next.
        At<cBullet>(doc->lstElem, 37)->szText = c.text;
        doc->SetModifiedFlag(c.markedBefore ? TRUE : FALSE);
        RecordingPassDlg dlg;
        dlg.cancelAt = c.cancelAt;
        RangeOptions range;
        const POSITION page = doc->lstElem.FindIndex(36);
        if (c.find)
            FindReplaceCourse(*doc, page, range, &dlg);
        else
            SpellCheckCourse(*doc, page, range, &dlg);
        // Put back before windows goes out of scope, so that the document code is not left with a
        // pointer to a dead object.
        SetDocumentWindows(previous);
        EXPECT_EQ(doc->IsModified() != FALSE, c.marked);
        // In this table the condition is true for just the two rows in which a text changed. The
        // row that was marked beforehand changes nothing and must not refresh the editors.
        EXPECT_EQ(windows.shown, c.marked && !c.markedBefore ? 1 : 0);
    }
}

} // namespace

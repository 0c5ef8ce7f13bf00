// The paste of course elements without a window: copies of the sample
// course (made by the same walk Edit > Copy uses) pasted into a new course
// and into the sample itself, checked record for record and file for file;
// the merge rules for the settings a course has once, test names, test
// questions and the back matter; and the answers to the paste's questions.

#include "LxrTestPaths.h"
#include "document/CTovrin1Doc.h"
#include "document/CoursePaste.h"
#include "document/CourseText.h"
#include "document/ElemClipboard.h"
#include "document/PasteQuestions.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cCSS.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "support/CourseLists.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The project record of one element, as the document saves it.
std::string ElemRecord(CTovrin1Doc& doc, cElem* elem, bool backMatter = false)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    CObList one;
    one.AddTail(elem);
    CObList none;
    if (backMatter)
        doc.SaveFile(file, &none, &one);
    else
        doc.SaveFile(file, &one, &none);
    std::fclose(file);
    std::string out(data, size);
    std::free(data);
    // The version record the save writes first is the same for every
    // element: only what follows it tells the element.
    const std::size_t at = out.find("*ELE", 1);
    return at == std::string::npos ? out : out.substr(at);
}

std::vector<std::string> Records(CTovrin1Doc& doc, const CObList& list, POSITION from = nullptr)
{
    std::vector<std::string> out;
    const bool backMatter = &list == &doc.lstElem2;
    for (POSITION pos = from ? from : list.GetHeadPosition(); pos;)
        out.push_back(ElemRecord(doc, static_cast<cElem*>(list.GetNext(pos)), backMatter));
    return out;
}

// The records without empty glossary heads, which a course may or may not
// start its glossary with.
std::vector<std::string> Terms(std::vector<std::string> records)
{
    std::erase(records, std::string("*ELE 220\n\n"));
    return records;
}

// The first difference of two record lists, for a readable failure.
std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& expected)
{
    for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(none)";
        const std::string e = i < expected.size() ? expected[i] : "(none)";
        if (g != e)
            return "record " + std::to_string(i) + ": got\n" + g + "expected\n" + e;
    }
    return {};
}

cClassHead* ClassHead(CTovrin1Doc& doc)
{
    return static_cast<cClassHead*>(doc.lstElem.GetAt(FirstOf(doc.lstElem, CLASSHEAD)));
}

POSITION Next(const CObList& list, POSITION pos)
{
    list.GetNext(pos);
    return pos;
}

// Answers the paste's questions as set and notes each question asked.
struct PasteAnswers : PasteQuestions {
    bool whole = true;
    bool mastery = true;
    Certificate certificate = Certificate::Keep;
    std::vector<std::string> asked;

    bool PasteWholeCourse() override
    {
        asked.push_back("whole course");
        return whole;
    }
    bool RaiseMastery() override
    {
        asked.push_back("mastery");
        return mastery;
    }
    Certificate ReplaceCertificate() override
    {
        asked.push_back("certificate");
        return certificate;
    }
    void Note(const CString& text) override { asked.push_back(text.ToUtf8()); }
};

// The clipboard's bytes of a copy.
struct Clip {
    std::vector<BYTE> list;
    std::vector<BYTE> type;
    std::vector<BYTE> dirs;

    void SetType(int code) { type = {static_cast<BYTE>(code & 0xFF), static_cast<BYTE>(code >> 8), 0, 0}; }

    // Elements made here, with no source folder; the copied type is the
    // first element's unless given.
    Clip(std::initializer_list<cElem*> elems, int copyType = 0) : Clip(std::vector<cElem*>(elems), copyType) {}
    Clip(const std::vector<cElem*>& elems, int copyType = 0)
    {
        CObList objects;
        for (cElem* elem : elems)
            objects.AddTail(elem);
        list = StoreElemList(objects);
        SetType(copyType ? copyType : static_cast<cElem*>(objects.GetHead())->GetType());
        dirs = SourceDirsBlock(u"", u"");
        while (!objects.IsEmpty())
            delete objects.RemoveHead();
    }

    // The part of the course at `at` as Edit > Copy takes it: the course
    // head with its range, a chapter or page for itself alone.
    Clip(CTovrin1Doc& doc, POSITION at, const RangeOptions& range = {})
    {
        auto* elem = static_cast<cElem*>(doc.lstElem.GetAt(at));
        if (elem->GetType() == CLASSHEAD)
            static_cast<cClassHead*>(elem)->iCopyScope = range.iRangeMode;
        CObList covered;
        CourseToText(doc, at, range, &covered);
        list = StoreElemList(covered);
        covered.RemoveAll();
        SetType(elem->GetType());
        dirs = SourceDirsBlock(doc.szTempDir, doc.szCourseDir);
    }
};

struct Pasted {
    PasteOutcome outcome;
    bool changed = false;
};

// Where the outline placed a paste: into `container` before `before`.
struct Place {
    POSITION container = nullptr;
    POSITION before = nullptr;
};

// A whole course without a place, anything else at the place.
Pasted Paste(CTovrin1Doc& doc, const Clip& clip, PasteAnswers& answers, const Place* place = nullptr)
{
    CoursePaste paste(doc, answers);
    Pasted out;
    if (std::optional<PasteOutcome> refused = paste.Read(clip.list, clip.type, clip.dirs))
        out.outcome = *refused;
    else
        out.outcome = place ? paste.At(place->container, place->before) : paste.IntoCourse();
    out.changed = paste.Changed();
    return out;
}

Pasted PasteAt(CTovrin1Doc& doc, const Clip& clip, PasteAnswers& answers, Place place)
{
    return Paste(doc, clip, answers, &place);
}

class CoursePasteTest : public WithTestFolder {
protected:
    void SetUp() override { ASSERT_TRUE(LoadResources()); }

    // The sample course, copied into a folder of its own.
    void OpenSample(CTovrin1Doc& doc, const CString& sub)
    {
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        const CString dir = folder(sub);
        fs::create_directories(dir.ToUtf8());
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(dir.ToUtf8()) / name);
        ASSERT_TRUE(doc.OnOpenDocument(dir + u"SafeLifting.lxt"));
    }

    // A new course without its first chapter: only its course-wide part.
    static void NewCourse(CTovrin1Doc& doc)
    {
        doc.NewCourse();
        CObList& list = doc.lstElem;
        for (POSITION pos = FirstOf(list, CHAPHEAD); pos;) {
            const POSITION at = pos;
            delete list.GetNext(pos);
            list.RemoveAt(at);
        }
    }

    static CString Numbered(const char16_t* prefix, int n)
    {
        return CString(prefix) + CString(std::to_string(n).c_str()) + u"/";
    }

    // No message box is shown by the paste itself.
    MessageBoxRecorder boxes;
};

TEST_F(CoursePasteTest, TheWholeSampleCopiedIntoANewCourseKeepsEveryElementAndFile)
{
    CTovrin1Doc a, b;
    OpenSample(a, u"a/");
    NewCourse(b);
    PasteAnswers answers;
    EXPECT_TRUE(Paste(b, Clip(a, FirstOf(a.lstElem, CLASSHEAD)), answers).outcome.Pasted());

    // The chapters from the first on, and the back matter, record for record.
    EXPECT_EQ(FirstDifference(Records(b, b.lstElem, FirstOf(b.lstElem, CHAPHEAD)),
                              Records(a, a.lstElem, FirstOf(a.lstElem, CHAPHEAD))),
              "");
    EXPECT_EQ(FirstDifference(Terms(Records(b, b.lstElem2)), Terms(Records(a, a.lstElem2))), "");
    // One element of each kind a course has once.
    for (int type : {CSS, FONT, FONT2, FONT3, HEADER, FOOTER, REGINFO, TXTLIST, CERTIF, TESTINFO, GRAPHSET})
        EXPECT_LE(CountOf(b.lstElem, type), 1) << type;
    // The settings of the sample are the new course's now.
    for (int type : {CSS, FONT, HEADER, FOOTER, TXTLIST, CERTIF}) {
        const POSITION from = FirstOf(a.lstElem, type);
        const POSITION to = FirstOf(b.lstElem, type);
        if (!from)
            continue;
        ASSERT_TRUE(to) << type;
        EXPECT_EQ(ElemRecord(b, static_cast<cElem*>(b.lstElem.GetAt(to))),
                  ElemRecord(a, static_cast<cElem*>(a.lstElem.GetAt(from))))
            << type;
    }
    // The course title stays the new course's.
    EXPECT_NE(ClassHead(b)->szTitle, ClassHead(a)->szTitle);

    // Saved, reopened: the same records, and every file of the sample's
    // working folder byte for byte.
    ASSERT_TRUE(b.OnSaveDocument(folder(u"b.lxt")));
    CTovrin1Doc reread;
    ASSERT_TRUE(reread.OnOpenDocument(folder(u"b.lxt")));
    EXPECT_EQ(FirstDifference(Terms(Records(reread, reread.lstElem2)), Terms(Records(a, a.lstElem2))), "");
    const auto sourceFiles = FilesBelow(a.szTempDir);
    const auto copied = FilesBelow(reread.szTempDir);
    for (const auto& [name, bytes] : sourceFiles) {
        const auto found = copied.find(name);
        ASSERT_NE(found, copied.end()) << name;
        EXPECT_EQ(found->second, bytes) << name;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(CoursePasteTest, AWholeCourseMergesIntoTheSampleWithoutASecondSettingsElement)
{
    CTovrin1Doc a, source;
    OpenSample(a, u"a/");
    OpenSample(source, u"b/");
    const int chapters = CountOf(a.lstElem, CHAPHEAD);
    const std::vector<int> singles = {CSS, FONT, FONT2, FONT3, HEADER, FOOTER, HTMLHEAD, REGINFO, CERTIF};
    std::map<int, int> before;
    for (int type : singles)
        before[type] = CountOf(a.lstElem, type);
    cElem* oldFirst = static_cast<cElem*>(a.lstElem.GetAt(FirstOf(a.lstElem, CHAPHEAD)));

    PasteAnswers answers;
    const Pasted pasted = Paste(a, Clip(source, FirstOf(source.lstElem, CLASSHEAD)), answers);
    EXPECT_TRUE(pasted.outcome.Pasted());
    ASSERT_GE(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0], "whole course");
    for (int type : singles)
        EXPECT_EQ(CountOf(a.lstElem, type), before[type]) << type;
    EXPECT_EQ(CountOf(a.lstElem, CHAPHEAD), 2 * chapters);
    // The pasted chapters stand before the course's own first chapter.
    EXPECT_NE(static_cast<cElem*>(a.lstElem.GetAt(FirstOf(a.lstElem, CHAPHEAD))), oldFirst);
    EXPECT_TRUE(pasted.changed);
}

TEST_F(CoursePasteTest, TheRangeOfAWholeCourseCopyDecidesWhatIsMerged)
{
    RangeOptions all, settings, content;
    settings.iRangeMode = 1;
    for (int RangeOptions::*group : {&RangeOptions::bRangeLogos, &RangeOptions::bRangeLayout, &RangeOptions::bRangeCourse,
                                     &RangeOptions::bRangeTests, &RangeOptions::bRangeCss, &RangeOptions::bRangeUsers})
        settings.*group = 1;
    content.iRangeMode = 2;
    struct Case {
        const char* what;
        RangeOptions range;
        bool layout;     // the course head's colours come along
        bool titleTexts; // the course name and title-page text come along
        bool chapters;
    } cases[] = {
        {"everything", all, true, true, true},
        {"settings only", settings, true, false, false},
        {"content only", content, false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        CTovrin1Doc source, b;
        OpenSample(source, Numbered(u"s", n++));
        NewCourse(b);
        ClassHead(source)->clrSide = 0x123456;
        ClassHead(source)->szText = u"Pasted title page";
        ClassHead(b)->clrSide = 0x654321;
        ClassHead(b)->szText = u"Own title page";
        PasteAnswers answers;
        Paste(b, Clip(source, FirstOf(source.lstElem, CLASSHEAD), c.range), answers);
        EXPECT_EQ(ClassHead(b)->clrSide == 0x123456, c.layout) << c.what;
        EXPECT_EQ(ClassHead(b)->szText == u"Pasted title page", c.titleTexts) << c.what;
        EXPECT_EQ(FirstOf(b.lstElem, CHAPHEAD) != nullptr, c.chapters) << c.what;
    }
}

TEST_F(CoursePasteTest, EveryPageOfTheSampleCopiedIntoANewCourseKeepsItsRecords)
{
    CTovrin1Doc a, b;
    OpenSample(a, u"a/");
    NewCourse(b);
    b.lstElem.AddTail(new cChapHead(u"Target", u"Target", u""));
    PasteAnswers answers;
    int pages = 0;
    for (POSITION pos = a.lstElem.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(a.lstElem.GetNext(pos));
        if (elem->GetType() != PAGEHEAD)
            continue;
        ++pages;
        // The page's run: up to the next page or chapter.
        std::vector<std::string> run;
        for (POSITION walk = at; walk;) {
            auto* here = static_cast<cElem*>(a.lstElem.GetNext(walk));
            if (here != elem && (here->GetType() == PAGEHEAD || here->GetType() == CHAPHEAD))
                break;
            run.push_back(ElemRecord(a, here));
        }
        const int before = b.lstElem.GetCount();
        // Onto the chapter: its first page.
        const POSITION chapter = FirstOf(b.lstElem, CHAPHEAD);
        EXPECT_TRUE(PasteAt(b, Clip(a, at), answers, {chapter, Next(b.lstElem, chapter)}).outcome.Pasted());
        ASSERT_EQ(b.lstElem.GetCount(), before + static_cast<int>(run.size())) << pages;
        POSITION pasted = Next(b.lstElem, chapter);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < run.size() && pasted; ++i)
            got.push_back(ElemRecord(b, static_cast<cElem*>(b.lstElem.GetNext(pasted))));
        // The new flags are the outline's: compare the records only.
        EXPECT_EQ(got, run) << "page " << pages;
    }
    EXPECT_GE(pages, 5);
    EXPECT_EQ(std::count(answers.asked.begin(), answers.asked.end(), "mastery"), 0);
}

cTstParm* Parm(const char16_t* name)
{
    auto* parm = new cTstParm;
    parm->SetTestName(name);
    return parm;
}

TEST_F(CoursePasteTest, PastedTestNamesThatClashAreRenumberedWhenAServerRecordsTheTests)
{
    CTovrin1Doc doc;
    OpenSample(doc, u"a/");
    if (!doc.p_testInfo) {
        doc.p_testInfo = new cTestInfo;
        doc.lstElem.InsertBefore(FirstOf(doc.lstElem, CHAPHEAD), doc.p_testInfo);
    }
    doc.p_testInfo->iServer = 1;
    // The course's highest test number is 7.
    POSITION test = FirstOf(doc.lstElem, TSTHEAD);
    ASSERT_TRUE(test);
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        if (elem->GetType() == TSTPARM)
            static_cast<cTstParm*>(elem)->SetTestName(u"final");
    }
    doc.lstElem.InsertAfter(test, Parm(u"tst00007"));
    PasteAnswers answers;
    PasteAt(doc, Clip({new cTstHead, Parm(u"TST00007"), Parm(u"Final")}, TSTHEAD), answers,
            {FirstOf(doc.lstElem, CHAPHEAD), nullptr});
    std::vector<std::string> names;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        if (elem->GetType() == TSTPARM)
            names.push_back(static_cast<cTstParm*>(elem)->GetTestName().ToUtf8());
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "tst00008"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "tst00009"), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "TST00007"), 0);
}

cTstAns* Answer(const char16_t* text)
{
    auto* answer = new cTstAns;
    answer->szText = text;
    return answer;
}

TEST_F(CoursePasteTest, APastedQuestionTakesTheFeedbackLayoutOfItsNewTest)
{
    struct Case {
        const char* what;
        int mode;                 // the target test's feedback mode
        bool perAnswer;           // the copied question's layout
        std::vector<int> layout;  // kinds after the question: 254 answers, feedback kinds as 0, 1, 2
    } cases[] = {
        {"per answer into right and wrong", 1, true, {254, 254, 254, 1, 2}},
        {"right and wrong into per answer", 2, false, {254, 0, 254, 0, 254, 0}},
        {"into a test without feedback", 0, true, {254, 254, 254}},
    };
    int n = 0;
    for (const Case& c : cases) {
        CTovrin1Doc doc;
        OpenSample(doc, Numbered(u"q", n++));
        const POSITION testAt = FirstOf(doc.lstElem, TSTHEAD);
        auto* test = static_cast<cTstHead*>(doc.lstElem.GetAt(testAt));
        test->iFeedback = c.mode;
        test->iSurvey = 0;
        test->iMastery = 3;
        // Before the test's first question.
        POSITION first = Next(doc.lstElem, testAt);
        while (static_cast<cElem*>(doc.lstElem.GetAt(first))->GetType() != TSTQUEST)
            doc.lstElem.GetNext(first);

        auto* quest = new cTstQuest;
        quest->iKind = 0;
        quest->szText = u"Pasted question";
        auto* right = new cTstRight;
        right->iRight = 1;
        std::vector<cElem*> elems = {quest};
        for (int a = 0; a < 3; ++a) {
            elems.push_back(Answer(a == 1 ? u"right" : u"wrong"));
            if (c.perAnswer)
                elems.push_back(new cTstFdb(a == 1 ? u"fine" : u"no", 0));
        }
        if (!c.perAnswer) {
            elems.push_back(new cTstFdb(u"fine", 1));
            elems.push_back(new cTstFdb(u"no", 2));
        }
        elems.push_back(right);
        PasteAnswers answers;
        PasteAt(doc, Clip(elems), answers, {testAt, first});

        POSITION pos = nullptr;
        for (POSITION walk = doc.lstElem.GetHeadPosition(); walk && !pos;) {
            const POSITION at = walk;
            auto* e = static_cast<cElem*>(doc.lstElem.GetNext(walk));
            if (e->GetType() == TSTQUEST && static_cast<cTstQuest*>(e)->szText == u"Pasted question")
                pos = at;
        }
        ASSERT_TRUE(pos) << c.what;
        doc.lstElem.GetNext(pos);
        std::vector<int> got;
        std::vector<std::string> texts;
        while (pos) {
            auto* e = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (e->GetType() == TSTRIGHT)
                break;
            if (e->GetType() == TSTFDB) {
                got.push_back(static_cast<cTstFdb*>(e)->iKind);
                texts.push_back(static_cast<cTstFdb*>(e)->szText.ToUtf8());
            } else {
                got.push_back(e->GetType());
            }
        }
        EXPECT_EQ(got, c.layout) << c.what;
        if (c.mode == 1) {
            EXPECT_EQ(texts, (std::vector<std::string>{"fine", "no"})) << c.what;
        } else if (c.mode == 2) {
            EXPECT_EQ(texts, (std::vector<std::string>{"no", "fine", "no"})) << c.what;
        }
        EXPECT_EQ(answers.asked, std::vector<std::string>{"mastery"}) << c.what;
        EXPECT_EQ(test->iMastery, 4) << c.what;
    }
}

cGlossHead* Term(const char16_t* term, const char16_t* text)
{
    auto* head = new cGlossHead;
    head->szTerm = term;
    head->szText = text;
    return head;
}

TEST_F(CoursePasteTest, BackMatterMergesByContent)
{
    CTovrin1Doc doc;
    NewCourse(doc);
    CObList& back = doc.lstElem2;
    while (!back.IsEmpty())
        delete back.RemoveHead();
    back.AddTail(new cGlossHead);
    back.AddTail(Term(u"apple", u"A fruit"));
    back.AddTail(Term(u"melon", u"Big fruit"));
    back.AddTail(new cConHead);
    for (int i = 0; i < 9; ++i)
        back.AddTail(new cContact);
    PasteAnswers answers;
    // The outline places back matter in no node: it goes to the back list.
    const Place none;

    // The same definition in other blanks and case is not pasted again; a
    // capitalised new term goes among the others as if written small.
    PasteAt(doc, Clip({Term(u"Apple", u"a  FRUIT\n"), Term(u"Kiwi", u"Green")}), answers, none);
    std::vector<std::string> terms;
    for (POSITION pos = back.GetHeadPosition(); pos;) {
        auto* e = static_cast<cElem*>(back.GetNext(pos));
        if (e->GetType() == GLOSSHEAD)
            terms.push_back(static_cast<cGlossHead*>(e)->szTerm.ToUtf8());
    }
    EXPECT_EQ(std::count(terms.begin(), terms.end(), "Apple"), 0);
    const auto kiwi = std::find(terms.begin(), terms.end(), "Kiwi");
    ASSERT_NE(kiwi, terms.end());
    EXPECT_EQ(*(kiwi - 1), "apple");
    EXPECT_EQ(*(kiwi + 1), "melon");

    // An FAQ pasted into a course with contacts and no FAQ lands before the
    // contacts head.
    auto* faq = new cFaqHead;
    faq->szTitle = u"Questions";
    PasteAt(doc, Clip({faq, new cFaqQuest}), answers, none);
    const POSITION faqAt = FirstOf(back, FAQHEAD);
    ASSERT_TRUE(faqAt);
    POSITION next = Next(back, faqAt);
    EXPECT_EQ(static_cast<cElem*>(back.GetAt(next))->GetType(), FAQQUEST);
    back.GetNext(next);
    EXPECT_EQ(static_cast<cElem*>(back.GetAt(next))->GetType(), CONHEAD);

    // Nine contacts already: a pasted contacts head with one contact adds none.
    PasteAt(doc, Clip({new cConHead, new cContact}), answers, none);
    EXPECT_EQ(CountOf(back, CONTACT), 9);
    EXPECT_EQ(CountOf(back, CONHEAD), 1);
}

// Each refusal says why, with the text the person is shown, and leaves the
// course unchanged.
TEST_F(CoursePasteTest, ARefusedPasteSaysWhyAndChangesNothing)
{
    CTovrin1Doc doc, source;
    OpenSample(doc, u"a/");
    OpenSample(source, u"b/");
    const Clip course(source, FirstOf(source.lstElem, CLASSHEAD));
    Clip damaged = course;
    damaged.list.resize(damaged.list.size() / 2);
    Clip empty = course;
    empty.list = StoreElemList(CObList());
    Clip untyped = course;
    untyped.type.pop_back();
    CString failed, nothing;
    failed.LoadString(14801);
    nothing.LoadString(14793);
    struct Case {
        const char* what;
        const Clip& clip;
        bool whole; // the answer to the whole-course question
        PasteOutcome::Reason reason;
        CString text; // how the text starts
    } cases[] = {
        {"no copied type", untyped, true, PasteOutcome::Reason::NoType, u""},
        {"a damaged element list", damaged, true, PasteOutcome::Reason::Damaged, failed + u"\n"},
        {"an empty element list", empty, true, PasteOutcome::Reason::Empty, nothing},
        {"the whole course answered no", course, false, PasteOutcome::Reason::Cancelled, u""},
    };
    const std::vector<std::string> records = Records(doc, doc.lstElem);
    for (const Case& c : cases) {
        PasteAnswers answers;
        answers.whole = c.whole;
        const Pasted pasted = Paste(doc, c.clip, answers);
        EXPECT_EQ(pasted.outcome.reason, c.reason) << c.what;
        EXPECT_EQ(pasted.outcome.text.Left(c.text.GetLength()), c.text) << c.what;
        EXPECT_EQ(pasted.outcome.text.IsEmpty(), c.text.IsEmpty()) << c.what;
        EXPECT_FALSE(pasted.changed) << c.what;
        EXPECT_EQ(FirstDifference(Records(doc, doc.lstElem), records), "") << c.what;
    }
    EXPECT_EQ(boxes.Count(), 0);
}

// A whole course with a certificate pasted into a course that has its own
// certificate pages: Replace puts the copying course's in their place, Keep
// adds them beside, Cancel ends the paste where it is (the chapters, which
// come later, stay out).
TEST_F(CoursePasteTest, TheCertificateAnswerReplacesThePagesOrEndsThePaste)
{
    using Certificate = PasteQuestions::Certificate;
    struct Case {
        const char* what;
        Certificate answer;
        bool chaptersAdded;
        bool oldPageKept;
        bool pagesCopied;
    } cases[] = {
        {"Replace", Certificate::Replace, true, false, true},
        {"Keep", Certificate::Keep, true, true, true},
        {"Cancel", Certificate::Cancel, false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        CTovrin1Doc doc, source;
        const CString sub = Numbered(u"c", n++);
        OpenSample(doc, sub + u"a/");
        OpenSample(source, sub + u"b/");
        ASSERT_TRUE(source.p_certif);
        const std::string target = doc.szTempDir.ToUtf8();
        const std::string from = source.szTempDir.ToUtf8();
        std::ofstream(target + "cert/cert.htm") << "own";
        std::ofstream(target + "cert/old.png") << "old";
        std::ofstream(from + "cert/cert.htm") << "pasted";
        std::ofstream(from + "cert/seal.png") << "seal";
        const int chapters = CountOf(doc.lstElem, CHAPHEAD);

        PasteAnswers answers;
        answers.certificate = c.answer;
        const Pasted pasted = Paste(doc, Clip(source, FirstOf(source.lstElem, CLASSHEAD)), answers);
        // What was taken in before the Cancel stays: the paste counts.
        EXPECT_TRUE(pasted.outcome.Pasted()) << c.what;
        ASSERT_GE(answers.asked.size(), 2u) << c.what;
        EXPECT_EQ(answers.asked[1], "certificate") << c.what;
        EXPECT_EQ(CountOf(doc.lstElem, CHAPHEAD), c.chaptersAdded ? 2 * chapters : chapters) << c.what;
        EXPECT_EQ(fs::exists(target + "cert/old.png"), c.oldPageKept) << c.what;
        EXPECT_EQ(ReadBytes(target + "cert/cert.htm"), c.pagesCopied ? "pasted" : "own") << c.what;
        EXPECT_EQ(fs::exists(target + "cert/seal.png"), c.pagesCopied) << c.what;
    }
}

} // namespace

// The element clipboard between courses open in one process: copies from
// the sample course pasted into a new course and into the sample itself,
// saved and checked record for record and file for file; the merge rules
// for the settings a course has once, test names, test questions and the
// back matter; and pastes that must leave the saved project as it was.

#include "LxrTestPaths.h"
#include "app/CTov1View.h"
#include "app/NativePaste.h"
#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cCSS.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFaqQuest.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/FileSystem.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/passes.h"
#include "support/FileBytes.h"
#include "support/OutlineTreeKit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"
#include "ui/WindowClipboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The project record of one element, as the document saves it.
std::string Record(CTovrin1Doc& doc, cElem* elem, bool backMatter = false)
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
        out.push_back(Record(doc, static_cast<cElem*>(list.GetNext(pos)), backMatter));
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

POSITION FirstOf(const CObList& list, int type)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (static_cast<cElem*>(list.GetNext(pos))->GetType() == type)
            return at;
    }
    return nullptr;
}

cClassHead* Head(CTovrin1Doc& doc)
{
    return static_cast<cClassHead*>(doc.lstElem.GetAt(FirstOf(doc.lstElem, CLASSHEAD)));
}

int CountOf(const CObList& list, int type)
{
    int count = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        count += static_cast<cElem*>(list.GetNext(pos))->GetType() == type ? 1 : 0;
    return count;
}

// Every plain file below a folder, by its path below it, with its bytes.
std::map<std::string, std::string> Files(const CString& folder)
{
    std::map<std::string, std::string> files;
    const fs::path root(folder.ToUtf8());
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path().string());
    return files;
}

class ElemPaste : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
    }

    struct Course {
        std::unique_ptr<CTovrin1Doc> doc = std::make_unique<CTovrin1Doc>();
        CTov1View view;
    };

    void Show(Course& course)
    {
        ASSERT_TRUE(course.view.Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        course.view.SetDocument(course.doc.get());
        course.view.OnInitialUpdate();
    }

    // The sample course, copied into a folder of its own and shown.
    void OpenSample(Course& course, const char16_t* sub)
    {
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        const CString dir = folder(sub);
        fs::create_directories(dir.ToUtf8());
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(dir.ToUtf8()) / name);
        ASSERT_TRUE(course.doc->OnOpenDocument(dir + u"SafeLifting.lxt"));
        Show(course);
    }

    // A new course without its first chapter: only its course-wide part.
    void NewCourse(Course& course)
    {
        course.doc->NewCourse();
        CObList& list = course.doc->lstElem;
        for (POSITION pos = FirstOf(list, CHAPHEAD); pos;) {
            const POSITION at = pos;
            delete list.GetNext(pos);
            list.RemoveAt(at);
        }
        Show(course);
    }

    static void Select(Course& course, const std::string& label)
    {
        ExpandAllNodes(course.view.tree, course.view.tree.GetRootItem());
        HTREEITEM item = FindNode(course.view.tree, course.view.tree.GetRootItem(), label);
        ASSERT_TRUE(item) << label;
        course.view.tree.SelectItem(item);
        course.view.hSelItem = item;
    }

    // Copies the node: a course head with the range choice given, a chapter
    // or page for itself alone.
    static void Copy(Course& course, const std::string& label, std::vector<UINT> presses = {IDC_RANGE_ALL})
    {
        Select(course, label);
        const int type = course.view.GetSelElem()->GetType();
        ModalScript script;
        if (type == CLASSHEAD) {
            auto& answer = script.Expect(IDD_COURSE_RANGE);
            for (UINT id : presses)
                answer.Press(id);
            answer.Press(IDOK);
        }
        if (type == CHAPHEAD || type == PAGEHEAD)
            script.Expect(IDD_ITEM_RANGE).Press(IDOK);
        course.view.OnEditCopy();
        EXPECT_EQ(script.Pending(), 0u);
    }

    MessageBoxRecorder boxes;
};

TEST_F(ElemPaste, TheWholeSampleCopiedIntoANewCourseKeepsEveryElementAndFile)
{
    Course sample, target;
    OpenSample(sample, u"a/");
    NewCourse(target);
    Copy(sample, "Safe");
    boxes.Answer(IDOK);
    Select(target, "");
    EXPECT_EQ(target.view.PasteNative(), 1);

    CTovrin1Doc& a = *sample.doc;
    CTovrin1Doc& b = *target.doc;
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
        EXPECT_EQ(Record(b, static_cast<cElem*>(b.lstElem.GetAt(to))),
                  Record(a, static_cast<cElem*>(a.lstElem.GetAt(from))))
            << type;
    }
    // The course title stays the new course's.
    EXPECT_NE(static_cast<cClassHead*>(b.lstElem.GetAt(FirstOf(b.lstElem, CLASSHEAD)))->szTitle,
              static_cast<cClassHead*>(a.lstElem.GetAt(FirstOf(a.lstElem, CLASSHEAD)))->szTitle);

    // Saved, reopened: the same records, and every file of the sample's
    // working folder byte for byte.
    ASSERT_TRUE(b.OnSaveDocument(folder(u"b.lxt")));
    CTovrin1Doc reread;
    ASSERT_TRUE(reread.OnOpenDocument(folder(u"b.lxt")));
    EXPECT_EQ(FirstDifference(Terms(Records(reread, reread.lstElem2)), Terms(Records(a, a.lstElem2))), "");
    const auto sourceFiles = Files(a.szTempDir);
    const auto copied = Files(reread.szTempDir);
    for (const auto& [name, bytes] : sourceFiles) {
        const auto found = copied.find(name);
        ASSERT_NE(found, copied.end()) << name;
        EXPECT_EQ(found->second, bytes) << name;
    }
}

TEST_F(ElemPaste, AWholeCourseMergesIntoTheSampleWithoutASecondSettingsElement)
{
    Course sample, source;
    OpenSample(sample, u"a/");
    OpenSample(source, u"b/");
    CTovrin1Doc& a = *sample.doc;
    const int chapters = CountOf(a.lstElem, CHAPHEAD);
    const std::vector<int> singles = {CSS, FONT, FONT2, FONT3, HEADER, FOOTER, HTMLHEAD, REGINFO, CERTIF};
    std::map<int, int> before;
    for (int type : singles)
        before[type] = CountOf(a.lstElem, type);
    POSITION firstChapter = FirstOf(a.lstElem, CHAPHEAD);
    cElem* oldFirst = static_cast<cElem*>(a.lstElem.GetAt(firstChapter));

    Copy(source, "Safe");
    boxes.Answer(IDOK);
    Select(sample, "Safe");
    EXPECT_EQ(sample.view.PasteNative(), 1);
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, LoadResString(14589));
    for (int type : singles)
        EXPECT_EQ(CountOf(a.lstElem, type), before[type]) << type;
    EXPECT_EQ(CountOf(a.lstElem, CHAPHEAD), 2 * chapters);
    // The pasted chapters stand before the course's own first chapter.
    EXPECT_NE(static_cast<cElem*>(a.lstElem.GetAt(FirstOf(a.lstElem, CHAPHEAD))), oldFirst);
    EXPECT_TRUE(a.IsModified());
}

TEST_F(ElemPaste, TheRangeChoiceOfAWholeCourseCopyDecidesWhatIsMerged)
{
    struct Case {
        const char* what;
        std::vector<UINT> presses;
        bool layout;     // the course head's colours come along
        bool titleTexts; // the course name and title-page text come along
        bool chapters;
    } cases[] = {
        {"everything", {IDC_RANGE_ALL}, true, true, true},
        {"settings only", {IDC_RANGE_SETTINGS, IDC_RANGE_ALL_SETTINGS}, true, false, false},
        {"content only", {IDC_RANGE_CONTENT}, false, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        Course source, target;
        OpenSample(source, CString(u"s") + CString(std::to_string(n).c_str()) + u"/");
        NewCourse(target);
        ++n;
        Head(*source.doc)->clrSide = 0x123456;
        Head(*source.doc)->szText = u"Pasted title page";
        Head(*target.doc)->clrSide = 0x654321;
        Head(*target.doc)->szText = u"Own title page";
        Copy(source, "Safe", c.presses);
        boxes.Answer(IDOK);
        Select(target, "");
        target.view.PasteNative();
        CTovrin1Doc& b = *target.doc;
        EXPECT_EQ(Head(b)->clrSide == 0x123456, c.layout) << c.what;
        EXPECT_EQ(Head(b)->szText == u"Pasted title page", c.titleTexts) << c.what;
        EXPECT_EQ(FirstOf(b.lstElem, CHAPHEAD) != nullptr, c.chapters) << c.what;
    }
}

TEST_F(ElemPaste, EveryPageOfTheSampleCopiedIntoANewCourseKeepsItsRecords)
{
    Course sample, target;
    OpenSample(sample, u"a/");
    NewCourse(target);
    target.doc->lstElem.AddTail(new cChapHead(u"Target", u"Target", u""));
    target.view.BuildTree();
    CTovrin1Doc& a = *sample.doc;
    CTovrin1Doc& b = *target.doc;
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
            run.push_back(Record(a, here));
        }
        const int before = b.lstElem.GetCount();
        Select(sample, "");
        sample.view.hSelItem = nullptr;
        for (int i = 0; i < sample.view.iItemCnt; ++i)
            if (sample.view.posItem[static_cast<std::size_t>(i)] == at)
                sample.view.hSelItem = sample.view.hItem[static_cast<std::size_t>(i)];
        ASSERT_TRUE(sample.view.hSelItem);
        ModalScript script;
        script.Expect(IDD_ITEM_RANGE).Press(IDOK);
        sample.view.OnEditCopy();
        Select(target, "Target");
        EXPECT_EQ(target.view.PasteNative(), 1);
        ASSERT_EQ(b.lstElem.GetCount(), before + static_cast<int>(run.size())) << pages;
        // The pasted page is the chapter's first: right after its head.
        POSITION pasted = FirstOf(b.lstElem, CHAPHEAD);
        b.lstElem.GetNext(pasted);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < run.size() && pasted; ++i)
            got.push_back(Record(b, static_cast<cElem*>(b.lstElem.GetNext(pasted))));
        // The new flags are the outline's: compare the records only.
        EXPECT_EQ(got, run) << "page " << pages;
    }
    EXPECT_GE(pages, 5);
    EXPECT_TRUE(boxes.Boxes().empty() || boxes[0].text.Find(u"17106") < 0);
}

// Builds clipboard bytes from elements made here.
struct Clip {
    std::vector<BYTE> list;
    std::vector<BYTE> type;
    std::vector<BYTE> dirs;
    explicit Clip(std::initializer_list<cElem*> elems, int copyType = 0)
    {
        CObList objects;
        for (cElem* elem : elems)
            objects.AddTail(elem);
        list = StoreElemList(objects);
        const int code = copyType ? copyType : static_cast<cElem*>(objects.GetHead())->GetType();
        type = {static_cast<BYTE>(code & 0xFF), static_cast<BYTE>(code >> 8), 0, 0};
        dirs = SourceDirsBlock(u"", u"");
        while (!objects.IsEmpty())
            delete objects.RemoveHead();
    }
    int PasteInto(CTov1View& view) const { return NativePaste(view).PasteBytes(list, type, dirs); }
};

cTstParm* Parm(const char16_t* name)
{
    auto* parm = new cTstParm;
    parm->SetTestName(name);
    return parm;
}

TEST_F(ElemPaste, PastedTestNamesThatClashAreRenumberedWhenAServerRecordsTheTests)
{
    Course course;
    OpenSample(course, u"a/");
    CTovrin1Doc& doc = *course.doc;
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
    course.view.BuildTree();
    Select(course, "Lifting the right way");
    Clip clip({new cTstHead, Parm(u"TST00007"), Parm(u"Final")}, TSTHEAD);
    clip.PasteInto(course.view);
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

TEST_F(ElemPaste, APastedQuestionTakesTheFeedbackLayoutOfItsNewTest)
{
    struct Case {
        const char* what;
        int mode;                 // the target test's feedback mode
        bool perAnswer;           // the copied question's layout
        std::vector<int> layout;  // kinds after the question: 254 answers, feedback kinds as 0, 1, 2
        bool asks;
    } cases[] = {
        {"per answer into right and wrong", 1, true, {254, 254, 254, 1, 2}, true},
        {"right and wrong into per answer", 2, false, {254, 0, 254, 0, 254, 0}, true},
        {"into a test without feedback", 0, true, {254, 254, 254}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        Course course;
        OpenSample(course, CString(u"q") + CString(std::to_string(n++).c_str()) + u"/");
        CTovrin1Doc& doc = *course.doc;
        auto* test = static_cast<cTstHead*>(doc.lstElem.GetAt(FirstOf(doc.lstElem, TSTHEAD)));
        test->iFeedback = c.mode;
        test->iSurvey = 0;
        test->iMastery = 3;
        course.view.BuildTree();
        // Onto the test's first question.
        POSITION first = FirstOf(doc.lstElem, TSTHEAD);
        doc.lstElem.GetNext(first);
        while (static_cast<cElem*>(doc.lstElem.GetAt(first))->GetType() != TSTQUEST)
            doc.lstElem.GetNext(first);
        course.view.hSelItem = nullptr;
        for (int i = 0; i < course.view.iItemCnt; ++i)
            if (course.view.posItem[static_cast<std::size_t>(i)] == first)
                course.view.hSelItem = course.view.hItem[static_cast<std::size_t>(i)];
        ASSERT_TRUE(course.view.hSelItem);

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
        CObList objects;
        for (cElem* e : elems)
            objects.AddTail(e);
        const std::vector<BYTE> list = StoreElemList(objects);
        while (!objects.IsEmpty())
            delete objects.RemoveHead();
        boxes.Clear();
        boxes.Answer(IDYES);
        NativePaste(course.view).PasteBytes(list, {248, 0, 0, 0}, SourceDirsBlock(u"", u""));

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
        ASSERT_EQ(boxes.Count(), 1) << c.what;
        EXPECT_EQ(boxes[0].text, LoadResString(17106));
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

TEST_F(ElemPaste, BackMatterMergesByContent)
{
    Course course;
    NewCourse(course);
    CTovrin1Doc& doc = *course.doc;
    CObList& back = doc.lstElem2;
    while (!back.IsEmpty())
        delete back.RemoveHead();
    back.AddTail(new cGlossHead);
    back.AddTail(Term(u"apple", u"A fruit"));
    back.AddTail(Term(u"melon", u"Big fruit"));
    auto* contacts = new cConHead;
    back.AddTail(contacts);
    for (int i = 0; i < 9; ++i)
        back.AddTail(new cContact);
    course.view.BuildTree();
    Select(course, "");

    // The same definition in other blanks and case is not pasted again; a
    // capitalised new term goes among the others as if written small.
    Clip({Term(u"Apple", u"a  FRUIT\n"), Term(u"Kiwi", u"Green")}).PasteInto(course.view);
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
    Clip({faq, new cFaqQuest}).PasteInto(course.view);
    const POSITION faqAt = FirstOf(back, FAQHEAD);
    ASSERT_TRUE(faqAt);
    POSITION next = faqAt;
    back.GetNext(next);
    EXPECT_EQ(static_cast<cElem*>(back.GetAt(next))->GetType(), FAQQUEST);
    back.GetNext(next);
    EXPECT_EQ(static_cast<cElem*>(back.GetAt(next))->GetType(), CONHEAD);

    // Nine contacts already: a pasted contacts head with one contact adds none.
    Clip({new cConHead, new cContact}).PasteInto(course.view);
    EXPECT_EQ(CountOf(back, CONTACT), 9);
    EXPECT_EQ(CountOf(back, CONHEAD), 1);
}

TEST_F(ElemPaste, RefusedPastesLeaveTheSavedProjectByteForByte)
{
    Course course, source;
    OpenSample(course, u"a/");
    OpenSample(source, u"b/");
    CTovrin1Doc& doc = *course.doc;
    // A last chapter without pages.
    doc.lstElem.AddTail(new cChapHead(u"Extra", u"Extra", u""));
    course.view.BuildTree();
    const CString path = folder(u"a/SafeLifting.lxt");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const std::string saved = ReadBytes(path.ToUtf8());
    const auto files = Files(doc.szTempDir);

    // A quiz copied from the source course.
    Copy(source, "Quiz");
    std::vector<BYTE> list, type, dirs;
    ASSERT_TRUE(OpenClipboard(nullptr));
    const ElemClipboardFormats& formats = ElemClipboardFormatIds();
    ASSERT_TRUE(GetClipboardData(formats.elemList, list));
    ASSERT_TRUE(GetClipboardData(formats.copyType, type));
    ASSERT_TRUE(GetClipboardData(formats.sourceDirs, dirs));
    CloseClipboard();
    std::vector<BYTE> damaged = list;
    damaged.resize(damaged.size() / 2);

    struct Case {
        const char* what;
        const char* target;
        std::vector<BYTE> list;
        std::vector<int> answers;
        std::vector<UINT> asked;
    } cases[] = {
        {"a damaged element list", "Team lifts", damaged, {}, {14801}},
        {"a quiz onto a page that has one", "How injuries happen", list, {}, {}},
        {"a quiz onto a chapter without pages", "Extra", list, {}, {15826}},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        for (int answer : c.answers)
            boxes.Answer(answer);
        Select(course, c.target);
        EXPECT_EQ(NativePaste(course.view).PasteBytes(c.list, type, dirs), 0) << c.what;
        ASSERT_EQ(boxes.Count(), static_cast<int>(c.asked.size())) << c.what;
        for (std::size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(boxes[static_cast<int>(i)].text.Left(LoadResString(c.asked[i]).GetLength()),
                      LoadResString(c.asked[i]))
                << c.what;
        ASSERT_TRUE(doc.OnSaveDocument(path));
        EXPECT_EQ(ReadBytes(path.ToUtf8()), saved) << c.what;
        EXPECT_EQ(Files(doc.szTempDir), files) << c.what;
    }

    // The whole course, answered Cancel.
    Copy(source, "Safe");
    boxes.Clear();
    boxes.Answer(IDCANCEL);
    Select(course, "Safe");
    EXPECT_EQ(course.view.PasteNative(), 0);
    ASSERT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(ReadBytes(path.ToUtf8()), saved);
}

} // namespace

namespace {

// Copies of the sample's parts as the clipboard holds them, in the form the
// clipboard fuzzer reads (a node byte, the copied type, the element list).
// With LXR_WRITE_CLIPBOARD_SEEDS=<folder> they are written there (the
// committed ones live in fuzz/clipboard-seeds); either way each pastes into
// a new course.
TEST_F(ElemPaste, CopiesOfTheSamplesPartsPasteIntoANewCourse)
{
    Course sample;
    OpenSample(sample, u"a/");
    struct Seed {
        const char* name;
        const char* node;
    } seeds[] = {
        {"course", "Safe"},        {"chapter", "Lifting the right way"}, {"page", "How injuries happen"},
        {"quiz", "Quiz"},          {"test", "Test"},          {"question", "Small, repeated strains"},
        {"weblink", "Web Link"},
    };
    const char* out = std::getenv("LXR_WRITE_CLIPBOARD_SEEDS");
    std::vector<std::pair<std::string, std::vector<BYTE>>> written;
    const ElemClipboardFormats& formats = ElemClipboardFormatIds();
    for (const Seed& s : seeds) {
        Copy(sample, s.node);
        std::vector<BYTE> list, type;
        ASSERT_TRUE(OpenClipboard(nullptr));
        ASSERT_TRUE(GetClipboardData(formats.elemList, list)) << s.name;
        ASSERT_TRUE(GetClipboardData(formats.copyType, type)) << s.name;
        CloseClipboard();
        std::vector<BYTE> bytes = {0};
        bytes.insert(bytes.end(), type.begin(), type.end());
        bytes.insert(bytes.end(), list.begin(), list.end());
        written.emplace_back(s.name, bytes);
    }
    // The back matter as the glossary, FAQ and contacts editors copy it.
    CObList back;
    for (POSITION pos = sample.doc->lstElem2.GetHeadPosition(); pos;)
        back.AddTail(sample.doc->lstElem2.GetNext(pos));
    std::vector<BYTE> bytes = {0, GLOSSHEAD, 0, 0, 0};
    const std::vector<BYTE> list = StoreElemList(back);
    bytes.insert(bytes.end(), list.begin(), list.end());
    written.emplace_back("back-matter", bytes);
    back.RemoveAll();

    for (const auto& [name, seed] : written) {
        if (out) {
            std::ofstream file(std::string(out) + "/" + name, std::ios::binary);
            file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        }
        Course target;
        NewCourse(target);
        target.doc->lstElem.AddTail(new cChapHead(u"Target", u"Target", u""));
        target.doc->lstElem.AddTail(new cPageHead(u"Page", u""));
        target.doc->lstElem.AddTail(new cPageHead(u"Other", u""));
        target.doc->lstElem.AddTail(new cTstHead);
        target.view.BuildTree();
        // A question goes into a test; everything else onto the empty page.
        Select(target, name == "question" ? "Test" : "Page");
        boxes.Clear();
        const std::vector<BYTE> type(seed.begin() + 1, seed.begin() + 5);
        const std::vector<BYTE> elems(seed.begin() + 5, seed.end());
        const int before = target.doc->lstElem.GetCount() + target.doc->lstElem2.GetCount();
        NativePaste(target.view).PasteBytes(elems, type, SourceDirsBlock(u"", u""));
        EXPECT_GT(target.doc->lstElem.GetCount() + target.doc->lstElem2.GetCount(), before) << name;
    }
}

} // namespace

namespace {

// A whole course with a certificate pasted into a course that has its own
// certificate pages: Yes replaces them with the copying course's, Cancel
// ends the paste where it is (the chapters, which come later, stay out).
TEST_F(ElemPaste, TheCertificateQuestionReplacesThePagesOrEndsThePaste)
{
    struct Case {
        const char* what;
        int answer;
        bool chaptersAdded;
        bool oldPageKept;
        bool pagesCopied;
    } cases[] = {
        {"Yes", IDYES, true, false, true},
        {"No", IDNO, true, true, true},
        {"Cancel", IDCANCEL, false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        Course course, source;
        const CString sub = CString(u"c") + CString(std::to_string(n++).c_str());
        OpenSample(course, sub + u"a/");
        OpenSample(source, sub + u"b/");
        ASSERT_TRUE(source.doc->p_certif);
        const std::string target = course.doc->szTempDir.ToUtf8();
        const std::string from = source.doc->szTempDir.ToUtf8();
        std::ofstream(target + "cert/cert.htm") << "own";
        std::ofstream(target + "cert/old.png") << "old";
        std::ofstream(from + "cert/cert.htm") << "pasted";
        std::ofstream(from + "cert/seal.png") << "seal";
        const int chapters = CountOf(course.doc->lstElem, CHAPHEAD);

        Copy(source, "Safe");
        boxes.Clear();
        boxes.Answer(IDOK);
        boxes.Answer(c.answer);
        Select(course, "Safe");
        course.view.PasteNative();
        ASSERT_GE(boxes.Count(), 2) << c.what;
        EXPECT_EQ(boxes[1].text, LoadResString(16724)) << c.what;
        EXPECT_EQ(CountOf(course.doc->lstElem, CHAPHEAD), c.chaptersAdded ? 2 * chapters : chapters) << c.what;
        EXPECT_EQ(fs::exists(target + "cert/old.png"), c.oldPageKept) << c.what;
        EXPECT_EQ(ReadBytes(target + "cert/cert.htm"), c.pagesCopied ? "pasted" : "own") << c.what;
        EXPECT_EQ(fs::exists(target + "cert/seal.png"), c.pagesCopied) << c.what;
        EXPECT_EQ(course.view.iItemCnt > 0, true) << "the outline is rebuilt";
    }
}

} // namespace

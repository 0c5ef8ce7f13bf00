// Edit > Paste course parts in the outline: Ctrl+V reaches the paste, the
// selected node places what is pasted, the paste's questions are message
// boxes whose answers it takes, and refused pastes leave the saved project
// as it was. What the paste merges is tested without a window beside the
// document.

#include "LxrTestPaths.h"
#include "app/CChildFrame.h"
#include "app/CTov1View.h"
#include "app/CTovrin1App.h"
#include "app/MainFrm.h"
#include "app/NativePaste.h"
#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/FileSystem.h"
#include "platform/window/Clipboard.h"
#include "platform/window/KeyState.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/passes.h"
#include "resources/dialogs/backmatter.h"
#include "support/CourseLists.h"
#include "support/FileBytes.h"
#include "support/OutlineTreeKit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"
#include "ui/WindowClipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Drives the outline's copy and paste on a document and view built by hand, with no running
// program around them. A test opens the sample or makes a bare course, which also shows it, then
// picks a node, copies it through the real command, and pastes by PasteNative from the clipboard
// or by PasteBytes from bytes it may have altered. Selecting needs the tree, so a course must be
// shown first, and the tree rebuilt after the element list is changed directly. Box answers are
// queued before the paste that asks for them.
class ElemPaste : public WithTestFolder {
protected:
    void SetUp() override
    {
        // The expected box texts are read with LoadResString, so the resources have to be there
        // before a test body starts.
        ASSERT_TRUE(LoadResources());
    }

    // The view gets a plain pointer to the document. Members are destroyed in reverse order, so
    // the view goes first, while its document still exists.
    struct Course {
        std::unique_ptr<CTovrin1Doc> doc = std::make_unique<CTovrin1Doc>();
        CTov1View view;
    };

    // The window is created and given its document before OnInitialUpdate runs. A failed ASSERT
    // here leaves this helper alone, not the test that called it.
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
        // The name given must end in a slash, because the project's file name is appended to it
        // directly.
        const CString dir = folder(sub);
        fs::create_directories(dir.ToUtf8());
        // copy_file throws when the target exists, so courses opened within one test need
        // different folder names.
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
        // Deletes from the first chapter to the end of the list. GetNext moves pos on before the
        // node it left is removed, so the walk never steps from a removed node. The element is
        // deleted separately from its list node. Without a chapter, pos starts null and nothing
        // happens.
        for (POSITION pos = FirstOf(list, CHAPHEAD); pos;) {
            const POSITION at = pos;
            delete list.GetNext(pos);
            list.RemoveAt(at);
        }
        Show(course);
    }

    // Sets hSelItem by hand as well as the tree's selection, so the view's field names this node
    // whether or not a selection notice has reached it.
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
        // The selected element's type decides which range dialog the script waits for; for other
        // types no dialog is expected, and presses matters just for a course head.
        const int type = course.view.GetSelElem()->GetType();
        // The script has to be filled before OnEditCopy, because the dialog is answered while that
        // call is still running.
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
        // Nothing left pending shows that the expected dialog really came up.
        EXPECT_EQ(script.Pending(), 0u);
    }

    // Collects boxes for the whole test, so tests clear it after opening and copying; otherwise
    // earlier boxes would shift the counts and indexes checked later.
    MessageBoxRecorder boxes;
};

TEST_F(ElemPaste, RefusedPastesLeaveTheSavedProjectByteForByte)
{
    Course course, source;
    OpenSample(course, u"a/");
    OpenSample(source, u"b/");
    CTovrin1Doc& doc = *course.doc;
    // A last chapter without pages.
    doc.lstElem.AddTail(new cChapHead(u"Extra", u"Extra", u""));
    // The chapter was added straight to the list, so the tree needs rebuilding before "Extra" can
    // be selected.
    course.view.BuildTree();
    const CString path = folder(u"a/SafeLifting.lxt");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The baseline is this save with the extra chapter in it, not the sample file as it was
    // copied.
    const std::string saved = ReadBytes(path.ToUtf8());
    // The working folder is listed too, so a refused paste that left a copied file behind would
    // fail even with the project unchanged.
    const auto files = FilesBelow(doc.szTempDir);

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
    // Keeps the first half of the bytes: the list starts as a real one and breaks off before its
    // end.
    damaged.resize(damaged.size() / 2);

    // The answers are queued before the paste; asked holds the string ids of the boxes expected,
    // in order. An empty asked means the paste is refused without a word, as for the page that
    // already has a quiz.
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
        // The copied type and source folders stay the same in each case; the list and the target
        // node vary.
        EXPECT_EQ(NativePaste(course.view).PasteBytes(c.list, type, dirs), 0) << c.what;
        // The count must match before the loop below indexes the boxes by the expected ids.
        ASSERT_EQ(boxes.Count(), static_cast<int>(c.asked.size())) << c.what;
        // Compares just the start of each box, cut to the length of the resource string, so text
        // following that string does not matter.
        for (std::size_t i = 0; i < c.asked.size(); ++i)
            EXPECT_EQ(boxes[static_cast<int>(i)].text.Left(LoadResString(c.asked[i]).GetLength()),
                      LoadResString(c.asked[i]))
                << c.what;
        // Saving again brings out changes that exist only in memory. The cases share one document,
        // so each must leave it as the baseline had it.
        ASSERT_TRUE(doc.OnSaveDocument(path));
        EXPECT_EQ(ReadBytes(path.ToUtf8()), saved) << c.what;
        EXPECT_EQ(FilesBelow(doc.szTempDir), files) << c.what;
    }

    // The whole course, answered Cancel.
    Copy(source, "Safe");
    boxes.Clear();
    // Cancel answers the first box here, so the paste returns 0. Cancelling at the later
    // certificate question returns 1, as the certificate test below expects.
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
        // The layout is one zero node byte, four type bytes, then the element list; the paste loop
        // below cuts the seed at these same offsets.
        std::vector<BYTE> bytes = {0};
        bytes.insert(bytes.end(), type.begin(), type.end());
        bytes.insert(bytes.end(), list.begin(), list.end());
        written.emplace_back(s.name, bytes);
    }
    // The back matter as the glossary, FAQ and contacts editors copy it.
    CObList back;
    // This list borrows the sample document's elements; it does not copy them.
    for (POSITION pos = sample.doc->lstElem2.GetHeadPosition(); pos;)
        back.AddTail(sample.doc->lstElem2.GetNext(pos));
    // The type is written as four bytes, lowest first, to match the copied type of the other
    // seeds.
    std::vector<BYTE> bytes = {0, GLOSSHEAD, 0, 0, 0};
    const std::vector<BYTE> list = StoreElemList(back);
    bytes.insert(bytes.end(), list.begin(), list.end());
    written.emplace_back("back-matter", bytes);
    // Empties the list without deleting the elements, which still belong to the sample document.
    back.RemoveAll();

    for (const auto& [name, seed] : written) {
        if (out) {
            std::ofstream file(std::string(out) + "/" + name, std::ios::binary);
            file.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
        }
        Course target;
        // A fresh course for each seed, so no seed depends on what an earlier one pasted.
        NewCourse(target);
        target.doc->lstElem.AddTail(new cChapHead(u"Target", u"Target", u""));
        target.doc->lstElem.AddTail(new cPageHead(u"Page", u""));
        target.doc->lstElem.AddTail(new cPageHead(u"Other", u""));
        target.doc->lstElem.AddTail(new cTstHead);
        target.view.BuildTree();
        // A question goes into a test; everything else onto the empty page.
        Select(target, name == "question" ? "Test" : "Page");
        boxes.Clear();
        // Undoes the layout above: byte 0 is skipped, bytes 1 to 4 are the type and the rest is
        // the list, so a seed of 105 bytes gives a list of 100.
        const std::vector<BYTE> type(seed.begin() + 1, seed.begin() + 5);
        const std::vector<BYTE> elems(seed.begin() + 5, seed.end());
        // Counts both lists, since the back matter comes from lstElem2 and the other parts from
        // lstElem. The parts differ in size, so the check asks for growth, not an exact number.
        const int before = target.doc->lstElem.GetCount() + target.doc->lstElem2.GetCount();
        NativePaste(target.view).PasteBytes(elems, type, SourceDirsBlock(u"", u""));
        EXPECT_GT(target.doc->lstElem.GetCount() + target.doc->lstElem2.GetCount(), before) << name;
    }
}

} // namespace

namespace {

// The paste's questions are message boxes. A whole course with a
// certificate into a course that has its own certificate pages: Yes
// replaces them, No keeps them, Cancel ends the paste before the chapters.
TEST_F(ElemPaste, TheCertificateQuestionIsABoxWhoseAnswerThePasteTakes)
{
    struct Case {
        const char* what;
        int answer;
        bool chaptersAdded;
        bool oldPageKept;
    } cases[] = {
        {"Yes", IDYES, true, false},
        {"No", IDNO, true, true},
        {"Cancel", IDCANCEL, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        Course course, source;
        // Gives c0, c1 and c2, hence folders such as c0a/ and c0b/, so the six copies of the
        // sample never meet.
        const CString sub = CString(u"c") + CString(std::to_string(n++).c_str());
        OpenSample(course, sub + u"a/");
        OpenSample(source, sub + u"b/");
        const std::string target = course.doc->szTempDir.ToUtf8();
        std::ofstream(target + "cert/cert.htm") << "own";
        // This file is the marker: whether it survives the paste tells replaced certificate pages
        // from kept ones.
        std::ofstream(target + "cert/old.png") << "old";
        // Source and target are the same sample, so a full paste doubles this count and a
        // cancelled one leaves it alone.
        const int chapters = CountOf(course.doc->lstElem, CHAPHEAD);

        Copy(source, "Safe");
        boxes.Clear();
        // The first answer accepts the whole-course box; the second goes to the certificate
        // question.
        boxes.Answer(IDOK);
        boxes.Answer(c.answer);
        Select(course, "Safe");
        // Cancel returns 1 as well: by then the paste has already changed the course, which is why
        // the document is expected to be modified in all three cases.
        EXPECT_EQ(course.view.PasteNative(), 1) << c.what;
        // Further boxes may follow the two that are checked.
        ASSERT_GE(boxes.Count(), 2) << c.what;
        EXPECT_EQ(boxes[0].text, LoadResString(14589)) << c.what;
        // The mask drops icon and default-button bits and leaves the set of buttons.
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OKCANCEL) << c.what;
        EXPECT_EQ(boxes[1].text, LoadResString(16724)) << c.what;
        EXPECT_EQ(boxes[1].type & MB_TYPEMASK, MB_YESNOCANCEL) << c.what;
        EXPECT_EQ(CountOf(course.doc->lstElem, CHAPHEAD), c.chaptersAdded ? 2 * chapters : chapters) << c.what;
        EXPECT_EQ(fs::exists(target + "cert/old.png"), c.oldPageKept) << c.what;
        EXPECT_TRUE(course.doc->IsModified()) << c.what;
        EXPECT_GT(course.view.iItemCnt, 0) << "the outline is rebuilt";
    }
}

// A question pasted onto a scored test's question asks whether to raise the
// test's mastery score: only Yes does.
TEST_F(ElemPaste, TheMasteryQuestionIsABoxWhoseAnswerThePasteTakes)
{
    struct Case {
        int answer;
        int mastery;
    } cases[] = {{IDYES, 4}, {IDNO, 3}};
    int n = 0;
    for (const Case& c : cases) {
        Course course;
        OpenSample(course, CString(u"q") + CString(std::to_string(n++).c_str()) + u"/");
        CTovrin1Doc& doc = *course.doc;
        auto* test = static_cast<cTstHead*>(doc.lstElem.GetAt(FirstOf(doc.lstElem, TSTHEAD)));
        test->iFeedback = 0;
        test->iSurvey = 0;
        // With one question pasted, Yes lifts this 3 to 4 and No leaves it at 3.
        test->iMastery = 3;
        course.view.BuildTree();
        POSITION question = FirstOf(doc.lstElem, TSTHEAD);
        // Walks on from the test's head to its first question; this relies on the sample's test
        // having one.
        while (static_cast<cElem*>(doc.lstElem.GetAt(question))->GetType() != TSTQUEST)
            doc.lstElem.GetNext(question);
        // Cleared first, so the assertion after the loop proves that a node was found for this
        // question. posItem and hItem share an index, which turns the list position into its tree
        // node without using a label.
        course.view.hSelItem = nullptr;
        for (int i = 0; i < course.view.iItemCnt; ++i)
            if (course.view.posItem[static_cast<std::size_t>(i)] == question)
                course.view.hSelItem = course.view.hItem[static_cast<std::size_t>(i)];
        ASSERT_TRUE(course.view.hSelItem);

        CObList objects;
        objects.AddTail(new cTstQuest);
        objects.AddTail(new cTstAns);
        objects.AddTail(new cTstRight);
        const std::vector<BYTE> list = StoreElemList(objects);
        // The stored bytes are a separate vector, so the elements made here can be deleted before
        // the paste.
        while (!objects.IsEmpty())
            delete objects.RemoveHead();
        boxes.Clear();
        boxes.Answer(c.answer);
        EXPECT_EQ(NativePaste(course.view).PasteBytes(list, {TSTQUEST, 0, 0, 0}, SourceDirsBlock(u"", u"")), 1);
        ASSERT_EQ(boxes.Count(), 1) << c.answer;
        EXPECT_EQ(boxes[0].text, LoadResString(17106));
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNO);
        // Reads the test head through the pointer taken before the paste, so the paste must keep
        // that same object.
        EXPECT_EQ(test->iMastery, c.mastery) << c.answer;
    }
}

// The running program: Ctrl+C and Ctrl+V typed in the outline copy the
// selected chapter and paste it, the route a person takes to the paste.
class ElemPasteKeys : public WithTestFolder {
protected:
    void SetUp() override { ASSERT_TRUE(LoadResources()); }
    // Also runs after a failed assertion, when the main window may not exist yet. Documents are
    // closed before the window is destroyed, and both while the app member is still alive.
    void TearDown() override
    {
        app.CloseAllDocuments(FALSE);
        if (CWnd* main = app.m_pMainWnd)
            main->DestroyWindow();
    }

    CTovrin1App app;
    MessageBoxRecorder boxes;
};

TEST_F(ElemPasteKeys, CtrlCAndCtrlVInTheOutlineCopyAndPasteAChapter)
{
    const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
    for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
        fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
    {
        // This script has its own scope, so it is finished before the one for the range choice
        // begins. The title page comes up inside InitInstance and must be expected beforehand.
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
        app.SetCommandLine({folder(u"SafeLifting.lxt")});
        ASSERT_TRUE(app.InitInstance());
    }
    CMDIChildWnd* child = app.GetMainFrame()->MDIGetActive();
    ASSERT_TRUE(child);
    auto* view = dynamic_cast<CTov1View*>(child->GetActiveView());
    ASSERT_TRUE(view);
    COutlineTree& tree = view->tree;
    ExpandAllNodes(tree, tree.GetRootItem());
    HTREEITEM chapter = FindNode(tree, tree.GetRootItem(), "Lifting the right way");
    ASSERT_TRUE(chapter);
    tree.SelectItem(chapter);
    // Unlike the other fixture's Select, nothing sets hSelItem by hand here: selecting in the tree
    // has to reach the view by itself.
    ASSERT_EQ(view->hSelItem, chapter);
    CTovrin1Doc& doc = *view->GetDocument();
    const int chapters = CountOf(doc.lstElem, CHAPHEAD);

    ModalScript script;
    script.Expect(IDD_ITEM_RANGE).Press(IDOK);
    // The key goes to the tree, not to the view's command, so the way from keystroke to copy is
    // tested too.
    PressKey(&tree, 'C', FCONTROL);
    EXPECT_EQ(script.Pending(), 0u) << "Ctrl+C showed no range choice";
    PressKey(&tree, 'V', FCONTROL);
    // The range choice was left as offered and confirmed, which copies the one chapter, so the
    // count rises by exactly one.
    EXPECT_EQ(CountOf(doc.lstElem, CHAPHEAD), chapters + 1);
    EXPECT_TRUE(doc.IsModified());
    // Pasting a chapter here is expected to ask nothing.
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace

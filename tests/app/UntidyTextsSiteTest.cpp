// The site F9 makes of a course whose texts have blanks at their ends and
// line ends a save writes tidied, against the one lxr_generate makes of the
// same file: the same, whether the course was only opened or an editor was
// opened and left first (each check of whether it changed the course writes
// the course's records).

#include "LxrTestPaths.h"
#include "SampleWindowSite.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "support/OutlineTreeKit.h"
#include "support/TreeSnapshot.h"
#include "support/platform/InputEvents.h"

#include <functional>
#include <map>
#include <string>

namespace {

const std::string kUntidyCourse = std::string(LXR_FIXTURES_DIR) + "/course/untidy-texts/course.lxt";
const std::string kUntidyList = std::string(LXR_FIXTURES_DIR) + "/course/untidy-texts/course.lxg";

class UntidyTextsSite : public SampleWindowSite {
protected:
    // The course and its (empty) file list copied into the test folder,
    // opened from the welcome box's Open, its title page closed by Esc.
    CTovrin1Doc& OpenCourse()
    {
        const CString project = folder(u"course.lxt");
        CopyFile(CString::FromUtf8(kUntidyCourse), project, FALSE);
        CopyFile(CString::FromUtf8(kUntidyList), folder(u"course.lxg"), FALSE);
        OpenFromWelcomeBox(project);
        return *Outline()->GetDocument();
    }

    // A double click on the question's node opens its editor over the test
    // editor; both are left by Esc with nothing typed.
    void OpenAndLeaveTheTestEditors()
    {
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do([](CWnd& w) { InputEvents::Key(w, VK_ESCAPE); });
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& w) { InputEvents::Key(w, VK_ESCAPE); });
        CTreeCtrl& tree = Outline()->tree;
        ExpandAllNodes(tree, tree.GetRootItem());
        const HTREEITEM node = FindNode(tree, tree.GetRootItem(), "Which part of the body");
        ASSERT_NE(node, nullptr);
        tree.ClickItem(node);
        tree.DoubleClickItem(node);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        CTovrin1Doc& doc = *Outline()->GetDocument();
        if (doc.p_pageDlg && doc.p_pageDlg->WindowCreated())
            InputEvents::Key(*doc.p_pageDlg, VK_ESCAPE);
    }

    // A folder's files by their path below it, without those only the
    // window's run makes.
    std::map<std::string, std::string> Site(const CString& site)
    {
        const std::string root = NativePath(site) + "/";
        std::map<std::string, std::string> files;
        for (auto& [path, state] : TreeSnapshot(site))
            if (path.starts_with(root))
                files[path.substr(root.size())] = state;
        for (const char* own : {"pdavw.htm", "pdabk.png"})
            files.erase(own);
        return files;
    }

    void ExpectTheCommandLinesSite(const std::function<void()>& before);
};

// F9 after `before`, then lxr_generate of the same file.
void UntidyTextsSite::ExpectTheCommandLinesSite(const std::function<void()>& before)
{
    CTovrin1Doc& doc = OpenCourse();
    before();
    EXPECT_FALSE(doc.IsModified());
    const CString window = folder(u"window");
    CreateDirectory(window);
    ASSERT_TRUE(GenerateInto(window));

    const CString line = folder(u"line");
    CreateDirectory(line);
    ASSERT_EQ(0, GenerateByCommandLine(folder(u"course.lxt"), line));

    const std::map<std::string, std::string> fromWindow = Site(window);
    const std::map<std::string, std::string> fromLine = Site(line);
    for (const auto& [path, state] : fromWindow)
        EXPECT_TRUE(fromLine.count(path) && fromLine.at(path) == state) << path;
    for (const auto& [path, state] : fromLine)
        EXPECT_TRUE(fromWindow.count(path)) << path;
    EXPECT_GT(fromLine.size(), 5u);
}

TEST_F(UntidyTextsSite, OnlyOpened)
{
    ExpectTheCommandLinesSite([] {});
}

TEST_F(UntidyTextsSite, TheTestsEditorsOpenedAndLeft)
{
    ExpectTheCommandLinesSite([this] { OpenAndLeaveTheTestEditors(); });
}

} // namespace

// Rich text pasted into the outline of the sample course: the pages and
// bullets land after the selected page's elements, and a paste that gives
// nothing says so and leaves the saved project as it was.

#include "LxrTestPaths.h"
#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cPageHead.h"
#include "platform/window/Clipboard.h"
#include "support/FileBytes.h"
#include "support/OutlineTreeKit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"
#include "ui/WindowClipboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Calls the outline view's paste command directly, on a view and document built without the
// program's main window. A test puts rich text on the clipboard with PutRtf, picks a node with
// Select and calls OnEditPaste; both must come before the paste. The outcome is read from the
// document's element list, the recorded message boxes and the bytes of the saved file.
void PutRtf(const std::string& rtf)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The bytes go in without a closing zero; the vector's size gives the length.
    ASSERT_TRUE(SetClipboardData(ElemClipboardFormatIds().rtf, std::vector<BYTE>(rtf.begin(), rtf.end())));
    ASSERT_TRUE(CloseClipboard());
}

class RtfPasteView : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        // The slash at the end lets file names be appended to dir as they are.
        dir = folder(u"a/");
        fs::create_directories(dir.ToUtf8());
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(dir.ToUtf8()) / name);
        ASSERT_TRUE(doc->OnOpenDocument(dir + u"SafeLifting.lxt"));
        ASSERT_TRUE(view.Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        // The document is attached before OnInitialUpdate, where a view first fills itself from
        // it.
        view.SetDocument(doc.get());
        view.OnInitialUpdate();
    }

    void Select(const std::string& label)
    {
        ExpandAllNodes(view.tree, view.tree.GetRootItem());
        HTREEITEM item = FindNode(view.tree, view.tree.GetRootItem(), label);
        ASSERT_TRUE(item) << label;
        view.tree.SelectItem(item);
        // The view keeps its own selected item beside the tree's, so both are set to agree.
        view.hSelItem = item;
    }

    // Declared before the view, so it is destroyed after the view that points to it.
    std::unique_ptr<CTovrin1Doc> doc = std::make_unique<CTovrin1Doc>();
    CTov1View view;
    CString dir;
    MessageBoxRecorder boxes;
};

TEST_F(RtfPasteView, PagesFollowTheSelectedPagesElements)
{
    Select("How injuries happen");
    // A list position stays valid when elements are inserted after it, so this one still marks the
    // page after the paste.
    const POSITION page = view.GetSelPos();
    ASSERT_TRUE(page);
    // The head that followed the selected page before the paste.
    POSITION walk = page;
    // Steps over the selected page's own head, which the loop would otherwise find. If no head
    // follows, next stays null.
    doc->lstElem.GetNext(walk);
    cElem* next = nullptr;
    while (walk && !next) {
        cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(walk));
        if (elem->iType == CHAPHEAD || elem->iType == PAGEHEAD)
            next = elem;
    }
    const int before = static_cast<int>(doc->lstElem.GetCount());

    // Three paragraphs give three elements: style s1 a page head, s2 a level 1 bullet, s3 a level
    // 2 bullet.
    PutRtf(R"({\rtf1 \pard\s1 {Pasted & kept}{\par} \pard\s2 {One}{\par} \pard\s3 {Two}{\par}})");
    view.OnEditPaste();
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_EQ(static_cast<int>(doc->lstElem.GetCount()), before + 3);

    walk = page;
    doc->lstElem.GetNext(walk);
    while (walk) {
        // GetAt leaves walk on the head it finds, so that the head can be read again below.
        cElem* elem = static_cast<cElem*>(doc->lstElem.GetAt(walk));
        if (elem->iType == CHAPHEAD || elem->iType == PAGEHEAD)
            break;
        doc->lstElem.GetNext(walk);
    }
    ASSERT_TRUE(walk);
    auto* head = static_cast<cElem*>(doc->lstElem.GetNext(walk));
    ASSERT_EQ(head->iType, PAGEHEAD);
    // The plain ampersand of the rich text is held as an entity in the title.
    EXPECT_EQ(static_cast<cPageHead*>(head)->szTitle, CString(u"Pasted &amp; kept"));
    auto* one = static_cast<cBullet*>(doc->lstElem.GetNext(walk));
    auto* two = static_cast<cBullet*>(doc->lstElem.GetNext(walk));
    ASSERT_EQ(one->iType, BULLET);
    ASSERT_EQ(two->iType, BULLET);
    EXPECT_EQ(one->szText, CString(u"One"));
    EXPECT_EQ(one->iLevel, 1);
    EXPECT_EQ(two->szText, CString(u"Two"));
    EXPECT_EQ(two->iLevel, 2);
    // Behind the two bullets comes the very head noted before the paste, or the list's end, so
    // nothing else was added.
    EXPECT_EQ(walk ? doc->lstElem.GetAt(walk) : nullptr, next);
}

TEST_F(RtfPasteView, NothingToPasteLeavesTheSavedProjectByteForByte)
{
    const CString path = dir + u"SafeLifting.lxt";
    // Saving first makes the reference this program's own output, not the bytes of the sample as
    // shipped.
    ASSERT_TRUE(doc->OnSaveDocument(path));
    const std::string saved = ReadBytes(path.ToUtf8());
    Select("How injuries happen");
    // The first text opens 500 groups and closes none; the second is well formed but has no
    // paragraph mark.
    for (const std::string& rtf : {std::string(500, '{') + "\\s1 T\\par", std::string("{\\rtf1 no paragraph}")}) {
        boxes.Clear();
        PutRtf(rtf);
        view.OnEditPaste();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, LoadResString(14792));
        ASSERT_TRUE(doc->OnSaveDocument(path));
        EXPECT_EQ(ReadBytes(path.ToUtf8()), saved);
    }
}

} // namespace

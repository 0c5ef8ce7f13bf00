// The HTML import dialog and the outline's import command on the sample
// course: what the dialog offers and hands back, the preview through the
// desktop's opener, the new elements at the selected page with the page's
// pictures in the working folder, and imports that change nothing.

#include "LxrTestPaths.h"
#include "DlgItemEnabled.h"
#include "app/CTov1View.h"
#include "app/HtmlImportDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/HtmlImport.h"
#include "model/elements/ElemType.h"
#include "model/elements/cHead.h"
#include "model/elements/cTryHead.h"
#include "document/DocLaunchers.h"
#include "support/FakePageEditor.h"
#include "platform/core/Process.h"
#include "platform/core/Registry.h"
#include "platform/window/FileDialog.h"
#include "support/platform/InputEvents.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/passes.h"
#include "support/MessageBoxRecorder.h"
#include "support/OutlineTreeKit.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test a page that refers to two pictures, one beside it and one a folder above it. The
// pictures hold different bytes, so a test can tell which of them was copied and that the other
// was left as it was.
class HtmlImportView : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        // The title, the style and the two image addresses each reappear in a check of the outline
        // tests, so a change here has to be carried into those expected texts.
        folder.WriteFile(u"html/lesson.htm",
                         "<html><head><title>Carrying</title><style>p{}</style></head>"
                         "<body><p>Hold it close.</p><img src=\"pic.gif\"><img src=\"../secret.gif\"></body></html>");
        folder.WriteFile(u"html/pic.gif", "GIF");
        folder.WriteFile(u"secret.gif", "SECRET");
    }

};

TEST_F(HtmlImportView, TheDialogOffersTheFreeKindsAndHandsBackTheChoices)
{
    std::vector<CString> opened;
    // Records the arguments of each launch and answers TRUE, as if the launch had worked. The hook
    // set before is kept so that it can be put back.
    const ProcessLaunchHook previous = SetProcessLaunchHook([&opened](const ProcessLaunch& launch, int*) {
        opened.insert(opened.end(), launch.arguments.begin(), launch.arguments.end());
        return TRUE;
    });
    const CString page = folder(u"html/lesson.htm");
    HtmlImportDlg dlg;
    // With zero for these two kinds, the dialog is expected to disable their radio buttons. The
    // other two kinds keep the dialog's defaults and stay enabled.
    dlg.iAvailTmm = 0;
    dlg.iAvailQuiz = 0;
    ModalScript script;
    script.Expect(IDD_HTML_IMPORT)
        .Do([](CWnd& w) {
            // Import and Preview need a page, so they stay disabled until Browse has returned one;
            // the second look below finds them enabled.
            EXPECT_FALSE(Enabled(w, IDC_HTML_IMPORT));
            EXPECT_FALSE(Enabled(w, IDC_HTML_PREVIEW));
            EXPECT_FALSE(Enabled(w, IDC_HTML_TELL_MORE));
            EXPECT_FALSE(Enabled(w, IDC_HTML_QUIZ));
            EXPECT_TRUE(Enabled(w, IDC_HTML_TRY_THIS));
            EXPECT_TRUE(Enabled(w, IDC_HTML_DRILL_DOWN));
            // The cast gives both sides of the comparison the unsigned type that
            // IsDlgButtonChecked returns.
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_HTML_PAGE), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_HTML_OPEN_EDITOR), static_cast<UINT>(BST_CHECKED));
        })
        .Press(IDC_HTML_BROWSE)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Enabled(w, IDC_HTML_IMPORT));
            EXPECT_TRUE(Enabled(w, IDC_HTML_PREVIEW));
        })
        .Press(IDC_HTML_PREVIEW)
        .Press(IDC_HTML_DRILL_DOWN)
        .Check(IDC_HTML_OMIT_BODY)
        .Check(IDC_HTML_OPEN_EDITOR, 0)
        .Press(IDC_HTML_IMPORT);
    // This step stands after the import dialog's whole script but runs in the middle of it, when
    // Browse opens the file dialog. All the steps must be set before DoModal, which returns only
    // once the dialog has ended.
    script.Expect(ModalKind::FileDialog).File(page).Return(IDOK);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    SetProcessLaunchHook(previous);
    EXPECT_EQ(dlg.szPath, page);
    EXPECT_EQ(dlg.iKind, kImportDrillDown);
    EXPECT_EQ(dlg.bOmitHead, 0);
    EXPECT_EQ(dlg.bOmitBodyAttrs, 1);
    EXPECT_EQ(dlg.bOmitHtmlAttrs, 0);
    // The box starts ticked and the script unticks it, so 0 here shows that the change was handed
    // back.
    EXPECT_EQ(dlg.bOpenEditor, 0);
    // A fatal check, because the next line reads the second entry. The first entry is the opener,
    // the second the address.
    ASSERT_EQ(opened.size(), 2u) << "the opener and the page's address, nothing else";
    EXPECT_EQ(opened[1], u"file://" + page);
}

// The path box only shows the chosen page: the dialog opens with the focus
// elsewhere, Tab passes the box by, and it is drawn in the face colour of a
// box that only shows, not the white of one to type into.
TEST_F(HtmlImportView, ThePathBoxLooksAndActsReadOnly)
{
    HtmlImportDlg dlg;
    ModalScript script;
    script.Expect(IDD_HTML_IMPORT)
        .Do([](CWnd& w) {
            CWnd& path = *w.GetDlgItem(IDC_HTML_PATH);
            EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(IDC_HTML_BROWSE));
            // The focus is checked after each press and not just at the end, so a stop at the path
            // box shows whichever press lands on it.
            for (int k = 0; k < 12; ++k) {
                InputEvents::Key(w, VK_TAB);
                EXPECT_NE(CWnd::GetFocus(), &path) << "after Tab " << k + 1;
            }
            CBitmap picture;
            ASSERT_TRUE(path.RenderToBitmap(picture));
            CRect inside;
            path.GetClientRect(&inside);
            // Samples a point 8 pixels in from the right edge at half height: in a box 200 by 20
            // that is (192, 10). No page is chosen yet, so no path is drawn there.
            EXPECT_EQ(picture.GetPixel(inside.Width() - 8, inside.Height() / 2), GetSysColor(COLOR_3DFACE));
        })
        .Press(IDCANCEL);
    dlg.DoModal();
    // Shows that the script ran to its end. Had the dialog not opened, the checks inside Do would
    // have been passed over in silence.
    EXPECT_EQ(script.Pending(), 0u);
}

// Browse starts in the course's folder, then where a page was last taken
// from.
TEST_F(HtmlImportView, BrowseStartsInTheCoursesFolderThenWhereThePageCameFrom)
{
    SetRegistryKey(u"Norvale");   // where the folder last used is kept
    folder.WriteFile(u"course/keep", "");
    CTovrin1Doc doc;
    doc.szCourseDir = folder(u"course/");
    // The first round expects the course's folder and picks a page from html, so the second round
    // expects html. Each round makes a new dialog and cancels it, so the folder must be remembered
    // outside the dialog and without an import.
    for (const CString& start : {folder(u"course/"), folder(u"html/")}) {
        HtmlImportDlg dlg;
        dlg.p_doc = &doc;
        ModalScript script;
        script.Expect(IDD_HTML_IMPORT).Press(IDC_HTML_BROWSE).Press(IDCANCEL);
        script.Expect(ModalKind::FileDialog)
            .Do([&start](CWnd& w) {
                const char16_t* shown = static_cast<CFileDialog&>(w).m_ofn.lpstrInitialDir;
                // A null start folder is read as empty text, so it fails the comparison instead of
                // being dereferenced.
                EXPECT_EQ((shown ? CString(shown) : CString()).ToUtf8(), start.ToUtf8());
            })
            .File(folder(u"html/lesson.htm"))
            .Return(IDOK);
        dlg.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
    }
}

// Opens a copy of the sample course in the test folder and shows it in an outline view with one
// page selected. Imports therefore change the copy and not the sample.
class HtmlImportOutline : public HtmlImportView {
protected:
    void SetUp() override
    {
        HtmlImportView::SetUp();
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        dir = folder(u"course/");
        fs::create_directories(dir.ToUtf8());
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(dir.ToUtf8()) / name);
        ASSERT_TRUE(doc->OnOpenDocument(dir + u"SafeLifting.lxt"));
        ASSERT_FALSE(doc->szTempDir.IsEmpty());
        ASSERT_TRUE(view.Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        // The order matters: the view needs its document before the initial update fills the
        // outline, and the page can be found only in a filled outline.
        view.SetDocument(doc.get());
        view.OnInitialUpdate();
        SelectPage();
        page = view.GetSelPos();
    }

    // Selects the page the imports go to (a rebuild of the outline
    // selects anew).
    void SelectPage()
    {
        ExpandAllNodes(view.tree, view.tree.GetRootItem());
        HTREEITEM item = FindNode(view.tree, view.tree.GetRootItem(), "How injuries happen");
        ASSERT_TRUE(item);
        view.tree.SelectItem(item);
        // Sets the view's own record of the selection together with the tree's, so that the two
        // agree.
        view.hSelItem = item;
    }

    // The kinds of all elements in list order. Equal results before and after show that nothing
    // was added, removed or moved between kinds; a changed text inside an element would not show.
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            types.push_back(static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType());
        return types;
    }

    // Declared before the view, and so destroyed after it: the view holds a plain pointer to this
    // document.
    std::unique_ptr<CTovrin1Doc> doc = std::make_unique<CTovrin1Doc>();
    CTov1View view;
    CString dir;
    POSITION page = nullptr;
    MessageBoxRecorder boxes;
};

TEST_F(HtmlImportOutline, ATryThisLandsInTheSelectedPageWithItsPicture)
{
    const std::size_t before = static_cast<std::size_t>(doc->lstElem.GetCount());
    ModalScript script;
    script.Expect(IDD_HTML_IMPORT)
        .Do([](CWnd& w) {
            // The page already has a quiz and a tell-me-more.
            EXPECT_FALSE(Enabled(w, IDC_HTML_QUIZ));
            EXPECT_FALSE(Enabled(w, IDC_HTML_TELL_MORE));
            EXPECT_TRUE(Enabled(w, IDC_HTML_TRY_THIS));
        })
        .Press(IDC_HTML_BROWSE)
        .Press(IDC_HTML_TRY_THIS)
        .Press(IDC_HTML_IMPORT);
    script.Expect(ModalKind::FileDialog).File(folder(u"html/lesson.htm")).Return(IDOK);
    view.OnImportHtml();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(view.iChangingLists, 0);
    // One import adds three elements: the try-this head, the page's head part and its body text.
    ASSERT_EQ(static_cast<std::size_t>(doc->lstElem.GetCount()), before + 3);

    // The three new elements follow the page head, before the next head.
    POSITION walk = page;
    // Steps past the selected page's own head, which would otherwise trip the PAGEHEAD check in
    // the loop at once.
    doc->lstElem.GetNext(walk);
    cTryHead* tryHead = nullptr;
    while (walk && !tryHead) {
        auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(walk));
        ASSERT_NE(elem->GetType(), PAGEHEAD);
        ASSERT_NE(elem->GetType(), CHAPHEAD);
        if (elem->GetType() == TRYHEAD)
            tryHead = static_cast<cTryHead*>(elem);
    }
    ASSERT_TRUE(tryHead);
    EXPECT_EQ(tryHead->szTitle, CString(u"Carrying"));
    // The loop left walk just behind the try-this head, so this reads the second new element and
    // moves on to the third, which GetAt reads below.
    auto* head = static_cast<cHead*>(doc->lstElem.GetNext(walk));
    ASSERT_EQ(head->GetType(), HEAD);
    EXPECT_EQ(head->szText, CString(u"<style>p{}</style>"));
    auto* text = static_cast<cElem*>(doc->lstElem.GetAt(walk));
    ASSERT_EQ(text->GetType(), TRYTXT);
    // The picture beside the page is now addressed in the graphics folder. The one outside the
    // page's folder keeps its address as written, and the checks below find no copy of it.
    EXPECT_EQ(text->GetText(),
              CString(u"<p>Hold it close.</p><img src=\"../graphics/pic.gif\"><img src=\"../secret.gif\">"));
    EXPECT_EQ(static_cast<cElem*>(doc->lstElem.GetAt(page))->iNew, 1);
    EXPECT_TRUE(doc->IsModified());

    // ReadFile takes a path relative to the test folder, so the folder's own path is cut off the
    // front. With /t/a as the folder, Mid(4) turns /t/a/w/ into /w/.
    EXPECT_EQ(folder.ReadFile(CString(doc->szTempDir.Mid(folder.Path().GetLength())) + u"pic.gif"), "GIF");
    EXPECT_FALSE(fs::exists((doc->szTempDir + u"secret.gif").ToUtf8()));
    EXPECT_EQ(folder.ReadFile(u"secret.gif"), "SECRET");
}

TEST_F(HtmlImportOutline, CancelAndAnUnreadablePageChangeNothing)
{
    const std::vector<int> types = Types();
    {
        // Each script lives in a block of its own, so the steps of one import are gone before the
        // next is set up.
        ModalScript script;
        script.Expect(IDD_HTML_IMPORT).Press(IDCANCEL);
        view.OnImportHtml();
    }
    EXPECT_EQ(Types(), types);
    EXPECT_EQ(boxes.Count(), 0);
    {
        ModalScript script;
        script.Expect(IDD_HTML_IMPORT).Press(IDC_HTML_BROWSE).Press(IDC_HTML_IMPORT);
        // No file of this name was written, so the dialog accepts the path and the import fails
        // when it reads the page.
        script.Expect(ModalKind::FileDialog).File(folder(u"html/missing.htm")).Return(IDOK);
        view.OnImportHtml();
    }
    EXPECT_EQ(Types(), types);
    ASSERT_EQ(boxes.Count(), 1);
    CString message;
    // Builds the expected message from the same string resource, so a new wording does not break
    // the test while the path must still appear in it.
    message.Format(LoadResString(14501).GetString(), folder(u"html/missing.htm").GetString());
    EXPECT_EQ(boxes[0].text, message);
    EXPECT_EQ(view.iChangingLists, 0);
}

TEST_F(HtmlImportOutline, TheNewContentsEditorOpensOnItsPage)
{
    FakePageEditor editor;
    DocLaunchers launchers;
    launchers.pageEditor = [&editor](CTovrin1Doc&) { return &editor; };
    // Declared after the fake editor, so the scope ends before the editor its launcher points to.
    DocLaunchersScope scope(std::move(launchers));
    // Worked out once for all cases, since the imports add elements inside this page and leave its
    // chapter and tab as they were.
    const ElemEditorTarget target = COutlineTree::EditorTargetOf(doc->lstElem, page);
    const struct {
        UINT radio;
        int kind;
        int row;
    } cases[] = {{IDC_HTML_TRY_THIS, kEditTryThis, -1}, {IDC_HTML_DRILL_DOWN, kEditDrillDown, 0},
                 {IDC_HTML_DRILL_DOWN, kEditDrillDown, 1}};
    for (const auto& c : cases) {
        editor.kind = 0;
        // No case expects -2, so a row left from the round before cannot pass for a new one.
        editor.row = -2;
        SelectPage();
        ModalScript script;
        script.Expect(IDD_HTML_IMPORT).Press(IDC_HTML_BROWSE).Press(c.radio).Press(IDC_HTML_IMPORT);
        script.Expect(ModalKind::FileDialog).File(folder(u"html/lesson.htm")).Return(IDOK);
        view.OnImportHtml();
        // The command counts up from the first chapter's: with a first command of 100, 102 means
        // chapter 2.
        EXPECT_EQ(editor.chapter, static_cast<int>(target.chapterCommand - COutlineTree::kFirstChapterCommand));
        EXPECT_EQ(editor.tab, target.page);
        EXPECT_EQ(editor.kind, c.kind);
        EXPECT_EQ(editor.row, c.row);
    }
}

// With LXR_RENDER_DIR set (make render): the dialog as shown, with a page
// chosen and two kinds taken.
TEST_F(HtmlImportView, RenderForReview)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    // A variable that is set but empty counts as not set, and the test is skipped.
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    HtmlImportDlg dlg;
    dlg.iAvailTmm = 0;
    dlg.iAvailQuiz = 0;
    ModalScript script;
    script.Expect(IDD_HTML_IMPORT)
        .Press(IDC_HTML_BROWSE)
        .Do([dir](CWnd& w) {
            CBitmap picture;
            ASSERT_TRUE(w.RenderToBitmap(picture));
            ASSERT_TRUE(picture.SaveAsPng(CString((std::string(dir) + "/html-import.png").c_str())));
        })
        .Key(VK_ESCAPE);
    script.Expect(ModalKind::FileDialog).File(folder(u"html/lesson.htm")).Return(IDOK);
    dlg.DoModal();
}

} // namespace

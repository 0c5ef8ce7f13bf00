// Every file dialog the program opens takes the mouse: the window system's
// own dialog comes up, a click on an entry of its list chooses it, and a
// click on Cancel ends it. A dialog opened from a dialog that waits (the
// media dialog over the page editor or the title page, a page of the Look
// sheet, the drill-down editor) counts as much as one opened from the main
// window, with its added panel or without. Each is reached as the author reaches it: menus, keys,
// the outline and the buttons of the windows on the way.

#include "MainWindowInput.h"
#include "document/project/ProjectSideFiles.h"
#include "platform/window/PropertySheet.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/certificate.h"
#include "resources/dialogs/graphics.h"
#include "resources/dialogs/mediadialog.h"
#include "resources/dialogs/passes.h"
#include "resources/dialogs/stylesheets.h"
#include "support/OutlineTreeKit.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// A way to a file dialog: `outer` answers the windows on the way (the one
// whose button opens the file dialog included), `open` starts it.
struct FileDialogRoute {
    const char* what;
    ModalKind kind;
    std::function<void(ModalScript&)> outer;
    std::function<void()> open;
};

void ClickIn(CWnd& window, UINT id)
{
    CWnd* control = UserInput::ShownControl(window, id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    UserInput::ClickMiddle(control);
}

// The window `templateId` waits: its button `id` is clicked (after the
// `before` ones), then the window is left by Esc.
std::function<void(ModalScript&)> In(UINT templateId, UINT id, std::initializer_list<UINT> before = {})
{
    return [templateId, id, before = std::vector<UINT>(before)](ModalScript& script) {
        script.Expect(templateId).Do([id, before](CWnd& window) {
            for (UINT b : before)
                ClickIn(window, b);
            ClickIn(window, id);
            UserInput::Key(VK_ESCAPE);
        });
    };
}

// The same in a tab of the Look sheet.
std::function<void(ModalScript&)> InLookTab(int tab, UINT id, std::initializer_list<UINT> before = {})
{
    return [tab, id, before = std::vector<UINT>(before)](ModalScript& script) {
        script.Expect(ModalKind::PropertySheet).Do([tab, id, before](CWnd& sheet) {
            auto* pages = dynamic_cast<CPropertySheet*>(&sheet);
            ASSERT_NE(pages, nullptr);
            CRect rect;
            ASSERT_TRUE(pages->GetTabControl()->GetItemRect(tab, &rect));
            UserInput::Click(pages->GetTabControl(), rect.CenterPoint());
            for (UINT b : before)
                ClickIn(sheet, b);
            ClickIn(sheet, id);
            UserInput::Key(VK_ESCAPE);
        });
    };
}

// A window on the way, answered by a key (a box by Return).
std::function<void(ModalScript&)> Return(UINT templateId, UINT key = VK_RETURN)
{
    return [templateId, key](ModalScript& script) { script.Expect(templateId).Key(key); };
}

// Two windows, the second over the first.
std::function<void(ModalScript&)> Then(std::function<void(ModalScript&)> first, std::function<void(ModalScript&)> second)
{
    return [first, second](ModalScript& script) {
        first(script);
        second(script);
    };
}

class FileDialogMouseTest : public MainWindowInput {
protected:
    void SetUp() override
    {
        MainWindowInput::SetUp();
        OpenSampleCopy(u"course.lxt");
        ASSERT_NE(Outline(), nullptr);
    }

    CTovrin1Doc& Course() { return *Outline()->GetDocument(); }

    std::function<void()> Menu(const char16_t* menu, const char16_t* item)
    {
        return [this, menu, item] { EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {menu, item})); };
    }

    // A key in the outline.
    std::function<void()> Key(UINT key)
    {
        return [this, key] {
            UserInput::Click(&Outline()->tree, CPoint(5, 5));
            UserInput::Key(key);
        };
    }

    // The node double-clicked in the outline: its editor opens.
    void OpenNode(const char* label)
    {
        COutlineTree& tree = Outline()->tree;
        ExpandAllNodes(tree, tree.GetRootItem());
        const HTREEITEM node = FindNode(tree, tree.GetRootItem(), label);
        ASSERT_NE(node, nullptr) << label;
        tree.EnsureVisible(node);
        CRect rect;
        ASSERT_TRUE(tree.GetItemRect(node, &rect, TRUE));
        UserInput::Click(&tree, rect.CenterPoint());
        UserInput::DoubleClick(&tree, rect.CenterPoint());
        PumpMessages();
    }

    // The page editor of `page`, its button `id` clicked, then the editor
    // closed.
    std::function<void()> PageButton(const char* page, UINT id)
    {
        return [this, page, id] {
            OpenNode(page);
            CWnd* editor = Course().p_pageDlg;
            ASSERT_NE(editor, nullptr);
            ClickIn(*editor, id);
            PumpMessages();
            if (Course().p_pageDlg)
                UserInput::CloseBox(Course().p_pageDlg);
            PumpMessages();
        };
    }

    // The node's own editor, opened by a double click in the outline; the
    // page editor it may leave open closed.
    std::function<void()> Node(const char* label)
    {
        return [this, label] {
            OpenNode(label);
            if (Course().p_pageDlg)
                UserInput::CloseBox(Course().p_pageDlg);
            PumpMessages();
        };
    }

};

TEST_F(FileDialogMouseTest, AClickChoosesAnEntryAndCancelEndsEveryFileDialog)
{
    // The picture button of a page's first row; the Look sheet's own back
    // button, and the check box that gives it a picture of its own.
    constexpr UINT kFirstRowPicture = 24450;
    constexpr UINT kBackButton = 14950;
    constexpr UINT kBackButtonCheck = 14870;
    const auto media = [](UINT button, std::initializer_list<UINT> before = {}) {
        return In(IDD_MEDIA, button, before);
    };
    const FileDialogRoute routes[] = {
        {"File > Open", ModalKind::FileDialog, {}, Menu(u"&File", u"&Open...")},
        {"a master course: browse", ModalKind::FileDialog, In(IDD_MASTER, IDC_MASTER_BROWSE),
         Menu(u"&File", u"Apply a &Master Course...")},
        {"a web page to import", ModalKind::FileDialog, In(IDD_HTML_IMPORT, IDC_HTML_BROWSE),
         Menu(u"&File", u"&Import a Web Page...")},
        {"the course's pictures", ModalKind::FileDialog, {}, Menu(u"&Course", u"&Pictures...")},
        {"the certificate's page", ModalKind::FileDialog, Then(In(IDD_CERTIFICATE, IDC_CERT_IMPORT_PAGE), Return(IDD_MSGBOX)),
         Menu(u"&Course", u"&Certificate...")},
        {"a style sheet to import", ModalKind::FileDialog, In(IDD_CSS, IDC_CSS_IMPORT, {IDC_CSS_MODE_PARTS}),
         Menu(u"&Look", u"&Style Sheet...")},
        {"Look > Graphics: a button's picture", ModalKind::FileDialog, InLookTab(0, kBackButton, {kBackButtonCheck}),
         Menu(u"&Look", u"&Graphics...")},
        {"Look > Graphics: numbered pictures", ModalKind::FileDialog, InLookTab(0, IDC_GRAPH_NUMBERED_FILES, {IDC_GRAPH_NUMBERED}),
         Menu(u"&Look", u"&Graphics...")},
        {"Look > Graphics: the second logo", ModalKind::FileDialog,
         Then(InLookTab(2, IDC_GRAPH_LOGO), media(IDC_MEDIA_FILE_BUTTON)), Menu(u"&Look", u"&Graphics...")},
        {"the output folder", ModalKind::FileDialog, {}, Key(VK_F9)},
        {"a row's picture", ModalKind::FileDialog, media(IDC_MEDIA_FILE_BUTTON),
         PageButton("2.1 Before you lift", kFirstRowPicture)},
        {"a row's sound", ModalKind::FileDialog, media(IDC_MEDIA_SOUND_BUTTON, {IDC_MEDIA_SOUND_CHECK}),
         PageButton("2.1 Before you lift", kFirstRowPicture)},
        {"the title page's picture", ModalKind::FileDialog,
         Then(In(IDD_TITLE_PAGE, IDC_TITLE_LOGO1), media(IDC_MEDIA_FILE_BUTTON)),
         Menu(u"&Course", u"&Title Page...")},
        {"a drill-down's roll-over picture", ModalKind::FileDialog, In(IDD_DRILL_DOWN, IDC_DD_ROLLOVER),
         Node("Team signals")},
        {"File > Save As", ModalKind::FileDialog, {}, Menu(u"&File", u"Save &As...")},
    };
    // The picture dialogs start in a folder of a picture and a sound; the
    // output folder dialog in the site folder beside the project, which
    // holds an earlier folder.
    CTovrin1Doc& course = Course();
    const CString site = ProjectSiteFolder(course.GetPathName());
    ASSERT_TRUE(CreateDirectory(site));
    ASSERT_TRUE(CreateDirectory(site + u"earlier"));
    course.szPictDir = site + u"earlier/";
    for (const char16_t* file : {u"box.png", u"disc.wav"})
        ASSERT_TRUE(CopyFile(course.szTempDir + file, course.szPictDir + file, FALSE)) << CString(file).ToUtf8();
    course.SetModifiedFlag(FALSE);
    for (const FileDialogRoute& route : routes) {
        SCOPED_TRACE(route.what);
        ModalScript script;
        if (route.outer)
            route.outer(script);
        script.Expect(route.kind).Live([] {
            const CString name = UserInput::ClickFirstFileDialogEntry();
            EXPECT_FALSE(name.IsEmpty()) << "the dialog lists nothing";
            EXPECT_TRUE(UserInput::FileDialogSelected(name)) << "the click chose no entry";
            EXPECT_TRUE(UserInput::ClickButton(u"Cancel"));
        });
        route.open();
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        for (const ModalScript::Record& run : script.Runs())
            if (run.kind == route.kind)
                EXPECT_EQ(run.result, IDCANCEL);
    }
}

} // namespace

// Every file dialog the program opens takes the mouse: the window system's
// own dialog comes up, a click on an entry of its list chooses it, and a
// click on Cancel ends it. A dialog opened from a dialog that waits (the
// media dialog over the page editor or the title page, a page of the Look
// sheet, the drill-down editor, the test and question editors, the lexicon
// editor over the spelling check) counts as much as one opened from the main
// window, with its added panel or without. Each is reached as the author
// reaches it: menus, keys, the outline and the buttons of the windows on the
// way.

#include "MainWindowInput.h"
#include "publish/FtpTestServer.h"
#include "appearance/MasterChoices.h"
#include "document/project/ProjectSideFiles.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cLastGen.h"
#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "support/EditorToolBar.h"
#include "ui/SpellTables.h"
#include "platform/window/PropertySheet.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/certificate.h"
#include "resources/dialogs/ftp.h"
#include "resources/dialogs/graphics.h"
#include "resources/dialogs/mediadialog.h"
#include "resources/dialogs/passes.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/reporting.h"
#include "resources/dialogs/spelling.h"
#include "resources/dialogs/stylesheets.h"
#include "resources/dialogs/testeditor.h"
#include "support/OutlineTreeKit.h"
#include "ui/FtpDlg.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

// The sample's first test question, as the outline shows it.
constexpr const char* kFirstQuestion = "1. Where should the load be while you lift it?";

// A way to a file dialog: `outer` answers the windows on the way (the one
// whose button opens the file dialog included), `open` starts it, `after`
// answers the windows that come up once it has ended.
struct FileDialogRoute {
    const char* what;
    ModalKind kind;
    std::function<void(ModalScript&)> outer;
    std::function<void()> open;
    std::function<void(ModalScript&)> after = {};
};

void ClickIn(CWnd& window, UINT id)
{
    CWnd* control = UserInput::ShownControl(window, id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    UserInput::ClickMiddle(control);
}

// What a person does in a window on the way.
using Step = std::function<void(CWnd&)>;

Step Click(UINT id)
{
    return [id](CWnd& window) { ClickIn(window, id); };
}

// The entry `index` of a drop-down list: a click opens it, arrows go to the
// entry, Return takes it.
Step Pick(UINT id, int index)
{
    return [id, index](CWnd& window) {
        auto* list = dynamic_cast<CComboBox*>(window.GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(list, nullptr) << "no list " << id;
        UserInput::Pick(*list, index);
        ASSERT_EQ(list->GetCurSel(), index) << "list " << id;
    };
}

// An editor left by its tool bar's Close.
void CloseEditor(CWnd& editor)
{
    ClickEditorClose(editor);
}

// The window `templateId` waits: the steps are done in order, then
// `leave` ends the window.
std::function<void(ModalScript&)> Steps(UINT templateId, std::vector<Step> steps,
                                        Step leave = [](CWnd&) { UserInput::Key(VK_ESCAPE); })
{
    return [templateId, steps, leave](ModalScript& script) {
        script.Expect(templateId).Do([steps, leave](CWnd& window) {
            for (const Step& step : steps)
                step(window);
            leave(window);
        });
    };
}

// The window `templateId` waits: its button `id` is clicked (after the
// `before` ones), then the window is left by Esc.
std::function<void(ModalScript&)> In(UINT templateId, UINT id, std::initializer_list<UINT> before = {})
{
    std::vector<Step> steps;
    for (UINT b : before)
        steps.push_back(Click(b));
    steps.push_back(Click(id));
    return Steps(templateId, steps);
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
    // The route's dialog comes up, takes a click on an entry, and ends by
    // a click on Cancel.
    void Sweep(const FileDialogRoute& route)
    {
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
        if (route.after)
            route.after(script);
        route.open();
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        for (const ModalScript::Record& run : script.Runs())
            if (run.kind == route.kind)
                EXPECT_EQ(run.result, IDCANCEL);
    }

    // The welcome box the program shows at its start: its Open's dialog
    // comes over it while it waits. The sample is then opened by File >
    // Open, its title page closed by Esc.
    void SetUp() override
    {
        MainWindowInput::SetUp();
        Sweep({"the welcome box's Open", ModalKind::FileDialog,
               Steps(StartDlg::kTemplate, {}, Click(IDC_STARTUP_OPEN)), [] { PumpMessages(); }});
        const CString project = CopySample(u"course.lxt");
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        ASSERT_EQ(script.Pending(), 0u);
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

    // The server's address and login typed into the publishing dialog.
    static Step Login(const FtpTestServer& server)
    {
        CString site;
        site.Format(u"127.0.0.1:%d", server.Port());
        return [site](CWnd& dialog) {
            TypeInto(dialog, IDC_FTP_SITE, site);
            TypeInto(dialog, IDC_FTP_USER, u"author");
            TypeInto(dialog, IDC_FTP_PASSWORD, u"pa55-word");
        };
    }

    // A folder at the top of the server's tree, clicked.
    static Step RemoteFolder(const CString& name)
    {
        return [name](CWnd& dialog) {
            CTreeCtrl* tree = static_cast<FtpDlg&>(dialog).RemoteTree();
            const HTREEITEM item = FtpDlg::Child(tree, tree->GetRootItem(), name);
            ASSERT_NE(item, nullptr) << name.ToUtf8();
            CRect rect;
            ASSERT_TRUE(tree->GetItemRect(item, &rect, TRUE));
            UserInput::Click(tree, rect.CenterPoint());
        };
    }

    // The whole course's spelling check, stopped at its misspelling: the
    // spelling dialog's Dictionaries button opens the lexicon editor. The
    // lexicon folder, found once the check is up, holds a word list and a
    // lexicon.
    static std::function<void(ModalScript&)> Spelling()
    {
        const Step lexiconFiles = [](CWnd&) {
            ASSERT_FALSE(szLexDir.IsEmpty());
            for (const char16_t* file : {u"words.txt", u"mine.tlx"})
                ASSERT_TRUE(std::ofstream((szLexDir + file).ToUtf8()) << "word\n") << CString(file).ToUtf8();
        };
        return Then(Steps(IDD_COURSE_RANGE, {Click(IDC_RANGE_ALL)}, Click(IDOK)),
                    Steps(IDD_SPELL_CHECK, {lexiconFiles, Click(IDC_SPELL_DICTIONARIES)}));
    }

    // The box that ends the stopped check.
    static std::function<void(ModalScript&)> SpellingEnd() { return Return(IDD_MSGBOX); }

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
    // The drag-to-picture kind in the question editor's Kind list.
    constexpr int kDragToPicture = 10;
    // The folder masters are saved in holds an earlier one.
    const Step earlierMaster = [](CWnd&) {
        const CString folder = MasterList::SaveFolder();
        ASSERT_FALSE(folder.IsEmpty());
        ASSERT_TRUE(IsFolder(folder) || CreateDirectory(folder));
        ASSERT_TRUE(std::ofstream((folder + u"earlier.lxf").ToUtf8()) << "master\n");
    };
    const auto media = [](UINT button, std::initializer_list<UINT> before = {}) {
        return In(IDD_MEDIA, button, before);
    };
    // The course keeps its tests' results on its own test server, here one
    // on this machine whose folder holds the server's folder; the course
    // was generated before into its site folder, which holds the results
    // fetched before.
    const CString remote = folder(u"remote/");
    ASSERT_TRUE(CreateDirectory(remote) && CreateDirectory(remote + u"www"));
    FtpTestServer server({.root = remote});
    ASSERT_NE(server.Port(), 0);
    {
        ModalScript script;
        script.Expect(IDD_REPORTING).Do([](CWnd& dialog) {
            auto* targets = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_REP_CHOICE));
            Pick(IDC_REP_CHOICE, targets->FindString(-1, u"The course's own test server"))(dialog);
            ClickIn(dialog, IDOK);
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Tests", u"&Reporting..."}));
        PumpMessages();
        ASSERT_EQ(script.Pending(), 0u);
    }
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
        {"Save as Master Course", ModalKind::FileDialog, Steps(IDD_MASTER, {earlierMaster, Click(IDOK)}),
         Menu(u"&File", u"Save as Master Cou&rse...")},
        {"a master course's first picture", ModalKind::FileDialog, In(IDD_MASTER, IDC_MASTER_CHOOSE1),
         Menu(u"&File", u"Save as Master Cou&rse...")},
        {"a row's sound list: Add", ModalKind::FileDialog,
         Then(Steps(IDD_MEDIA, {Pick(IDC_MEDIA_KIND, FIG_APPLET), Click(IDC_MEDIA_OTHER_FILES)}),
              In(IDD_MEDIA_FILES, IDC_MEDIA_FILES_ADD)),
         PageButton("2.1 Before you lift", kFirstRowPicture)},
        {"a test's picture", ModalKind::FileDialog,
         Then(Steps(IDD_TEST_QUESTION, {}, CloseEditor),
              Steps(IDD_TEST_EDITOR, {Click(IDC_TST_PICTURE_LINK), Click(IDC_TST_LINK_PICTURE)}, CloseEditor)),
         Node(kFirstQuestion)},
        {"a drag-to-picture question's picture", ModalKind::FileDialog,
         Steps(IDD_TEST_QUESTION, {Pick(IDC_TSQ_KIND, kDragToPicture), Click(IDC_TSQ_FRAME_PICTURE)}, CloseEditor),
         Node(kFirstQuestion), Steps(IDD_TEST_EDITOR, {}, CloseEditor)},
        {"a drag-to-picture question's background", ModalKind::FileDialog,
         Steps(IDD_TEST_QUESTION, {Pick(IDC_TSQ_KIND, kDragToPicture), Click(IDC_TSQ_PICTURE)}, CloseEditor),
         Node(kFirstQuestion), Steps(IDD_TEST_EDITOR, {}, CloseEditor)},
        {"the test server's results", ModalKind::FolderDialog,
         Steps(IDD_FTP, {Login(server), Click(IDC_FTP_CONNECT), RemoteFolder(u"www"), Click(IDC_FTP_DOWNLOAD)},
               Click(IDC_FTP_CLOSE)),
         Menu(u"&Publish", u"Publish the &Test Server...")},
        {"the lexicons: a word list to import", ModalKind::FileDialog,
         Then(Spelling(), In(IDD_LEXICON_EDITOR, IDC_LEX_IMPORT)), Menu(u"&Edit", u"Spell&ing..."), SpellingEnd()},
        {"the lexicons: a word list to export", ModalKind::FileDialog,
         Then(Spelling(), In(IDD_LEXICON_EDITOR, IDC_LEX_EXPORT)), Menu(u"&Edit", u"Spell&ing..."), SpellingEnd()},
        {"the lexicons: a lexicon to open", ModalKind::FileDialog,
         Then(Spelling(), In(IDD_LEXICON_EDITOR, IDC_LEX_OPEN)), Menu(u"&Edit", u"Spell&ing..."), SpellingEnd()},
        {"the lexicons: a new lexicon's place", ModalKind::FileDialog,
         Then(Spelling(), Then(In(IDD_LEXICON_EDITOR, IDC_LEX_NEW), In(IDD_NEW_LEXICON, IDC_NEW_LEX_BROWSE))),
         Menu(u"&Edit", u"Spell&ing..."), SpellingEnd()},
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
    // A misspelling stops the spelling check, so that its dialog (and the
    // lexicon editor behind its Dictionaries button) is up.
    bool planted = false;
    for (POSITION pos = course.lstElem.GetHeadPosition(); pos && !planted;) {
        auto* elem = static_cast<cElem*>(course.lstElem.GetNext(pos));
        if (elem->GetType() == BULLET && static_cast<cBullet*>(elem)->szText.Find(u"Lifting when tired") == 0)
            planted = static_cast<cBullet*>(elem)->szText.Replace(u"tired", u"tierd") == 1;
    }
    ASSERT_TRUE(planted);
    course.FindOrMakeLastGen();
    course.p_lastGen->szFolder = site;
    ASSERT_TRUE(CreateDirectory(site + u"test") && CreateDirectory(site + u"test/earlier"));
    course.SetModifiedFlag(FALSE);
    for (const FileDialogRoute& route : routes)
        Sweep(route);
}

} // namespace

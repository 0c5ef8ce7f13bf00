// Windows owned by the main window, used as a person uses them: a modal box
// keeps the main window behind it and out of reach until it is answered, and
// closing a modeless window gives the keyboard back to the main window. The
// clicks and keys go to the toolkit's windows, where the window system would
// deliver them, so the toolkit's own modal blocking and focus are what is
// tested.

#include "platform/window/Dialog.h"
#include "platform/window/FileDialog.h"
#include "platform/window/FolderBrowser.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WinApp.h"
#include "platform/window/WndImpl.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr UINT kMainTemplate = 9201;
constexpr UINT kBoxTemplate = 9202;
constexpr UINT kEditorTemplate = 9203;
constexpr UINT kMainAct = 1001;
constexpr UINT kField = 1002;
constexpr UINT kClose = 1003;

DialogItemTemplate RowItem(const char16_t* cls, const char16_t* text, int id, DWORD style, int y)
{
    DialogItemTemplate i;
    i.className = cls;
    i.text = text;
    i.id = id;
    i.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    i.x = 10;
    i.y = y;
    i.cx = 80;
    i.cy = 14;
    return i;
}

DialogTemplate Window(UINT id, const char16_t* caption, std::vector<DialogItemTemplate> items)
{
    DialogTemplate t;
    t.id = id;
    t.cx = 160;
    t.cy = 80;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = caption;
    t.items = std::move(items);
    return t;
}

// The main window: a field to type in and a button that counts its clicks.
class MainDlg : public CDialog {
public:
    int acted = 0;
    void OnAct() { ++acted; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainDlg, CDialog)
    ON_BN_CLICKED(kMainAct, OnAct)
END_MESSAGE_MAP()

// A modeless editor that its own Close button destroys.
class EditorDlg : public CDialog {
public:
    void OnClose() { DestroyWindow(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EditorDlg, CDialog)
    ON_BN_CLICKED(kClose, OnClose)
END_MESSAGE_MAP()

QWidget* WidgetOf(CWnd* wnd) { return wnd->GetImpl()->backend->Widget(); }

// A press and release of the left button at the control's centre, given to
// its top-level window as the window system gives it.
void ClickAtCentre(CWnd* control)
{
    QWidget* widget = WidgetOf(control);
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPointF at = widget->mapTo(widget->window(), widget->rect().center());
    const QPointF global = widget->mapToGlobal(widget->rect().center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }
}

// A letter typed on the keyboard: it goes to the window that has the
// keyboard, or nowhere.
void Type(char16_t letter)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return;
    const QString text(QChar(static_cast<char16_t>(letter)));
    const int key = Qt::Key_A + (letter - u'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &release);
}

class OwnedWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(main.CreateIndirect(Window(kMainTemplate, u"Course",
                                               {RowItem(u"EDIT", u"", kField, ES_AUTOHSCROLL, 10),
                                                RowItem(u"BUTTON", u"Act", kMainAct, BS_PUSHBUTTON, 30)}),
                                        nullptr));
        main.ShowWindow(SW_SHOW);
        app.m_pMainWnd = &main;
        QApplication::processEvents();
    }
    void TearDown() override { app.m_pMainWnd = nullptr; }

    CWinApp app{u"Owned Windows Test"};
    MainDlg main;
};

// The box of a command run from the main window names no parent: the main
// window owns it all the same, and a click on the main window while the box
// waits reaches nothing; once the box is answered the main window is usable.
TEST_F(OwnedWindows, AModalBoxStaysInFrontOfTheMainWindowWhichTakesNoInputMeanwhile)
{
    ModalScript script;
    const QWindow* ownerSeen = nullptr;
    int actedMeanwhile = -1;
    script.Expect(kBoxTemplate).Do([&](CWnd& box) {
        ownerSeen = WidgetOf(&box)->windowHandle()->transientParent();
        ClickAtCentre(main.GetDlgItem(kMainAct));
        actedMeanwhile = main.acted;
    }).Press(IDOK);
    CDialog box;
    box.InitModalIndirect(Window(kBoxTemplate, u"View the site now?",
                                 {RowItem(u"BUTTON", u"OK", IDOK, BS_DEFPUSHBUTTON, 10)}));
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_EQ(ownerSeen, WidgetOf(&main)->windowHandle());
    EXPECT_EQ(actedMeanwhile, 0);
    ClickAtCentre(main.GetDlgItem(kMainAct));
    EXPECT_EQ(main.acted, 1);
}

// A box raised while the person works in another window (here a box that
// waits itself, as a file dialog or an editor would) names no parent: the
// window in use owns it, so it comes up in front of that window instead of
// in front of the main window and behind the one in use.
TEST_F(OwnedWindows, ABoxWithoutParentIsOwnedByTheWindowInUse)
{
    constexpr UINT kInnerTemplate = 9204;
    ModalScript script;
    const QWindow* innerOwner = nullptr;
    QWindow* outerWindow = nullptr;
    script.Expect(kBoxTemplate).Do([&](CWnd& outer) {
        outerWindow = WidgetOf(&outer)->windowHandle();
        // The window system activates a box as it comes up.
        WidgetOf(&outer)->activateWindow();
        QApplication::processEvents();
        ClickAtCentre(outer.GetDlgItem(kField));
        CDialog inner;
        inner.InitModalIndirect(Window(kInnerTemplate, u"No LMS named", {RowItem(u"BUTTON", u"OK", IDOK, BS_DEFPUSHBUTTON, 10)}));
        inner.DoModal();
    }).Press(IDOK);
    script.Expect(kInnerTemplate).Do([&](CWnd& inner) {
        innerOwner = WidgetOf(&inner)->windowHandle()->transientParent();
    }).Press(IDOK);
    CDialog outer;
    outer.InitModalIndirect(Window(kBoxTemplate, u"Choose the folder",
                                   {RowItem(u"EDIT", u"", kField, ES_AUTOHSCROLL, 10),
                                    RowItem(u"BUTTON", u"OK", IDOK, BS_DEFPUSHBUTTON, 30)}));
    EXPECT_EQ(outer.DoModal(), IDOK);
    ASSERT_NE(outerWindow, nullptr);
    EXPECT_EQ(innerOwner, outerWindow);
}

// The same over a toolkit dialog that is no window of the layer's (the file
// dialog): the box comes up in front of it.
TEST_F(OwnedWindows, ABoxRaisedOverAToolkitDialogStaysInFrontOfIt)
{
    QDialog fileDialog;
    fileDialog.setWindowModality(Qt::ApplicationModal);
    fileDialog.show();
    fileDialog.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &fileDialog);
    ModalScript script;
    const QWindow* owner = nullptr;
    script.Expect(kBoxTemplate).Do([&](CWnd& box) { owner = WidgetOf(&box)->windowHandle()->transientParent(); }).Press(IDOK);
    CDialog box;
    box.InitModalIndirect(Window(kBoxTemplate, u"No LMS named", {RowItem(u"BUTTON", u"OK", IDOK, BS_DEFPUSHBUTTON, 10)}));
    EXPECT_EQ(box.DoModal(), IDOK);
    EXPECT_EQ(owner, fileDialog.windowHandle());
}

// A box raised at once after the program made another window the active
// one, before the window system answered (it answers late, or never): the
// end of a check over an editor as the check's dialog goes, a box raised as
// a file or folder dialog over an editor goes, a box an editor raises as it
// is first drawn. The box stands over the window the program
// made active, and once it is answered that window is the active one, not
// the main window behind it.
TEST_F(OwnedWindows, ABoxRaisedBeforeTheWindowSystemAnswersStandsOverTheWindowMadeActive)
{
    constexpr UINT kCheckTemplate = 9205;
    const struct {
        const char* what;
        bool workedIn;                          // the editor shown and its field clicked first
        std::function<void(EditorDlg&)> then;  // no event is delivered after it
    } cases[] = {
        {"a dialog over the editor ended", true,
         [](EditorDlg& editor) {
             ModalScript script;
             script.Expect(kCheckTemplate).Do([](CWnd& check) {
                 // The person works in the dialog: the window system made it active.
                 WidgetOf(&check)->activateWindow();
                 QApplication::processEvents();
             }).Press(IDCANCEL);
             CDialog check;
             check.InitModalIndirect(Window(kCheckTemplate, u"Spelling",
                                            {RowItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON, 10)}),
                                     &editor);
             check.DoModal();
         }},
        {"the editor just shown", false, [](EditorDlg& editor) { editor.ShowWindow(SW_SHOW); }},
        {"a file dialog over the editor cancelled", true,
         [](EditorDlg& editor) {
             ModalScript script;
             script.Expect(ModalKind::FileDialog).Live([] { EXPECT_TRUE(UserInput::ClickButton(u"Cancel")); });
             CFileDialog files(TRUE, nullptr, nullptr, 0, nullptr, &editor);
             EXPECT_EQ(files.DoModal(), IDCANCEL);
         }},
        {"a folder browser over the editor cancelled", true,
         [](EditorDlg& editor) {
             ModalScript script;
             script.Expect(ModalKind::FolderDialog).Live([] { EXPECT_TRUE(UserInput::ClickButton(u"Cancel")); });
             BROWSEINFO info{};
             info.hwndOwner = &editor;
             info.lpszTitle = u"Folder";
             CString folder;
             EXPECT_FALSE(SHBrowseForFolder(info, folder));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClickAtCentre(main.GetDlgItem(kField));
        EditorDlg editor;
        ASSERT_TRUE(editor.CreateIndirect(Window(kEditorTemplate, u"Glossary",
                                                 {RowItem(u"EDIT", u"", kField, ES_AUTOHSCROLL, 10),
                                                  RowItem(u"BUTTON", u"Close", kClose, BS_PUSHBUTTON, 30)}),
                                          &main));
        if (c.workedIn) {
            editor.ShowWindow(SW_SHOW);
            QApplication::processEvents();
            ClickAtCentre(editor.GetDlgItem(kField));
        }
        ModalScript script;
        const QWindow* owner = nullptr;
        script.Expect(kBoxTemplate).Do([&](CWnd& box) {
            owner = WidgetOf(&box)->windowHandle()->transientParent();
            // The window system makes the box active as the person answers it.
            WidgetOf(&box)->activateWindow();
            QApplication::processEvents();
        }).Press(IDOK);
        c.then(editor);
        CDialog box;
        box.InitModalIndirect(Window(kBoxTemplate, u"The spelling check is complete.",
                                     {RowItem(u"BUTTON", u"OK", IDOK, BS_DEFPUSHBUTTON, 10)}));
        EXPECT_EQ(box.DoModal(), IDOK);
        QApplication::processEvents();
        EXPECT_EQ(owner, WidgetOf(&editor)->windowHandle()) << "the box stands over the main window";
        EXPECT_EQ(QApplication::activeWindow(), WidgetOf(&editor)) << "the editor is not the active window";
        editor.DestroyWindow();
        QApplication::processEvents();
    }
}

// An editor closed with its own button leaves the keyboard with the main
// window's field that had it, so the next key typed lands there.
TEST_F(OwnedWindows, ClosingAModelessEditorGivesTheKeyboardBackToTheMainWindow)
{
    ClickAtCentre(main.GetDlgItem(kField));
    ASSERT_EQ(CWnd::GetFocus(), main.GetDlgItem(kField));
    EditorDlg editor;
    ASSERT_TRUE(editor.CreateIndirect(Window(kEditorTemplate, u"Title Page",
                                             {RowItem(u"EDIT", u"", kField, ES_AUTOHSCROLL, 10),
                                              RowItem(u"BUTTON", u"Close", kClose, BS_PUSHBUTTON, 30)}),
                                      &main));
    editor.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    ClickAtCentre(editor.GetDlgItem(kField));
    ASSERT_EQ(CWnd::GetFocus(), editor.GetDlgItem(kField));
    ClickAtCentre(editor.GetDlgItem(kClose));
    ASSERT_FALSE(editor.m_hWnd);
    QApplication::processEvents();
    EXPECT_EQ(CWnd::GetFocus(), main.GetDlgItem(kField));
    Type(u's');
    CString typed;
    main.GetDlgItemText(kField, typed);
    EXPECT_EQ(typed, u"s");
}

} // namespace

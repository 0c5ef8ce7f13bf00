// The file widget lists a file or folder whose name is not UTF-8, which the
// toolkit's own listing drops: it shows with a replacement character and
// the type a like entry shows, a click, a double-click, the keys or its
// typed name choose or enter it, and OK hands back the name's own bytes,
// also where two such names show alike and for what lies inside such a
// folder.

#include "platform/window/FileDialogDiskNames.h"
#include "platform/window/FolderMode.h"
#include "platform/window/MessageLoop.h"

#include "platform/core/NativePath.h"
#include "platform/window/QtText.h"
#include "platform/window/WndImpl.h"
#include "support/TestFolder.h"
#include "support/platform/UserInput.h"
#include "support/platform/WidgetInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The widget as the program's file dialog runs it: OK asks the listing
// before the widget's own check.
class Widget : public QFileDialog {
public:
    std::unique_ptr<FileDialogDiskNames> names;
    bool folders = false;   // the folder chooser: OK takes the folder named
    void accept() override
    {
        if (folders) {
            QDialog::accept();
            return;
        }
        if (names->EnterChosenFolder())
            return;
        if (!names->TakeOk())
            QFileDialog::accept();
    }
};

const QString kShown = QStringLiteral("caf\uFFFD.lxt");

QString FolderPathOf(const QString& path) { return path.left(path.lastIndexOf(u'/')); }

class FileDialogDiskNamesTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        folder.WriteFile(u"courses/a.lxt", "course");
        folder.WriteFile(PathFromNative("courses/caf\xe8.lxt"), "e8");
        folder.WriteFile(PathFromNative("courses/caf\xe9.lxt"), "e9");
        folder.WriteFile(PathFromNative("courses/r\xe9sum\xe9.txt"), "text");
    }

    // The widget shown on the folder, as the program shows it to open a
    // file or to save one, once it lists `rows` entries.
    void Show(int rows = 3, QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen)
    {
        EnsureToolkit();
        widget = std::make_unique<Widget>();
        widget->setOption(QFileDialog::DontUseNativeDialog, true);
        widget->setAcceptMode(mode);
        widget->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        widget->setNameFilters({QStringLiteral("Courses (*.lxt)"), QStringLiteral("All files (*)")});
        widget->setDirectory(ToQString(Courses()));
        widget->names = std::make_unique<FileDialogDiskNames>(*widget);
        widget->show();
        widget->activateWindow();
        ASSERT_TRUE(UserInput::WaitFor([this] { return widget->isActiveWindow(); }));
        // The widget's own row comes once its listing has run; the added
        // ones follow it.
        ASSERT_TRUE(UserInput::WaitFor([this, rows] { return Rows() == rows; })) << Rows();
    }

    CString Courses() { return folder(u"courses/"); }
    // The list as the widget shows it: names only, or in details.
    QAbstractItemView* List()
    {
        auto* names = widget->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        return names && names->isVisible() ? names : widget->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    }
    QLineEdit* Name() { return widget->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QPushButton* Open()
    {
        return widget->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
    }
    int Rows() { return List()->model()->rowCount(List()->rootIndex()); }
    // The row of the file at `native` in the folder.
    QModelIndex Row(const std::string& native)
    {
        const QString path = ToQString(PathFromNative(NativePath(Courses()) + native));
        for (int r = 0; r < Rows(); ++r) {
            const QModelIndex row = List()->model()->index(r, 0, List()->rootIndex());
            if (row.data(QFileSystemModel::FilePathRole).toString() == path)
                return row;
        }
        return {};
    }
    // The row shown as `name` in the folder the list shows, once listed.
    QModelIndex Named(const QString& name)
    {
        QModelIndex found;
        UserInput::WaitFor([&] {
            for (int r = 0; r < Rows() && !found.isValid(); ++r) {
                const QModelIndex row = List()->model()->index(r, 0, List()->rootIndex());
                if (row.data().toString() == name)
                    found = row;
            }
            return found.isValid();
        });
        return found;
    }
    void DoubleClickNamed(const QString& name)
    {
        const QModelIndex row = Named(name);
        ASSERT_TRUE(row.isValid()) << name.toStdString();
        UserInput::DoubleClick(List()->viewport(), Middle(row));
    }
    void ClickButton(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        UserInput::Click(button, POINT{button->width() / 2, button->height() / 2});
    }
    POINT Middle(const QModelIndex& row) { return Middle(List(), row); }
    static POINT Middle(QAbstractItemView* view, const QModelIndex& row)
    {
        const QPoint at = view->visualRect(row).center();
        return POINT{at.x(), at.y()};
    }
    void ClickRow(const std::string& native) { UserInput::Click(List()->viewport(), Middle(Row(native))); }
    // The files the dialog handed back once it closed with OK.
    std::vector<std::string> Taken()
    {
        std::vector<std::string> out;
        if (widget->isVisible() || widget->result() != QDialog::Accepted)
            return out;
        if (widget->folders)
            return {NativePath(CString(ChosenFolder(*widget).toStdU16String()))};
        for (const QString& path : widget->names->Chosen())
            out.push_back(NativePath(CString(path.toStdU16String())));
        return out;
    }

    std::unique_ptr<Widget> widget;
};

TEST_F(FileDialogDiskNamesTest, AFileNamedInAnotherEncodingIsChosenAndHandedBackAsItsBytes)
{
    struct Case {
        const char* what;
        std::function<void()> choose;
        std::string taken;
    };
    const Case cases[] = {
        {"a click, then Open",
         [this] {
             ClickRow("caf\xe9.lxt");
             EXPECT_EQ(Name()->text(), kShown);
             ASSERT_TRUE(Open()->isEnabled());
             UserInput::Click(Open(), POINT{Open()->width() / 2, Open()->height() / 2});
         },
         "caf\xe9.lxt"},
        {"a click on the other name shown alike, then Return",
         [this] {
             ClickRow("caf\xe8.lxt");
             EXPECT_EQ(Name()->text(), kShown);
             UserInput::Key(VK_RETURN);
         },
         "caf\xe8.lxt"},
        {"the names-only list: a click, then Return",
         [this] {
             auto* names = widget->findChild<QAbstractButton*>(QStringLiteral("listModeButton"));
             ASSERT_NE(names, nullptr);
             UserInput::Click(names, POINT{names->width() / 2, names->height() / 2});
             ASSERT_EQ(List()->objectName(), QStringLiteral("listView"));
             ClickRow("caf\xe9.lxt");
             EXPECT_EQ(Name()->text(), kShown);
             UserInput::Key(VK_RETURN);
         },
         "caf\xe9.lxt"},
        {"a double-click", [this] { UserInput::DoubleClick(List()->viewport(), Middle(Row("caf\xe9.lxt"))); },
         "caf\xe9.lxt"},
        {"the keys alone",
         [this] {
             ClickRow("a.lxt");
             UserInput::Key(VK_DOWN);
             UserInput::Key(VK_DOWN);
             EXPECT_EQ(List()->currentIndex(), Row("caf\xe9.lxt"));
             EXPECT_EQ(Name()->text(), kShown);
             UserInput::Key(VK_RETURN);
         },
         "caf\xe9.lxt"},
        {"another type picked, the shown name typed",
         [this] {
             EXPECT_FALSE(Row("r\xe9sum\xe9.txt").isValid()) << "not a course";
             UserInput::Click(widget->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")), POINT{10, 10});
             UserInput::Key(VK_DOWN);
             UserInput::Key(VK_RETURN);
             ASSERT_TRUE(UserInput::WaitFor([this] { return Row("r\xe9sum\xe9.txt").isValid(); }));
             UserInput::Click(Name(), POINT{10, 10});
             UserInput::Type(CString(u"r\uFFFDsum\uFFFD.txt"));
             UserInput::Key(VK_RETURN);
         },
         "r\xe9sum\xe9.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show();
        ASSERT_FALSE(HasFatalFailure());
        c.choose();
        ASSERT_TRUE(UserInput::WaitFor([this] { return !widget->isVisible(); }));
        EXPECT_EQ(Taken(), std::vector<std::string>{NativePath(Courses()) + c.taken});
        widget.reset();
    }
}

// A folder named in another encoding is listed after the widget's own
// rows and entered by a double-click, by Return on its row or on its typed
// name; what is inside it, a folder like it included, is chosen as any
// file is and handed back under the folder's own bytes, to open or to save.
// Up leads back to the folder above.
TEST_F(FileDialogDiskNamesTest, AFolderNamedInAnotherEncodingIsEnteredAndWhatItHoldsHandedBackAsItsBytes)
{
    folder.WriteFile(PathFromNative("courses/d\xe9p\xf4t/inside.lxt"), "course");
    folder.WriteFile(PathFromNative("courses/d\xe9p\xf4t/n\xe9st/deep.lxt"), "course");
    const QString shown = QStringLiteral("d\uFFFDp\uFFFDt");
    const QString nested = QStringLiteral("n\uFFFDst");
    struct Case {
        const char* what;
        QFileDialog::AcceptMode mode;
        std::function<void()> choose;
        std::string taken;
    };
    const Case cases[] = {
        {"a double-click on the folder, then on the course inside", QFileDialog::AcceptOpen,
         [&] {
             DoubleClickNamed(shown);
             DoubleClickNamed(QStringLiteral("inside.lxt"));
         },
         "d\xe9p\xf4t/inside.lxt"},
        {"the keys: the folder's row, Return, the course's row, Return", QFileDialog::AcceptOpen,
         [&] {
             ClickRow("a.lxt");
             UserInput::Key(VK_DOWN);
             ASSERT_EQ(List()->currentIndex(), Named(shown));
             UserInput::Key(VK_RETURN);
             ASSERT_TRUE(Named(QStringLiteral("inside.lxt")).isValid());
             UserInput::Key(VK_DOWN);
             ASSERT_EQ(List()->currentIndex(), Named(QStringLiteral("inside.lxt")));
             UserInput::Key(VK_RETURN);
         },
         "d\xe9p\xf4t/inside.lxt"},
        {"the names typed, each with Return", QFileDialog::AcceptOpen,
         [&] {
             UserInput::Click(Name(), POINT{10, 10});
             UserInput::Type(CString(shown.toStdU16String()));
             UserInput::Key(VK_RETURN);
             ASSERT_TRUE(Named(QStringLiteral("inside.lxt")).isValid());
             EXPECT_EQ(Name()->text(), QString());
             UserInput::Type(u"inside.lxt");
             UserInput::Key(VK_RETURN);
         },
         "d\xe9p\xf4t/inside.lxt"},
        {"a folder like it inside it", QFileDialog::AcceptOpen,
         [&] {
             DoubleClickNamed(shown);
             DoubleClickNamed(nested);
             DoubleClickNamed(QStringLiteral("deep.lxt"));
         },
         "d\xe9p\xf4t/n\xe9st/deep.lxt"},
        {"Up, then a course beside the folder", QFileDialog::AcceptOpen,
         [&] {
             DoubleClickNamed(shown);
             ASSERT_TRUE(Named(QStringLiteral("inside.lxt")).isValid());
             ClickButton(widget->findChild<QAbstractButton*>(QStringLiteral("toParentButton")));
             DoubleClickNamed(QStringLiteral("a.lxt"));
         },
         "a.lxt"},
        {"a save: into the folder, a new name typed", QFileDialog::AcceptSave,
         [&] {
             DoubleClickNamed(shown);
             ASSERT_TRUE(Named(QStringLiteral("inside.lxt")).isValid());
             UserInput::Click(Name(), POINT{10, 10});
             UserInput::Type(u"saved.lxt");
             UserInput::Key(VK_RETURN);
         },
         "d\xe9p\xf4t/saved.lxt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(4, c.mode);
        ASSERT_FALSE(HasFatalFailure());
        c.choose();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(UserInput::WaitFor([this] { return !widget->isVisible(); }));
        EXPECT_EQ(Taken(), std::vector<std::string>{NativePath(Courses()) + c.taken});
        widget.reset();
    }
}

// Inside such a folder "Look in" names it readable, never by the way the
// widget was led there, and the widget's next run starts in a folder it
// can show.
TEST_F(FileDialogDiskNamesTest, AFolderNamedInAnotherEncodingIsNamedReadableWhereTheWidgetNamesItsFolder)
{
    folder.WriteFile(PathFromNative("courses/d\xe9p\xf4t/inside.lxt"), "course");
    Show(4);
    ASSERT_FALSE(HasFatalFailure());
    DoubleClickNamed(QStringLiteral("d\uFFFDp\uFFFDt"));
    ASSERT_TRUE(Named(QStringLiteral("inside.lxt")).isValid());
    auto* lookIn = widget->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->currentText(), ToQString(PathForDisplay(Courses())) + QStringLiteral("d\uFFFDp\uFFFDt"));
    EXPECT_EQ(widget->names->Carried(widget->directory().absolutePath()),
              ToQString(PathFromNative(NativePath(Courses()) + "d\xe9p\xf4t")));
    // Its list names the folders above it, and a click on one goes there.
    ASSERT_TRUE(UserInput::OpenList(lookIn));
    QStringList places;
    for (int row = 0; row < lookIn->count(); ++row)
        places << lookIn->itemText(row);
    const QString above = ToQString(PathForDisplay(Courses())).chopped(1);
    EXPECT_EQ(places.mid(0, 3), (QStringList{above + QStringLiteral("/d\uFFFDp\uFFFDt"), above, FolderPathOf(above)}))
        << places.join(u'|').toStdString();
    const int row = static_cast<int>(places.indexOf(above));
    ASSERT_GE(row, 0);
    UserInput::Click(lookIn->view()->viewport(), Middle(lookIn->view(), lookIn->model()->index(row, 0)));
    EXPECT_TRUE(Named(QStringLiteral("a.lxt")).isValid()) << "not back above the folder";
    widget.reset();
    QFileDialog next;
    EXPECT_EQ(next.directory().absolutePath() + u'/', ToQString(Courses()));
}

// An added row's type reads as the widget's own row for a like entry.
TEST_F(FileDialogDiskNamesTest, AnAddedRowShowsTheTypeOfALikeEntry)
{
    folder.WriteFile(PathFromNative("courses/d\xe9p\xf4t/inside.lxt"), "course");
    folder.WriteFile(u"courses/plain/inside.lxt", "course");
    Show(5);
    ASSERT_FALSE(HasFatalFailure());
    const auto type = [this](const std::string& native) { return Row(native).siblingAtColumn(2).data().toString(); };
    EXPECT_EQ(type("caf\xe9.lxt"), type("a.lxt"));
    EXPECT_EQ(type("d\xe9p\xf4t"), type("plain"));
    EXPECT_NE(type("d\xe9p\xf4t"), type("a.lxt"));
}

// The folder chooser lists such a folder too, starts in one, enters one by
// a double-click, and OK takes the folder its name box names, readable
// there, as the folder's own bytes.
TEST_F(FileDialogDiskNamesTest, TheFolderChooserTakesAFolderNamedInAnotherEncodingAsItsBytes)
{
    folder.WriteFile(PathFromNative("courses/d\xe9p\xf4t/n\xe9st/deep.lxt"), "course");
    const std::string depot = NativePath(Courses()) + "d\xe9p\xf4t";
    const struct {
        const char* what;
        std::string start;
        std::function<void()> choose;
        std::string taken;
    } cases[] = {
        {"a click on the folder", NativePath(Courses()),
         [&] {
             UserInput::Click(List()->viewport(), Middle(Named(QStringLiteral("d\uFFFDp\uFFFDt"))));
             EXPECT_EQ(Name()->text(), QStringLiteral("d\uFFFDp\uFFFDt"));
         },
         depot},
        {"the folder entered, and one like it inside", NativePath(Courses()),
         [&] {
             DoubleClickNamed(QStringLiteral("d\uFFFDp\uFFFDt"));
             DoubleClickNamed(QStringLiteral("n\uFFFDst"));
             ASSERT_TRUE(UserInput::WaitFor([this] { return Name()->text().endsWith(QStringLiteral("/n\uFFFDst")); }));
             EXPECT_EQ(Name()->text(), ToQString(PathForDisplay(PathFromNative(depot + "/n\xe9st"))));
         },
         depot + "/n\xe9st"},
        {"started in the folder", depot,
         [&] { EXPECT_EQ(Name()->text(), ToQString(PathForDisplay(PathFromNative(depot)))); }, depot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EnsureToolkit();
        widget = std::make_unique<Widget>();
        widget->folders = true;
        widget->setOption(QFileDialog::DontUseNativeDialog, true);
        SetUpFolderMode(*widget);
        widget->setDirectory(ToQString(Courses()));
        widget->names = std::make_unique<FileDialogDiskNames>(*widget);
        ShowFolder(*widget, ToQString(PathFromNative(c.start)));
        widget->show();
        widget->activateWindow();
        ASSERT_TRUE(UserInput::WaitFor([this] { return widget->isActiveWindow(); }));
        c.choose();
        ASSERT_FALSE(HasFatalFailure());
        ClickButton(Open());
        ASSERT_TRUE(UserInput::WaitFor([this] { return !widget->isVisible(); }));
        EXPECT_EQ(Taken(), std::vector<std::string>{c.taken});
        widget.reset();
    }
}

// Back, Forward and Up, by their buttons and keys, go only through the
// person's own folders, a folder named in another encoding and one inside
// it included: never to the names the widget was given for such folders
// nor to the folder of those names; nor does the next run's "Look in"
// list offer them.
TEST_F(FileDialogDiskNamesTest, BackForwardAndUpGoOnlyThroughRealFolders)
{
    folder.WriteFile(PathFromNative("courses/caf\xe9/sub\xfc/deep.lxt"), "course");
    const QString courses = ToQString(Courses()).chopped(1);
    const QString cafe = ToQString(PathFromNative(NativePath(Courses()) + "caf\xe9"));
    const QString sub = ToQString(PathFromNative(NativePath(Courses()) + "caf\xe9/sub\xfc"));
    const auto button = [this](const char* name) {
        return [this, name] { ClickButton(widget->findChild<QAbstractButton*>(QString::fromLatin1(name))); };
    };
    const auto inList = [this](UINT key, BYTE modifiers) {
        return [this, key, modifiers] {
            List()->setFocus();
            UserInput::Key(key, modifiers);
        };
    };
    const struct {
        const char* what;
        std::function<void()> step;
        QString shown;
    } steps[] = {
        {"into the folder", [this] { DoubleClickNamed(QStringLiteral("caf\uFFFD")); }, cafe},
        {"into the one inside it", [this] { DoubleClickNamed(QStringLiteral("sub\uFFFD")); }, sub},
        {"Up", button("toParentButton"), cafe},
        {"Back", button("backButton"), sub},
        {"Back again", button("backButton"), cafe},
        {"Back to the start", button("backButton"), courses},
        {"Forward", button("forwardButton"), cafe},
        {"Forward again", button("forwardButton"), sub},
        {"Backspace in the list", inList(VK_BACK, 0), cafe},
        {"Alt+Left in the list", inList(VK_LEFT, FALT), sub},
        {"Alt+Right in the list", inList(VK_RIGHT, FALT), cafe},
    };
    Show(4);
    ASSERT_FALSE(HasFatalFailure());
    auto* lookIn = widget->findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    ASSERT_NE(lookIn, nullptr);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        ASSERT_FALSE(HasFatalFailure());
        const auto shown = [this] { return widget->names->Carried(widget->directory().absolutePath()); };
        EXPECT_TRUE(UserInput::WaitFor([&] { return shown() == s.shown; })) << shown().toStdString();
        EXPECT_EQ(lookIn->currentText().toStdString(), PathForDisplay(CString(s.shown.toStdU16String())).ToUtf8());
    }
    // The last step went forward to the newest folder: nothing lies ahead.
    EXPECT_TRUE(widget->findChild<QAbstractButton*>(QStringLiteral("backButton"))->isEnabled());
    EXPECT_FALSE(widget->findChild<QAbstractButton*>(QStringLiteral("forwardButton"))->isEnabled());
    widget.reset();
    QFileDialog next;
    for (const QString& place : next.history())
        EXPECT_FALSE(place.startsWith(QStringLiteral("/proc/"))) << place.toStdString();
}

// A folder's name typed into the name box and Return enter the folder,
// and the completion list the typing opened closes with it: the next click
// is the person's, not the list's.
TEST_F(FileDialogDiskNamesTest, TheCompletionListClosesWhenATypedFolderIsEntered)
{
    folder.WriteFile(PathFromNative("courses/caf\xe9/inside.lxt"), "course");
    folder.WriteFile(u"courses/plain/inside.lxt", "course");
    for (const QString& typed : {QStringLiteral("plain"), QStringLiteral("caf\uFFFD")}) {
        SCOPED_TRACE(typed.toStdString());
        Show(5);
        ASSERT_FALSE(HasFatalFailure());
        UserInput::Click(Name(), POINT{10, 10});
        UserInput::Type(CString(typed.toStdU16String()));
        QCompleter* completer = Name()->completer();
        ASSERT_NE(completer, nullptr);
        UserInput::Key(VK_RETURN);
        ASSERT_TRUE(Named(QStringLiteral("inside.lxt")).isValid()) << "the folder was not entered";
        PumpMessages();
        EXPECT_FALSE(completer->popup()->isVisible());
        EXPECT_TRUE(Name()->hasFocus());
        widget.reset();
    }
}

} // namespace

// The file widget lists a file whose name is not UTF-8, which the toolkit's
// own listing drops: it shows with a replacement character, a click, a
// double-click, the keys or its typed name choose it, and OK hands back
// the name's own bytes, also where two such names show alike.

#include "platform/window/FileDialogDiskNames.h"

#include "platform/core/NativePath.h"
#include "platform/window/QtText.h"
#include "platform/window/WndImpl.h"
#include "support/TestFolder.h"
#include "support/platform/UserInput.h"
#include "support/platform/WidgetInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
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
    void accept() override
    {
        if (!names->TakeOk())
            QFileDialog::accept();
    }
};

const QString kShown = QStringLiteral("caf\uFFFD.lxt");

class FileDialogDiskNamesTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        folder.WriteFile(u"courses/a.lxt", "course");
        folder.WriteFile(PathFromNative("courses/caf\xe8.lxt"), "e8");
        folder.WriteFile(PathFromNative("courses/caf\xe9.lxt"), "e9");
        folder.WriteFile(PathFromNative("courses/r\xe9sum\xe9.txt"), "text");
    }

    // The widget shown on the folder, as the program shows it.
    void Show()
    {
        EnsureToolkit();
        widget = std::make_unique<Widget>();
        widget->setOption(QFileDialog::DontUseNativeDialog, true);
        widget->setFileMode(QFileDialog::ExistingFile);
        widget->setNameFilters({QStringLiteral("Courses (*.lxt)"), QStringLiteral("All files (*)")});
        widget->setDirectory(ToQString(Courses()));
        widget->names = std::make_unique<FileDialogDiskNames>(*widget);
        widget->show();
        widget->activateWindow();
        ASSERT_TRUE(UserInput::WaitFor([this] { return widget->isActiveWindow(); }));
        // The widget's own row comes once its listing has run; the added
        // ones follow it.
        ASSERT_TRUE(UserInput::WaitFor([this] { return Rows() == 3; })) << Rows();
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
    POINT Middle(const QModelIndex& row)
    {
        const QPoint at = List()->visualRect(row).center();
        return POINT{at.x(), at.y()};
    }
    void ClickRow(const std::string& native) { UserInput::Click(List()->viewport(), Middle(Row(native))); }
    // The files the dialog handed back once it closed with OK.
    std::vector<std::string> Taken()
    {
        std::vector<std::string> out;
        if (widget->isVisible() || widget->result() != QDialog::Accepted)
            return out;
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

} // namespace

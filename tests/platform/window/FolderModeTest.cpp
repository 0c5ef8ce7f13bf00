// The file widget as the output-folder chooser, driven by keys and clicks:
// what the name box shows is what OK takes, the box names the folder shown
// and each folder entered, a typed folder that does not
// exist yet keeps OK live, and a folder made with the widget's button shows
// in the box after a path was typed.

#include "platform/window/FolderMode.h"
#include "support/platform/UserInput.h"
#include "support/platform/WidgetInput.h"
#include "platform/window/WndImpl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

namespace {

void ClickAt(QWidget* widget, QPoint point)
{
    UserInput::Click(widget, POINT{point.x(), point.y()});
}

void ClickWidget(QWidget* widget) { ClickAt(widget, widget->rect().center()); }

class FolderModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("lxr-folder-mode-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "existing");
        EnsureToolkit();
        widget = std::make_unique<QFileDialog>();
        widget->setOption(QFileDialog::DontUseNativeDialog, true);
        SetUpFolderMode(*widget);
        ShowFolder(*widget, Path(""));
        widget->show();
        widget->activateWindow();
        ASSERT_TRUE(UserInput::WaitFor([this] { return widget->isActiveWindow(); }));
    }
    void TearDown() override
    {
        widget.reset();
        std::filesystem::remove_all(root);
    }

    QString Path(const char* name) const { return QDir::cleanPath(QString::fromStdString((root / name).string())); }
    QLineEdit* Name() { return widget->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QAbstractButton* Ok()
    {
        auto* buttons = widget->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                return button;
        return nullptr;
    }
    // Selects what the name box holds and types over it.
    void TypeName(const QString& text)
    {
        ClickWidget(Name());
        UserInput::Key('A', FCONTROL);
        UserInput::Key(VK_BACK);
        UserInput::Type(CString(text.toStdU16String()));
    }

    std::filesystem::path root;
    std::unique_ptr<QFileDialog> widget;
};

TEST_F(FolderModeTest, WhatTheNameBoxShowsIsWhatOkTakes)
{
    struct Case {
        const char* what;
        QString typed;
        QString taken;
    } cases[] = {
        {"an empty box: the folder shown", QString(), Path("")},
        {"a folder there", QStringLiteral("existing"), Path("existing")},
        {"a folder not there yet", QStringLiteral("new site"), Path("new site")},
        {"a whole path not there yet", Path("a/b"), Path("a/b")},
        {"a folder with a closing slash", QStringLiteral("existing/"), Path("existing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeName(c.typed);
        ASSERT_EQ(Name()->text(), c.typed);
        ASSERT_NE(Ok(), nullptr);
        EXPECT_TRUE(Ok()->isEnabled());
        EXPECT_EQ(ChosenFolder(*widget), c.taken);
    }
}

// The box names the folder "Look in" shows from the start, and the one the
// person enters by keys or Up after that: it never stands empty while OK
// would write into a folder it does not name.
TEST_F(FolderModeTest, TheNameBoxNamesTheFolderShownAndEachOneEntered)
{
    EXPECT_EQ(Name()->text(), Path(""));
    EXPECT_EQ(ChosenFolder(*widget), Path(""));

    // The folders as the widget shows them, in a list or in details.
    QAbstractItemView* list = nullptr;
    for (const char* name : {"listView", "treeView"})
        if (auto* view = widget->findChild<QAbstractItemView*>(QString::fromLatin1(name)); view && view->isVisible())
            list = view;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(UserInput::WaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 1; }));
    ClickAt(list->viewport(), list->visualRect(list->model()->index(0, 0, list->rootIndex())).center());
    ASSERT_EQ(Name()->text(), QStringLiteral("existing"));
    UserInput::Key(VK_RETURN);
    ASSERT_TRUE(UserInput::WaitFor([&] { return Name()->text() == Path("existing"); })) << Name()->text().toStdString();
    EXPECT_EQ(widget->directory().absolutePath(), Path("existing"));
    EXPECT_EQ(ChosenFolder(*widget), Path("existing"));

    auto* up = widget->findChild<QToolButton*>(QStringLiteral("toParentButton"));
    ASSERT_NE(up, nullptr);
    ClickWidget(up);
    ASSERT_TRUE(UserInput::WaitFor([&] { return Name()->text() == Path(""); })) << Name()->text().toStdString();
    EXPECT_EQ(ChosenFolder(*widget), Path(""));
    ASSERT_NE(Ok(), nullptr);
    EXPECT_TRUE(Ok()->isEnabled());
}

TEST_F(FolderModeTest, AFolderMadeWithTheButtonAfterTypingIsTheOneShownAndTaken)
{
    TypeName(Path("typed elsewhere"));
    auto* make = widget->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
    ASSERT_NE(make, nullptr);
    ClickWidget(make);
    ASSERT_EQ(widget->directory().entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    const QString made = Name()->text();
    EXPECT_NE(made, Path("typed elsewhere"));
    EXPECT_TRUE(QFileInfo(Path("") + u'/' + made).isDir()) << made.toStdString();
    EXPECT_EQ(ChosenFolder(*widget), Path("") + u'/' + made);
}

} // namespace

// The frame's menu bar is drawn again after every change of its menus (a
// large course's Chapter submenu changes on every open): drawing keeps the
// bar's menus while the menu keeps its submenus, a switch back to the menu
// shown before brings its menus back, and a submenu's items are made as it
// opens, from the menu as it is then. The bar's height, measured again
// only when something it depends on changed, is the height it asks for.

#include "platform/window/FrameWnd.h"
#include "platform/window/Menu.h"
#include "platform/window/WndImpl.h"
#include "support/TestResources.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT kFrameId = 95;

QStringList Texts(const QList<QAction*>& actions)
{
    QStringList out;
    for (const QAction* a : actions)
        out << a->text();
    return out;
}

// Menus of ours the bar holds but does not show (the bar's own overflow
// menu has no title).
qsizetype LeftBehind(QMenuBar* bar)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qsizetype n = 0;
    for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        n += !menu->title().isEmpty() && !bar->actions().contains(menu->menuAction());
    return n;
}

// A frame loaded with the program's main menu, and its bar.
class MenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        ASSERT_TRUE(frame.LoadFrame(kFrameId));
        bar = frame.GetImpl()->backend->Widget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
    }
    CFrameWnd frame;
    QMenuBar* bar = nullptr;
};

TEST_F(MenuBar, DrawnAgainKeepsItsMenusAndMakesASubmenusItemsAsItOpens)
{
    CMenu* own = frame.GetMenu();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->GetSubMenu(0), nullptr);
    const QList<QAction*> drawn = bar->actions();
    const QStringList titles = Texts(drawn);
    ASSERT_GT(drawn.size(), 1);

    for (int i = 0; i < 5; ++i)
        frame.DrawMenuBar();
    EXPECT_EQ(bar->actions(), drawn);
    EXPECT_EQ(LeftBehind(bar), 0);
    own->EnableMenuItem(0, MF_BYPOSITION | MF_GRAYED);
    frame.DrawMenuBar();
    EXPECT_FALSE(drawn.front()->menu()->isEnabled());
    own->EnableMenuItem(0, MF_BYPOSITION | MF_ENABLED);
    frame.DrawMenuBar();
    EXPECT_TRUE(drawn.front()->menu()->isEnabled());

    // An item added after the bar was drawn shows when the submenu opens.
    own->GetSubMenu(0)->AppendMenu(MF_STRING, 4242, u"Late item");
    QMenu* first = drawn.front()->menu();
    first->popup(QPoint(0, 0));
    EXPECT_TRUE(Texts(first->actions()).contains(QStringLiteral("Late item")));
    first->hide();

    // Another menu: the bar shows its menus only; switching back brings
    // the menus drawn before; a menu of the same entries takes them over
    // and opens with its own items; the menus shown before last go.
    const auto menuOf = [](const char16_t* title, const char16_t* item, bool command) {
        auto menu = std::make_unique<CMenu>();
        EXPECT_TRUE(menu->CreateMenu());
        auto* popup = new CMenu;
        EXPECT_TRUE(popup->CreatePopupMenu());
        popup->AppendMenu(MF_STRING, 1, item);
        menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
        if (command)
            menu->AppendMenu(MF_STRING, 2, u"&Go");
        return menu;
    };
    const std::unique_ptr<CMenu> other = menuOf(u"&Other", u"One", false);
    const std::unique_ptr<CMenu> same = menuOf(u"&Same", u"Five", false);
    const std::unique_ptr<CMenu> third = menuOf(u"&Third", u"Two", true);
    frame.SetMenu(other.get());
    EXPECT_EQ(Texts(bar->actions()), QStringList{QStringLiteral("&Other")});
    const QPointer<QMenu> otherMenu = bar->actions().front()->menu();
    frame.SetMenu(own);
    EXPECT_EQ(bar->actions(), drawn);
    EXPECT_EQ(Texts(bar->actions()), titles);
    EXPECT_EQ(LeftBehind(bar), 1);
    frame.SetMenu(same.get());
    EXPECT_EQ(Texts(bar->actions()), QStringList{QStringLiteral("&Same")});
    ASSERT_EQ(bar->actions().front()->menu(), otherMenu.data());
    otherMenu->popup(QPoint(0, 0));
    EXPECT_EQ(Texts(otherMenu->actions()), QStringList{QStringLiteral("Five")});
    otherMenu->hide();
    frame.SetMenu(own);
    frame.SetMenu(third.get());
    EXPECT_EQ(Texts(bar->actions()), (QStringList{QStringLiteral("&Third"), QStringLiteral("&Go")}));
    frame.SetMenu(own);
    EXPECT_EQ(bar->actions(), drawn);
    EXPECT_EQ(LeftBehind(bar), 1);
    EXPECT_TRUE(otherMenu.isNull());
}

// The bar is hidden while its entries are exchanged (it would lay them all
// out again for each one): once shown again every entry has its place, in
// order, and is found there.
TEST_F(MenuBar, EntriesExchangedOnAShowingBarAreLaidOut)
{
    frame.MoveWindow(0, 0, 800, 400);
    frame.ShowWindow(SW_SHOW);
    CMenu* own = frame.GetMenu();
    CMenu other;
    ASSERT_TRUE(other.CreateMenu());
    other.AppendMenu(MF_STRING, 1, u"&Only");
    for (CMenu* menu : {&other, own, &other, own}) {
        frame.SetMenu(menu);
        ASSERT_TRUE(bar->isVisible());
        int right = 0;
        for (QAction* action : bar->actions()) {
            const QRect place = bar->actionGeometry(action);
            EXPECT_FALSE(place.isEmpty()) << action->text().toStdString();
            EXPECT_GE(place.left(), right) << action->text().toStdString();
            EXPECT_EQ(bar->actionAt(place.center()), action) << action->text().toStdString();
            right = place.right();
        }
    }
}

TEST_F(MenuBar, HeightFollowsTitlesWidthAndStyleSheet)
{
    frame.MoveWindow(0, 0, 800, 400);
    const auto asked = [this] { return bar->sizeHint().height(); };
    EXPECT_EQ(frame.GetMenuBarHeight(), asked());

    CMenu tall;
    ASSERT_TRUE(tall.CreateMenu());
    tall.AppendMenu(MF_STRING, 1, u"&A title\non two lines");
    frame.SetMenu(&tall);
    EXPECT_EQ(frame.GetMenuBarHeight(), asked());
    EXPECT_EQ(bar->height(), asked());

    bar->setStyleSheet(QStringLiteral("QMenuBar::item { padding: 12px; }"));
    frame.RecalcLayout();
    EXPECT_EQ(frame.GetMenuBarHeight(), asked());
    EXPECT_EQ(bar->height(), asked());

    frame.MoveWindow(0, 0, 60, 400);
    EXPECT_EQ(frame.GetMenuBarHeight(), asked());
    frame.SetMenu(nullptr);
    EXPECT_EQ(frame.GetMenuBarHeight(), 0);
}

} // namespace

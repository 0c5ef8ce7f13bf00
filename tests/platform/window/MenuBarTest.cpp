// The frame's menu bar is drawn again after every change of its menus (a
// large course's Chapter submenu changes on every open): drawing keeps the
// bar's menus while the menu keeps its submenus, a switch back to the menu
// shown before brings its menus back, and a submenu's items are made as it
// opens, from the menu as it is then. The bar's height, measured again
// only when something it depends on changed, is the height it asks for.
// The popups outside the bar (a right-click menu, a drop-down list) read as
// the bar's menus do, and so does the selected row of every list, tree and
// table.

#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/ListBox.h"
#include "platform/window/ListCtrl.h"
#include "platform/window/Menu.h"
#include "platform/window/StdCommands.h"
#include "platform/window/TreeCtrl.h"
#include "platform/window/WinApp.h"
#include "platform/window/WndImpl.h"
#include "resources/resource.h"
#include "support/TestResources.h"
#include "support/platform/UserInput.h"
#include "support/platform/WidgetInput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStandardItemModel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

namespace {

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
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME));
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

// Contrast of two colours as the accessibility guidelines reckon it.
double Contrast(QRgb a, QRgb b)
{
    const auto lum = [](QRgb c) {
        const auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
    };
    const double x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// An item as drawn: its band (the colour most of its pixels have) and its
// text (the pixel standing out most from the band).
struct Drawn {
    QRgb band = 0;
    QRgb text = 0;
    double Reads() const { return Contrast(band, text); }
};

Drawn DrawnIn(QWidget& widget, const QRect& shown)
{
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect item = shown.intersected(picture.rect());
    std::map<QRgb, int> counts;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    Drawn drawn;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            most = n;
            drawn.band = colour;
        }
    double farthest = 0;
    for (const auto& [colour, n] : counts)
        if (const double c = Contrast(colour, drawn.band); c > farthest) {
            farthest = c;
            drawn.text = colour;
        }
    return drawn;
}

Drawn DrawnItem(QMenu& menu, QAction* action) { return DrawnIn(menu, menu.actionGeometry(action)); }

// The first item of a menu that can be chosen and the first grayed one,
// besides the highlighted one; null where there is none.
std::pair<QAction*, QAction*> PlainAndGrayed(QMenu& menu, const QAction* highlighted)
{
    QAction* plain = nullptr;
    QAction* grayed = nullptr;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || a->menu() || a == highlighted || a->text().isEmpty())
            continue;
        QAction*& kind = a->isEnabled() ? plain : grayed;
        if (!kind)
            kind = a;
    }
    return {plain, grayed};
}

// The menus on the program's pale background, opened by F10 and walked by
// the arrow keys: the highlighted item is a band that stands out, its text
// reads at 4.5:1 or more, and a grayed item looks grayed whether
// highlighted or not.
TEST_F(MenuBar, F10OpensTheMenusWhoseHighlightedItemReads)
{
    constexpr QRgb kPale = 0xFFECF0FA;
    // The application takes the File menu's commands but Save, which no
    // one takes without a document: it shows grayed.
    CWinApp app(u"Menu Test");
    CMenu* file = frame.GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    file->InsertMenu(2, MF_BYPOSITION | MF_STRING, ID_FILE_SAVE, u"&Save");
    frame.SetMenuBackground(RGB(0xEC, 0xF0, 0xFA));
    frame.MoveWindow(0, 0, 800, 500);
    frame.ShowWindow(SW_SHOW);
    QWidget* window = frame.GetImpl()->backend->Widget();
    window->activateWindow();
    ASSERT_TRUE(UserInput::WaitFor([&] { return bar->isVisible() && window->isActiveWindow(); }));
    frame.SetFocus();

    UserInput::Key(VK_F10);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "F10 opens a menu";
    EXPECT_EQ(menu->menuAction(), bar->actions().first());
    UserInput::Key(VK_DOWN);
    QAction* highlighted = menu->activeAction();
    ASSERT_NE(highlighted, nullptr) << "Down highlights its first item";
    ASSERT_TRUE(highlighted->isEnabled());

    const auto [plain, grayed] = PlainAndGrayed(*menu, highlighted);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(grayed, nullptr);

    const Drawn chosen = DrawnItem(*menu, highlighted);
    EXPECT_GE(chosen.Reads(), 4.5) << std::hex << chosen.band << " " << chosen.text;
    EXPECT_GE(Contrast(chosen.band, kPale), 3.0) << "the band stands out";
    const Drawn other = DrawnItem(*menu, plain);
    EXPECT_EQ(other.band, kPale);
    EXPECT_GE(other.Reads(), 4.5);
    const Drawn gray = DrawnItem(*menu, grayed);
    EXPECT_EQ(gray.band, kPale);
    EXPECT_NE(gray.text, other.text) << "a grayed item is told from an enabled one";

    menu->setActiveAction(grayed);
    const Drawn grayChosen = DrawnItem(*menu, grayed);
    EXPECT_TRUE(grayChosen.band != chosen.band || grayChosen.text != chosen.text)
        << "a grayed item highlighted is told from an enabled one highlighted";
    EXPECT_NE(grayChosen.text, chosen.text);
    menu->close();
}

// The popups outside the menu bar, each opened as a person opens it, with
// an item highlighted by the arrow keys: the band's text reads at 4.5:1 or
// more, and so do plain and grayed items, the grayed ones told from the
// plain.
TEST(Popups, ReadAsTheMenuBarsMenusDo)
{
    CWinApp app(u"Popup Test");
    CWnd host;
    ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    const auto report = [](const Drawn& d) {
        std::ostringstream out;
        out << std::hex << d.band << " " << d.text << std::dec << " " << d.Reads();
        return out.str();
    };
    const auto checkDrawn = [&](const Drawn& chosen, const Drawn& plain, const Drawn& grayed) {
        EXPECT_GE(chosen.Reads(), 4.5) << report(chosen);
        EXPECT_GE(Contrast(chosen.band, plain.band), 3.0) << "the band stands out";
        EXPECT_GE(plain.Reads(), 4.5) << report(plain);
        EXPECT_GE(grayed.Reads(), 4.5) << report(grayed);
        EXPECT_NE(grayed.text, plain.text) << "a grayed item is told from an enabled one";
    };

    // The right-click menus: the program's own (outline, rich-text fields)
    // are plain menus of the toolkit, as is a text field's.
    const auto checkMenu = [&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(UserInput::WaitFor([&] { return menu->isVisible(); }));
        UserInput::Key(VK_DOWN);
        QAction* chosen = menu->activeAction();
        ASSERT_NE(chosen, nullptr) << "Down highlights the first item that can be chosen";
        const auto [plain, grayed] = PlainAndGrayed(*menu, chosen);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(grayed, nullptr);
        checkDrawn(DrawnItem(*menu, chosen), DrawnItem(*menu, plain), DrawnItem(*menu, grayed));
        menu->close();
    };
    {
        SCOPED_TRACE("a menu of the program's own");
        QMenu menu;
        menu.addAction(QStringLiteral("Cut"))->setEnabled(false);
        menu.addAction(QStringLiteral("Copy"));
        menu.addAction(QStringLiteral("Paste"));
        menu.popup(QPoint(20, 20));
        checkMenu(&menu);
    }
    {
        SCOPED_TRACE("a text field's menu, by a right-click");
        CEdit field;
        ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 35), &host, 7));
        field.SetWindowText(u"words");
        field.SetSel(0, -1);
        UserInput::ClickMiddle(&field, true);
        checkMenu(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    }

    // The drop-down lists, opened by a click on the box (on its arrow where
    // the box takes typing).
    for (const DWORD kind : {DWORD(CBS_DROPDOWNLIST), DWORD(CBS_DROPDOWN)}) {
        SCOPED_TRACE(kind == CBS_DROPDOWN ? "a box that takes typing" : "a drop-down list");
        CComboBox combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | kind, CRect(10, 50, 210, 200), &host, 9));
        for (const char16_t* text : {u"One", u"Two", u"Three"})
            combo.AddString(text);
        auto* box = qobject_cast<QComboBox*>(combo.GetImpl()->backend->Widget());
        ASSERT_NE(box, nullptr);
        auto* model = qobject_cast<QStandardItemModel*>(box->model());
        ASSERT_NE(model, nullptr);
        model->item(2)->setEnabled(false);
        ASSERT_TRUE(UserInput::OpenList(box));
        QAbstractItemView* list = box->view();
        UserInput::Key(VK_DOWN);
        const QModelIndex chosen = list->currentIndex();
        ASSERT_TRUE(chosen.isValid());
        ASSERT_LT(chosen.row(), 2) << "Down highlights an entry that can be chosen";
        const QModelIndex plain = model->index(1 - chosen.row(), 0);
        const QModelIndex grayed = model->index(2, 0);
        QWidget& shown = *list->viewport();
        checkDrawn(DrawnIn(shown, list->visualRect(chosen)), DrawnIn(shown, list->visualRect(plain)),
                   DrawnIn(shown, list->visualRect(grayed)));
        box->hidePopup();
    }
    host.DestroyWindow();
}

// The selected row of each kind of view (the outline's tree, a list box, a
// list of columns), drawn in a window that has the keyboard and in one that
// has lost it to another: its text reads at 4.5:1 or more on every shade
// the band is drawn in (each colour of a tenth of the row or more).
TEST(SelectedRows, ReadAsTheMenusDo)
{
    CWinApp app(u"Selection Test");
    CWnd host;
    ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 700, 300), nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            CRect(10, 10, 210, 250), &host, 1));
    const HTREEITEM chapter = tree.InsertItem(u"1. Lifting safely");
    const HTREEITEM page = tree.InsertItem(u"1.1 How your back carries a load", chapter);
    tree.InsertItem(u"1.2 Bend the knees", chapter);
    tree.Expand(chapter, TVE_EXPAND);
    tree.SelectItem(page);
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(220, 10, 420, 250), &host, 2));
    for (const char16_t* text : {u"Trolley", u"Hoist", u"Gloves"})
        list.AddString(text);
    list.SetCurSel(1);
    CListCtrl table;
    ASSERT_TRUE(table.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(430, 10, 690, 250), &host, 3));
    table.InsertColumn(0, u"Term", LVCFMT_LEFT, 120);
    table.InsertColumn(1, u"Meaning", LVCFMT_LEFT, 120);
    for (int i = 0; i < 3; ++i) {
        table.InsertItem(i, i == 1 ? u"Hoist" : u"Pallet");
        table.SetItemText(i, 1, u"lifts the load");
    }
    table.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    const auto check = [](CWnd& control, const char* what) {
        SCOPED_TRACE(what);
        QWidget* widget = control.GetImpl()->backend->Widget();
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (!view)
            view = widget->findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        const QModelIndexList selected = view->selectionModel()->selectedIndexes();
        ASSERT_FALSE(selected.isEmpty());
        QRect row;
        for (const QModelIndex& index : selected)
            row |= view->visualRect(index);
        ASSERT_FALSE(row.isEmpty());
        QWidget& shown = *view->viewport();
        const Drawn drawn = DrawnIn(shown, row);
        EXPECT_GE(drawn.Reads(), 4.5) << std::hex << drawn.band << " " << drawn.text;
        const QImage picture = shown.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inside = row.intersected(picture.rect());
        std::map<QRgb, int> counts;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ++counts[picture.pixel(x, y) | 0xFF000000u];
        const int pixels = inside.width() * inside.height();
        for (const auto& [colour, n] : counts)
            if (n * 10 >= pixels)
                EXPECT_GE(Contrast(colour, drawn.text), 4.5) << "a shade of the band: " << std::hex << colour;
    };
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "the window has the keyboard" : "another window has the keyboard");
        CWnd other;
        if (active) {
            UserInput::TitleBar(&host);
        } else {
            ASSERT_TRUE(other.Create(u"Other", u"", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, CRect(0, 320, 300, 500), nullptr, 0));
            UserInput::TitleBar(&other);
        }
        check(tree, "the outline's tree");
        check(list, "a list box");
        check(table, "a list of columns");
        if (other.m_hWnd)
            other.DestroyWindow();
    }
    host.DestroyWindow();
}

} // namespace

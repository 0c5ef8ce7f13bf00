// The tree control answers for every item whether or not its widget shows
// it yet: a large outline gets widget items only for what can be seen, so
// the cases here use handles of items that were never shown and check the
// widget against the tree after each step.

#include "platform/window/Gdi.h"
#include "platform/window/ImageList.h"
#include "platform/window/TreeCtrl.h"
#include "platform/window/WndImpl.h"

#include <QColor>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class TreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 400, 400), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 380), &host, 40));
        widget = qobject_cast<QTreeWidget*>(tree.GetImpl()->backend->Widget());
        ASSERT_NE(widget, nullptr);
        BuildCourse();
    }
    void BuildCourse()
    {
        // A course of two chapters of three pages of two questions, all closed.
        course = Add(u"course", TVI_ROOT, 1);
        for (int c = 1; c <= 2; ++c) {
            const std::u16string chapter = u"c" + Num(c);
            HTREEITEM ch = Add(chapter, course, 2);
            for (int p = 1; p <= 3; ++p) {
                const std::u16string page = chapter + u".p" + Num(p);
                HTREEITEM pg = Add(page, ch, 3);
                for (int q = 1; q <= 2; ++q)
                    Add(page + u".q" + Num(q), pg, 4);
            }
        }
    }
    static std::u16string Num(int n) { return std::u16string(1, static_cast<char16_t>(u'0' + n)); }
    HTREEITEM Add(const std::u16string& text, HTREEITEM parent, int image)
    {
        HTREEITEM h = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text.c_str(), image,
                                      image, 0, 0, static_cast<LPARAM>(1000 + tree.GetCount()), parent, TVI_LAST);
        byText[text] = h;
        return h;
    }
    HTREEITEM operator[](const std::u16string& text) { return byText.at(text); }
    static std::string Utf8(const QString& s) { return s.toStdString(); }
    static std::string Utf8(const CString& s) { return QString::fromStdU16String(s.str()).toStdString(); }

    // The items the widget holds now, by their texts, depth first.
    std::vector<std::string> WidgetItems() const
    {
        std::vector<std::string> out;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            out.push_back(Utf8(item->text(0)));
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < widget->topLevelItemCount(); ++i)
            walk(widget->topLevelItem(i));
        return out;
    }
    // The tree as its walks tell it, with the widget checked against it:
    // an item the widget holds has the node's text and open state, and
    // either all of the node's children in order or none and a button.
    std::vector<std::string> Walk()
    {
        std::vector<std::string> out;
        UINT count = 0;
        std::function<void(HTREEITEM, QTreeWidgetItem*, int)> walk = [&](HTREEITEM h, QTreeWidgetItem* item, int depth) {
            ++count;
            int image = -1, selected = -1;
            EXPECT_TRUE(tree.GetItemImage(h, image, selected));
            const bool open = tree.GetItemState(h, TVIS_EXPANDED) != 0;
            out.push_back(std::string(static_cast<std::size_t>(depth), ' ') + Utf8(tree.GetItemText(h)) + " " +
                          std::to_string(image) + (open ? " +" : ""));
            int children = 0;
            for (HTREEITEM c = tree.GetChildItem(h); c; c = tree.GetNextSiblingItem(c)) {
                EXPECT_EQ(tree.GetParentItem(c), h);
                ++children;
            }
            EXPECT_EQ(tree.ItemHasChildren(h) != 0, children > 0);
            if (item) {
                EXPECT_EQ(Utf8(item->text(0)), Utf8(tree.GetItemText(h)));
                EXPECT_EQ(item->isExpanded(), open) << Utf8(item->text(0));
                if (item->childCount() == 0 && children > 0) {
                    EXPECT_FALSE(open) << "an open item shows its children: " << Utf8(item->text(0));
                    EXPECT_EQ(item->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator) << Utf8(item->text(0));
                } else {
                    EXPECT_EQ(item->childCount(), children) << Utf8(item->text(0));
                }
            }
            int i = 0;
            for (HTREEITEM c = tree.GetChildItem(h); c; c = tree.GetNextSiblingItem(c), ++i)
                walk(c, item && i < item->childCount() ? item->child(i) : nullptr, depth + 1);
        };
        int i = 0;
        for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h), ++i) {
            EXPECT_EQ(tree.GetParentItem(h), nullptr);
            walk(h, i < widget->topLevelItemCount() ? widget->topLevelItem(i) : nullptr, 0);
        }
        EXPECT_EQ(widget->topLevelItemCount(), i);
        EXPECT_EQ(tree.GetCount(), count);
        return out;
    }

    CWnd host;
    CTreeCtrl tree;
    QTreeWidget* widget = nullptr;
    HTREEITEM course = nullptr;
    std::map<std::u16string, HTREEITEM> byText;
};

TEST_F(TreeCtrlTest, ItemsNeverShownAnswerEveryQuestionAndTheWidgetHoldsOnlyWhatCanBeSeen)
{
    EXPECT_EQ(WidgetItems(), std::vector<std::string>{"course"});
    EXPECT_EQ(tree.GetCount(), 21u);
    const HTREEITEM question = (*this)[u"c2.p3.q2"];
    EXPECT_EQ(Utf8(tree.GetItemText(question)), "c2.p3.q2");
    EXPECT_EQ(tree.GetItemData(question), 1020u);
    EXPECT_EQ(tree.GetParentItem(tree.GetParentItem(question)), (*this)[u"c2"]);
    EXPECT_EQ(tree.GetPrevSiblingItem(question), (*this)[u"c2.p3.q1"]);
    EXPECT_EQ(tree.GetNextSiblingItem(question), nullptr);
    EXPECT_EQ(tree.GetNextVisibleItem(question), nullptr) << "hidden under a closed item";

    ASSERT_TRUE(tree.SetItemText(question, u"renamed"));
    ASSERT_TRUE(tree.SetItemData(question, 7));
    ASSERT_TRUE(tree.SetItemImage(question, 9, 9));
    ASSERT_TRUE(tree.SetItemState(question, TVIS_BOLD, TVIS_BOLD));
    TVITEM item;
    item.hItem = question;
    item.mask = TVIF_PARAM | TVIF_IMAGE | TVIF_STATE | TVIF_CHILDREN;
    ASSERT_TRUE(tree.GetItem(&item));
    EXPECT_EQ(item.lParam, 7);
    EXPECT_EQ(item.iImage, 9);
    EXPECT_EQ(item.state, static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(item.cChildren, 0);
    Walk();

    // Opening an item inside a closed one shows nothing yet; opening the
    // outer ones then shows both levels.
    tree.Expand((*this)[u"c2.p3"], TVE_EXPAND);
    EXPECT_EQ(WidgetItems(), std::vector<std::string>{"course"});
    CRect rect;
    EXPECT_FALSE(tree.GetItemRect(question, &rect, FALSE)) << "hidden under a closed item";
    EXPECT_FALSE(tree.GetItemState(course, TVIS_EXPANDED));
    tree.Expand(course, TVE_EXPAND);
    tree.Expand((*this)[u"c2"], TVE_EXPAND);
    EXPECT_EQ(WidgetItems(), (std::vector<std::string>{"course", "c1", "c2", "c2.p1", "c2.p2", "c2.p3", "c2.p3.q1",
                                                       "renamed"}));
    ASSERT_NE(widget->topLevelItem(0)->child(1)->child(2)->child(1), nullptr);
    QTreeWidgetItem* shown = widget->topLevelItem(0)->child(1)->child(2)->child(1);
    EXPECT_TRUE(shown->font(0).bold());
    EXPECT_TRUE(tree.GetItemRect(question, &rect, FALSE));
    EXPECT_EQ(tree.HitTest(rect.CenterPoint()), question);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"course 1 +", " c1 2", "  c1.p1 3", "   c1.p1.q1 4", "   c1.p1.q2 4",
                                                "  c1.p2 3", "   c1.p2.q1 4", "   c1.p2.q2 4", "  c1.p3 3",
                                                "   c1.p3.q1 4", "   c1.p3.q2 4", " c2 2 +", "  c2.p1 3",
                                                "   c2.p1.q1 4", "   c2.p1.q2 4", "  c2.p2 3", "   c2.p2.q1 4",
                                                "   c2.p2.q2 4", "  c2.p3 3 +", "   c2.p3.q1 4", "   renamed 9"}));

    // The widget opens an item itself (the keyboard's arrows): its
    // children get their items.
    widget->expandItem(widget->topLevelItem(0)->child(0));
    EXPECT_TRUE(tree.GetItemState((*this)[u"c1"], TVIS_EXPANDED));
    EXPECT_EQ(widget->topLevelItem(0)->child(0)->childCount(), 3);
    widget->collapseItem(widget->topLevelItem(0)->child(0));
    EXPECT_FALSE(tree.GetItemState((*this)[u"c1"], TVIS_EXPANDED));
    Walk();
}

TEST_F(TreeCtrlTest, CallsThatNeedAnItemOnScreenWorkOnItemsNeverShown)
{
    struct Case {
        const char* name;
        std::function<void(CTreeCtrl&, HTREEITEM)> act;
        std::function<void(CTreeCtrl&, HTREEITEM)> check;
    };
    const std::vector<Case> cases = {
        {"select", [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.SelectItem(h)); },
         [](CTreeCtrl& t, HTREEITEM h) {
             EXPECT_EQ(t.GetSelectedItem(), h);
             EXPECT_TRUE(t.GetItemState(h, TVIS_SELECTED));
         }},
        {"select by state", [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.SetItemState(h, TVIS_SELECTED, TVIS_SELECTED)); },
         [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.GetItemState(h, TVIS_SELECTED)); }},
        {"ensure visible", [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.EnsureVisible(h)); },
         [](CTreeCtrl& t, HTREEITEM h) {
             for (HTREEITEM p = t.GetParentItem(h); p; p = t.GetParentItem(p))
                 EXPECT_TRUE(t.GetItemState(p, TVIS_EXPANDED));
             CRect r;
             ASSERT_TRUE(t.GetItemRect(h, &r, TRUE));
             EXPECT_EQ(t.HitTest(r.CenterPoint()), h);
             EXPECT_NE(t.GetPrevVisibleItem(h), nullptr);
         }},
        {"drop target", [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.SelectDropTarget(h)); },
         [](CTreeCtrl& t, HTREEITEM h) {
             EXPECT_EQ(t.GetDropHilightItem(), h);
             EXPECT_TRUE(t.GetItemState(h, TVIS_DROPHILITED));
         }},
        {"drag image", [](CTreeCtrl& t, HTREEITEM h) {
             CImageList* image = t.CreateDragImage(h);
             ASSERT_NE(image, nullptr);
             EXPECT_GT(image->GetImageSize().cx, 0);
             delete image;
         },
         [](CTreeCtrl&, HTREEITEM) {}},
        {"label edit", [](CTreeCtrl& t, HTREEITEM h) {
             CEdit* edit = t.EditLabel(h);
             ASSERT_NE(edit, nullptr);
             EXPECT_EQ(edit->GetWindowText(), t.GetItemText(h));
             edit->SetWindowText(u"edited");
             t.EndEditLabelNow(TRUE);
         },
         [](CTreeCtrl& t, HTREEITEM) { EXPECT_EQ(t.GetEditControl(), nullptr); }},
        {"toggle", [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.ToggleByUser(t.GetParentItem(h))); },
         [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.GetItemState(t.GetParentItem(h), TVIS_EXPANDED)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.DeleteAllItems();
        byText.clear();
        BuildCourse();
        const HTREEITEM question = (*this)[u"c1.p2.q1"];
        c.act(tree, question);
        c.check(tree, question);
        Walk();
        // Opening everything afterwards keeps the widget in step.
        tree.Expand(course, TVE_EXPAND);
        for (HTREEITEM ch = tree.GetChildItem(course); ch; ch = tree.GetNextSiblingItem(ch)) {
            tree.Expand(ch, TVE_EXPAND);
            for (HTREEITEM p = tree.GetChildItem(ch); p; p = tree.GetNextSiblingItem(p))
                tree.Expand(p, TVE_EXPAND);
        }
        EXPECT_EQ(WidgetItems().size(), 21u);
        Walk();
        c.check(tree, question);
    }
}

TEST_F(TreeCtrlTest, DeletingInsertingAndSortingUnderClosedItemsKeepTheWidgetInStep)
{
    const HTREEITEM chapter = (*this)[u"c1"];
    const HTREEITEM page = (*this)[u"c1.p2"];
    tree.SelectDropTarget((*this)[u"c1.p2.q2"]);
    ASSERT_TRUE(tree.DeleteItem(page));
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr) << "the highlighted item went with its page";
    EXPECT_EQ(tree.GetCount(), 18u);
    ASSERT_TRUE(tree.DeleteItem((*this)[u"c1.p3.q1"]));
    ASSERT_TRUE(tree.DeleteItem((*this)[u"c1.p3.q2"]));
    EXPECT_FALSE(tree.ItemHasChildren((*this)[u"c1.p3"]));
    // Inserted first, sorted and after an item never shown.
    tree.InsertItem(u"c1.p0", chapter, TVI_FIRST);
    tree.InsertItem(u"c1.p15", chapter, TVI_SORT);
    tree.InsertItem(u"c1.p1b", chapter, (*this)[u"c1.p1"]);
    EXPECT_EQ(tree.GetCount(), 19u);
    tree.Expand(course, TVE_EXPAND);
    EXPECT_EQ(WidgetItems(), (std::vector<std::string>{"course", "c1", "c2"}));
    EXPECT_EQ(widget->topLevelItem(0)->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    tree.Expand(chapter, TVE_EXPAND);
    EXPECT_EQ(WidgetItems(), (std::vector<std::string>{"course", "c1", "c1.p0", "c1.p1", "c1.p1b", "c1.p15", "c1.p3",
                                                       "c2"}));
    Walk();
    // A chapter opened, then its last child deleted: no button left.
    const HTREEITEM lone = (*this)[u"c2.p1"];
    tree.DeleteItem((*this)[u"c2.p2"]);
    tree.DeleteItem((*this)[u"c2.p3"]);
    tree.DeleteItem(lone);
    EXPECT_FALSE(tree.ItemHasChildren((*this)[u"c2"]));
    EXPECT_NE(widget->topLevelItem(0)->child(1)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // Sorting sorts the shown and the unshown alike, by the widget's rule.
    tree.InsertItem(u"B", (*this)[u"c1.p1"], TVI_LAST);
    tree.InsertItem(u"a", (*this)[u"c1.p1"], TVI_LAST);
    tree.InsertItem(u"Z", chapter, TVI_LAST);
    tree.SortChildren(TVI_ROOT);
    tree.Expand((*this)[u"c1.p1"], TVE_EXPAND);
    EXPECT_EQ(WidgetItems(), (std::vector<std::string>{"course", "c1", "Z", "c1.p0", "c1.p1", "B", "a", "c1.p1.q1",
                                                       "c1.p1.q2", "c1.p15", "c1.p1b", "c1.p3", "c2"}));
    Walk();
}

TEST_F(TreeCtrlTest, AFillWithDrawingOffShowsWhatAFillWithDrawingOnShows)
{
    // Refilled, with open items inside open ones, an open item inside a
    // closed one, and a selection made during the fill or not.
    struct Shown {
        std::vector<std::string> walk;
        std::vector<std::string> widget;
        std::string selected;
    };
    const auto fill = [&](bool drawingOff, bool selectDuring) {
        if (drawingOff)
            tree.SetRedraw(FALSE);
        tree.DeleteAllItems();
        byText.clear();
        BuildCourse();
        for (const char16_t* open : {u"c1.p1", u"course", u"c2", u"c2.p3"})
            tree.Expand((*this)[open], TVE_EXPAND);
        if (selectDuring)
            tree.SelectItem((*this)[u"c2.p3.q1"]);
        if (drawingOff && !selectDuring)
            EXPECT_TRUE(WidgetItems().empty()) << "no items while drawing is off";
        if (drawingOff)
            tree.SetRedraw(TRUE);
        const HTREEITEM selected = tree.GetSelectedItem();
        return Shown{Walk(), WidgetItems(), selected ? Utf8(tree.GetItemText(selected)) : std::string()};
    };
    const Shown drawn = fill(false, false);
    const Shown drawnSelecting = fill(false, true);
    EXPECT_EQ(drawn.widget, (std::vector<std::string>{"course", "c1", "c2", "c2.p1", "c2.p2", "c2.p3", "c2.p3.q1",
                                                      "c2.p3.q2"}));
    for (const bool selectDuring : {false, true}) {
        SCOPED_TRACE(selectDuring ? "selecting during the fill" : "plain fill");
        const Shown held = fill(true, selectDuring);
        const Shown& expected = selectDuring ? drawnSelecting : drawn;
        EXPECT_EQ(held.walk, expected.walk);
        EXPECT_EQ(held.widget, expected.widget);
        EXPECT_EQ(held.selected, expected.selected);
        // The rows of open items are laid out where a click finds them.
        const HTREEITEM deepest = (*this)[u"c2.p3.q2"];
        CRect rect;
        ASSERT_TRUE(tree.GetItemRect(deepest, &rect, FALSE));
        EXPECT_EQ(tree.HitTest(rect.CenterPoint()), deepest);
        EXPECT_EQ(tree.GetNextVisibleItem((*this)[u"c2.p3"]), (*this)[u"c2.p3.q1"]);
    }
}

TEST_F(TreeCtrlTest, ItemsShareOnePicturePerImageUntilTheListChanges)
{
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24, 0, 4));
    for (COLORREF color : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9), RGB(90, 90, 90)}) {
        CBitmap picture;
        ASSERT_TRUE(picture.CreateBitmap(8, 8, color));
        ASSERT_GE(images.Add(&picture, CLR_INVALID), 0);
    }
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.Expand(course, TVE_EXPAND);
    tree.Expand((*this)[u"c1"], TVE_EXPAND);
    QTreeWidgetItem* c1 = widget->topLevelItem(0)->child(0);
    const qint64 page = c1->child(0)->icon(0).cacheKey();
    EXPECT_EQ(c1->child(1)->icon(0).cacheKey(), page);
    EXPECT_NE(c1->icon(0).cacheKey(), page);
    EXPECT_EQ(c1->icon(0).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(0, 0, 255)) << "image 2";

    // A picture replaced in the list shows on the items shown after.
    CBitmap white;
    ASSERT_TRUE(white.CreateBitmap(8, 8, RGB(255, 255, 255)));
    ASSERT_TRUE(images.Replace(3, &white, CLR_INVALID));
    tree.Expand((*this)[u"c2"], TVE_EXPAND);
    QTreeWidgetItem* c2 = widget->topLevelItem(0)->child(1);
    EXPECT_EQ(c2->child(0)->icon(0).pixmap(8, 8).toImage().pixelColor(4, 4), QColor(255, 255, 255));
    // Another list redraws every item shown.
    CImageList none;
    ASSERT_TRUE(none.Create(8, 8, ILC_COLOR24, 0, 4));
    tree.SetImageList(&none, TVSIL_NORMAL);
    EXPECT_TRUE(c2->child(0)->icon(0).isNull());
}

} // namespace

namespace {

// Rows are painted as the style paints items: the same pixels, row states
// and all, as the style's own item delegate gives.
TEST_F(TreeCtrlTest, RowsLookAsTheStylePaintsItems)
{
    // Pictures for the course and the chapters only (images 1 and 2), so
    // that rows with and without one follow each other; lower than the
    // text, so that both paintings lay the rows out alike.
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24, 3, 0));
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)}) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(8, 8, colour));
        images.Add(&bitmap, RGB(255, 255, 255));
    }
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.Expand(course, TVE_EXPAND);
    tree.Expand((*this)[u"c1"], TVE_EXPAND);
    tree.SetItemState((*this)[u"c1.p1"], TVIS_BOLD, TVIS_BOLD);
    tree.SetItemText((*this)[u"c1.p2"], u"a page whose title is far too long to be shown whole in the tree, so it is cut");
    tree.SelectDropTarget((*this)[u"c1.p3"]);
    host.ShowWindow(SW_SHOW);
    tree.SelectItem((*this)[u"c2"]);
    widget->window()->activateWindow();
    QCoreApplication::processEvents();
    tree.SetFocus();
    // The current row carries the focus frame.
    ASSERT_TRUE(widget->hasFocus());

    const auto paint = [&] {
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        widget->render(&image);
        return image;
    };
    const QImage own = paint();
    QAbstractItemDelegate* rows = widget->itemDelegate();
    QStyledItemDelegate styled;
    widget->setItemDelegate(&styled);
    const QImage style = paint();
    widget->setItemDelegate(rows);

    EXPECT_TRUE(own == style) << "the rows differ from the style's items";
    EXPECT_TRUE(own == paint()) << "a second paint, from the kept layouts, differs";
}

// The content's width is its widest row's (indent and the style's size of
// the row) as a plain item delegate measures it, though most rows are
// judged by a bound on their width instead: rows where kerning, ligatures,
// accents or other scripts change the width, of several depths, with and
// without pictures, after a longer text, a bold row and another font.
TEST_F(TreeCtrlTest, TheContentIsAsWideAsItsWidestRowAsTheStyleMeasuresIt)
{
    CImageList images;
    ASSERT_TRUE(images.Create(12, 12, ILC_COLOR24, 2, 0));
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 128, 0)}) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(12, 12, colour));
        images.Add(&bitmap, RGB(255, 255, 255));
    }
    tree.SetImageList(&images, TVSIL_NORMAL);
    // The widest row follows one a letter narrower.
    const char16_t* const texts[] = {
        u"mmmmmmmmmmmmmmmmmmmmmmmm", u"AVAVAVAV To Ty Wa Yo LT",  u"office ffi ffl fi fl",       u"12.34 Lifting safely, part 5",
        u"11.11 iiii llll ....",     u"\u00c6r\u00f8 \u00e5 \u00c5 \u00e9t\u00e9 \u00df", u"\u041f\u0440\u0438\u0432\u0435\u0442 \u03b1\u03b2\u03b3",
        u"\u65e5\u672c\u8a9e\u306e\u9801",    u"e\u0301e\u0301 combining",   u"WWWWWWWWWWWWWWWWWWWW",
        u"trailing blanks   ",        u"x",                          u"mmmmmmmmmmmmmmmmmmmmmmmmm"};
    HTREEITEM parent = (*this)[u"c1.p1"];
    int image = 0;
    for (const char16_t* text : texts) {
        Add(text, parent, image);
        Add(text, course, 1 - image);
        image = 1 - image;
    }
    for (const char16_t* open : {u"course", u"c1", u"c1.p1"})
        tree.Expand((*this)[open], TVE_EXPAND);
    host.ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();

    QAbstractItemDelegate* rows = widget->itemDelegate();
    QStyledItemDelegate styled;
    const auto measured = [&] {
        const int own = tree.GetContentSize().cx;
        widget->setItemDelegate(&styled);
        const int style = tree.GetContentSize().cx;
        widget->setItemDelegate(rows);
        EXPECT_EQ(tree.GetContentSize().cx, own) << "measured again from the kept sizes";
        return std::pair(own, style);
    };
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto [own, style] = measured();
        EXPECT_EQ(own, style);
        return own;
    };
    const int first = check("filled");
    tree.SetItemText((*this)[u"c1.p1.q1"], u"a question far longer than any other row of this tree, so the widest");
    const int longer = check("a longer text");
    EXPECT_GT(longer, first);
    tree.SetItemState((*this)[u"c1.p1.q1"], TVIS_BOLD, TVIS_BOLD);
    EXPECT_GT(check("the widest row bold"), longer);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(160, u"Sans"));
    tree.SetFont(&font);
    EXPECT_GT(check("a larger font"), longer);
}

}  // namespace

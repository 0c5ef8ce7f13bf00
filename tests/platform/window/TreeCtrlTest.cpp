// The tree control answers for every item whether or not its view shows
// it: the view is given only the rows that can be seen, so the cases here
// use handles of items that were never shown and check the view's rows
// against the tree after each step.

#include "platform/window/Gdi.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/ImageList.h"
#include "platform/window/TreeCtrl.h"
#include "platform/window/WndImpl.h"

#include <QColor>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A parent that writes down the codes of the notifications it hears.
class NotifyRecorder : public CWnd {
public:
    std::vector<UINT> heard;

protected:
    // The codes are logged in order of arrival, so a test can compare the sequence as well as the
    // content. The result is set to 0 because, by the Win32 rules, a nonzero answer to
    // TVN_SELCHANGING or TVN_ITEMEXPANDING forbids the change; TRUE marks the notification as
    // handled.
    BOOL OnNotify(WPARAM, LPARAM lp, LRESULT* result) override
    {
        heard.push_back(reinterpret_cast<NMHDR*>(lp)->code);
        *result = 0;
        return TRUE;
    }
};

// A toolkit tree that tells its measured column width.
class ReferenceTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    using QTreeWidget::sizeHintForColumn;
};

// Tests name items by their text through byText, act on the tree, and then let Walk() compare the
// tree's answers with the view's rows. gtest builds a new fixture for each test, so each starts
// from the closed course.
class TreeCtrlTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp, and gtest then skips the test body, so no test runs with a
    // null view or half a course.
    void SetUp() override
    {
        ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 400, 400), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 380), &host, 40));
        // qobject_cast gives null when the backend's widget is of another class; the check below
        // turns that into a failure instead of a crash later on.
        view = qobject_cast<QTreeView*>(tree.GetImpl()->backend->Widget());
        ASSERT_NE(view, nullptr);
        BuildCourse();
    }
    // One course, 2 chapters, 6 pages and 12 questions make 21 items. The image number tells the
    // level, from 1 for the course to 4 for a question, and the text tells the path, as in
    // c2.p3.q2. A test that builds the course again has to empty the tree and byText first.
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
    // Holds for one digit only: 0 to 9 give their character, while 10 would give the colon that
    // follows '9'.
    static std::u16string Num(int n) { return std::u16string(1, static_cast<char16_t>(u'0' + n)); }
    // The item data is 1000 plus the count before the insertion: the course gets 1000 and
    // c2.p3.q2, the 21st item, gets 1020. byText keeps one handle per text, so a text added twice
    // names the newer item. Items that a test inserts straight through tree.InsertItem cannot be
    // looked up by name.
    HTREEITEM Add(const std::u16string& text, HTREEITEM parent, int image)
    {
        HTREEITEM h = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text.c_str(), image,
                                      image, 0, 0, static_cast<LPARAM>(1000 + tree.GetCount()), parent, TVI_LAST);
        byText[text] = h;
        return h;
    }
    // at() throws for a text that was never added; the map's own operator[] would quietly add a
    // null handle and pass that to the tree.
    HTREEITEM operator[](const std::u16string& text) { return byText.at(text); }
    static std::string Utf8(const QString& s) { return s.toStdString(); }
    static std::string Utf8(const CString& s) { return QString::fromStdU16String(s.str()).toStdString(); }

    // The rows the view shows now, by their texts, top to bottom.
    std::vector<std::string> ShownRows() const
    {
        std::vector<std::string> out;
        // The model is flat: rows of all depths lie side by side under the root, so rowCount()
        // without a parent counts them all, and a row number is the position on screen counted
        // from the top of the content.
        const QAbstractItemModel* rows = view->model();
        for (int r = 0; r < rows->rowCount(); ++r)
            out.push_back(Utf8(rows->index(r, 0).data().toString()));
        return out;
    }
    // The tree as its walks tell it, with the view checked against it: the
    // view shows the items whose ancestors are all open, in walk order.
    std::vector<std::string> Walk()
    {
        std::vector<std::string> out;
        std::vector<std::string> visible;
        UINT count = 0;
        // A std::function, because the lambda calls itself by name. `shown` says that all
        // ancestors of the item are open. The item's own open state matters only to its children,
        // which get shown && open: with c2.p3 open inside a closed c2, its questions are walked
        // and counted but not expected in the view.
        std::function<void(HTREEITEM, int, bool)> walk = [&](HTREEITEM h, int depth, bool shown) {
            ++count;
            int image = -1, selected = -1;
            EXPECT_TRUE(tree.GetItemImage(h, image, selected));
            const bool open = tree.GetItemState(h, TVIS_EXPANDED) != 0;
            // One space per level, the text, the image number, and a plus for an open item: an
            // open c2.p3 gives "  c2.p3 3 +". A test can therefore compare structure, pictures and
            // open states in one list.
            out.push_back(std::string(static_cast<std::size_t>(depth), ' ') + Utf8(tree.GetItemText(h)) + " " +
                          std::to_string(image) + (open ? " +" : ""));
            if (shown)
                visible.push_back(Utf8(tree.GetItemText(h)));
            int children = 0;
            // The children are walked once by themselves, to check their links back to the parent
            // and to count them, before the walk goes deeper. Their number must agree with what
            // ItemHasChildren says, also for items that were never shown.
            for (HTREEITEM c = tree.GetChildItem(h); c; c = tree.GetNextSiblingItem(c)) {
                EXPECT_EQ(tree.GetParentItem(c), h);
                ++children;
            }
            EXPECT_EQ(tree.ItemHasChildren(h) != 0, children > 0);
            for (HTREEITEM c = tree.GetChildItem(h); c; c = tree.GetNextSiblingItem(c))
                walk(c, depth + 1, shown && open);
        };
        for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h)) {
            EXPECT_EQ(tree.GetParentItem(h), nullptr);
            walk(h, 0, true);
        }
        // The expected rows come from the tree's links and open states alone, so a row that is
        // missing, left over or out of order in the view shows up here. The count likewise
        // includes items under closed parents.
        EXPECT_EQ(ShownRows(), visible);
        EXPECT_EQ(tree.GetCount(), count);
        return out;
    }
    // A toolkit tree holding what the tree shows (the rows, their pictures,
    // fonts, open states, highlight and selection), laid out alike: its
    // painting and measuring is what the tree's rows are held to.
    std::unique_ptr<ReferenceTree> Reference(CImageList* images)
    {
        // The parent is the view's own, so both inherit the same palette and style settings. The
        // caller owns the tree through the unique_ptr; deleting it takes it off that parent, so it
        // is not deleted twice.
        auto reference = std::make_unique<ReferenceTree>(view->parentWidget());
        reference->setGeometry(view->geometry());
        reference->setFont(view->font());
        reference->setHeaderHidden(true);
        reference->setColumnCount(1);
        reference->setUniformRowHeights(true);
        reference->setRootIsDecorated(true);
        reference->setIconSize(view->iconSize());
        reference->setFrameShape(view->frameShape());
        reference->setVerticalScrollBarPolicy(view->verticalScrollBarPolicy());
        reference->setHorizontalScrollBarPolicy(view->horizontalScrollBarPolicy());
        reference->setSelectionMode(QAbstractItemView::SingleSelection);
        // Copies one item and then its children. The item joins the tree before it is expanded or
        // made current, because a QTreeWidgetItem does both through the tree it belongs to and an
        // item outside a tree ignores setExpanded.
        std::function<void(HTREEITEM, QTreeWidgetItem*)> copy = [&](HTREEITEM h, QTreeWidgetItem* parent) {
            auto* item = new QTreeWidgetItem;
            item->setText(0, QString::fromStdU16String(tree.GetItemText(h).str()));
            int image = 0, selected = 0;
            tree.GetItemImage(h, image, selected);
            // An image number outside the list means no picture. With a list of three, the
            // chapters' image 2 gets an icon while the pages' 3 and the questions' 4 do not.
            if (images && image >= 0 && image < images->GetImageCount()) {
                CBitmap picture;
                images->GetImage(image, picture);
                item->setIcon(0, QIcon(QPixmap::fromImage(*BitmapImage(picture))));
            }
            if (tree.GetItemState(h, TVIS_BOLD)) {
                // Only the weight is set on this font, so Qt's item delegate fills in family and
                // size from the widget's font. A bold row therefore still follows a font set on
                // the whole tree.
                QFont font;
                font.setBold(true);
                item->setFont(0, font);
            }
            if (tree.GetItemState(h, TVIS_DROPHILITED))
                item->setBackground(0, ToQColor(GetSysColor(COLOR_HIGHLIGHT)).lighter(170));
            if (parent)
                parent->addChild(item);
            else
                reference->addTopLevelItem(item);
            if (tree.ItemHasChildren(h))
                item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            for (HTREEITEM c = tree.GetChildItem(h); c; c = tree.GetNextSiblingItem(c))
                copy(c, item);
            item->setExpanded(tree.GetItemState(h, TVIS_EXPANDED) != 0);
            if (tree.GetSelectedItem() == h) {
                reference->setCurrentItem(item);
                item->setSelected(true);
            }
        };
        for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
            copy(h, nullptr);
        // A child widget created after its parent was shown stays hidden until it is shown itself.
        reference->show();
        return reference;
    }
    static QImage Painted(QWidget* widget)
    {
        // A new QImage holds uninitialised memory, so it is filled before painting. Otherwise
        // pixels the widget leaves alone could differ between two images of the same content.
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        widget->render(&image);
        return image;
    }

    // Declared before the tree, so it is destroyed after it: the child control never outlives its
    // parent window.
    NotifyRecorder host;
    CTreeCtrl tree;
    // Not owned; it points at the widget inside the tree's backend and is valid while the tree's
    // window exists.
    QTreeView* view = nullptr;
    HTREEITEM course = nullptr;
    std::map<std::u16string, HTREEITEM> byText;
};

TEST_F(TreeCtrlTest, ItemsNeverShownAnswerEveryQuestionAndTheViewShowsOnlyWhatCanBeSeen)
{
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"course"});
    // 1 + 2 + 6 + 12 items, although the view holds a single row.
    EXPECT_EQ(tree.GetCount(), 21u);
    const HTREEITEM question = (*this)[u"c2.p3.q2"];
    EXPECT_EQ(Utf8(tree.GetItemText(question)), "c2.p3.q2");
    EXPECT_EQ(tree.GetItemData(question), 1020u);
    EXPECT_EQ(tree.GetParentItem(tree.GetParentItem(question)), (*this)[u"c2"]);
    EXPECT_EQ(tree.GetPrevSiblingItem(question), (*this)[u"c2.p3.q1"]);
    EXPECT_EQ(tree.GetNextSiblingItem(question), nullptr);
    EXPECT_EQ(tree.GetNextVisibleItem(question), nullptr) << "hidden under a closed item";

    // The item has no row while all four properties change, so the tree itself has to keep them.
    // The row made for it further down must then show the new text and the bold font.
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
    // The whole state is compared, not just the bold bit: an item never shown must not report
    // being selected or expanded.
    EXPECT_EQ(item.state, static_cast<UINT>(TVIS_BOLD));
    EXPECT_EQ(item.cChildren, 0);
    Walk();

    // Opening an item inside a closed one shows nothing yet; opening the
    // outer ones then shows both levels.
    tree.Expand((*this)[u"c2.p3"], TVE_EXPAND);
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"course"});
    CRect rect;
    EXPECT_FALSE(tree.GetItemRect(question, &rect, FALSE)) << "hidden under a closed item";
    // Opening a page leaves its ancestors as they are, unlike EnsureVisible, which opens them.
    EXPECT_FALSE(tree.GetItemState(course, TVIS_EXPANDED));
    tree.Expand(course, TVE_EXPAND);
    tree.Expand((*this)[u"c2"], TVE_EXPAND);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"course", "c1", "c2", "c2.p1", "c2.p2", "c2.p3", "c2.p3.q1",
                                                     "renamed"}));
    // Row 7 is the renamed question: course, c1, c2, three pages and c2.p3.q1 take rows 0 to 6.
    EXPECT_TRUE(view->model()->index(7, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(tree.GetItemRect(question, &rect, FALSE));
    // GetItemRect and HitTest are each other's inverse here: the middle of the rectangle given for
    // an item must lead back to that item.
    EXPECT_EQ(tree.HitTest(rect.CenterPoint()), question);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"course 1 +", " c1 2", "  c1.p1 3", "   c1.p1.q1 4", "   c1.p1.q2 4",
                                                "  c1.p2 3", "   c1.p2.q1 4", "   c1.p2.q2 4", "  c1.p3 3",
                                                "   c1.p3.q1 4", "   c1.p3.q2 4", " c2 2 +", "  c2.p1 3",
                                                "   c2.p1.q1 4", "   c2.p1.q2 4", "  c2.p2 3", "   c2.p2.q1 4",
                                                "   c2.p2.q2 4", "  c2.p3 3 +", "   c2.p3.q1 4", "   renamed 9"}));


    // Items inserted among shown rows, before and after open ones, and
    // rows removed from the middle: the view stays in step.
    tree.InsertItem(u"c0", course, TVI_FIRST);
    tree.InsertItem(u"c1b", course, (*this)[u"c1"]);
    tree.InsertItem(u"c2.p2b", (*this)[u"c2"], (*this)[u"c2.p2"]);
    // The new item is the sibling after c2.p3, but its row belongs below the open rows of c2.p3.
    // With eleven rows shown it becomes row 11, after "renamed", not row 9 straight after its
    // sibling.
    tree.InsertItem(u"last", (*this)[u"c2"], TVI_LAST);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"course", "c0", "c1", "c1b", "c2", "c2.p1", "c2.p2", "c2.p2b",
                                                     "c2.p3", "c2.p3.q1", "renamed", "last"}));
    // First one of two open children goes, then closing the page takes away the row of the other,
    // and then a page above them is deleted. Each step shifts the rows the next one works on.
    tree.DeleteItem((*this)[u"c2.p3.q1"]);
    tree.Expand((*this)[u"c2.p3"], TVE_COLLAPSE);
    tree.DeleteItem((*this)[u"c2.p1"]);
    // With c2.p3 closed, the next row is its sibling "last", which is reached by its link since
    // byText does not know it.
    EXPECT_EQ(tree.GetNextVisibleItem((*this)[u"c2.p3"]), tree.GetNextSiblingItem((*this)[u"c2.p3"]));
    EXPECT_EQ(tree.GetPrevVisibleItem((*this)[u"c2.p2"]), (*this)[u"c2"]);
    Walk();
}

TEST_F(TreeCtrlTest, CallsThatNeedAnItemOnScreenWorkOnItemsNeverShown)
{
    // `act` makes the call on a question whose ancestors are all closed, and `check` tells whether
    // it took effect. The check runs twice, so it must hold just after the call and again once the
    // whole tree is open.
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
             // The loop goes from the question's page up to the course: each of them must have
             // been opened, as one closed ancestor would be enough to hide the question.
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
             // The caller owns the list that CreateDragImage returns.
             delete image;
         },
         [](CTreeCtrl&, HTREEITEM) {}},
        {"label edit", [](CTreeCtrl& t, HTREEITEM h) {
             CEdit* edit = t.EditLabel(h);
             ASSERT_NE(edit, nullptr);
             EXPECT_EQ(edit->GetWindowText(), t.GetItemText(h));
             edit->SetWindowText(u"edited");
             // TRUE asks to cancel, as in the Win32 message TVM_ENDEDITLABELNOW. The check asks
             // only that no edit control is left, not which text the item ends up with.
             t.EndEditLabelNow(TRUE);
         },
         [](CTreeCtrl& t, HTREEITEM) { EXPECT_EQ(t.GetEditControl(), nullptr); }},
        {"toggle", [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.ToggleByUser(t.GetParentItem(h))); },
         [](CTreeCtrl& t, HTREEITEM h) { EXPECT_TRUE(t.GetItemState(t.GetParentItem(h), TVIS_EXPANDED)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some calls open ancestors, so each case needs a freshly closed course. The map is
        // cleared along with the tree because its handles name items that are now deleted.
        tree.DeleteAllItems();
        byText.clear();
        BuildCourse();
        const HTREEITEM question = (*this)[u"c1.p2.q1"];
        c.act(tree, question);
        c.check(tree, question);
        Walk();
        // Opening everything afterwards keeps the view in step.
        tree.Expand(course, TVE_EXPAND);
        // Items the call has already opened are expanded again, which must leave them open: after
        // the toggle case c1.p2 is open before this loop reaches it.
        for (HTREEITEM ch = tree.GetChildItem(course); ch; ch = tree.GetNextSiblingItem(ch)) {
            tree.Expand(ch, TVE_EXPAND);
            for (HTREEITEM p = tree.GetChildItem(ch); p; p = tree.GetNextSiblingItem(p))
                tree.Expand(p, TVE_EXPAND);
        }
        // With everything open, each of the 21 items has exactly one row.
        EXPECT_EQ(ShownRows().size(), 21u);
        Walk();
        c.check(tree, question);
    }
}

TEST_F(TreeCtrlTest, DeletingInsertingAndSortingUnderClosedItemsKeepTheViewInStep)
{
    const HTREEITEM chapter = (*this)[u"c1"];
    const HTREEITEM page = (*this)[u"c1.p2"];
    tree.SelectDropTarget((*this)[u"c1.p2.q2"]);
    ASSERT_TRUE(tree.DeleteItem(page));
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr) << "the highlighted item went with its page";
    // The page takes its two questions along: 21 - 3 = 18.
    EXPECT_EQ(tree.GetCount(), 18u);
    ASSERT_TRUE(tree.DeleteItem((*this)[u"c1.p3.q1"]));
    ASSERT_TRUE(tree.DeleteItem((*this)[u"c1.p3.q2"]));
    EXPECT_FALSE(tree.ItemHasChildren((*this)[u"c1.p3"]));
    // Inserted first, sorted and after an item never shown.
    tree.InsertItem(u"c1.p0", chapter, TVI_FIRST);
    // c1 now holds c1.p0, c1.p1 and c1.p3. Sorted by text, c1.p15 belongs after c1.p1, of which it
    // is a longer form, and before c1.p3. The next insertion then goes between c1.p1 and c1.p15.
    tree.InsertItem(u"c1.p15", chapter, TVI_SORT);
    tree.InsertItem(u"c1.p1b", chapter, (*this)[u"c1.p1"]);
    // The two deleted questions bring 18 down to 16, and three new pages make 19.
    EXPECT_EQ(tree.GetCount(), 19u);
    tree.Expand(course, TVE_EXPAND);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"course", "c1", "c2"}));
    tree.Expand(chapter, TVE_EXPAND);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"course", "c1", "c1.p0", "c1.p1", "c1.p1b", "c1.p15", "c1.p3",
                                                     "c2"}));
    Walk();
    // A chapter opened, then its last child deleted: no button left.
    const HTREEITEM lone = (*this)[u"c2.p1"];
    tree.DeleteItem((*this)[u"c2.p2"]);
    tree.DeleteItem((*this)[u"c2.p3"]);
    tree.DeleteItem(lone);
    // c2 had three pages, and the answer changes with the last one. Had the chapter kept its
    // has-children mark, it would offer a button with nothing behind it.
    EXPECT_FALSE(tree.ItemHasChildren((*this)[u"c2"]));
    EXPECT_FALSE(tree.GetItemState((*this)[u"c2"], TVIS_EXPANDED));
    Walk();

    // Sorting sorts the shown and the unshown alike, by text, case first.
    tree.InsertItem(u"B", (*this)[u"c1.p1"], TVI_LAST);
    tree.InsertItem(u"a", (*this)[u"c1.p1"], TVI_LAST);
    tree.InsertItem(u"Z", chapter, TVI_LAST);
    // Called on the root, yet expected to order each level below it. Capitals come before small
    // letters by character code, so Z precedes c1.p0 and B precedes a; ignoring case would put a
    // before B and Z last. For the same reason c1.p15 now comes before c1.p1b, as '5' is less than
    // 'b'.
    tree.SortChildren(TVI_ROOT);
    // Opened only after the sort, so these rows show an order given to items that had no rows at
    // the time.
    tree.Expand((*this)[u"c1.p1"], TVE_EXPAND);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"course", "c1", "Z", "c1.p0", "c1.p1", "B", "a", "c1.p1.q1",
                                                     "c1.p1.q2", "c1.p15", "c1.p1b", "c1.p3", "c2"}));
    Walk();
}

TEST_F(TreeCtrlTest, AFillWithDrawingOffShowsWhatAFillWithDrawingOnShows)
{
    // Refilled, with open items inside open ones, an open item inside a
    // closed one, and a selection made during the fill or not.
    struct Shown {
        std::vector<std::string> walk;
        std::vector<std::string> rows;
        std::string selected;
    };
    // Runs the same fill with drawing on or off, with or without a selection, and returns what can
    // be seen afterwards. It starts by deleting everything, so one run can follow another on the
    // same tree.
    const auto fill = [&](bool drawingOff, bool selectDuring) {
        if (drawingOff)
            tree.SetRedraw(FALSE);
        tree.DeleteAllItems();
        byText.clear();
        BuildCourse();
        // c1.p1 is opened while c1 stays closed, so its questions must not appear. The other three
        // are nested and give the course, both chapters, three pages and two questions: eight
        // rows.
        for (const char16_t* open : {u"c1.p1", u"course", u"c2", u"c2.p3"})
            tree.Expand((*this)[open], TVE_EXPAND);
        if (selectDuring)
            tree.SelectItem((*this)[u"c2.p3.q1"]);
        if (drawingOff && !selectDuring)
            EXPECT_TRUE(ShownRows().empty()) << "no rows while drawing is off";
        if (drawingOff)
            tree.SetRedraw(TRUE);
        const HTREEITEM selected = tree.GetSelectedItem();
        // Members in braces are evaluated from left to right, so Walk() has compared the view with
        // the tree before the rows are stored. No selection is stored as an empty text.
        return Shown{Walk(), ShownRows(), selected ? Utf8(tree.GetItemText(selected)) : std::string()};
    };
    // The fills with drawing on serve as the standard. The plain fill with drawing off comes after
    // one that selected, so a selection surviving DeleteAllItems would show as a difference from
    // this first run.
    const Shown drawn = fill(false, false);
    const Shown drawnSelecting = fill(false, true);
    EXPECT_EQ(drawn.rows, (std::vector<std::string>{"course", "c1", "c2", "c2.p1", "c2.p2", "c2.p3", "c2.p3.q1",
                                                    "c2.p3.q2"}));
    for (const bool selectDuring : {false, true}) {
        SCOPED_TRACE(selectDuring ? "selecting during the fill" : "plain fill");
        const Shown held = fill(true, selectDuring);
        const Shown& expected = selectDuring ? drawnSelecting : drawn;
        EXPECT_EQ(held.walk, expected.walk);
        EXPECT_EQ(held.rows, expected.rows);
        EXPECT_EQ(held.selected, expected.selected);
        // The rows of open items are laid out where a click finds them.
        const HTREEITEM deepest = (*this)[u"c2.p3.q2"];
        CRect rect;
        // The test runs no event loop between turning drawing on and this question, so the rows'
        // positions have to be available without waiting for a paint.
        ASSERT_TRUE(tree.GetItemRect(deepest, &rect, FALSE));
        EXPECT_EQ(tree.HitTest(rect.CenterPoint()), deepest);
        EXPECT_EQ(tree.GetNextVisibleItem((*this)[u"c2.p3"]), (*this)[u"c2.p3.q1"]);
    }
}

TEST_F(TreeCtrlTest, ItemsShareOnePicturePerImageUntilTheListChanges)
{
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24, 0, 4));
    // These become images 0 to 4. Chapters use image 2, the blue one, and pages use image 3.
    for (COLORREF color : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 9, 9), RGB(90, 90, 90)}) {
        CBitmap picture;
        ASSERT_TRUE(picture.CreateBitmap(8, 8, color));
        ASSERT_GE(images.Add(&picture, CLR_INVALID), 0);
    }
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.Expand(course, TVE_EXPAND);
    tree.Expand((*this)[u"c1"], TVE_EXPAND);
    // Finds the row by its text and returns the icon the view would draw for it, so the
    // comparisons below concern what the model hands out and not the image list itself.
    const auto icon = [&](const char16_t* text) {
        const std::vector<std::string> rows = ShownRows();
        const auto at = std::find(rows.begin(), rows.end(), Utf8(QString::fromStdU16String(text)));
        EXPECT_NE(at, rows.end()) << "not shown";
        return view->model()->index(static_cast<int>(at - rows.begin()), 0).data(Qt::DecorationRole).value<QIcon>();
    };
    // Copies of one QIcon share their cache key, while icons built separately get different keys
    // even from equal pixels. Equal keys for two pages thus prove that one icon is shared, not
    // merely that they look alike.
    const qint64 page = icon(u"c1.p1").cacheKey();
    EXPECT_EQ(icon(u"c1.p2").cacheKey(), page);
    EXPECT_NE(icon(u"c1").cacheKey(), page);
    EXPECT_EQ(icon(u"c1").pixmap(8, 8).toImage().pixelColor(4, 4), QColor(0, 0, 255)) << "image 2";

    // A picture replaced in the list shows on the rows from then on.
    CBitmap white;
    ASSERT_TRUE(white.CreateBitmap(8, 8, RGB(255, 255, 255)));
    // Image 3 is already in use by the rows of c1's pages. The pages of c2 get their rows only
    // after the replacement, so a picture kept from before would show as the old dark one.
    ASSERT_TRUE(images.Replace(3, &white, CLR_INVALID));
    tree.Expand((*this)[u"c2"], TVE_EXPAND);
    EXPECT_EQ(icon(u"c2.p1").pixmap(8, 8).toImage().pixelColor(4, 4), QColor(255, 255, 255));
    // Another list redraws every row shown.
    CImageList none;
    ASSERT_TRUE(none.Create(8, 8, ILC_COLOR24, 0, 4));
    // The new list is empty, so image 3 has no picture in it and the rows must give a null icon
    // rather than one kept from the former list.
    tree.SetImageList(&none, TVSIL_NORMAL);
    EXPECT_TRUE(icon(u"c2.p1").isNull());
}

} // namespace

namespace {

// Rows are painted as a toolkit tree paints its items: the same pixels,
// indents, buttons, row states and all.
TEST_F(TreeCtrlTest, RowsLookAsAToolkitTreePaintsItems)
{
    // Pictures for the course and the chapters only (images 1 and 2), so
    // that rows with and without one follow each other.
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24, 3, 0));
    for (COLORREF colour : {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)}) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(8, 8, colour));
        // White is the mask colour and none of the pictures contains it, so they stay opaque.
        images.Add(&bitmap, RGB(255, 255, 255));
    }
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.Expand(course, TVE_EXPAND);
    tree.Expand((*this)[u"c1"], TVE_EXPAND);
    tree.Expand((*this)[u"c1.p3"], TVE_EXPAND);
    // Each row gets a different look: a bold one, one cut off with an ellipsis, one highlighted as
    // drop target and, further down, a selected one. All of this is set before Reference() is
    // called, as it copies the states once and does not follow later changes.
    tree.SetItemState((*this)[u"c1.p1"], TVIS_BOLD, TVIS_BOLD);
    tree.SetItemText((*this)[u"c1.p2"], u"a page whose title is far too long to be shown whole in the tree, so it is cut");
    tree.SelectDropTarget((*this)[u"c1.p3.q1"]);
    host.ShowWindow(SW_SHOW);
    tree.SelectItem((*this)[u"c2"]);
    // A widget has keyboard focus only in the active window, so the window is activated and the
    // events are run before the focus is relied on.
    view->window()->activateWindow();
    QCoreApplication::processEvents();
    const std::unique_ptr<ReferenceTree> reference = Reference(&images);
    // The current row carries the focus frame.
    const auto focused = [](QWidget* widget) {
        // Both widgets are painted while focused, since the focus changes how the current row
        // looks. The two cannot have it at once, so each takes it just before its own painting.
        widget->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(widget->hasFocus());
        return Painted(widget);
    };
    // It has the same parent and geometry as the view and, being newer, would lie on top; lowering
    // it brings the view to the front again.
    reference->lower();
    const QImage own = focused(view);
    const QImage toolkit = focused(reference.get());
    EXPECT_TRUE(own == toolkit) << "the rows differ from the toolkit tree's items";
    EXPECT_TRUE(own == focused(view)) << "a second paint, from the kept layouts, differs";
}

// The content's width is its widest row's (indent and the style's size of
// the item) as a toolkit tree measures it, though most rows are judged by
// a bound on their width instead: rows where kerning, ligatures, accents
// or other scripts change the width, of several depths, with and without
// pictures, after a longer text, a bold row and another font.
TEST_F(TreeCtrlTest, TheContentIsAsWideAsItsWidestRowAsAToolkitTreeMeasuresIt)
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
    // Each text is added at two depths, under c1.p1 and directly under the course, with images 0
    // and 1 changing places from text to text. The longest text under c1.p1 has the larger indent.
    // The original chapters, pages and questions have image numbers beyond this list and so no
    // picture.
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

    // Builds a new reference from the tree's present state at each step, and returns the width so
    // that steps can also be compared with one another.
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        const int own = tree.GetContentSize().cx;
        EXPECT_EQ(tree.GetContentSize().cx, own) << "measured again from the kept sizes";
        const std::unique_ptr<ReferenceTree> reference = Reference(&images);
        // sizeHintForColumn includes the indent but not the widget's frame, so the frame is added
        // for the left and the right side.
        EXPECT_EQ(own, reference->sizeHintForColumn(0) + 2 * reference->frameWidth());
        return own;
    };
    const int first = check("filled");
    tree.SetItemText((*this)[u"c1.p1.q1"], u"a question far longer than any other row of this tree, so the widest");
    const int longer = check("a longer text");
    // Matching the reference is not enough: the width must also really grow, which shows that this
    // row now decides it.
    EXPECT_GT(longer, first);
    tree.SetItemState((*this)[u"c1.p1.q1"], TVIS_BOLD, TVIS_BOLD);
    EXPECT_GT(check("the widest row bold"), longer);
    CFont font;
    // The size is in tenths of a point, so 160 means 16 points.
    ASSERT_TRUE(font.CreatePointFont(160, u"Sans"));
    tree.SetFont(&font);
    EXPECT_GT(check("a larger font"), longer);
}

// The keys move the selection and open and close items as a tree's keys
// do; the parent hears of each as of a click.
TEST_F(TreeCtrlTest, TheKeysMoveTheSelectionAndOpenAndCloseItems)
{
    struct Case {
        const char* name;
        const char16_t* from;
        int key;
        const char16_t* selected;
        std::vector<std::string> rows;
        std::vector<UINT> heard;
    };
    // The rows expected while both chapters are closed, and below those with only c1 open.
    const std::vector<std::string> closed = {"course", "c1", "c2"};
    const std::vector<std::string> c1Open = {"course", "c1", "c1.p1", "c1.p2", "c1.p3", "c2"};
    const std::vector<UINT> selecting = {TVN_SELCHANGING, TVN_SELCHANGED};
    // Closing an item sends the same pair of codes as opening it, so the cases that close use this
    // list too.
    const std::vector<UINT> opening = {TVN_ITEMEXPANDING, TVN_ITEMEXPANDED};
    // The order matters, as open states carry over from case to case. The first opens c1, so that
    // the second can step into it; the fourth closes it again, so that Down from c1 reaches c2
    // rather than c1.p1. Star comes last since it leaves c2 open, and sends one pair of codes for
    // c2 and one for each of its three pages: eight in all.
    const std::vector<Case> cases = {
        {"right opens", u"c1", Qt::Key_Right, u"c1", c1Open, opening},
        {"right again goes in", u"c1", Qt::Key_Right, u"c1.p1", c1Open, selecting},
        {"left goes out", u"c1.p2", Qt::Key_Left, u"c1", c1Open, selecting},
        {"left closes", u"c1", Qt::Key_Left, u"c1", closed, opening},
        {"plus opens", u"c1", Qt::Key_Plus, u"c1", c1Open, opening},
        {"minus closes", u"c1", Qt::Key_Minus, u"c1", closed, opening},
        {"down", u"c1", Qt::Key_Down, u"c2", closed, selecting},
        {"up", u"c2", Qt::Key_Up, u"c1", closed, selecting},
        {"home", u"c2", Qt::Key_Home, u"course", closed, selecting},
        {"end", u"c1", Qt::Key_End, u"c2", closed, selecting},
        {"star opens all under", u"c2", Qt::Key_Asterisk, u"c2",
         {"course", "c1", "c2", "c2.p1", "c2.p1.q1", "c2.p1.q2", "c2.p2", "c2.p2.q1", "c2.p2.q2", "c2.p3", "c2.p3.q1",
          "c2.p3.q2"},
         {TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED, TVN_ITEMEXPANDING,
          TVN_ITEMEXPANDED, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}},
    };
    tree.Expand(course, TVE_EXPAND);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.SelectItem((*this)[c.from]);
        // Cleared after the selection is set, because SelectItem may itself notify the parent;
        // what remains was caused by the key.
        host.heard.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // sendEvent delivers the key at once and straight to the view, so the test needs neither
        // focus nor a shown window.
        QApplication::sendEvent(view, &press);
        EXPECT_EQ(tree.GetSelectedItem(), (*this)[c.selected]);
        EXPECT_EQ(ShownRows(), c.rows);
        EXPECT_EQ(host.heard, c.heard);
        Walk();
    }
}

// A press on an item's button opens or closes it, as the user would,
// anywhere else on its row selects it; the parent hears each.
TEST_F(TreeCtrlTest, ThePressOfTheMouseOpensByTheButtonAndSelectsElsewhere)
{
    tree.Expand(course, TVE_EXPAND);
    host.ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    const HTREEITEM chapter = (*this)[u"c1"];
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(chapter, &label, TRUE));
    // A chapter's button is in its own step of the indent, left of its picture.
    const CPoint button(label.left - view->iconSize().width() - view->indentation() / 2, label.CenterPoint().y);
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(button, &flags), chapter);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMINDENT));
    // Sends a whole click in the tree's client coordinates. The log is emptied first, so it holds
    // only what this click caused. The release carries 0 because no button is down any more.
    const auto press = [&](CPoint at) {
        host.heard.clear();
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    };
    press(button);
    EXPECT_TRUE(tree.GetItemState(chapter, TVIS_EXPANDED));
    EXPECT_EQ(host.heard, (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    // Nothing has been selected in this test so far, and a press on the button must not change
    // that.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    // The same point still hits the button: the pages appeared below c1, so its own row did not
    // move.
    press(button);
    EXPECT_FALSE(tree.GetItemState(chapter, TVIS_EXPANDED));
    press(label.CenterPoint());
    EXPECT_EQ(tree.GetSelectedItem(), chapter);
    // Only the selection pair is heard, so a single press on the text does not open or close the
    // item as well.
    EXPECT_EQ(host.heard, (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    Walk();
}

}  // namespace

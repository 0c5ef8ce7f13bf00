/*
 * Checks CObList as a doubly linked list of object pointers that it does not own. The fixture owns
 * five items, appends them to a list and keeps their positions, and the tests then change the list
 * and compare it with strings of item names read in both directions. Position stability is the
 * central rule: a POSITION stays good until its own node is removed, whatever happens elsewhere.
 * The long random test compares the list with a vector, and the last one, built just under the
 * address sanitizer, checks that a stale position is caught.
 */
#include "platform/core/CObList.h"

#include "platform/core/CObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class ListItem : public CObject {
public:
    explicit ListItem(char name) : name(name) {}
    char name;
};

// Five items a..e, a list holding them in order and the position of each.
struct Fixture {
    // The owner of the items. Indexes 0 to 4 match pos; items made later by extra() are appended
    // behind them.
    std::vector<std::unique_ptr<ListItem>> items;
    CObList list;
    std::vector<POSITION> pos;

    Fixture()
    {
        for (char c = 'a'; c <= 'e'; ++c) {
            items.push_back(std::make_unique<ListItem>(c));
            pos.push_back(list.AddTail(items.back().get()));
        }
    }
    // Makes an item that the fixture owns but does not put in the list; that is left to the
    // caller.
    ListItem* extra(char c)
    {
        items.push_back(std::make_unique<ListItem>(c));
        return items.back().get();
    }
};

// A null object becomes '-', so a failed lookup can be compared like a name.
char NameOf(CObject* obj)
{
    return obj ? static_cast<ListItem*>(obj)->name : '-';
}

// GetNext returns the object at p and moves p on, leaving null after the tail, which ends the
// loop.
std::string Forward(const CObList& list)
{
    std::string names;
    for (POSITION p = list.GetHeadPosition(); p;)
        names += NameOf(list.GetNext(p));
    return names;
}

// Follows the backward links, so a node linked correctly in one direction alone shows up as a
// difference from Forward.
std::string Backward(const CObList& list)
{
    std::string names;
    for (POSITION p = list.GetTailPosition(); p;)
        names += NameOf(list.GetPrev(p));
    return names;
}

TEST(CObListTest, PositionsSurviveChangesElsewhere)
{
    struct Case {
        const char* what;
        std::function<void(Fixture&)> change;
        std::string expected;   // the list afterwards, head to tail
        std::string removed;    // items whose positions the change invalidated
    };
    const std::vector<Case> cases = {
        {"add head", [](Fixture& f) { f.list.AddHead(f.extra('x')); }, "xabcde", ""},
        {"add tail", [](Fixture& f) { f.list.AddTail(f.extra('x')); }, "abcdex", ""},
        {"insert before head", [](Fixture& f) { f.list.InsertBefore(f.pos[0], f.extra('x')); }, "xabcde", ""},
        {"insert before middle", [](Fixture& f) { f.list.InsertBefore(f.pos[2], f.extra('x')); }, "abxcde", ""},
        {"insert after middle", [](Fixture& f) { f.list.InsertAfter(f.pos[2], f.extra('x')); }, "abcxde", ""},
        {"insert after tail", [](Fixture& f) { f.list.InsertAfter(f.pos[4], f.extra('x')); }, "abcdex", ""},
        {"remove middle", [](Fixture& f) { f.list.RemoveAt(f.pos[2]); }, "abde", "c"},
        {"remove head", [](Fixture& f) { f.list.RemoveHead(); }, "bcde", "a"},
        {"remove tail", [](Fixture& f) { f.list.RemoveTail(); }, "abcd", "e"},
        {"remove two", [](Fixture& f) { f.list.RemoveAt(f.pos[1]); f.list.RemoveAt(f.pos[3]); }, "ace", "bd"},
        {"replace one", [](Fixture& f) { f.list.SetAt(f.pos[1], f.extra('x')); }, "axcde", "b"},
        {"insert then remove beside", [](Fixture& f) {
             // From abcde, x after b gives abxcde, removing c gives abxde, and y before x gives
             // abyxde. The position returned for x must survive the removal of its neighbour.
             POSITION x = f.list.InsertAfter(f.pos[1], f.extra('x'));
             f.list.RemoveAt(f.pos[2]);
             f.list.InsertBefore(x, f.extra('y'));
         }, "abyxde", "c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.change(f);
        EXPECT_EQ(Forward(f.list), c.expected);
        std::string reversed(c.expected.rbegin(), c.expected.rend());
        EXPECT_EQ(Backward(f.list), reversed);
        EXPECT_EQ(f.list.GetCount(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < 5; ++i) {
            const char name = static_cast<char>('a' + i);
            // Positions of removed nodes must not be used again. In the replace case the position
            // itself is still valid but now leads to x, so b is listed as well.
            if (c.removed.find(name) == std::string::npos) {
                EXPECT_EQ(NameOf(f.list.GetAt(f.pos[i])), name);
            }
        }
    }
}

TEST(CObListTest, WalksStopAtTheEnds)
{
    Fixture f;
    POSITION p = f.pos[4];
    EXPECT_EQ(NameOf(f.list.GetNext(p)), 'e');
    EXPECT_EQ(p, nullptr);
    // A null position stays null, so calling once more after the end does not start again at the
    // head.
    EXPECT_EQ(f.list.GetNext(p), nullptr);
    EXPECT_EQ(p, nullptr);

    p = f.pos[0];
    EXPECT_EQ(NameOf(f.list.GetPrev(p)), 'a');
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(f.list.GetPrev(p), nullptr);
}

TEST(CObListTest, NullPositionAndEmptyListAreHarmless)
{
    Fixture f;
    EXPECT_EQ(f.list.GetAt(nullptr), nullptr);
    // With a null position SetAt and RemoveAt change nothing, unlike the two inserts below.
    f.list.SetAt(nullptr, f.extra('x'));
    f.list.RemoveAt(nullptr);
    EXPECT_EQ(Forward(f.list), "abcde");

    // A null position inserts at the matching end.
    f.list.InsertBefore(nullptr, f.extra('h'));
    f.list.InsertAfter(nullptr, f.extra('t'));
    EXPECT_EQ(Forward(f.list), "habcdet");

    CObList empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetHead(), nullptr);
    EXPECT_EQ(empty.GetTail(), nullptr);
    EXPECT_EQ(empty.RemoveHead(), nullptr);
    EXPECT_EQ(empty.RemoveTail(), nullptr);
    EXPECT_EQ(empty.GetHeadPosition(), nullptr);
    EXPECT_EQ(empty.FindIndex(0), nullptr);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(CObListTest, RemovingTheLastNodeEmptiesBothEnds)
{
    Fixture f;
    // Removes from the head onwards; each position must still be good after the nodes before it
    // are gone.
    for (int i = 0; i < 5; ++i)
        f.list.RemoveAt(f.pos[i]);
    EXPECT_TRUE(f.list.IsEmpty());
    EXPECT_EQ(f.list.GetHeadPosition(), nullptr);
    EXPECT_EQ(f.list.GetTailPosition(), nullptr);
    // The list is usable again afterwards.
    f.list.AddHead(f.items[0].get());
    // With a single node, both ends are the same position.
    EXPECT_EQ(f.list.GetHeadPosition(), f.list.GetTailPosition());
    EXPECT_EQ(Forward(f.list), "a");
}

TEST(CObListTest, FindIndexCountsFromTheHead)
{
    Fixture f;
    // Indexes outside 0 to 4 give a null position, which GetAt turns into a null object and NameOf
    // into '-'.
    const struct { int index; char expected; } cases[] = {
        {-1, '-'}, {0, 'a'}, {1, 'b'}, {2, 'c'}, {3, 'd'}, {4, 'e'}, {5, '-'}, {1000, '-'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(NameOf(f.list.GetAt(f.list.FindIndex(c.index))), c.expected);
    }
    EXPECT_EQ(f.list.FindIndex(3), f.pos[3]);
}

TEST(CObListTest, FindStartsAfterTheGivenPosition)
{
    Fixture f;
    ListItem* a = f.items[0].get();
    POSITION second = f.list.AddTail(a);    // a b c d e a
    EXPECT_EQ(f.list.Find(a), f.pos[0]);
    // The given position itself is not examined, so passing back the last hit finds the next
    // occurrence of the same object.
    EXPECT_EQ(f.list.Find(a, f.pos[0]), second);
    EXPECT_EQ(f.list.Find(a, second), nullptr);
    // c lies before d, and the search does not wrap around to it.
    EXPECT_EQ(f.list.Find(f.items[2].get(), f.pos[3]), nullptr);
    EXPECT_EQ(f.list.Find(f.extra('x')), nullptr);
    EXPECT_EQ(f.list.Find(nullptr), nullptr);
}

TEST(CObListTest, AddsAnotherListInOrder)
{
    Fixture f;
    CObList other;
    other.AddTail(f.extra('x'));
    other.AddTail(f.extra('y'));

    f.list.AddTail(&other);
    EXPECT_EQ(Forward(f.list), "abcdexy");
    // The other list goes in front as a block in its own order; adding its items to the head one
    // by one from the front would give yx.
    f.list.AddHead(&other);
    EXPECT_EQ(Forward(f.list), "xyabcdexy");
    // The pointers are copied, so the source list keeps its items.
    EXPECT_EQ(Forward(other), "xy");

    CObList self;
    self.AddTail(f.items[0].get());
    self.AddTail(f.items[1].get());
    // A list added to itself must take just the items it had at the start. A walk that ran until
    // the end of the list would find the nodes it had just appended and not stop.
    self.AddTail(&self);
    EXPECT_EQ(Forward(self), "abab");
    self.AddHead(&self);
    EXPECT_EQ(Forward(self), "abababab");
}

TEST(CObListTest, RemovalLeavesTheObjectsAlive)
{
    // The items are owned by the fixture; a list that deleted them would make
    // the fixture's own deletion a double free under the sanitizer.
    Fixture f;
    EXPECT_EQ(NameOf(f.list.RemoveHead()), 'a');
    EXPECT_EQ(NameOf(f.list.RemoveTail()), 'e');
    f.list.RemoveAt(f.pos[2]);
    f.list.RemoveAll();
    EXPECT_TRUE(f.list.IsEmpty());
    {
        CObList scoped;
        scoped.AddTail(f.items[1].get());
    }
    EXPECT_EQ(f.items[1]->name, 'b');
}

// Nodes come from blocks and removed nodes are handed out again; a long run
// of insertions and removals anywhere, emptying the list on the way, must
// keep every remaining position pointing at its own object.
TEST(CObListTest, ManyChangesKeepOrderAndPositions)
{
    std::vector<std::unique_ptr<ListItem>> items;
    for (int i = 0; i < 26; ++i)
        items.push_back(std::make_unique<ListItem>(static_cast<char>('a' + i)));
    // The small block size makes the list go through many blocks.
    CObList list(3);
    // The model to compare with. One item can be in the list several times, so a position is
    // paired with its item instead of being looked up by it.
    std::vector<std::pair<POSITION, ListItem*>> held;  // in list order
    // A fixed seed makes a failure repeatable. The generator relies on unsigned wrap-around and
    // uses the upper bits of the state.
    unsigned seed = 12345;
    const auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int step = 0; step < 20000; ++step) {
        // 60 percent growth adds about 0.2 nodes a step, some 2000 after 10000 steps. At 35
        // percent the list loses about 0.3 a step, so it should run empty after about 6700 more
        // and then stay near empty, where growth is forced.
        const bool grow = held.empty() || next(100) < (step < 10000 ? 60u : 35u);
        if (grow) {
            ListItem* item = items[next(26)].get();
            const std::size_t at = held.empty() ? 0 : next(static_cast<unsigned>(held.size()));
            const bool before = next(2) == 0;
            if (held.empty()) {
                held.emplace_back(list.AddTail(item), item);
            } else if (before) {
                held.emplace(held.begin() + static_cast<long>(at), list.InsertBefore(held[at].first, item), item);
            } else {
                // The new node follows entry at, so its pair goes to at + 1; InsertBefore above
                // puts it at the same index.
                held.emplace(held.begin() + static_cast<long>(at) + 1, list.InsertAfter(held[at].first, item), item);
            }
        } else {
            const std::size_t at = next(static_cast<unsigned>(held.size()));
            // The node is removed first because its position is read from the entry that is erased
            // next.
            list.RemoveAt(held[at].first);
            held.erase(held.begin() + static_cast<long>(at));
        }
        // Stops at the first step where the two differ, before the model's positions are used
        // again.
        ASSERT_EQ(list.GetCount(), static_cast<int>(held.size()));
    }
    std::string expected;
    for (const auto& [pos, item] : held) {
        EXPECT_EQ(list.GetAt(pos), item);
        expected += item->name;
    }
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), std::string(expected.rbegin(), expected.rend()));
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro of its own, while Clang answers through
// __has_feature. That test sits in an inner #if because a preprocessor without __has_feature could
// not parse it.
#define LXR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LXR_TEST_ASAN 1
#endif
#endif

#if defined(LXR_TEST_ASAN)
// A removed node goes back to its block, not to the allocator: the sanitizer
// must still report a position used after its node was removed.
TEST(CObListDeathTest, PositionOfARemovedNodeIsCaught)
{
    // The threadsafe style runs the test program again for the death check instead of carrying on
    // in a plain fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Fixture f;
    f.list.RemoveAt(f.pos[2]);
    // The text is what the sanitizer prints for memory marked unusable by hand. A node returned to
    // the allocator would be reported as heap-use-after-free instead.
    EXPECT_DEATH(f.list.GetAt(f.pos[2]), "use-after-poison");
}
#endif

} // namespace

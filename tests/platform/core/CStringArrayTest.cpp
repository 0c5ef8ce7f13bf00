/*
 * Exercises a growable array of strings through its indexing, inserting, removing, resizing and
 * bulk copying calls. The tests pin down how bad indexes and counts are absorbed without touching
 * the elements, and that an argument taken from the array itself is read correctly while the array
 * changes. Most results are compared as whole contents through one helper that copies the array
 * into a plain vector.
 */
#include "platform/core/CStringArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

std::vector<std::u16string> Items(const CStringArray& a)
{
    std::vector<std::u16string> out;
    for (const CString& s : a)
        out.push_back(s.str());
    return out;
}

using V = std::vector<std::u16string>;

TEST(CStringArray, AddAndSizes)
{
    CStringArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.Add(u"zero"), 0);
    EXPECT_EQ(a.Add(CString(u"one")), 1);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetUpperBound(), 1);
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.Add(a.GetAt(0)), 2);   // adding one of its own elements
    EXPECT_EQ(Items(a), (V{u"zero", u"one", u"zero"}));
}

TEST(CStringArray, IndexesOutsideTheArrayAreChecked)
{
    CStringArray a{u"a", u"b"};
    EXPECT_EQ(a.GetAt(1), u"b");
    EXPECT_EQ(a.GetAt(2), u"");
    EXPECT_EQ(a.GetAt(-1), u"");
    a.SetAt(0, u"A");
    a.SetAt(2, u"x");
    a.SetAt(-1, u"x");
    a[1] = u"B";
    // A mutable index outside the array still yields something that can be assigned to, but the
    // value is dropped: index 5 reads back as empty text afterwards.
    a[5] = u"lost";
    a.ElementAt(-3) += u"lost";
    EXPECT_EQ(a[5], u"");   // the stray write above reached no element
    const CStringArray& c = a;
    EXPECT_EQ(c[0], u"A");
    EXPECT_EQ(c[9], u"");
    a.RemoveAt(2);
    a.RemoveAt(-1);
    // A count of zero removes nothing, even at a valid index.
    a.RemoveAt(0, 0);
    EXPECT_EQ(Items(a), (V{u"A", u"B"}));
}

TEST(CStringArray, InsertRemoveAndResize)
{
    struct Case {
        std::function<void(CStringArray&)> edit;
        V after;
    };
    // Each edit starts from {a, b, c}. Inserting past the end fills the gap with empty strings, so
    // index 5 gives six items with 3 and 4 empty. InsertAt(1, a[2], 2) passes a reference to an
    // element that the insertion shifts, and both copies must still be "c". A negative index or a
    // zero count changes nothing, while a negative size empties the array.
    const Case cases[] = {
        {[](CStringArray& a) { a.InsertAt(1, u"x"); }, {u"a", u"x", u"b", u"c"}},
        {[](CStringArray& a) { a.InsertAt(0, u"x", 2); }, {u"x", u"x", u"a", u"b", u"c"}},
        {[](CStringArray& a) { a.InsertAt(3, u"x"); }, {u"a", u"b", u"c", u"x"}},
        {[](CStringArray& a) { a.InsertAt(5, u"x"); }, {u"a", u"b", u"c", u"", u"", u"x"}},
        {[](CStringArray& a) { a.InsertAt(5, a[0]); }, {u"a", u"b", u"c", u"", u"", u"a"}},
        {[](CStringArray& a) { a.InsertAt(1, a[2], 2); }, {u"a", u"c", u"c", u"b", u"c"}},
        {[](CStringArray& a) { a.InsertAt(-1, u"x"); }, {u"a", u"b", u"c"}},
        {[](CStringArray& a) { a.InsertAt(1, u"x", 0); }, {u"a", u"b", u"c"}},
        {[](CStringArray& a) { a.RemoveAt(1); }, {u"a", u"c"}},
        {[](CStringArray& a) { a.RemoveAt(0, 2); }, {u"c"}},
        {[](CStringArray& a) { a.RemoveAt(1, 99); }, {u"a"}},
        {[](CStringArray& a) { a.RemoveAt(3); }, {u"a", u"b", u"c"}},
        {[](CStringArray& a) { a.RemoveAll(); }, {}},
        {[](CStringArray& a) { a.SetSize(5); }, {u"a", u"b", u"c", u"", u""}},
        {[](CStringArray& a) { a.SetSize(1); }, {u"a"}},
        {[](CStringArray& a) { a.SetSize(-4); }, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CStringArray a{u"a", u"b", u"c"};
        cases[i].edit(a);
        EXPECT_EQ(Items(a), cases[i].after) << "case " << i;
    }
}

TEST(CStringArray, AppendAndCopy)
{
    CStringArray a{u"a", u"b"};
    const CStringArray b{u"c"};
    EXPECT_EQ(a.Append(b), 2);
    EXPECT_EQ(Items(a), (V{u"a", u"b", u"c"}));
    // Append returns the index of the first added item, here the old size 3. Appending the array
    // to itself must take just those three items, not the ones being added.
    EXPECT_EQ(a.Append(a), 3);
    EXPECT_EQ(Items(a), (V{u"a", u"b", u"c", u"a", u"b", u"c"}));
    a.Copy(b);
    EXPECT_EQ(Items(a), (V{u"c"}));
    // Copying onto itself must not clear the items before they are read.
    a.Copy(a);
    EXPECT_EQ(Items(a), (V{u"c"}));
}

} // namespace

/*
 * Tests the byte format and the error behaviour of CArchive by storing into a memory file and
 * loading the bytes again. Store turns a writing callback into bytes, a second archive opened on
 * those bytes reads them, and CauseOf reduces a thrown archive exception to a number that can be
 * compared. The node class keeps its live instances in one shared set, which the tests count after
 * a read and the fixture empties after each test. Some images are written tag by tag rather than
 * from objects, so they depend on the member order in the Serialize methods.
 */
#include "platform/core/CArchive.h"

#include "platform/core/CException.h"
#include "platform/core/CMemFile.h"
#include "platform/core/CObList.h"
#include "platform/core/CObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every live node is tracked, so a test can tell what an archive created and
// whether a failed read left anything behind.
class ArchNode : public CObject {
    LXR_DECLARE_SERIAL(ArchNode)
public:
    ArchNode() { Live().insert(this); }
    ~ArchNode() override { Live().erase(this); }

    // The order name, value, peer is part of the format used here: the images that SchemaRules and
    // PutNode write by hand follow it. Loading a peer can run that peer's own Serialize before
    // this call returns.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << name << value << peer;
        } else {
            // The schema is asked for twice because the first call uses it up. A node stored with
            // schema 1 ends with schemaSeen 1 and schemaAgain equal to UINT(-1).
            schemaSeen = ar.GetObjectSchema();
            schemaAgain = ar.GetObjectSchema();
            ar >> name >> value >> peer;
        }
    }

    // Returned by reference because the constructor and destructor change this same set. Leaves
    // are entered as well, through the base constructor. The set is created at the first call.
    static std::set<ArchNode*>& Live()
    {
        static std::set<ArchNode*> live;
        return live;
    }
    static void FreeAll()
    {
        // The loop walks a copy because deleting a node erases it from the live set, which would
        // invalidate the iterator in use. The destructor does not follow peer, so nodes that form
        // a cycle are still deleted once each.
        const std::set<ArchNode*> live = Live();
        for (ArchNode* node : live)
            delete node;
    }

    CString name;
    int value = 0;
    // Not owned. It may be null, shared with other nodes, part of a cycle or a pointer to the node
    // itself.
    ArchNode* peer = nullptr;
    UINT schemaSeen = 0;
    UINT schemaAgain = 0;
};

class ArchLeaf : public ArchNode {
    LXR_DECLARE_SERIAL(ArchLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        // The base part comes first in both directions, so weight closes a leaf's record. Changing
        // the order on one side alone would make the reader take bytes of one member for another.
        ArchNode::Serialize(ar);
        if (ar.IsStoring())
            ar << weight;
        else
            ar >> weight;
    }
    double weight = 0.0;
};

// A class whose stored schema must match exactly.
class ArchFixed : public CObject {
    LXR_DECLARE_SERIAL(ArchFixed)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }
    int v = 0;
};

// Creatable by name but not archivable.
class ArchDynamic : public CObject {
    LXR_DECLARE_DYNCREATE(ArchDynamic)
};

// VERSIONABLE_SCHEMA lets a stored number other than 1 through to Serialize, which can ask for it.
// ArchFixed has the bare number 2, so a record that says 3 is refused with badSchema.
LXR_IMPLEMENT_SERIAL(ArchNode, CObject, VERSIONABLE_SCHEMA | 1)
LXR_IMPLEMENT_SERIAL(ArchLeaf, ArchNode, VERSIONABLE_SCHEMA | 1)
LXR_IMPLEMENT_SERIAL(ArchFixed, CObject, 2)
LXR_IMPLEMENT_DYNCREATE(ArchDynamic, CObject)

using ArchiveBytes = std::vector<BYTE>;

// Runs the callback on a storing archive over a memory file and returns the bytes written. An
// exception thrown by the callback passes through to the caller.
ArchiveBytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file(16);
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Closing comes before Detach so that whatever the archive still buffers is in the file when
    // its bytes are taken.
    ar.Close();
    return file.Detach();
}

// The caller need not delete the node: the constructor has entered it in the live set, and FreeAll
// deletes it from there.
ArchNode* NewNode(const char16_t* name, int value)
{
    auto* node = new ArchNode;
    node->name = name;
    node->value = value;
    return node;
}

// Gives the cause of the archive exception that run throws, or none when it returns normally.
// Exceptions of other types are not caught and so fail the test.
int CauseOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

class CArchiveTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so nodes do not carry over into the next test's
    // count. ArchFixed objects are not tracked; a test that reads one must delete it.
    void TearDown() override { ArchNode::FreeAll(); }
};

TEST_F(CArchiveTest, ScalarsHaveAFixedLittleEndianLayout)
{
    const ArchiveBytes bytes = Store([](CArchive& ar) {
        // Most of the integers have distinct bytes, so a swapped order shows up. WORD 0x3456 must
        // appear as 56 34, and 1.0f, whose bits are 0x3F800000, as 00 00 80 3F. LONG and ULONG
        // take four bytes, long long takes eight.
        ar << BYTE(0x12) << WORD(0x3456) << short(-2) << int(0x01020304) << UINT(0xA0B0C0D0)
           << LONG(-3) << ULONG(0x11223344) << 0x0102030405060708LL << ~0ULL << 1.0f << -2.0;
    });
    const ArchiveBytes expected = {
        0x12,
        0x56, 0x34,
        0xFE, 0xFF,
        0x04, 0x03, 0x02, 0x01,
        0xD0, 0xC0, 0xB0, 0xA0,
        0xFD, 0xFF, 0xFF, 0xFF,
        0x44, 0x33, 0x22, 0x11,
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0x00, 0x00, 0x80, 0x3F,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,
    };
    EXPECT_EQ(bytes, expected);
}

TEST_F(CArchiveTest, ScalarExtremesRoundTrip)
{
    const ArchiveBytes bytes = Store([](CArchive& ar) {
        ar << BYTE(255) << WORD(65535) << std::numeric_limits<short>::min()
           << std::numeric_limits<int>::min() << std::numeric_limits<int>::max()
           << std::numeric_limits<UINT>::max() << LONG(std::numeric_limits<int>::min())
           << std::numeric_limits<long long>::min() << std::numeric_limits<float>::denorm_min()
           << -0.0 << std::numeric_limits<double>::infinity();
    });
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    BYTE b = 0;
    WORD w = 0;
    short s = 0;
    int i1 = 0, i2 = 0;
    UINT u = 0;
    LONG l = 0;
    long long ll = 0;
    float f = 0;
    double d1 = 0, d2 = 0;
    ar >> b >> w >> s >> i1 >> i2 >> u >> l >> ll >> f >> d1 >> d2;
    EXPECT_EQ(b, 255);
    EXPECT_EQ(w, 65535);
    EXPECT_EQ(s, std::numeric_limits<short>::min());
    EXPECT_EQ(i1, std::numeric_limits<int>::min());
    EXPECT_EQ(i2, std::numeric_limits<int>::max());
    EXPECT_EQ(u, std::numeric_limits<UINT>::max());
    EXPECT_EQ(l, std::numeric_limits<int>::min());
    EXPECT_EQ(ll, std::numeric_limits<long long>::min());
    // The smallest denormal would compare as zero if a conversion on the way flushed it.
    EXPECT_EQ(f, std::numeric_limits<float>::denorm_min());
    // The sign bit is tested because -0.0 == 0.0, so an equality check would accept a lost sign.
    EXPECT_TRUE(std::signbit(d1));
    EXPECT_EQ(d2, std::numeric_limits<double>::infinity());
    // The reads above must have used up the data exactly, so one more byte is past the end.
    EXPECT_EQ(CauseOf([&] { ar >> b; }), CArchiveException::endOfFile);
}

TEST_F(CArchiveTest, StringsRoundTripWithTheirLengthForm)
{
    std::u16string big;
    for (int i = 0; i < 35000; ++i)
        big += u"\U0001F600";   // 70000 code units, all surrogates
    const struct {
        const char* what;
        std::u16string text;
        // The mark is FF FE FF. Up to 254 units the length is one byte; from 255 a byte FF and a
        // WORD follow; from 0xFFFE the WORD is FFFF and a DWORD holds the length. So 255 gives FF,
        // FF 00, and 70000, which is 0x11170, gives FF, FF FF, 70 11 01 00.
        ArchiveBytes prefix;   // mark and length
    } cases[] = {
        {"empty", u"", {0xFF, 0xFE, 0xFF, 0x00}},
        {"plain", u"Hello", {0xFF, 0xFE, 0xFF, 0x05}},
        {"outside the basic plane", u"A\U0001F600\U00010348B", {0xFF, 0xFE, 0xFF, 0x06}},
        {"lone surrogate and zero", std::u16string(u"\xD800\0z", 3), {0xFF, 0xFE, 0xFF, 0x03}},
        {"254 units", std::u16string(254, u'x'), {0xFF, 0xFE, 0xFF, 0xFE}},
        {"255 units", std::u16string(255, u'\x00e9'), {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {"0xFFFD units", std::u16string(0xFFFD, u'y'), {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {"0xFFFE units", std::u16string(0xFFFE, u'z'), {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"70000 units", big, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 7 behind the string shows whether the reader stopped at the right byte: a wrong
        // length would make it read something else.
        const ArchiveBytes bytes = Store([&](CArchive& ar) { ar << CString(c.text) << 7; });
        // Two bytes for each code unit and four for the trailing int. "Hello" gives 4 + 10 + 4 =
        // 18 bytes.
        ASSERT_EQ(bytes.size(), c.prefix.size() + 2 * c.text.size() + 4);
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        // Starts out filled so that the empty string must really replace the old content.
        CString back(u"stale");
        int after = 0;
        ar >> back >> after;
        // The comparison covers the full length, so the case with a zero in the middle is checked
        // beyond that zero.
        EXPECT_TRUE(back.str() == c.text);
        EXPECT_EQ(after, 7);
    }
}

TEST_F(CArchiveTest, ObjectGraphKeepsSharingNullsAndClasses)
{
    ArchNode* a = NewNode(u"a", 1);
    ArchNode* b = NewNode(u"b\U0001F600", -2);
    auto* c = new ArchLeaf;
    c->name = u"c";
    c->weight = 0.25;
    // a and b form a cycle and c points to itself. Storing a reaches b through peer before the
    // list gets to b, so the list's own entry for b is already a back reference.
    a->peer = b;
    b->peer = a;
    c->peer = c;

    CObList list;
    for (CObject* obj : std::initializer_list<CObject*>{a, b, a, nullptr, c, b})
        list.AddTail(obj);
    const ArchiveBytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });

    // Each class record is written once, at its first object.
    const std::string image(bytes.begin(), bytes.end());
    EXPECT_EQ(image.find("ArchNode"), image.rfind("ArchNode"));
    EXPECT_EQ(image.find("ArchLeaf"), image.rfind("ArchLeaf"));

    CObList back;
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
    ASSERT_EQ(back.GetCount(), 6);
    EXPECT_EQ(ArchNode::Live().size(), 6u);   // three originals, three read back

    std::vector<CObject*> got;
    for (POSITION p = back.GetHeadPosition(); p;)
        got.push_back(back.GetNext(p));
    // Position 1 must be the same object that was created while a's peer was being read, not a
    // second copy.
    auto* a2 = static_cast<ArchNode*>(got[0]);
    auto* b2 = static_cast<ArchNode*>(got[1]);
    EXPECT_EQ(got[2], a2);
    EXPECT_EQ(got[3], nullptr);
    EXPECT_EQ(got[5], b2);
    ASSERT_TRUE(got[4]->IsKindOf(RUNTIME_CLASS(ArchLeaf)));
    auto* c2 = static_cast<ArchLeaf*>(got[4]);

    // Compared for the exact class, since IsKindOf would also accept an ArchLeaf here.
    EXPECT_EQ(a2->GetRuntimeClass(), RUNTIME_CLASS(ArchNode));
    EXPECT_TRUE(a2->name == u"a");
    EXPECT_EQ(a2->value, 1);
    EXPECT_TRUE(b2->name == u"b\U0001F600");
    EXPECT_EQ(b2->value, -2);
    EXPECT_EQ(a2->peer, b2);
    EXPECT_EQ(b2->peer, a2);
    // This works only if an object can be referred to before its own members have been read,
    // because the reference to c lies inside c's record.
    EXPECT_EQ(c2->peer, c2);
    EXPECT_EQ(c2->weight, 0.25);

    // The stored schema number of a versionable class, once per object.
    EXPECT_EQ(a2->schemaSeen, 1u);
    EXPECT_EQ(a2->schemaAgain, static_cast<UINT>(-1));
    EXPECT_EQ(c2->schemaSeen, 1u);
}

TEST_F(CArchiveTest, ManyObjectsUseTheWideTags)
{
    // Past index 0x7FFE, class and object references take the four-byte form.
    std::vector<ArchNode*> nodes;
    CObList list;
    // Index 0 is null and the ArchNode class takes 1, so node i has index i + 2. The last node, i
    // = 0x7FFE, gets 0x8000, the ArchLeaf class 0x8001 and the two leaves 0x8002 and 0x8003.
    for (int i = 0; i < 0x7FFF; ++i) {
        nodes.push_back(NewNode(u"", i));
        list.AddTail(nodes.back());
    }
    auto* leaf1 = new ArchLeaf;
    auto* leaf2 = new ArchLeaf;
    // The second leaf needs a wide class reference for ArchLeaf and a wide object reference for
    // its peer. The last entry, nodes.front(), has index 2 and goes back to the short form.
    leaf2->peer = leaf1;
    list.AddTail(leaf1);
    list.AddTail(leaf2);
    list.AddTail(leaf1);
    list.AddTail(nodes.front());
    const ArchiveBytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });

    CObList back;
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
    ASSERT_EQ(back.GetCount(), list.GetCount());
    // Positions 0 to 0x7FFE hold the plain nodes, so 0x7FFF is the first leaf. The walk then
    // passes the second leaf, the first leaf again and the front node.
    POSITION p = back.FindIndex(0x7FFF);
    CObject* leaf1Back = back.GetNext(p);
    CObject* leaf2Back = back.GetNext(p);
    EXPECT_TRUE(leaf2Back->IsKindOf(RUNTIME_CLASS(ArchLeaf)));
    EXPECT_EQ(static_cast<ArchLeaf*>(leaf2Back)->peer, leaf1Back);
    EXPECT_EQ(back.GetNext(p), leaf1Back);
    EXPECT_EQ(back.GetNext(p), back.GetHead());
    EXPECT_EQ(static_cast<ArchNode*>(back.GetAt(back.FindIndex(0x7FFE)))->value, 0x7FFE);
}

TEST_F(CArchiveTest, SchemaRules)
{
    // A versionable class takes another stored number and reports it.
    const ArchiveBytes other = Store([](CArchive& ar) {
        // A class record by hand: the new-class tag 0xFFFF, the schema, here 7 where the class
        // declares 1, and the length of the name. The name itself follows without a terminating
        // zero.
        ar << WORD(0xFFFF) << WORD(7) << WORD(8);
        ar.Write("ArchNode", 8);
        // The members in Serialize order; the final WORD 0 is the tag of a null peer.
        ar << CString(u"n") << 5 << WORD(0);
    });
    CMemFile file(other.data(), other.size());
    CArchive ar(&file, CArchive::load);
    ArchNode* node = nullptr;
    ar >> node;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->schemaSeen, 7u);
    EXPECT_EQ(node->value, 5);

    // A fixed schema is written as its number and read back when it matches.
    ArchFixed fixed;
    fixed.v = 42;
    const ArchiveBytes same = Store([&](CArchive& out) { out << &fixed; });
    // Bytes 0 and 1 hold the new-class tag, so byte 2 is the low byte of the schema.
    EXPECT_EQ(same[2], 2);
    CMemFile file2(same.data(), same.size());
    CArchive ar2(&file2, CArchive::load);
    CObject* back = ar2.ReadObject();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<ArchFixed*>(back)->v, 42);
    // ArchFixed is not in the live set, so TearDown would not free this object.
    delete back;
}

// Bytes of a well-formed ArchNode object with a null peer.
void PutNode(CArchive& ar, bool newClass)
{
    if (newClass) {
        ar << WORD(0xFFFF) << WORD(1) << WORD(8);
        ar.Write("ArchNode", 8);
    } else {
        ar << WORD(0x8001);
    }
    ar << CString(u"ok") << 1 << WORD(0);
}

TEST_F(CArchiveTest, MalformedInputThrowsAndLeavesNothingBehind)
{
    const struct {
        const char* what;
        // Writes the whole image. It must not contain a null object at the top level, because the
        // count below dereferences each object received.
        std::function<void(CArchive&)> write;
        // The class passed to ReadObject; null accepts whatever class the image names.
        const CRuntimeClass* requested;
        int cause;
    } cases[] = {
        {"empty", [](CArchive&) {}, nullptr, CArchiveException::endOfFile},
        {"unknown class", [](CArchive& ar) { ar << WORD(0xFFFF) << WORD(1) << WORD(5); ar.Write("Nope1", 5); },
         nullptr, CArchiveException::badClass},
        {"name cut by a zero", [](CArchive& ar) { ar << WORD(0xFFFF) << WORD(1) << WORD(9); ar.Write("ArchNode", 9); },
         nullptr, CArchiveException::badClass},
        {"class not archivable", [](CArchive& ar) { ar << WORD(0xFFFF) << WORD(0xFFFF) << WORD(11); ar.Write("ArchDynamic", 11); },
         nullptr, CArchiveException::badClass},
        {"fixed schema differs", [](CArchive& ar) { ar << WORD(0xFFFF) << WORD(3) << WORD(9); ar.Write("ArchFixed", 9); ar << 1; },
         nullptr, CArchiveException::badSchema},
        {"reference before anything", [](CArchive& ar) { ar << WORD(5); }, nullptr, CArchiveException::badIndex},
        {"class tag naming an object", [](CArchive& ar) { PutNode(ar, true); ar << WORD(0x8002); },
         nullptr, CArchiveException::badIndex},
        {"object reference naming a class", [](CArchive& ar) { PutNode(ar, true); ar << WORD(1); },
         nullptr, CArchiveException::badIndex},
        {"class tag before any class", [](CArchive& ar) { ar << WORD(0x8001); }, nullptr, CArchiveException::badIndex},
        {"wide tag out of range", [](CArchive& ar) { ar << WORD(0x7FFF) << DWORD(0xFFFFFFFF); },
         nullptr, CArchiveException::badIndex},
        {"wide object tag out of range", [](CArchive& ar) { ar << WORD(0x7FFF) << DWORD(0x12345); },
         nullptr, CArchiveException::badIndex},
        {"8-bit string", [](CArchive& ar) {
             ar << WORD(0xFFFF) << WORD(1) << WORD(8);
             ar.Write("ArchNode", 8);
             // A plain length byte 3 without the FF FE FF mark announces 8-bit text, which is
             // refused even though the data is complete.
             ar << BYTE(3);
             ar.Write("abc", 3);
             ar << 1 << WORD(0);
         }, nullptr, CArchiveException::genericException},
        {"string longer than the data", [](CArchive& ar) {
             ar << WORD(0xFFFF) << WORD(1) << WORD(8);
             ar.Write("ArchNode", 8);
             // The mark and the longest length form claim 0x7FFFFFFF units, but a single unit
             // follows. The expected result is an end of file.
             ar << BYTE(0xFF) << WORD(0xFFFE) << BYTE(0xFF) << WORD(0xFFFF) << DWORD(0x7FFFFFFF) << WORD('a');
         }, nullptr, CArchiveException::endOfFile},
        {"peer of another class", [](CArchive& ar) {
             // The indexes run: class ArchNode 1, its node 2, class ArchFixed 3, its object 4. The
             // tag 0x8001 further down therefore means another object of class 1.
             PutNode(ar, true);
             ar << WORD(0xFFFF) << WORD(2) << WORD(9);
             ar.Write("ArchFixed", 9);
             ar << 3;
             // A second node whose peer is the ArchFixed object (index 4).
             ar << WORD(0x8001) << CString(u"x") << 1 << WORD(4);
         }, nullptr, CArchiveException::badClass},
        {"not the class asked for", [](CArchive& ar) { PutNode(ar, true); }, RUNTIME_CLASS(ArchLeaf),
         CArchiveException::badClass},
        {"failure inside an object's members", [](CArchive& ar) {
             // The node's peer tag names nothing; the half-read node must go.
             ar << WORD(0xFFFF) << WORD(1) << WORD(8);
             ar.Write("ArchNode", 8);
             ar << CString(u"x") << 1 << WORD(9);
         }, nullptr, CArchiveException::badIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ArchiveBytes bytes = Store(c.write);
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        std::vector<CObject*> received;
        const int cause = CauseOf([&] {
            // Reads until something throws, so each image has to end in a failure, if only by
            // running out of bytes. Objects received earlier stay in the vector.
            for (;;)
                received.push_back(ar.ReadObject(c.requested));
        });
        EXPECT_EQ(cause, c.cause);
        // Only the nodes handed out before the failure exist.
        const auto handedOut = std::count_if(received.begin(), received.end(),
                                             [](CObject* obj) { return obj->IsKindOf(RUNTIME_CLASS(ArchNode)); });
        // The live set counts nodes alone, so an ArchFixed that was handed out is left out of the
        // comparison. A larger live count means that a half-read node was not deleted.
        EXPECT_EQ(ArchNode::Live().size(), static_cast<std::size_t>(handedOut));
        for (CObject* obj : received)
            delete obj;
    }
}

TEST_F(CArchiveTest, EveryTruncationThrows)
{
    ArchNode* a = NewNode(u"first", 1);
    auto* b = new ArchLeaf;
    // 300 units need the longer length form, while the other names use the one-byte form, so the
    // cuts fall inside both.
    b->name = CString(std::u16string(300, u'\x4E2D'));
    a->peer = b;
    b->peer = a;
    CObList list;
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(nullptr);
    list.AddTail(NewNode(u"third", 3));
    list.AddTail(a);
    const ArchiveBytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    // The originals go first so that the live set holds just what a read creates. From here on the
    // list holds dangling pointers and must not be walked.
    ArchNode::FreeAll();

    // The full size is left out, since the complete image would load without an error.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        CMemFile file(bytes.data(), size);
        CArchive ar(&file, CArchive::load);
        CObList back;
        EXPECT_EQ(CauseOf([&] { back.Serialize(ar); }), CArchiveException::endOfFile);
        // What was read completely is in the list or hangs off it; nothing else.
        std::set<ArchNode*> reachable;
        for (POSITION p = back.GetHeadPosition(); p;) {
            if (auto* node = static_cast<ArchNode*>(back.GetNext(p))) {
                reachable.insert(node);
                // One step along peer is enough for this graph. When the data ends right after a,
                // the list holds a alone and b is reachable only through it.
                if (node->peer)
                    reachable.insert(node->peer);
            }
        }
        EXPECT_EQ(reachable, ArchNode::Live());
        // The list does not delete its objects, so freeing them while back still exists does no
        // harm as long as back is not walked again.
        ArchNode::FreeAll();
    }
}

TEST_F(CArchiveTest, CorruptBytesNeverCrash)
{
    ArchNode* a = NewNode(u"a", 1);
    auto* b = new ArchLeaf;
    b->name = u"b\U0001F600";
    a->peer = b;
    b->peer = a;
    CObList list;
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(nullptr);
    list.AddTail(b);
    const ArchiveBytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    ArchNode::FreeAll();

    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // As the high byte of a tag, 0x7F and 0x80 lie on either side of the class bit 0x8000;
        // 0xFF occurs in the new-class tag and in the string mark.
        for (BYTE value : {BYTE(0x00), BYTE(0x01), BYTE(0x7F), BYTE(0x80), BYTE(0xFE), BYTE(0xFF)}) {
            // A fresh copy for each run, so that one byte at a time is wrong.
            ArchiveBytes bad = bytes;
            bad[i] = value;
            CMemFile file(bad.data(), bad.size());
            CArchive ar(&file, CArchive::load);
            CObList back;
            // Nothing is asserted about the outcome, since a changed byte may still give a
            // readable image, such as another value. An exception of a different type would escape
            // and fail the test.
            try {
                back.Serialize(ar);
            } catch (const CArchiveException&) {
            }
            ArchNode::FreeAll();
        }
    }
}

TEST_F(CArchiveTest, MisuseIsReported)
{
    CMemFile file;
    CArchive out(&file, CArchive::store);
    EXPECT_TRUE(out.IsStoring());
    int v = 0;
    // The refused read leaves the archive usable; the next statements go on with it.
    EXPECT_EQ(CauseOf([&] { out >> v; }), CArchiveException::writeOnly);
    ArchDynamic dynamic;
    EXPECT_EQ(CauseOf([&] { out << &dynamic; }), CArchiveException::badClass);
    out.Close();
    // After Close the direction still matches, so the cause is the general one and not readOnly.
    EXPECT_EQ(CauseOf([&] { out << 1; }), CArchiveException::genericException);

    const BYTE two[] = {1, 2};
    CMemFile in(two, sizeof two);
    CArchive ar(&in, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_EQ(CauseOf([&] { ar << 1; }), CArchiveException::readOnly);
    BYTE buffer[4] = {};
    // Read returns a short count at the end of the data, where the extraction operators throw
    // endOfFile. Both bytes are still there, so the refused write above used up nothing.
    EXPECT_EQ(ar.Read(buffer, 4), 2u);
    EXPECT_EQ(buffer[1], 2);
}

TEST_F(CArchiveTest, RegistryFindsClassesByExactName)
{
    EXPECT_EQ(CRuntimeClass::FromName("ArchNode"), RUNTIME_CLASS(ArchNode));
    EXPECT_EQ(CRuntimeClass::FromName("archnode"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    EXPECT_TRUE(RUNTIME_CLASS(ArchLeaf)->IsDerivedFrom(RUNTIME_CLASS(ArchNode)));
    EXPECT_FALSE(RUNTIME_CLASS(ArchNode)->IsDerivedFrom(RUNTIME_CLASS(ArchLeaf)));
    // CreateObject hands over a new object, which the unique_ptr deletes.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(ArchDynamic)->CreateObject());
    EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(ArchDynamic));
    // CObject itself cannot be created by way of its runtime class, and the result is null rather
    // than an exception.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

} // namespace

// The element clipboard's blocks: what a copy writes, and how the readers
// treat bytes another process may have put there.

#include "ProjectTestKit.h"

#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "document/project/ElemFactory.h"
#include "model/elements/cPageHead.h"
#include "platform/core/CArchive.h"
#include "platform/core/CMemFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/UserFolders.h"

using namespace projecttest;

namespace {

// Tries the clipboard's blocks as plain byte vectors, without a system clipboard. StoreElemList
// turns a list into bytes and LoadElemList reads them back; the tests damage the bytes between the
// two calls. The folder and type blocks are built by hand and given to their readers directly.
class ElemClipboard : public ProjectTest {};

// Spells text as UTF-16 with the low byte first, so that the expected bytes do not come from the
// code being tested. "/w/" gives 2F 00 77 00 2F 00, and two zero bytes more when terminated.
std::vector<BYTE> ClipboardBytes(const char16_t* text, bool terminated)
{
    std::vector<BYTE> out;
    for (const char16_t* p = text; *p; ++p) {
        out.push_back(static_cast<BYTE>(*p & 0xFF));
        out.push_back(static_cast<BYTE>(*p >> 8));
    }
    if (terminated)
        out.insert(out.end(), {0, 0});
    return out;
}

// The list holds bare pointers and frees none of the elements itself. An element standing in it
// twice would be deleted twice, so duplicates must be taken out before.
void DeleteAll(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// The block names the class, cLink, but the element's code is NETLINK; the code must survive the
// trip together with the class.
TEST_F(ElemClipboard, AWebLinkTravelsAsALinkAndComesBackWithItsOwnCode)
{
    CObList list;
    auto* page = new cPageHead(u"Page", u"Text");
    cElem* link = CreateElem(NETLINK);
    list.AddTail(page);
    list.AddTail(link);
    const std::vector<BYTE> image = StoreElemList(list);
    const std::string bytes(image.begin(), image.end());
    EXPECT_NE(bytes.find("cLink"), std::string::npos);
    EXPECT_NE(bytes.find("cPageHead"), std::string::npos);

    CObList read;
    // The result holds a value on failure, so an empty one means the list was read.
    EXPECT_FALSE(LoadElemList(image, read).has_value());
    ASSERT_EQ(Codes(read), (std::vector<int>{PAGEHEAD, NETLINK}));
    EXPECT_STREQ(read.GetTail()->GetRuntimeClass()->m_lpszClassName, "cLink");
    EXPECT_EQ(At<cPageHead>(read, 0)->szText, CString(u"Text"));
    DeleteAll(read);
    DeleteAll(list);
}

// Each refused block starts with the same good page head. The reader has therefore already met a
// valid element when it comes to the damage, and must not leave that one in the list.
TEST_F(ElemClipboard, AnElementListIsTakenWholeOrNotAtAll)
{
    CObList list;
    list.AddTail(new cPageHead(u"Page", u"Text"));
    auto* bullet = new cBullet;
    list.AddTail(bullet);
    const std::vector<BYTE> good = StoreElemList(list);

    // A bullet claiming to be a course head.
    bullet->iType = CLASSHEAD;
    const std::vector<BYTE> wrongType = StoreElemList(list);
    // The code is put back so that the next blocks differ from the good one in a single point.
    bullet->iType = BULLET;

    // The same bullet twice: the second is a reference to the first.
    list.AddTail(bullet);
    const std::vector<BYTE> twice = StoreElemList(list);
    // Takes out the second entry but not the bullet, which still stands in the list once and is
    // deleted with it.
    list.RemoveTail();

    // A null in the list.
    list.AddTail(nullptr);
    const std::vector<BYTE> withNull = StoreElemList(list);
    list.RemoveTail();

    // Three bytes are missing at the end, after the page head and inside the last element's data.
    std::vector<BYTE> cut(good.begin(), good.end() - 3);
    std::vector<BYTE> renamed = good;
    const std::string text(renamed.begin(), renamed.end());
    const std::size_t at = text.find("cBullet");
    ASSERT_NE(at, std::string::npos);
    // "cBullet" becomes "cXullet". The length stays the same, so nothing but the lookup of the
    // class can fail.
    renamed[at + 1] = 'X';

    const struct {
        const char* what;
        const std::vector<BYTE>* bytes;
    } refused[] = {
        {"cut short", &cut},
        {"an unknown class", &renamed},
        {"a code of another class", &wrongType},
        {"an element twice", &twice},
        {"a null", &withNull},
    };
    for (const auto& c : refused) {
        CObList read;
        EXPECT_TRUE(LoadElemList(*c.bytes, read).has_value()) << c.what;
        EXPECT_TRUE(read.IsEmpty()) << c.what;
    }
    CObList read;
    // The undamaged block must load, or the refusals above would prove nothing.
    EXPECT_FALSE(LoadElemList(good, read).has_value());
    EXPECT_EQ(read.GetCount(), 2);
    DeleteAll(read);
    DeleteAll(list);
}

TEST_F(ElemClipboard, TheCopiedTypeIsFourBytesAndTheFolderTextMustBeTerminated)
{
    // The lowest byte comes first, so 105 stands in byte 0. Three or five bytes are refused, not
    // filled up or cut.
    EXPECT_EQ(ReadCopyType({105, 0, 0, 0}), 105);
    EXPECT_FALSE(ReadCopyType({105, 0, 0}).has_value());
    EXPECT_FALSE(ReadCopyType({105, 0, 0, 0, 0}).has_value());

    // Two terminated texts of 8 characters take 18 bytes each; with six closing zero bytes the
    // block has 42.
    const std::vector<BYTE> block = SourceDirsBlock(u"/work/a/", u"/course/");
    EXPECT_EQ(block, [] {
        std::vector<BYTE> expected = ClipboardBytes(u"/work/a/", true);
        const std::vector<BYTE> course = ClipboardBytes(u"/course/", true);
        expected.insert(expected.end(), course.begin(), course.end());
        expected.insert(expected.end(), 6, 0);
        return expected;
    }());
    EXPECT_EQ(ReadSourceWorkFolder(block), CString(u"/work/a/"));
    // An empty course folder must not disturb the working folder standing before it.
    EXPECT_EQ(ReadSourceWorkFolder(SourceDirsBlock(u"/work/a/", u"")).GetLength(), 8);
    // Without a terminator the text has no proven end inside the block, so the reader gives an
    // empty path.
    EXPECT_TRUE(ReadSourceWorkFolder(ClipboardBytes(u"/work/a/", false)).IsEmpty());
    std::vector<BYTE> odd = ClipboardBytes(u"/w/", true);
    // Makes 9 bytes, which is no whole number of two-byte characters, although the text before is
    // properly terminated.
    odd.push_back(0);
    EXPECT_TRUE(ReadSourceWorkFolder(odd).IsEmpty());
}

// A folder is accepted by its place, its name and its kind together. The refused paths here each
// break one of these, or are spelled in a roundabout way.
TEST_F(ElemClipboard, FilesAreReadOnlyFromAWorkingFolderOfThisProgram)
{
    const CString base = GetAppDataFolder() + u"/norvale/";
    if (!IsFolder(base)) {
        ASSERT_TRUE(CreateDirectory(base));
    }
    ASSERT_TRUE(CreateDirectory(base + u"tmp0007"));
    // This folder does exist, so it can be refused for its name alone: letters stand where tmp0007
    // has digits.
    ASSERT_TRUE(CreateDirectory(base + u"tmpabcd"));
    EXPECT_TRUE(IsProgramWorkingFolder(base + u"tmp0007/"));
    EXPECT_FALSE(IsProgramWorkingFolder(base + u"tmp0008/")) << "missing";
    EXPECT_FALSE(IsProgramWorkingFolder(base + u"tmpabcd/"));
    // Leads to the accepted folder, but by way of "..", and is refused for that spelling.
    EXPECT_FALSE(IsProgramWorkingFolder(base + u"tmp0007/../tmp0007/"));
    EXPECT_FALSE(IsProgramWorkingFolder(folder(u"")));
    // The link has a fitting name and points to an accepted folder, so being a link is all that is
    // left to refuse it for.
    ASSERT_EQ(symlink((base + u"tmp0007").ToUtf8().c_str(), (base + u"tmp0009").ToUtf8().c_str()), 0);
    EXPECT_FALSE(IsProgramWorkingFolder(base + u"tmp0009/")) << "a link";
}

} // namespace

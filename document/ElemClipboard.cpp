/*
 * Turns a list of course elements and its source folders into clipboard bytes, and turns such
 * bytes back into checked values. Reading distrusts its input: an element list is rebuilt in a
 * local list and handed over only after each object has passed, and a folder name must match a
 * strict pattern before the disk is asked about it.
 */
#include "document/ElemClipboard.h"

#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "platform/core/CArchive.h"
#include "platform/core/CException.h"
#include "platform/core/CMemFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/Resources.h"
#include "platform/core/UserFolders.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr UINT kArchiveStep = 8192;

void AppendText(std::vector<BYTE>& block, const CString& text)
{
    // The low byte goes first, as the reader expects: the unit 0x0416 is stored as 16 04. The
    // terminator is two zero bytes, one whole character.
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto unit = static_cast<unsigned>(text[i]);
        block.push_back(static_cast<BYTE>(unit & 0xFF));
        block.push_back(static_cast<BYTE>(unit >> 8));
    }
    block.push_back(0);
    block.push_back(0);
}

} // namespace

std::vector<BYTE> StoreElemList(const CObList& elems)
{
    CMemFile file(kArchiveStep);
    CArchive ar(&file, CArchive::store);
    // Serialize is not const because it also loads; with a storing archive it only reads the list.
    const_cast<CObList&>(elems).Serialize(ar);
    // Closing flushes what the archive still buffers, so it must come before Detach takes the
    // bytes.
    ar.Close();
    return file.Detach();
}

std::vector<BYTE> SourceDirsBlock(const CString& workFolder, const CString& courseFolder)
{
    std::vector<BYTE> block;
    for (const CString* folder : {&workFolder, &courseFolder})
        if (!folder->IsEmpty())
            AppendText(block, *folder);
    // With "a/" and "b/" the block is 6 + 6 + 6 = 18 bytes; with both folders empty it is just the
    // 6 zero bytes.
    block.resize(block.size() + 6, 0);
    return block;
}

std::optional<CString> LoadElemList(const std::vector<BYTE>& bytes, CObList& out)
{
    // Reading goes into a local list, so a failure at any point leaves the caller's list
    // untouched.
    CObList read;
    try {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        // A reference to an object read earlier would appear twice below:
        // each element is deleted once.
        std::unordered_set<CObject*> seen;
        while (!read.IsEmpty()) {
            CObject* obj = read.RemoveHead();
            if (obj && seen.insert(obj).second)
                delete obj;
        }
        return CString::FromUtf8(e.what());
    }
    std::unordered_set<CObject*> seen;
    std::unordered_map<int, const CRuntimeClass*> classOf;
    std::optional<CString> fault;
    // The walk ends at the first fault, and that one is reported. Nothing is deleted here, as the
    // list may still hold the same pointer further on.
    for (POSITION pos = read.GetHeadPosition(); pos && !fault;) {
        CObject* obj = read.GetNext(pos);
        if (!obj || !obj->IsKindOf(RUNTIME_CLASS(cElem)))
            fault = CString(u"an object that is not a course element");
        else if (!seen.insert(obj).second)
            fault = CString(u"an element that appears twice");
        else {
            // The cast is sound only because the kind was checked above. The code comes from the
            // bytes, so it is compared with the object's real class before other code relies on
            // it.
            const int code = static_cast<cElem*>(obj)->iType;
            auto known = classOf.find(code);
            if (known == classOf.end()) {
                // The class an element of the code is made as, by the same
                // table the project reader uses.
                std::unique_ptr<cElem> made(CreateElem(code));
                // One sample element is made per distinct code and dropped at once: ten elements
                // of one code cost one construction. A code the factory makes nothing for is kept
                // as null and refused below.
                known = classOf.emplace(code, made ? made->GetRuntimeClass() : nullptr).first;
            }
            if (!known->second || known->second != obj->GetRuntimeClass())
                fault = CString(u"an element whose type does not match its class");
        }
    }
    if (fault) {
        std::unordered_set<CObject*> deleted;
        while (!read.IsEmpty()) {
            CObject* obj = read.RemoveHead();
            if (obj && deleted.insert(obj).second)
                delete obj;
        }
        return fault;
    }
    // Ownership passes to the caller's list with each pointer.
    while (!read.IsEmpty())
        out.AddTail(read.RemoveHead());
    return std::nullopt;
}

std::optional<int> ReadCopyType(const std::vector<BYTE>& bytes)
{
    if (bytes.size() != 4)
        return std::nullopt;
    return static_cast<int>(static_cast<std::uint32_t>(LittleEndian(bytes.data(), 4)));
}

CString ReadSourceWorkFolder(const std::vector<BYTE>& bytes)
{
    if (bytes.size() % 2 != 0)
        return {};
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<char16_t>(LittleEndian(&bytes[i], 2));
        // The first zero unit ends the text, so later folders are not read; a block that runs out
        // without one falls through to the empty result.
        if (unit == 0)
            return CString(text.c_str());
        text.push_back(unit);
    }
    return {};
}

bool IsProgramWorkingFolder(const CString& folder)
{
    const CString data = GetAppDataFolder();
    if (data.IsEmpty())
        return false;
    const CString base = data + u"/norvale/";
    // The exact length, 8 characters past the base as in "tmp0042/", makes the fixed indexes below
    // valid and leaves no room for a deeper path.
    if (folder.GetLength() != base.GetLength() + 8 || folder.Left(base.GetLength()) != base)
        return false;
    const CString name = folder.Mid(base.GetLength());
    if (name.Left(3) != u"tmp" || name[7] != u'/')
        return false;
    for (int i = 3; i < 7; ++i)
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    // The pattern is settled before the disk is touched. Left(7) drops the closing slash, and the
    // second check covers the "norvale" folder itself, which lies above the base.
    return CheckFolderBeneath(base, name.Left(7)) && FindLinkBeneath(data + u"/", u"norvale").IsEmpty();
}

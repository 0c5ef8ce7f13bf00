/*
 * Puts copied elements on the clipboard in several forms at once: plain text, and registered
 * formats for the elements, the copy type and the source folders.
 */
#include "ui/WindowClipboard.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "platform/core/Resources.h"
#include "platform/window/Clipboard.h"

#include <cstdint>
#include <vector>

namespace {

constexpr UINT IDS_ELEM_LIST_FORMAT = 15830;
constexpr UINT IDS_COPY_TYPE_FORMAT = 15831;
constexpr UINT IDS_SOURCE_DIRS_FORMAT = 15832;

} // namespace

const ElemClipboardFormats& ElemClipboardFormatIds()
{
    // The names are registered on the first call only; Windows gives every program in the session
    // the same number for the same name.
    static const ElemClipboardFormats formats = [] {
        ElemClipboardFormats f;
        f.elemList = RegisterClipboardFormat(LoadResString(IDS_ELEM_LIST_FORMAT).GetString());
        f.copyType = RegisterClipboardFormat(LoadResString(IDS_COPY_TYPE_FORMAT).GetString());
        f.sourceDirs = RegisterClipboardFormat(LoadResString(IDS_SOURCE_DIRS_FORMAT).GetString());
        f.rtf = RegisterClipboardFormat(u"Rich Text Format");
        f.html = RegisterClipboardFormat(u"HTML Format");
        return f;
    }();
    return formats;
}

BOOL WriteElemClipboard(CWnd* owner, const CObList& elems, int copyType, const CString& workFolder,
                        const CString& courseFolder, const CString& text)
{
    const ElemClipboardFormats& formats = ElemClipboardFormatIds();
    // All blocks are built before the clipboard is opened, so it is held only briefly, and the old
    // contents stay if opening fails.
    const std::vector<BYTE> list = StoreElemList(elems);
    const std::vector<BYTE> dirs = SourceDirsBlock(workFolder, courseFolder);
    std::vector<BYTE> type(4);
    const auto value = static_cast<std::uint32_t>(copyType);
    // Lowest byte first: a copyType of 258 is stored as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        type[static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    if (!OpenClipboard(owner))
        return FALSE;
    EmptyClipboard();
    SetClipboardText(text);
    SetClipboardData(formats.elemList, list);
    SetClipboardData(formats.copyType, type);
    SetClipboardData(formats.sourceDirs, dirs);
    CloseClipboard();
    return TRUE;
}

bool WriteCopyBlock(CWnd* owner, CTovrin1Doc& doc, const BackMatter::CopyBlock& block)
{
    // Nothing to copy counts as success and leaves the clipboard as it was.
    if (block.elems.empty())
        return true;
    CObList elems;
    for (cElem* elem : block.elems)
        elems.AddTail(elem);
    const BOOL written = WriteElemClipboard(owner, elems, block.copyType, doc.szTempDir, doc.szCourseDir, block.text);
    // The list only borrowed the elements; RemoveAll drops the pointers and deletes none of them.
    elems.RemoveAll();
    return written != FALSE;
}

#pragma once
// The element clipboard: the program's exchange format between running
// copies of itself. A copy places four forms at once: the plain text of
// the copied part, the elements as an archive image of an object list, the
// element type of the copied node (4 bytes, little-endian) and the source
// folders (the working folder and the course folder, each followed by one
// zero character, as UTF-16). The formats are registered on first use under
// the names of strings 15830 to 15832; two builds exchange elements only when
// those names agree.
//
// The clipboard may hold what another process wrote: every reader here
// checks the bytes whole and gives nothing rather than a part.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <optional>
#include <vector>

class CWnd;

struct ElemClipboardFormats {
    UINT elemList = 0;
    UINT copyType = 0;
    UINT sourceDirs = 0;
    UINT rtf = 0;   // "Rich Text Format", read by the rich-text paste
    UINT html = 0;  // "HTML Format"
};
// Registers the formats the first time it is asked.
const ElemClipboardFormats& ElemClipboardFormatIds();

// The archive image of the list's elements, in order.
std::vector<BYTE> StoreElemList(const CObList& elems);
// The source-folders block: each non-empty folder followed by one zero
// character, then room for three more characters, left zero.
std::vector<BYTE> SourceDirsBlock(const CString& workFolder, const CString& courseFolder);

// Places the four forms; FALSE when the clipboard could not be opened
// (nothing is placed then).
BOOL WriteElemClipboard(CWnd* owner, const CObList& elems, int copyType, const CString& workFolder,
                        const CString& courseFolder, const CString& text);

// Reads an element-list image into `out` (which must be empty). The image is
// accepted only whole: a damaged archive, an object that is not an element,
// a null or repeated object, or an element whose type code is not one of its
// class's, leaves `out` empty, deletes what was read and returns the reason
// (for the message); an empty optional means the list was read.
std::optional<CString> LoadElemList(const std::vector<BYTE>& bytes, CObList& out);

// The copied type: exactly four bytes, else nothing.
std::optional<int> ReadCopyType(const std::vector<BYTE>& bytes);

// The first folder of a source-folders block: the text before its first zero
// character; empty when the block holds no zero character or an odd count
// of bytes.
CString ReadSourceWorkFolder(const std::vector<BYTE>& bytes);

// Whether a folder named by another course may be read from: a working
// folder of this program ("tmp" and four digits) directly under the user's
// application-data folder + "/norvale/", existing, with no symbolic link on
// the way and ending in '/'.
bool IsProgramWorkingFolder(const CString& folder);

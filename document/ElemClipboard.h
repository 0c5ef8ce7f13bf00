#pragma once
// The element clipboard: the program's exchange format between running
// copies of itself. A copy places four forms at once: the plain text of
// the copied part, the elements as an archive image of an object list, the
// element type of the copied node (4 bytes, little-endian) and the source
// folders (the working folder and the course folder, each followed by one
// zero character, as UTF-16). This half makes and reads the bytes; the
// window layer places them (ui/WindowClipboard.h).
//
// The clipboard may hold what another process wrote: every reader here
// checks the bytes whole and gives nothing rather than a part.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <optional>
#include <vector>

// The archive image of the list's elements, in order.
std::vector<BYTE> StoreElemList(const CObList& elems);
// The source-folders block: each non-empty folder followed by one zero
// character, then room for three more characters, left zero.
std::vector<BYTE> SourceDirsBlock(const CString& workFolder, const CString& courseFolder);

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

#pragma once
// The element clipboard on the window system's clipboard: the formats are
// registered on first use under the names of strings 15830 to 15832 (two
// builds exchange elements only when those names agree), and a copy places
// its four forms at once (document/ElemClipboard.h makes their bytes).

#include "document/BackMatter.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CTovrin1Doc;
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

// Places the four forms; FALSE when the clipboard could not be opened
// (nothing is placed then).
BOOL WriteElemClipboard(CWnd* owner, const CObList& elems, int copyType, const CString& workFolder,
                        const CString& courseFolder, const CString& text);

// Puts a back-matter block on the clipboard with the document's folders;
// false when the clipboard could not be opened. An empty block places
// nothing.
bool WriteCopyBlock(CWnd* owner, CTovrin1Doc& doc, const BackMatter::CopyBlock& block);

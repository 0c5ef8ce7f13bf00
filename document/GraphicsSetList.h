#pragma once
// Graphics sets: folders of theme pictures below the program folder's
// images/ folder (the folder itself is the standard set), each with an
// optional list file "graphics.lst" that tells the pictures' extensions
// and names the picture of each of the 59 slots. The user's program folder
// holds the sets the author saved; it is looked at first.

#include "model/elements/cGraphSet.h"
#include "platform/core/CString.h"

#include <array>
#include <functional>
#include <vector>

// The content of a set's list file.
//   line 1     a description, carried over
//   line 2     two hexadecimal numbers ("%x %x"), carried over
//   line 3     the set's extension and, after a blank, the numbered
//              pictures' extension (".png .gif"); no blank: no numbered ones
//   lines 4..  one picture name per slot, slot 0 first; an empty line: none
struct GraphicsSetList {
    CString description;
    unsigned number1 = 0;
    unsigned number2 = 0;
    CString extension;          // with its leading '.'; empty: no names given
    CString numberedExtension;  // with its leading '.'; empty: none
    std::array<CString, cGraphSet::kSlotCount> names;
    // The slot whose line was the file's last and had no line end; -1: none.
    int unterminatedSlot = -1;
};

// Line 3 split: the text before the first blank (the whole line without
// one) and the text after it, both trimmed, each given a '.' in front when
// it lacks one. The numbered extension is empty without a blank.
void ParseSetExtensions(const CString& line, CString& extension, CString& numberedExtension);

// Reads a list in the encoding its byte-order mark gives (ANSI without
// one). Names are trimmed and taken as they stand. False when it cannot be
// opened; a short list leaves the later names empty.
bool ReadGraphicsSetList(const CString& path, GraphicsSetList& list);

// Writes exactly 62 lines ended by LF, in the ANSI code page when every
// character fits, else in UTF-8 with its mark. The file takes its place
// only when complete; false when it could not be written.
bool WriteGraphicsSetList(const CString& path, const GraphicsSetList& list);

// The folder of a set (ending with '/'): the standard set's for an empty
// name, else the user's copy when there is one, else the program's. Empty
// when the name is not a plain folder name.
CString GraphicsSetFolder(const CString& progDir, const CString& name);

// The names of the sets (sub-folders without an extension) of the user's
// and the program's images/ folders, each once, sorted without regard to
// case.
std::vector<CString> GraphicsSetNames(const CString& progDir);

// The slots walked by pairs: slots 0-15 and 40-53 come as (first, first+1),
// every other slot as (slot, -1).
void ForEachSlotByPairs(const std::function<void(int first, int second)>& visit);

// Whether the text fits the ANSI code page unchanged.
bool FitsAnsiCodePage(const CString& text);

// Writes a text file as the set list and the side-menu script are kept: in
// the ANSI code page when every character fits, else in UTF-8 with its
// mark; CR LF becomes LF. The file takes its place only when complete.
bool WriteAnsiOrUtf8File(const CString& path, const CString& text);

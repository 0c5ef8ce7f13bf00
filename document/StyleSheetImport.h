#pragma once
// Turns a style sheet assembled from style parts back into part files of
// the course: every section after a "/* *nv" marker line becomes a variant
// named after the sheet, of the categories a, e, c, b, d, h, f, g, i, j in
// turn. Sheets older than 6.0.4 get the rules of the program's
// "css/new603a.css" added to their first part.

#include "document/StylePartFile.h"

#include <vector>

struct StyleSheetImport {
    CString name;                  // the variant name: the sheet's file name without its extension
    bool done = false;             // the parts were written
    std::vector<char16_t> letters; // the categories that got a part, in order
};

// The variant name a sheet at `path` gives: the part after the last '/' or
// '\', cut before its last '.'.
CString ImportNameOf(const CString& path);

// Imports the sheet into the course folder of `parts`. The whole sheet is
// read first and every new part written before the course's parts of a to
// h are replaced; on any failure the author is told and the course keeps
// what it had.
StyleSheetImport ImportStyleSheet(const StylePartFile& parts, const CString& progDir, const CString& sheetPath);

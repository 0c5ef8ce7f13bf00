#pragma once
// The course's texts as a text file beside the project: the numbered texts
// go to a work file, then, without their HTML tags, to the text file
// (ProjectTextExportName of the project, or of "nvltemp.lxt" for a course
// without one), which the desktop's opener then shows. The work file is
// the text file's name with the program's own ending ".lxr-work~", so that
// no file of the author's is written over or removed with it; it goes when
// the export ends.

#include "document/RangeOptions.h"
#include "platform/core/CString.h"

#include <cstdio>

class CTovrin1Doc;

// The export choices of the export dialog: 0 everything, 1 the chapters
// with FAQ, glossary and contacts, 2 the chapters with the parts checked.
RangeOptions TextExportRange(int choice, int faq, int glossary, int contacts);

struct TextExportFiles {
    CString work;
    CString text;
};
TextExportFiles TextExportNames(const CString& projectPath);

// Copies `in` to `out` without tags: a "<" followed by a blank is text, any
// other "<" starts a tag that ends at the next ">", possibly lines later.
// `in` is read in the input encoding, `out` written in the output encoding.
void CopyWithoutTags(FILE* in, FILE* out);

// Writes both files from the course head on and opens the text file; false
// when nothing was opened (no course head, a file not written; a text file
// that cannot be created is reported with string 14501).
bool ExportCourseText(CTovrin1Doc& doc, const RangeOptions& range);

#pragma once
// The printable-version settings without a window: a private copy of the
// course's printable element that the dialog edits and stores back in one
// step, and the rules of the picture-width box.

#include "model/elements/cPrintable.h"
#include "platform/core/CString.h"

#include <array>
#include <vector>

class CTovrin1Doc;

struct PrintableSettings {
    // The course's element, or the defaults when it has none; one flag per
    // chapter of the course.
    static PrintableSettings Read(const CTovrin1Doc& doc);
    // Into the course's element, made (before the first chapter) when the
    // course has none; marks the course modified.
    void Store(CTovrin1Doc& doc) const;

    // The options in record order and one inclusion flag per chapter, as
    // in the element; a chapter without a flag is included.
    std::array<int, cPrintable::kOptionCount> iOptions = cPrintable().iOptions;
    std::vector<int> iChapPrint;
    int iSave = 1;
    int iNew = 1;

    int GetChapPrint(int chapter) const;
    void SetChapPrint(int chapter, int flag);
};

// What the width box keeps of a typed text: digits, and a '+' or '-' in the
// first place.
CString FilterWidthText(const CString& text);
// The width stored for the box's text: the number read from its first 18
// characters, -1 when none can be read.
int ParseWidthText(const CString& text);

#pragma once
// Element creation by type code: the one table that says, for every code a
// project file may hold, which class is made, what it starts with beyond its
// constructor, how its record is read, which document pointer it fills and
// which repair an older file gets. The project reader and the master code
// go through this table only; a class that is added to the program is added
// here and nowhere else.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdio>

class CTovrin1Doc;
class cElem;

// What a repair of an older file needs to know about the file.
struct LoadVersion {
    float number = 1.0f;      // major.minor of the writer, 1.0 when unknown
    float build = 0.0f;       // the number after the second '.'
    COLORREF titleColour = 0; // the course's title colour at this point of the read
};

struct ElemCreator {
    int code;
    // A new element with the defaults the dispatch gives it.
    cElem* (*create)();
    // The class's record reader; null for the file-list codes, whose readers
    // need the working folder.
    int (*read)(cElem* elem, FILE* file, CString& line);
    // Stores the element in the document's pointer of its kind; null when
    // the kind has none.
    void (*store)(CTovrin1Doc& doc, cElem* elem);
    // Repairs what older program versions wrote; null when nothing needs it.
    void (*repair)(cElem* elem, const LoadVersion& version);
    // For the kinds that exist once per course and once per test: true for
    // the course's own (number 0). Null for every other kind.
    bool (*courseLevel)(const cElem* elem);
    // The element every course must hold, with its defaults, when the kind
    // is one of those; null otherwise.
    cElem* (*makeDefault)(CTovrin1Doc& doc);
    // The project writer of kinds whose record needs the document; null:
    // the element's own WriteText.
    void (*write)(const cElem* elem, FILE* file, const CTovrin1Doc& doc);
    // True when `create` touches nothing but the new element and `read`
    // nothing but the element, the record's lines and the reading encoding:
    // no resource string, document, file or other shared state. A record of
    // such a kind may be read on another thread ahead of the load.
    bool readAhead;
};

// The row of a code, or null when no element is made for the code.
const ElemCreator* FindElemCreator(int code);

// A new element of the code with the dispatch's defaults; null for a code
// without a row.
cElem* CreateElem(int code);

// A figure's bullet row span computed again from its height: 1/80 of the
// height in pixels (at least 1) when the height is a number, else 3.
int RowSpanFromHeight(const CString& height);

#pragma once
// The tell-me-more and the try-this page, twins that differ only in the
// details of this table: a titled sub-page of text blocks, each with the
// figure after it beside or below it, with links, it's-true boxes and the
// players of the sounds after the blocks.

#include "platform/core/WinTypes.h"

class CTovrin1Doc;

struct TellTryKind {
    int headType;                 // TMMHEAD or TRYHEAD
    int textType;                 // TMMTXT or TRYTXT
    char16_t letter;              // of the page name
    UINT nameId;                  // the kind's name in messages
    int pageKind;                 // the page scripts' kind code
    const char16_t* bodyClass;
    const char16_t* bodyClose;
    const char16_t* preloadOpen;
    const char16_t* contentComment;  // before the content, or empty
    const char16_t* afterContent;    // after the content walk, or empty
    bool listBeforeFont;             // the end closes the list before the font markup
};

// Writes the page of the head at gen.posGen and leaves the walk cursor on
// its last element. 0, or -1 when the page file could not be written
// (message 14501; the cursor then stays on the head).
int WriteTellTryPage(CTovrin1Doc& doc, const TellTryKind& kind);

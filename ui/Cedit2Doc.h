#pragma once
// What the rich-text control keeps of an object document: a modified flag.
// Linux has no embedding protocol, so the control holds no embedded objects
// of other programs: pasted pictures become pictures of the rich text itself.

#include "platform/core/WinTypes.h"

class Cedit2Doc {
public:
    BOOL IsModified() const { return bModified ? TRUE : FALSE; }
    void SetModifiedFlag(BOOL modified = TRUE) { bModified = modified != FALSE; }

private:
    bool bModified = false;
};

#pragma once
// One text run of a group of pasted rich text.

#include "platform/core/CString.h"

struct RtfRun {
    CString text;        // escapes already decoded
    int start = 0;       // index of its first character in the RTF text
    int end = 0;         // index just past its last character
    int wordFirst = 0;   // the run of control words the group had read last
    int wordLast = -1;   // when this text began (last -1: none)
};

#pragma once
// A paragraph found by the rich-text page splitter.

#include "platform/core/CString.h"

#include <vector>

class RtfNode;

struct RtfPara {
    CString text;
    std::vector<const RtfNode*> nodes;   // the group it came from
    int level = 0;
    CString extra;                       // body text that followed a heading
};

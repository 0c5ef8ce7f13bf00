#pragma once
// The position a scroll bar request asks for: a line or a page up or down,
// the thumb's position, the top or the bottom, kept within the bar's range.
// The end of scrolling, and thumb tracking unless followed, keep the
// current position.

#include "platform/window/WindowMessages.h"

#include <algorithm>

struct ScrollSteps {
    int line;
    int page;
    bool followTrack;
};

inline int ScrollRequestTarget(UINT code, UINT pos, int current, int low, int high, const ScrollSteps& steps)
{
    int target = current;
    switch (code) {
    case SB_LINEUP: target = current - steps.line; break;
    case SB_LINEDOWN: target = current + steps.line; break;
    case SB_PAGEUP: target = current - steps.page; break;
    case SB_PAGEDOWN: target = current + steps.page; break;
    case SB_TOP: target = low; break;
    case SB_BOTTOM: target = high; break;
    case SB_THUMBPOSITION: target = static_cast<int>(pos); break;
    case SB_THUMBTRACK:
        if (steps.followTrack)
            target = static_cast<int>(pos);
        break;
    default: break;
    }
    return std::clamp(target, low, std::max(low, high));
}

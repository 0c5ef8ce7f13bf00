#pragma once
// A scope for a burst of many small allocations that stay (a course being
// read: its elements and their texts). On entry the heap takes room for
// about `bytes` from the system at once and asks for it in transparent huge
// pages where the system offers them on request, so that filling the room
// costs one page fault per 2 MB rather than one per 4 KB; on a fresh process
// those faults are most of the time a large read takes. While the scope
// lives, room the heap frees at its top is kept for the burst; when the
// scope ends, the heap returns free room at its top beyond the standing
// threshold (StandingTrimThreshold, 64 MB unless raised) to the system
// again, and serves blocks up to 32 MB itself from then on (the C library's
// sliding thresholds at their highest, fixed).
//
// Nothing is allocated on the caller's behalf and nothing changes for the
// caller's data: only where the heap's pages come from. Below 8 MB, with
// another C library or another allocator (a sanitizer's), or when the system
// refuses, the scope does nothing. Scopes are not nested.

#include <cstddef>

class BulkAllocationScope {
public:
    explicit BulkAllocationScope(std::size_t bytes);
    ~BulkAllocationScope();

    // For a burst shared with other threads while a scope lives: the heap
    // takes room for about `bytes` (at most 30 MB) for the calling thread,
    // which the C library serves from a heap of its own, and asks for it in
    // huge pages as the scope does. Does nothing when no scope is active.
    static void TakeRoomForThisThread(std::size_t bytes);
    BulkAllocationScope(const BulkAllocationScope&) = delete;
    BulkAllocationScope& operator=(const BulkAllocationScope&) = delete;

private:
    bool m_active = false;
};

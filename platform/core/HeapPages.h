#pragma once
// The heap of a run that builds a whole course in memory and ends with the
// process. Every fresh page of memory costs a page fault, and on some
// machines a fault costs as much as writing a small file; a large page
// holds 512 of them for about the price of one.

#include <cstddef>

// Asks for large pages over the whole large pages inside [block, block + size).
void AdviseLargePages(void* block, std::size_t size);

// The most free room the heap keeps at its top outside a burst of
// allocations (BulkAllocationScope returns the heap to it): 64 MB, or what
// UseLargeHeapPages raised it to.
int StandingTrimThreshold();

// Backs the heap from here on with large pages where the system lends them
// on request, and keeps large blocks and freed memory in the heap rather
// than returning them to the system to be faulted in again. For programs
// that end when their run is done: the heap never shrinks. Harmless where
// large pages or the C library's heap are not available.
void UseLargeHeapPages();

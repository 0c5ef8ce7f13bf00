#pragma once
// The heap of a run that builds a whole course in memory and ends with the
// process. Every fresh page of memory costs a page fault, and on some
// machines a fault costs as much as writing a small file; a large page
// holds 512 of them for about the price of one.

// Backs the heap from here on with large pages where the system lends them
// on request, and keeps large blocks and freed memory in the heap rather
// than returning them to the system to be faulted in again. For programs
// that end when their run is done: the heap never shrinks. Harmless where
// large pages or the C library's heap are not available.
void UseLargeHeapPages();

#pragma once
// How many times this process has asked the system to put a file's bytes on
// the disk (fsync, fdatasync), on all its threads. Linked into a test, the
// count takes the calls of the program's code that test holds.

#include <cstdint>

std::int64_t DiskFlushesSoFar();

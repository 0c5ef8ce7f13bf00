#include "support/DiskFlushes.h"

#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<std::int64_t> g_flushes{0};

using FlushCall = int (*)(int);

FlushCall Next(const char* name)
{
    return reinterpret_cast<FlushCall>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Stand in for the C library's own, which they call in turn.
extern "C" int fsync(int fd)
{
    static const FlushCall next = Next("fsync");
    ++g_flushes;
    return next(fd);
}

extern "C" int fdatasync(int fd)
{
    static const FlushCall next = Next("fdatasync");
    ++g_flushes;
    return next(fd);
}

std::int64_t DiskFlushesSoFar()
{
    return g_flushes.load();
}

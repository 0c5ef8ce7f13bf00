#include "platform/core/HeapPages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LXR_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LXR_OWN_ALLOCATOR 1
#endif

#if defined(__GLIBC__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__) && !defined(LXR_OWN_ALLOCATOR)
#include <malloc.h>
#include <unistd.h>
#endif

namespace {

constexpr std::uintptr_t kLargePage = 2u << 20;
int g_standingTrim = 64 << 20;

#if defined(__GLIBC__) && !defined(LXR_OWN_ALLOCATOR)
// The heap grows by this much at once, all of it on large pages; beyond it
// the heap goes on growing on small ones.
constexpr int kHeapReserve = 256 << 20;
// The largest block the C library lets the heap serve; larger ones are
// mapped on their own.
constexpr int kLargestHeapBlock = 32 << 20;

// The heap's first bytes, up to the first large-page boundary, can only be
// small pages: a block taking them is kept for the process's life.
void* g_head = nullptr;
#endif

}  // namespace

void AdviseLargePages(void* block, std::size_t size)
{
#if defined(__GLIBC__)
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kLargePage - 1);
    if (end > start) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
#else
    (void)block;
    (void)size;
#endif
}

int StandingTrimThreshold()
{
    return g_standingTrim;
}

void UseLargeHeapPages()
{
#if defined(__GLIBC__) && !defined(LXR_OWN_ALLOCATOR)
    if (g_head != nullptr) {
        return;
    }
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    g_standingTrim = 2 * kHeapReserve;
    mallopt(M_TRIM_THRESHOLD, g_standingTrim);
    mallopt(M_TOP_PAD, kHeapReserve);
    // A block larger than any free one comes from the heap's top, which
    // grows by the reserve to give it.
    char* const head = static_cast<char*>(std::malloc(kLargePage));
    if (head == nullptr) {
        return;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(head);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    AdviseLargePages(head, reinterpret_cast<std::uintptr_t>(::sbrk(0)) - start);
    // The block shrinks to the part below the boundary; the rest goes back
    // to the heap's top, where the next blocks come from.
    const std::size_t headBytes = aligned - start > 64 ? aligned - start - 32 : 16;
    void* const kept = std::realloc(head, headBytes);
    g_head = kept != nullptr ? kept : head;
#endif
}

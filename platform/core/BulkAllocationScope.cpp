#include "platform/core/BulkAllocationScope.h"

#include "platform/core/HeapPages.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int kMiB = 1024 * 1024;
constexpr std::size_t kLeastWorthIt = 8 * kMiB;
constexpr std::size_t kHugePage = 2 * kMiB;
// Setting a threshold stops the C library from sliding both with the sizes
// the program frees; afterwards they stay where it lets them slide at most:
// blocks up to 32 MB come from the heap, and the heap keeps up to twice that
// free at its top (the standing threshold) before it returns room to the
// system.
constexpr int kMmapThreshold = 32 * kMiB;
// Blocks below the largest size the heap serves; at most kMostBlocks of
// them, so the room taken is bounded.
constexpr std::size_t kAllocationBlock = 30 * kMiB;
constexpr std::size_t kMostBlocks = 16;

std::atomic<bool> g_active{false};

} // namespace

BulkAllocationScope::BulkAllocationScope(std::size_t bytes)
{
#if defined(__GLIBC__)
    if (bytes < kLeastWorthIt)
        return;
    // Freed room at the heap's top stays, and blocks below the threshold come
    // from the heap rather than from mappings of their own.
    if (mallopt(M_TRIM_THRESHOLD, INT32_MAX) != 1)
        return;
    m_active = true;
    if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) != 1)
        return;
    g_active = true;
    std::array<void*, kMostBlocks> blocks{};
    std::size_t count = 0;
    for (std::size_t taken = 0; taken < bytes && count < blocks.size(); taken += kAllocationBlock) {
        void* block = std::malloc(kAllocationBlock);
        if (!block)
            break;
        blocks[count++] = block;
        AdviseLargePages(block, kAllocationBlock);
    }
    // Freed in reverse, the blocks join the heap's top as one free room that
    // the burst's allocations are cut from.
    while (count > 0)
        std::free(blocks[--count]);
#endif
}

BulkAllocationScope::~BulkAllocationScope()
{
#if defined(__GLIBC__)
    if (m_active) {
        g_active = false;
        mallopt(M_TRIM_THRESHOLD, StandingTrimThreshold());
    }
#endif
}

void BulkAllocationScope::TakeRoomForThisThread(std::size_t bytes)
{
#if defined(__GLIBC__)
    // Below the threshold the scope sets, the block comes from the thread's
    // heap, and freed it stays there as free room at the heap's top.
    if (!g_active || bytes < kHugePage)
        return;
    const std::size_t size = bytes < kAllocationBlock ? bytes : kAllocationBlock;
    void* block = std::malloc(size);
    if (!block)
        return;
    AdviseLargePages(block, size);
    std::free(block);
#else
    (void)bytes;
#endif
}

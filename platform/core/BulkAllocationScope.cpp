#include "platform/core/BulkAllocationScope.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

constexpr int kMiB = 1024 * 1024;
constexpr std::size_t kLeastWorthIt = 8 * kMiB;
constexpr std::size_t kHugePage = 2 * kMiB;
// Setting a threshold stops the C library from sliding both with the sizes
// the program frees; afterwards they stay where it lets them slide at most:
// blocks up to 32 MB come from the heap, and the heap keeps up to twice that
// free at its top before it returns room to the system.
constexpr int kMmapThreshold = 32 * kMiB;
constexpr int kTrimThreshold = 2 * kMmapThreshold;
// Blocks below the largest size the heap serves; at most kMostBlocks of
// them, so the room taken is bounded.
constexpr std::size_t kBlock = 30 * kMiB;
constexpr std::size_t kMostBlocks = 16;

std::atomic<bool> g_active{false};

#if defined(__GLIBC__)
// Asks for huge pages over the whole ones inside a block.
void AdviseHugePages(void* block, std::size_t size)
{
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
#endif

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
    for (std::size_t taken = 0; taken < bytes && count < blocks.size(); taken += kBlock) {
        void* block = std::malloc(kBlock);
        if (!block)
            break;
        blocks[count++] = block;
        AdviseHugePages(block, kBlock);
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
        mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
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
    const std::size_t size = bytes < kBlock ? bytes : kBlock;
    void* block = std::malloc(size);
    if (!block)
        return;
    AdviseHugePages(block, size);
    std::free(block);
#else
    (void)bytes;
#endif
}

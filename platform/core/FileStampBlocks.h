#pragma once
// The stamp of an open file made from the bytes a reader of it reads anyway,
// so that a file that is loaded is read once, not once more to be stamped.
// The file is taken in fixed blocks: each block's bytes are hashed by
// themselves, the first time a read brings the whole block (from any
// thread, at any place, in any order), and the stamp's hash is made from
// the blocks' hashes in file order. Finish reads the blocks no read brought.
// FileStamp::Of makes every stamp this way, so a stamp made while loading
// equals the stamp of the same bytes made at any other time.

#include "platform/core/FileStamp.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class FileStampBlocks {
public:
    static constexpr std::size_t kBlockBytes = 1 << 16;

    // The file open at the descriptor, as it is now (its size and time);
    // the descriptor stays open until Finish. A descriptor that tells
    // nothing stamps the file as missing.
    explicit FileStampBlocks(int fd);
    FileStampBlocks(const FileStampBlocks&) = delete;
    FileStampBlocks& operator=(const FileStampBlocks&) = delete;

    // Takes `count` bytes read from the file at `at`: each whole block among
    // them not yet taken is hashed. Safe to call from several threads at
    // once.
    void Read(std::int64_t at, const char* bytes, std::size_t count);

    // The stamp, once every Read has returned: the blocks no read brought
    // are read from the descriptor now. A file that came short or could not
    // be read is stamped as missing.
    FileStamp Finish();

private:
    int m_fd;
    FileStamp m_stamp;
    std::size_t m_blocks = 0;
    std::vector<std::uint64_t> m_hashes;
    std::unique_ptr<std::atomic<bool>[]> m_taken;
};

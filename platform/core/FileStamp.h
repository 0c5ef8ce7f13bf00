#pragma once
// What a file on disk held when it was looked at: whether it was there, its
// length, when it last changed and a hash of its bytes. Two stamps of one
// path that differ say another program wrote the file in between (a file
// rewritten with the same bytes counts as unchanged).

#include "platform/core/CString.h"

#include <cstdint>

struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t written = 0;  // when it last changed, in nanoseconds since 1970
    std::uint64_t hash = 0;

    // The stamp of the file now; a file that cannot be read is stamped as
    // missing.
    static FileStamp Of(const CString& path);
    // When the file at the path last changed, in nanoseconds since 1970
    // (the file system's own clock), without reading it; -1 when nothing
    // is there.
    static std::int64_t WrittenAt(const CString& path);

    bool SameBytes(const FileStamp& other) const
    {
        return exists == other.exists && size == other.size && hash == other.hash;
    }
};

#pragma once
// What a zip archive says it holds: the entries of its central directory,
// each with its stored name, its length and its CRC-32, and whether a Unix
// zip stored it as a folder or a symbolic link; and the CRC-32 by which a
// file is checked against its entry.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;           // the bytes stored, '/' between levels
    std::uint64_t length = 0;   // of the file before it was packed
    std::uint32_t crc = 0;
    bool folder = false;        // a name ending in '/'
    bool link = false;          // stored by a Unix zip as a symbolic link
};

// The entries of the archive open as `file`, in the directory's order
// (an archive of more than 4 GB or 65,535 entries through its 64-bit
// records); nothing when its directory cannot be found or read whole.
std::optional<std::vector<ZipEntry>> ReadZipDirectory(FILE* file);

// The CRC-32 of `length` bytes, going on from `crc` (0 for the first).
std::uint32_t ZipCrc32(std::uint32_t crc, const void* bytes, std::size_t length);

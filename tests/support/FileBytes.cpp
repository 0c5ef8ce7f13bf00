/*
 * Reads whole files in binary blocks of 64 KB, with CString paths made native first, and takes the
 * process's read count from the rchar line of /proc/self/io.
 */
#include "support/FileBytes.h"

#include "platform/core/NativePath.h"

#include <cstdio>

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char block[1 << 16];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.append(block, got);
    std::fclose(file);
    return bytes;
}

std::string ReadBytes(const CString& path)
{
    return ReadBytes(NativePath(path));
}

std::int64_t BytesReadSoFar()
{
    // Reading the counter is itself a read, so it adds to the next count.
    std::FILE* io = std::fopen("/proc/self/io", "r");
    long long read = -1;
    if (io) {
        if (std::fscanf(io, "rchar: %lld", &read) != 1)
            read = -1;
        std::fclose(io);
    }
    return read;
}

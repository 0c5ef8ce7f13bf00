/*
 * Moves whole files between disk and memory as unaltered bytes.
 */
#include "BenchFiles.h"

#include <cstdio>
#include <fstream>
#include <vector>

std::string ReadAll(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw BenchError("cannot read " + path.string());
    std::string bytes;
    std::vector<char> block(64 * 1024);
    std::size_t got = 0;
    // A file of 150,000 bytes arrives as 65,536, 65,536 and 18,928.
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0)
        bytes.append(block.data(), got);
    std::fclose(file);
    return bytes;
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // A failed open shows here too, because the stream stays failed through the write.
    if (!out.flush())
        throw BenchError("cannot write " + path.string());
}

#pragma once
// What every benchmark shares for its files: the error that ends a run, and
// whole-file reads and writes that throw it.

#include <filesystem>
#include <stdexcept>
#include <string>

class BenchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes, read in 64 KiB blocks.
std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& bytes);

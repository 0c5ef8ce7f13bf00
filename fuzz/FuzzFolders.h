#pragma once
// A fuzz run's own temporary folder: the user's data, configuration and
// documents folders point inside it, so no input touches the user's files.
// And the input written as a file there, for readers that take a path.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

// Makes the folder with its "data", "config" and "documents" and points the
// environment at them; aborts the run when it cannot.
inline std::filesystem::path MakeOwnFolders()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lxr-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    const std::filesystem::path root = pattern;
    for (const char* name : {"data", "config", "documents"})
        std::filesystem::create_directories(root / name);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (root / "documents").c_str(), 1);
    return root;
}

// Writes the bytes as the file at path, its folder made first; aborts the
// run when it cannot, since every later result would be meaningless.
inline void WriteFuzzFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::filesystem::create_directories(path.parent_path());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        std::abort();
}

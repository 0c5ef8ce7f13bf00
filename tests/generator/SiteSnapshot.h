#pragma once
// The files of a generated site, by path relative to its folder, with their
// bytes: what a run wrote, to compare with another run or a later state.

#include "support/PageTestKit.h"

#include <filesystem>
#include <map>
#include <string>

inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = gentest::Bytes(entry.path());
    return files;
}

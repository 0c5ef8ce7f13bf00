#pragma once
// What a folder tree holds, for comparing it before and after a run.

#include "support/FileBytes.h"

#include <filesystem>
#include <map>
#include <string>

// The bytes of every plain file below the folder, by relative path.
inline std::map<std::string, std::string> FilesBelow(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), root).string()] = ReadBytes(entry.path().string());
    return files;
}

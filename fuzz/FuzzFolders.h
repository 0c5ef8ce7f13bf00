#pragma once
// A fuzz run's own temporary folder: the user's data, configuration and
// documents folders point inside it, so no input touches the user's files.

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

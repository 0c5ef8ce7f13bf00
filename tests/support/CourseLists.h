#pragma once
// Looking into a course's element lists and working folder from a test:
// the first element of a kind, how many there are, and the files below a
// folder with their bytes.

#include "model/elements/cElem.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "support/FileBytes.h"

#include <filesystem>
#include <map>
#include <string>

inline POSITION FirstOf(const CObList& list, int type)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (static_cast<cElem*>(list.GetNext(pos))->GetType() == type)
            return at;
    }
    return nullptr;
}

inline int CountOf(const CObList& list, int type)
{
    int count = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        count += static_cast<cElem*>(list.GetNext(pos))->GetType() == type ? 1 : 0;
    return count;
}

// Every plain file below a folder, by its path below it, with its bytes.
inline std::map<std::string, std::string> FilesBelow(const CString& folder)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    const fs::path root(folder.ToUtf8());
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path().string());
    return files;
}

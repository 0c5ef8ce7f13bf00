/*
 * Turns a folder tree into a map from path to a string describing the entry, so two states compare
 * with a plain ==. Walk goes down the tree and adds a folder after its contents; an entry that
 * lstat cannot read is left out.
 */
#include "support/TreeSnapshot.h"

#include "platform/core/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {

void Walk(const std::string& path, std::map<std::string, std::string>& entries)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return;
    // A plain file of mode 0644 with one link that holds "hi" becomes "33188/1:hi"; the number is
    // the whole mode in decimal, kind included.
    std::string state = std::to_string(st.st_mode) + "/" + std::to_string(st.st_nlink) + ":";
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        // readlink adds no ending null, so the length it returned bounds the text.
        if (length > 0)
            state.append(target, static_cast<std::size_t>(length));
    } else if (S_ISREG(st.st_mode)) {
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
                state.append(buffer, got);
            std::fclose(file);
        }
    } else if (S_ISDIR(st.st_mode)) {
        // The names are gathered and the folder closed before going down, so a deep tree does not
        // hold a stream open per level.
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(dir);
        }
        for (const std::string& name : names)
            Walk(path + "/" + name, entries);
    }
    entries[path] = state;
}

} // namespace

std::map<std::string, std::string> TreeSnapshot(const CString& folder)
{
    std::map<std::string, std::string> entries;
    std::string path = NativePath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    Walk(path, entries);
    return entries;
}

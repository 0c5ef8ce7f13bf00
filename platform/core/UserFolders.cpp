/*
 * Works out each folder as a native path, from environment variables first and fixed fallbacks
 * after, and converts it with PathFromNative on return. An empty string stands for "not known"
 * throughout and moves a lookup on to its next source. The data and documents folders are also
 * created on the way out, whichever source named them. The program folder comes from
 * /proc/self/exe instead.
 */
#include "platform/core/UserFolders.h"

#include "platform/core/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    // The size test keeps the root: "/home/a//" becomes "/home/a", but "/" stays.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// An environment variable that names a folder. Relative values are ignored,
// as the desktop's folder rules ask.
std::string FolderVariable(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to nothing fails the second test too, and so counts as unset.
    if (!value || value[0] != '/') {
        return std::string();
    }
    return WithoutTrailingSlashes(value);
}

std::string Home()
{
    return FolderVariable("HOME");
}

std::string ConfigHome()
{
    std::string config = FolderVariable("XDG_CONFIG_HOME");
    if (config.empty() && !Home().empty()) {
        config = Home() + "/.config";
    }
    return config;
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" from user-dirs.dirs: the value is
// either absolute or relative to $HOME, and may escape '"', '\\' and '$'.
std::string DocumentsFromUserDirs()
{
    const std::string config = ConfigHome();
    if (config.empty()) {
        return std::string();
    }
    FILE* file = std::fopen((config + "/user-dirs.dirs").c_str(), "re");
    if (!file) {
        return std::string();
    }
    std::string result;
    char line[4096];
    while (std::fgets(line, sizeof line, file)) {
        std::string text(line);
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value;
        bool closed = false;
        for (std::size_t i = start + key.size(); i < text.size(); ++i) {
            // A backslash adds the next character as it is, so an escaped quote does not end the
            // value.
            if (text[i] == '\\' && i + 1 < text.size()) {
                value += text[++i];
            } else if (text[i] == '"') {
                closed = true;
                break;
            } else {
                value += text[i];
            }
        }
        // Without its closing quote the value may be cut short, so the line is passed over.
        if (!closed) {
            continue;
        }
        // $HOME has to be a whole path component: with a home of /home/a, "$HOME/Docs" gives
        // /home/a/Docs, while "$HOMES/Docs" counts as relative and is cleared.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            value = Home().empty() ? std::string() : Home() + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            value.clear();
        }
        // The last complete entry wins, even when its value was cleared and an earlier one was
        // usable.
        result = WithoutTrailingSlashes(value);
    }
    std::fclose(file);
    return result;
}

// Creates the folder and any missing folder above it. The system's own
// folders always exist; on a fresh account these may not yet, and the
// program creates only the last level of what it puts below them.
void MakeFolders(const std::string& folder, mode_t mode)
{
    // The search starts at 1 to skip the root's slash. "/a/b/c" makes /a, /a/b and then /a/b/c,
    // where npos takes the whole string. Results are not looked at: mkdir fails harmlessly on a
    // folder that exists, and any other failure goes unreported.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        ::mkdir(folder.substr(0, slash).c_str(), mode);
        if (slash == std::string::npos) {
            return;
        }
    }
}

} // namespace

CString GetAppDataFolder()
{
    std::string data = FolderVariable("XDG_DATA_HOME");
    if (data.empty() && !Home().empty()) {
        data = Home() + "/.local/share";
    }
    if (!data.empty()) {
        MakeFolders(data, 0700);
    }
    return PathFromNative(data);
}

CString GetHomeFolder()
{
    return PathFromNative(Home());
}

CString GetDocumentsFolder()
{
    std::string documents = FolderVariable("XDG_DOCUMENTS_DIR");
    if (documents.empty()) {
        documents = DocumentsFromUserDirs();
    }
    if (documents.empty() && !Home().empty()) {
        documents = Home() + "/Documents";
    }
    if (!documents.empty()) {
        // The process's umask narrows this mode.
        MakeFolders(documents, 0777);
    }
    return PathFromNative(documents);
}

CString GetTempFolder()
{
    std::string temp = FolderVariable("TMPDIR");
    if (temp.empty()) {
        temp = "/tmp";
    }
    // FolderVariable has removed closing slashes except from "/" itself, which must not become
    // "//".
    if (temp.back() != '/') {
        temp += '/';
    }
    return PathFromNative(temp);
}

CString GetProgramFolder()
{
    std::string exe(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink adds no terminator and cuts a long path without an error, so a result that fills
    // the buffer is taken as incomplete.
    if (length > 0 && static_cast<std::size_t>(length) < exe.size()) {
        exe.resize(static_cast<std::size_t>(length));
        const std::size_t slash = exe.rfind('/');
        if (slash != std::string::npos) {
            return PathFromNative(exe.substr(0, slash + 1));
        }
    }
    CString current = GetCurrentDirectory();
    if (current.IsEmpty() || current[current.GetLength() - 1] != u'/') {
        current += u'/';
    }
    return current;
}

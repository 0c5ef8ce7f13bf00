/*
 * Reads a folder in one go, keeps the entries whose case-folded names match the pattern, sorts
 * them and then serves them from memory. FindFile builds this snapshot and leaves the cursor
 * before the first entry, so FindNextFile has to run once before the getters have anything to
 * report. The getters go through Current() and give an empty, zero or false answer when there is
 * no current entry. Changes made in the folder after FindFile show up only in a new search.
 */
#include "platform/core/CFileFind.h"

#include "platform/core/FileSystem.h"
#include "platform/core/WriteBehind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

// '*' and '?' over already case-folded text. On a mismatch the last '*'
// takes one more character, so the walk stays within name x pattern steps.
bool Match(std::u16string_view name, std::u16string_view pattern)
{
    std::size_t n = 0;
    std::size_t p = 0;
    // starP remembers the last '*' and starN where its run ends in the name. With "ABC" against
    // "*C", the star first takes nothing; 'A' and then 'B' fail against 'C', so starN moves to 1
    // and 2, and 'C' then matches.
    std::size_t starP = std::u16string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can be left over: "AB" fits
    // "AB**" but not "AB?".
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

CString UpperFolded(const CString& text)
{
    CString folded = text;
    folded.MakeUpper();
    return folded;
}

bool MatchFolded(const CString& foldedName, const CString& foldedPattern)
{
    const std::u16string_view pattern = foldedPattern.str();
    if (Match(foldedName.str(), pattern)) {
        return true;
    }
    // As in the system search, a closing ".*" also matches a name that has
    // no extension at all: "*.*" is every name.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*"
        && Match(foldedName.str(), pattern.substr(0, pattern.size() - 2));
}

bool IsDotsName(const CString& name)
{
    return name == u"." || name == u"..";
}

} // namespace

bool MatchesWildcard(const CString& name, const CString& pattern)
{
    return MatchFolded(UpperFolded(name), UpperFolded(pattern));
}

BOOL CFileFind::FindFile(const CString& pattern)
{
    // Dropping the old results first means that a search that fails leaves no entries from the one
    // before.
    Close();
    SettleWriteBehind();
    const int slash = pattern.ReverseFind(u'/');
    m_folder = pattern.Left(slash + 1);
    const CString namePattern = UpperFolded(pattern.Mid(slash + 1));
    if (namePattern.IsEmpty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::string folder = m_folder.IsEmpty() ? std::string(".") : NativePath(m_folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        // Saved before close(), which may change errno.
        const int err = errno;
        // The descriptor is still ours only when fdopendir failed. After a success the stream owns
        // it, and closedir closes it too.
        if (fd >= 0) {
            ::close(fd);
        }
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err));
        return FALSE;
    }

    // The folded name is kept beside each entry so that sorting need not fold it again at each
    // comparison.
    std::vector<std::pair<CString, Entry>> found;   // (folded name, entry) for sorting
    while (const dirent* item = ::readdir(dir)) {
        Entry entry;
        entry.name = PathFromNative(item->d_name);
        CString folded = UpperFolded(entry.name);
        if (!MatchFolded(folded, namePattern)) {
            continue;
        }
        struct stat st {};
        // Looks the name up relative to the open folder and does not follow a link. If it fails,
        // for instance because the entry has just been deleted, the entry is still listed, with
        // length 0 and all flags false.
        if (::fstatat(fd, item->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.directory = S_ISDIR(st.st_mode);
            entry.link = S_ISLNK(st.st_mode);
            // True only when owner, group and others all lack write permission; it does not test
            // what this process may do.
            entry.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
            entry.length = entry.directory ? 0 : static_cast<std::int64_t>(st.st_size);
        }
        found.emplace_back(std::move(folded), std::move(entry));
    }
    ::closedir(dir);

    // Directory order differs between file systems; name order keeps every
    // listing, and every file written from one, the same everywhere.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // The dot names come first, then the folded names decide. The exact name settles ties such
        // as "a.txt" and "A.txt", which fold alike, so the order does not depend on readdir.
        const bool aDots = IsDotsName(a.second.name);
        const bool bDots = IsDotsName(b.second.name);
        if (aDots != bDots) {
            return aDots;
        }
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return a.second.name < b.second.name;
    });
    m_entries.reserve(found.size());
    for (auto& item : found) {
        m_entries.push_back(std::move(item.second));
    }
    if (m_entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // With two entries the first call moves m_next to 1 and returns TRUE, the second moves it to 2
    // and returns FALSE with the second entry current. Further calls stay there.
    if (m_next < m_entries.size()) {
        ++m_next;
    }
    if (m_next >= m_entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

void CFileFind::Close()
{
    m_folder.Empty();
    m_entries.clear();
    m_next = 0;
}

const CFileFind::Entry* CFileFind::Current() const
{
    // m_next is 0 until the first FindNextFile, so nothing is current right after FindFile.
    return m_next > 0 && m_next <= m_entries.size() ? &m_entries[m_next - 1] : nullptr;
}

CString CFileFind::GetFileName() const
{
    const Entry* entry = Current();
    return entry ? entry->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* entry = Current();
    // m_folder keeps its closing slash, so joining needs no separator.
    return entry ? m_folder + entry->name : CString();
}

std::int64_t CFileFind::GetLength() const
{
    const Entry* entry = Current();
    return entry ? entry->length : 0;
}

BOOL CFileFind::IsDirectory() const
{
    const Entry* entry = Current();
    return entry && entry->directory;
}

BOOL CFileFind::IsSymbolicLink() const
{
    const Entry* entry = Current();
    return entry && entry->link;
}

BOOL CFileFind::IsDots() const
{
    const Entry* entry = Current();
    return entry && IsDotsName(entry->name);
}

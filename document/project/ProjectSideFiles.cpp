/*
 * Derives the names of a project's companion files and folders from its path by string work alone,
 * without looking at the disk. The helpers find the file name and take off a closing ".lxt"; most
 * public functions then add their own ending to that stem. A path without a file name gives an
 * empty result, except in FolderOfFile.
 */
#include "document/project/ProjectSideFiles.h"

#include <string>

namespace {

constexpr const char16_t* kProjectExtension = u".lxt";

// Where the file name starts: after the last '/'.
int NameStart(const CString& path)
{
    // ReverseFind gives -1 when there is no '/', so a bare name starts at 0.
    return path.ReverseFind(u'/') + 1;
}

bool HasFileName(const CString& path)
{
    return NameStart(path) < path.GetLength();
}

bool EndsInProjectExtension(const CString& path)
{
    const CString ending(kProjectExtension);
    const int at = path.GetLength() - ending.GetLength();
    // The ending counts only with a name before it: in "a/.lxt" both positions are 2, so the whole
    // name is kept and the copy is "a/.lxt.lx2".
    return at > NameStart(path) && path.Mid(at) == ending;
}

// The path every companion's name starts with: the project's whole path
// without its ".lxt" ending; empty for a path without a file name.
CString CompanionStem(const CString& path)
{
    if (!HasFileName(path))
        return CString();
    return EndsInProjectExtension(path) ? path.Left(path.GetLength() - CString(kProjectExtension).GetLength()) : path;
}

CString Companion(const CString& path, const char16_t* ending)
{
    const CString stem = CompanionStem(path);
    return stem.IsEmpty() ? CString() : stem + ending;
}

} // namespace

CString ProjectCopyName(const CString& path)
{
    return Companion(path, u".lx2");
}

CString ProjectAutosaveName(const CString& path, int n)
{
    CString name = Companion(path, u".lx~");
    // An empty name must stay empty rather than become a bare number; "x.lxt" with 3 gives
    // "x.lx~3".
    if (n > 1 && !name.IsEmpty())
        name += CString::FromUtf8(std::to_string(n));
    return name;
}

CString ProjectFileListName(const CString& path)
{
    return Companion(path, u".lxg");
}

CString ProjectTextExportName(const CString& path)
{
    return Companion(path, u".txt");
}

CString ProjectSharingCompanions(const CString& path)
{
    if (!HasFileName(path))
        return CString();
    return EndsInProjectExtension(path) ? CompanionStem(path) : path + kProjectExtension;
}

std::vector<CString> ProjectSavedCompanions(const CString& path)
{
    if (!HasFileName(path))
        return {};
    return {ProjectCopyName(path), ProjectFileListName(path)};
}

std::vector<CString> ProjectCompanions(const CString& path)
{
    std::vector<CString> names = ProjectSavedCompanions(path);
    if (names.empty())
        return names;
    for (int n = 1; n <= kAutosaveNames; ++n)
        names.push_back(ProjectAutosaveName(path, n));
    return names;
}

CString ProjectSiteFolder(const CString& path)
{
    if (!HasFileName(path))
        return CString();
    return EndsInProjectExtension(path) ? CompanionStem(path) + u"/" : path + u"_site/";
}

CString FolderOfFile(const CString& path)
{
    const int start = NameStart(path);
    // A path ending in '/' comes back whole.
    return start == 0 ? CString(u"./") : path.Left(start);
}

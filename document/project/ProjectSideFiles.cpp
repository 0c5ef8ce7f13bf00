#include "document/project/ProjectSideFiles.h"

#include <string>

namespace {

constexpr const char16_t* kProjectExtension = u".lxt";

// Where the file name starts: after the last '/'.
int NameStart(const CString& path)
{
    return path.ReverseFind(u'/') + 1;
}

CString WithProjectExtensionReplaced(const CString& path, const char16_t* extension)
{
    const CString ending(kProjectExtension);
    const int at = path.GetLength() - ending.GetLength();
    if (at <= NameStart(path) || path.Mid(at) != ending)
        return CString();
    return path.Left(at) + extension;
}

} // namespace

CString ProjectCopyName(const CString& path)
{
    return WithProjectExtensionReplaced(path, u".lx2");
}

CString ProjectAutosaveName(const CString& path, int n)
{
    CString name = WithProjectExtensionReplaced(path, u".lx~");
    if (n > 1 && !name.IsEmpty())
        name += CString::FromUtf8(std::to_string(n));
    return name;
}

CString ProjectFileListName(const CString& path)
{
    const int dot = path.ReverseFind(u'.');
    return dot < NameStart(path) ? CString() : path.Left(dot) + u".lxg";
}

CString FolderOfFile(const CString& path)
{
    const int start = NameStart(path);
    return start == 0 ? CString(u"./") : path.Left(start);
}

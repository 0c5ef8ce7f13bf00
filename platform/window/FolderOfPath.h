#pragma once
// The folder part of a path, without its closing slash: empty for a bare
// name and for a name right under the root.

#include "platform/core/CString.h"

inline CString FolderOfPath(const CString& path)
{
    const int slash = path.ReverseFind(u'/');
    return slash > 0 ? path.Left(slash) : CString();
}

/*
 * Checks the parent folder and the file's place through a descriptor before opening `out`, so a
 * refused name never reaches AtomicFile.
 */
#include "platform/core/WholeFileBeneath.h"

#include "platform/core/FileSystem.h"

#include <unistd.h>

bool OpenWholeBeneath(AtomicFile& out, const CString& root, const CString& name)
{
    const int slash = name.ReverseFind(u'/');
    if (slash == 0) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const int folder = OpenFolderBeneath(root, slash < 0 ? CString() : name.Left(slash));
    if (folder < 0)
        return false;
    const bool writable = CheckWritableAt(folder, name.Mid(slash + 1), true);
    ::close(folder);
    // The two are joined as they stand, so root has to end with '/'.
    return writable && out.Open(root + name);
}

#include "generator/RunFolder.h"

#include "document/project/ProjectMessages.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"
#include "platform/core/LockedFolder.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UserFolders.h"

namespace {

constexpr UINT IDS_WORK_FOLDERS_TAKEN = 23916;
constexpr UINT IDS_WORK_FOLDER_NOT_MADE = 23921;

constexpr const char16_t* kRunFolderPattern = u"%slxr-run%04d/";
constexpr const char16_t* kRunFolderPrefix = u"lxr-run";
constexpr int kFirstRunFolder = 1;
constexpr int kLastRunFolder = 9999;
// Below the user's data folder, beside the courses' working folders.
constexpr const char16_t* kOwnFolder = u"/norvale/";

// A temporary folder in the output folder (a person generating into their
// temporary folder) would put the run's files among the pages, whatever
// way its path names that folder (a link, a bind mount).
bool InOutputFolder(const CString& base)
{
    const OutputFolderScope* output = OutputFolderScope::Current();
    return output && output->Holds(base);
}

} // namespace

CString MakeRunFolder()
{
    const CString dataFolder = GetAppDataFolder();
    const CString bases[] = {GetTempFolder(), dataFolder.IsEmpty() ? CString() : dataFolder + kOwnFolder};
    CString firstTried;
    DWORD firstError = ERROR_SUCCESS;
    for (const CString& base : bases) {
        if (base.IsEmpty())
            continue;
        CString tried;
        if (InOutputFolder(base)) {
            tried.Format(kRunFolderPattern, base, kFirstRunFolder);
            SetLastError(ERROR_ACCESS_DENIED);
        } else {
            // The program's own folder is made when missing; the system's
            // temporary folder is never made by the program.
            if (&base != &bases[0] && !IsFolder(base))
                CreateDirectory(base);
            RemoveStaleLockedFolders(base, kRunFolderPrefix);
            const CString made =
                CreateLockedFolder(base, kRunFolderPattern, kFirstRunFolder, kLastRunFolder, &tried);
            if (!made.IsEmpty())
                return made;
        }
        if (firstTried.IsEmpty()) {
            firstTried = tried;
            firstError = GetLastError();
        }
    }
    if (firstError == ERROR_ALREADY_EXISTS)
        ReportResString(IDS_WORK_FOLDERS_TAKEN, MB_ICONWARNING, firstTried, bases[0]);
    else
        ReportResString(IDS_WORK_FOLDER_NOT_MADE, MB_ICONWARNING, firstTried);
    return CString();
}

void RemoveRunFolder(const CString& folder)
{
    if (!folder.IsEmpty())
        DeleteLockedFolder(folder);
}

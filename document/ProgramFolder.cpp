/*
 * Looks at the disk on each call to choose between the user's copy and the shared one, so a copy
 * written meanwhile is found by the next read.
 */
#include "document/ProgramFolder.h"

#include "platform/core/FileSystem.h"
#include "platform/core/UserFolders.h"

CString UserProgramFolder()
{
    const CString data = GetAppDataFolder();
    if (data.IsEmpty())
        return CString();
    return data + u"/norvale/prog/";
}

CString ProgramFileToRead(const CString& progDir, const CString& relative)
{
    const CString user = UserProgramFolder();
    if (!user.IsEmpty() && PathExists(user + relative) && !IsFolder(user + relative))
        return user + relative;
    return progDir + relative;
}

CString ProgramFileToWrite(const CString& relative)
{
    const CString user = UserProgramFolder();
    if (user.IsEmpty())
        return CString();
    // Each level from the application-data folder down to the file's own.
    for (int slash = user.Find(u"/norvale/"); slash >= 0; slash = (user + relative).Find(u'/', slash + 1)) {
        // For "css/a.css" the passes cover the application-data folder, norvale, prog and css; no
        // slash follows the file's name, so it is not made a folder.
        const CString folder = (user + relative).Left(slash);
        if (!IsFolder(folder) && !CreateDirectory(folder))
            return CString();
    }
    return user + relative;
}

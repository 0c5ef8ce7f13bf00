// Replacing the course's style-sheet and picture folders by a master's.

#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "document/masters/MasterSaveRequest.h"
#include "document/project/ProjectMessages.h"

// Empties the course's css/ and images/ folders and refills them from the scratch folder, each
// only when its option is 1. Each file listed there is also scanned for graphics/ references, and
// the pictures so named are copied as well.
void CTovrin1Doc::ReplaceAssetFolders(const CString& scratch, const int (&option)[9])
{
    RefusalReportScope reports;
    struct Folder {
        MasterOption option;
        const char16_t* name;
    };
    for (const Folder& folder : {Folder{MO_CSS, u"css/"}, Folder{MO_GRAPHICS, u"images/"}}) {
        if (option[folder.option] != 1)
            continue;
        // Clearing first keeps files the master lacks from staying behind.
        DeleteFolderFiles(szTempDir, folder.name);
        for (const CString& name : FolderFiles(scratch, folder.name)) {
            const CString file = CString(folder.name) + name;
            CopyProjectFile(scratch, szTempDir, file);
            GraphicsRefCopy(scratch + file, scratch, szTempDir);
        }
    }
}

// Scratch folders and lists of the master-course code.

#include "document/CTovrin1Doc.h"

#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "document/DocMessageIds.h"
#include "document/project/ProjectMessages.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/UserFolders.h"

#include <algorithm>
#include <vector>

namespace {

// Makes a uniquely numbered work folder with its subfolders, empties such a folder again, and
// deletes the elements held in a list. MakeImportFolder returns a path ending in a slash, or an
// empty string once no base has worked; ClearScratchFolder takes such a path and ignores an empty
// one. Both walk the subfolder names below, so a name added here is created and cleared alike.
constexpr const char16_t* kScratchSubFolders[] = {u"images/", u"cert/", u"css/"};

// The kinds a master's scratch list may hold.
constexpr int kMasterKinds[] = {VERSION, COLORS, TSTCOLORS, CLASSHEAD, GRAPHSET, LOGOS, LOGO1, LOGO2, LASTGEN,
    REGINFO, HEADER, HEAD, HTMLHEAD, FOOTER, FONT, FONT2, FONT3, AUTHOR, PRINTABLE, TESTINFO2, CERTIF, GRAPHIC,
    GRAPHIC2, GRAPHIC3, GRACSS, GRAPHIC4, TXTLIST, AUDIO1, AUDIO2, CSS, MASTER};

// Deletes the files of root + sub. The scratch folder is the program's own:
// a link there is removed as a link, never entered or followed.
void DeleteFilesOf(const CString& root, const CString& sub)
{
    std::vector<FolderEntry> entries;
    if (!ListFolderBeneath(root, sub, entries)) {
        // The trailing slash is cut off so that the path names the link itself and not the folder
        // behind it: "images/" becomes "images". With an empty sub nothing is removed, so root
        // stays.
        if (!sub.IsEmpty() && GetLastError() == ERROR_CANT_RESOLVE_FILENAME)
            DeleteFile(root + sub.Left(sub.GetLength() - 1));
        return;
    }
    for (const FolderEntry& entry : entries)
        if (entry.kind != FolderEntry::kFolder)
            DeleteFile(root + sub + entry.name);
}

} // namespace

CString CTovrin1Doc::MakeImportFolder()
{
    const CString appData = GetAppDataFolder();
    // Tried in this order. Without an application data folder, the program folder is both the
    // first and the last base.
    const CString bases[] = {appData.IsEmpty() ? szProgDir : appData + u"/norvale/", GetTempFolder(), szProgDir};
    for (int i = 0; i < 3; ++i) {
        const CString& base = bases[i];
        if (i == 0 && !IsFolder(base))
            CreateDirectory(base);
        CString tried;
        // The number is padded to four digits, so 1 gives tmp0001/ under the base.
        const CString made = CreateUniqueFolder(base, u"%stmp%04d/", 1, 9999, &tried);
        if (!made.IsEmpty()) {
            for (const char16_t* sub : kScratchSubFolders)
                CreateDirectory(made + sub);
            return made;
        }
        CString format;
        CString text;
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            format.LoadString(IDS_WORK_FOLDERS_TAKEN);
            text.Format(FilterResString(format).GetString(), tried, base);
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        } else if (i > 0 && GetLastError() == ERROR_PATH_NOT_FOUND) {
            // A missing path under the first base brings no message; under the two later ones it
            // is reported.
            ReportResString(IDS_WORK_FOLDER_NOT_MADE, MB_ICONWARNING, tried);
        }
    }
    return CString();
}

void CTovrin1Doc::ClearScratchFolder(const CString& folder, int remove)
{
    // An empty folder would turn the paths below into relative ones such as "images/", and files
    // under the current directory would be deleted.
    if (folder.IsEmpty())
        return;
    for (const char16_t* sub : kScratchSubFolders) {
        DeleteFilesOf(folder, sub);
        // RemoveDirectory takes only an empty folder, so the files go first. The folder itself
        // stays even when remove is 1.
        if (remove == 1)
            RemoveDirectory(folder + sub);
    }
    DeleteFilesOf(folder, CString());
}

void CTovrin1Doc::EmptyList(CObList& list)
{
    while (!list.IsEmpty()) {
        auto* elem = static_cast<cElem*>(list.RemoveHead());
        // Read before the delete, because the messages below still need it.
        const int type = elem->iType;
        delete elem;
        // CLASSHEAD and LOGOS are in kMasterKinds too, so they are tested before the lookup;
        // otherwise their deletion would pass unreported.
        if (type == CLASSHEAD) {
            ReportInternalFault(u"EmptyList: Got CLASSHEAD delete");
        } else if (type == LOGOS) {
            ReportInternalFault(u"EmptyList: Got LOGOS delete");
        } else if (std::ranges::find(kMasterKinds, type) == std::end(kMasterKinds)) {
            CString format;
            format.LoadString(IDS_UNEXPECTED_ELEMENT);
            CString text;
            text.Format(FilterResString(format).GetString(), type);
            AfxMessageBox(u"EmptyList:" + text, MB_OK);
        }
    }
}

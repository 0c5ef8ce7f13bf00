// Reading a master course file into a scratch list and folder, and applying
// a default master to a new course.

#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"

#include "document/project/ProjectMessages.h"
#include "document/project/ProjectSideFiles.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"

bool CTovrin1Doc::LoadMasterFile(const CString& path, CObList& list, const CString& scratch)
{
    CStdioFile file;
    if (!file.Open(path, "rb")) {
        ReportFileProblem(path);
        return false;
    }
    // The master's files land in the scratch folder, never in the course's.
    const CString saved = szTempDir;
    szTempDir = scratch;
    {
        const InEncodingScope encoding(DetectBom(file.GetStream()));
        LoadFile(file.GetStream(), &list, &list, FolderOfFile(path));
    }
    szTempDir = saved;
    return true;
}

void CTovrin1Doc::ApplyMasterFile(const CString& path)
{
    RefusalReportScope reports;
    const CString scratch = MakeImportFolder();
    if (scratch.IsEmpty())
        return;
    ClearScratchFolder(scratch, 0);
    CObList master(10);
    CStdioFile probe;
    if (probe.Open(path, "rb")) {
        // A new course takes the master's encoding.
        iFileEnc = DetectBom(probe.GetStream());
        probe.Close();
    }
    if (LoadMasterFile(path, master, scratch)) {
        // The course's asset folders become the master's, now that its files
        // are in the scratch folder.
        for (int& option : iMasterOpt)
            option = 1;
        ReplaceAssetFolders(scratch, iMasterOpt);
        DeleteFolderFiles(szTempDir, u"cert/");
        for (const CString& name : FolderFiles(scratch, u"cert/"))
            CopyProjectFile(scratch, szTempDir, u"cert/" + name);
        LoadMaster(master, scratch);
    }
    ClearScratchFolder(scratch, 1);
    EmptyList(master);
    // A master's other/ files are restored below the scratch folder too;
    // the folder is the program's own and goes whole.
    DeleteTree(scratch);
}

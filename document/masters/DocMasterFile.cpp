// Reading a master course file into a scratch list and folder, and applying
// a default master to a new course.

#include "document/CTovrin1Doc.h"

#include "model/project/ProjectMessages.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CFileFind.h"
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
    iInEncoding = DetectBom(file.GetStream());
    LoadFile(file.GetStream(), &list, &list);
    iInEncoding = iDefInEncoding;
    szTempDir = saved;
    return true;
}

void CTovrin1Doc::ApplyMasterFile(const CString& path)
{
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
        for (const char16_t* sub : {u"css/", u"images/", u"cert/"}) {
            CFileFind finder;
            BOOL more = finder.FindFile(szTempDir + sub + u"*.*");
            while (more) {
                more = finder.FindNextFile();
                if (!finder.IsDots() && !finder.IsDirectory())
                    DeleteFile(szTempDir + sub + finder.GetFileName());
            }
            more = finder.FindFile(scratch + sub + u"*.*");
            while (more) {
                more = finder.FindNextFile();
                if (!finder.IsDots() && !finder.IsDirectory() && !finder.IsSymbolicLink())
                    CopyFile(scratch + sub + finder.GetFileName(), szTempDir + sub + finder.GetFileName(), FALSE);
            }
        }
        for (int& option : iMasterOpt)
            option = 1;
        LoadMaster(master, scratch);
    }
    ClearScratchFolder(scratch, 1);
    EmptyList(master);
    RemoveDirectory(scratch);
}

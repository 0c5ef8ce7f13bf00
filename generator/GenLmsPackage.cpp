// The end of a run: the learning-management files and the site archive.

#include "document/CTovrin1Doc.h"
#include "generator/PackageWriters.h"

#include "model/elements/cClassHead.h"
#include "model/html/SafeFileId.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/core/WriteBehind.h"

namespace {

constexpr UINT IDS_ZIP_NOT_STARTED = 14981;
constexpr UINT IDS_ZIP_FAILED = 14982;
constexpr UINT IDS_MANIFEST_EDIT = 16822;
constexpr UINT IDS_PACKAGE_REPORTS_NOTHING = 14987;

} // namespace

int CTovrin1Doc::GenLmsPackage()
{
    const PackageWriters& writers = GetPackageWriters();
    bool failed = false;
    const auto write = [&](PackageWriters::Writer writer) {
        if (!writer) {
            AfxMessageBox(u"GenLmsPackage: no package writer in this program");
            failed = true;
            return;
        }
        failed |= (this->*writer)() < 0;
    };
    const bool reports = (gen.iReportMode == 1 || gen.iReportMode == 2 || gen.iReportMode == 4) && p_lmsInfo;
    // A SCORM package whose pages make no LMS call imports without a fault
    // and then never records a learner: the author is told.
    if (iManifest == 1 && iManifestKind >= 2 && iManifestKind <= 4 && !reports)
        AfxMessageBox(LoadResString(IDS_PACKAGE_REPORTS_NOTHING), MB_ICONWARNING);
    if (reports) {
        if (lmsProf.iLmsKind == 1 || lmsProf.iLmsKind == 3)
            write(writers.aicc);
        else if (lmsProf.iLmsKind == 2)
            write(writers.csf);
    }
    if (iManifest == 1) {
        switch (iManifestKind) {
        case 1:
            write(writers.manifestIms);
            break;
        case 2:
            write(writers.manifestScorm12);
            break;
        case 3:
            write(writers.manifestScorm12Extra);
            break;
        case 4:
            write(writers.manifestScorm2004);
            break;
        default:
            break;
        }
    }
    if (failed)
        gen.iFailed = 1;
    return failed ? -1 : 0;
}

int CTovrin1Doc::GenZip()
{
    // The archiver and the manifest's editor see the folder as it will be.
    SettleWriteBehind();
    const CString folder = GetCurrentDirectory();
    if (iOpenManifest) {
        if (iManifest && !iPrint)
            OpenWithDesktop(folder + u"/imsmanifest.xml");
        AfxMessageBox(LoadResString(IDS_MANIFEST_EDIT), MB_OK);
    }

    cClassHead* head = CourseHead();
    CString name = SafeFileId(head ? head->szTitle : CString());
    if (name.IsEmpty())
        name = u"course";
    name.MakeLower();
    const CString archive = name + u".zip";
    const CString temporary = u"~" + archive;
    DeleteFile(temporary);

    // A fresh archive of the folder as it is now, links stored as links;
    // it takes the old one's place only when the zip program succeeded.
    const CString program = PathExists(szProgDir + u"zip/zip") ? szProgDir + u"zip/zip" : CString(u"zip");
    ProcessLaunch launch;
    launch.arguments = {program, u"-r", u"-q", u"-y", u"-X", temporary, u".",
                        u"-x", u"scrmfrm.htm", archive, temporary};
    launch.folder = folder;
    launch.wait = true;
    int status = 0;
    CString message;
    if (!StartProcess(launch, &status)) {
        message.Format(LoadResString(IDS_ZIP_NOT_STARTED), program, archive);
    } else if (status != 0) {
        message.Format(LoadResString(IDS_ZIP_FAILED), static_cast<long>(status), archive);
    } else if (!ReplaceFile(temporary, archive)) {
        message.Format(LoadResString(IDS_ZIP_FAILED), static_cast<long>(GetLastError()), archive);
    }
    if (message.IsEmpty())
        return 0;
    DeleteFile(temporary);
    AfxMessageBox(message);
    return -1;
}

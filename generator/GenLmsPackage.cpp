// The end of a run: the learning-management files and the site archive.

#include "document/CTovrin1Doc.h"
#include "generator/GenStrings.h"
#include "generator/PackageWriters.h"

#include "generator/SiteArchive.h"
#include "model/elements/ReportMode.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/core/WriteBehind.h"

#include <csignal>
#include <optional>

namespace {

constexpr UINT IDS_ZIP_NOT_STARTED = 14981;
constexpr UINT IDS_ZIP_FAILED = 14982;
constexpr UINT IDS_MANIFEST_EDIT = 16822;
constexpr UINT IDS_PACKAGE_REPORTS_NOTHING = 14987;
constexpr UINT IDS_ZIP_DISK_FULL = 24531;
constexpr UINT IDS_ZIP_EARLIER_IN_SITE = 24532;
constexpr UINT IDS_ZIP_UNREADABLE = 24533;

// zip's status for an archive it could not write (a full disk), and the
// status of a zip ended by the system for a file larger than it may write.
constexpr int kZipWriteFailed = 14;
constexpr int kZipFileTooLarge = 128 + SIGXFSZ;

// A link in the site, by its path below it, noted as the output folder's
// refusal so that the run names it once at its end; the run fails.
void RefuseLink(CTovrin1Doc& doc, const CString& relative)
{
    if (OutputFolderScope* output = OutputFolderScope::Current()) {
        SetLastError(ERROR_CANT_RESOLVE_FILENAME);
        output->NoteRefusal(relative);
    }
    doc.gen.iFailed = 1;
}

// A link below the site now: true, after RefuseLink, when there is one.
bool RefuseLinkInSite(CTovrin1Doc& doc)
{
    const OutputFolderScope* output = OutputFolderScope::Current();
    const CString link = output ? output->FindLink() : CString();
    CString relative;
    if (link.IsEmpty() || !output->Below(link, relative))
        return false;
    RefuseLink(doc, relative);
    return true;
}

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
    const bool reports = ReportsToLms(gen.iReportMode) && p_lmsInfo;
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

    const CString archive = SiteArchiveName(CourseHead());
    // The archive and the zip program's own temporary files are made in
    // the run's private folder: nothing the zip program writes lands in the
    // site, and the archive takes its place there once, whole.
    const CString made = RunBuffer(archive);
    DeleteFile(made);
    // The archive holds the files the run wrote. A link among them is not
    // the run's: it fails the run, named once, before and after zip packs
    // (zip stores a link as a link, never what it names).
    if (RefuseLinkInSite(*this))
        return -1;

    const CString program = PathExists(szProgDir + u"zip/zip") ? szProgDir + u"zip/zip" : CString(u"zip");
    ProcessLaunch launch;
    launch.arguments = {program, u"-r", u"-q", u"-y", u"-X", u"-b", gen.szScratch, made, u".",
                        u"-x", u"scrmfrm.htm", archive};
    launch.folder = folder;
    launch.wait = true;
    int status = 0;
    CString message;
    if (!StartProcess(launch, &status)) {
        message.Format(LoadResString(IDS_ZIP_NOT_STARTED), program, archive);
    } else if (status == kZipWriteFailed || status == kZipFileTooLarge) {
        message.Format(LoadResString(IDS_ZIP_DISK_FULL), archive);
    } else if (status != 0) {
        message.Format(LoadResString(IDS_ZIP_FAILED), static_cast<long>(status), archive);
    } else if (RefuseLinkInSite(*this)) {
        DeleteFile(made);
        return -1;
    } else if (const std::optional<CString> link = FirstLinkInArchive(made); !link) {
        message.Format(LoadResString(IDS_ZIP_UNREADABLE), archive);
    } else if (!link->IsEmpty()) {
        // A link that came and went while zip packed: zip stored it as a
        // link, and the archive is not the run's.
        DeleteFile(made);
        RefuseLink(*this, *link);
        return -1;
    } else if (!CopyFile(made, archive, FALSE)) {
        const DWORD error = GetLastError();
        // A full disk or a link met in the site is named once by the run's end.
        if (error == ERROR_DISK_FULL || error == ERROR_CANT_RESOLVE_FILENAME) {
            DeleteFile(made);
            RunFileFailed(archive, error);
            return -1;
        }
        message.Format(LoadResString(IDS_CANNOT_WRITE), archive);
    }
    DeleteFile(made);
    if (message.IsEmpty())
        return 0;
    gen.iFailed = 1;
    // Whoever takes the site on must not take the old archive for this one.
    if (PathExists(archive)) {
        CString earlier;
        earlier.Format(LoadResString(IDS_ZIP_EARLIER_IN_SITE), archive);
        message += u" " + earlier;
    }
    AfxMessageBox(message);
    return -1;
}

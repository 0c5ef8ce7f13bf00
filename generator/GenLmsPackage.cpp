// The end of a run: the learning-management files and the site archive.

#include "document/CTovrin1Doc.h"
#include "generator/GenStrings.h"
#include "generator/PackageWriters.h"

#include "generator/SiteArchive.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cLmsInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/core/WriteBehind.h"
#include "resources/dialogs/publishing.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr UINT IDS_ZIP_NOT_STARTED = 14981;
constexpr UINT IDS_ZIP_FAILED = 14982;
constexpr UINT IDS_MANIFEST_EDIT = 16822;
constexpr UINT IDS_PACKAGE_REPORTS_NOTHING = 14987;
constexpr UINT IDS_ZIP_FILE_SIZE_LIMIT = 27002;
constexpr UINT IDS_ZIP_WORK_DISK_FULL = 27004;
constexpr UINT IDS_ZIP_UNREADABLE = 24533;
constexpr UINT IDS_ZIP_SITE_CHANGED = 24534;
constexpr UINT IDS_ZIP_SITE_LOST_FILES = 27000;
constexpr UINT IDS_ZIP_FOLDER_UNLISTED = 27301;
constexpr UINT IDS_ZIP_FILE_UNREADABLE = 27302;

// zip's status for an archive it could not write (a full disk), and the
// status of a zip ended by the system for a file larger than it may write.
constexpr int kZipWriteFailed = 14;
constexpr int kZipFileTooLarge = 128 + SIGXFSZ;

// The folder made for each archive in the run's private folder.
constexpr const char16_t* kZipFolderPattern = u"%szip%04d/";

// A link in the site, by its path below it, noted as the output folder's
// refusal so that the run names it once at its end, as the link it was
// when met; the run fails.
void RefuseLink(CTovrin1Doc& doc, const CString& relative)
{
    if (OutputFolderScope* output = OutputFolderScope::Current())
        output->NoteLink(relative);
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

// Whether the disk that holds `place` has less room left than the site's
// files take: an archive of them may not fit (zip removed what it wrote).
bool TooLittleRoom(const CString& place, const std::map<std::string, std::int64_t>& site)
{
    std::int64_t bytes = 0;
    for (const auto& [name, length] : site)
        bytes += length;
    const long long room = DiskRoom(place);
    return room >= 0 && room < bytes;
}

// The first file zip said it could not read, in the words it says it in
// among what it tells of its work; empty when it named none.
CString UnreadByZip(const std::string& said)
{
    constexpr std::string_view kUnread = "zip warning: could not open for reading: ";
    const std::size_t at = said.find(kUnread);
    if (at == std::string::npos)
        return CString();
    const std::size_t start = at + kUnread.size();
    const std::size_t end = said.find('\n', start);
    const std::string shown(std::string_view(said).substr(start, end == std::string::npos ? end : end - start));
    // zip shows a control character of a name as '^' and a letter ("^J"
    // for a line break): the name is told as it is, when that is the name
    // in the folder (run from the folder, so relative to it) and what zip
    // showed is not.
    std::string name;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char next = i + 1 < shown.size() ? shown[i + 1] : '\0';
        if (shown[i] == '^' && ((next >= '@' && next <= '_') || next == '?')) {
            name += next == '?' ? '\x7F' : static_cast<char>(next - '@');
            ++i;
        } else {
            name += shown[i];
        }
    }
    if (name != shown && !PathExists(PathFromNative(shown)) && PathExists(PathFromNative(name)))
        return PathFromNative(name);
    return PathFromNative(shown);
}

// The first entry of the archive that is a link, or nullptr.
const ZipEntry* FirstLink(const std::vector<ZipEntry>& entries)
{
    const auto link = std::find_if(entries.begin(), entries.end(), [](const ZipEntry& entry) { return entry.link; });
    return link == entries.end() ? nullptr : &*link;
}

// Takes the archive zip made at `made` and places it at `archive` in the
// site: an empty text when placed, the message that says why not, or
// nothing when the cause (a link, a full disk) is noted for the run's end.
// `written` are the site's files as the run left them before zip started.
std::optional<CString> PlaceArchive(CTovrin1Doc& doc, const CString& made, const CString& archive,
                                    const std::map<std::string, std::int64_t>& written)
{
    // Only a plain file of the run's own at the name zip was given is
    // taken, never what a link there names, and it is read and copied
    // through the one descriptor.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(OpenOwnFile(made), &std::fclose);
    const std::optional<std::vector<ZipEntry>> entries =
        file ? ReadZipDirectory(file.get()) : std::optional<std::vector<ZipEntry>>();
    CString message;
    if (!entries) {
        message.Format(LoadResString(IDS_ZIP_UNREADABLE), archive);
        return message;
    }
    if (const ZipEntry* link = FirstLink(*entries)) {
        // A link that came and went while zip packed: zip stored it as a
        // link, and the archive is not the run's.
        RefuseLink(doc, PathFromNative(link->name));
        return std::nullopt;
    }
    // A folder of the site swapped for a link and back while zip read it,
    // or a zip that packed another folder: what it packed is checked
    // against the site, read as the run writes it.
    const OutputFolderScope* output = OutputFolderScope::Current();
    const CString site = output ? output->Folder() : GetCurrentDirectory() + u"/";
    CString unlisted;
    if (!ArchiveHoldsSite(*entries, site, {CString(u"scrmfrm.htm"), archive}, &unlisted)) {
        // A folder of the author's that this user cannot list: zip packed
        // it as an empty folder, and nothing the run wrote changed.
        if (!unlisted.IsEmpty()) {
            message.Format(LoadResString(IDS_ZIP_FOLDER_UNLISTED), PathForDisplay(unlisted), archive);
            return message;
        }
        // The site is complete only while every file the run left there is.
        const std::map<std::string, std::int64_t> now = SiteFileLengths(site);
        const bool complete =
            std::all_of(written.begin(), written.end(), [&now](const auto& file) { return now.contains(file.first); });
        message.Format(LoadResString(complete ? IDS_ZIP_SITE_CHANGED : IDS_ZIP_SITE_LOST_FILES), archive);
        return message;
    }
    if (!CopyOpenFile(file.get(), archive, FALSE)) {
        const DWORD error = GetLastError();
        // A full disk or a link met in the site is named once by the run's end.
        if (error == ERROR_DISK_FULL || error == ERROR_CANT_RESOLVE_FILENAME) {
            doc.RunFileFailed(archive, error);
            return std::nullopt;
        }
        message.Format(LoadResString(IDS_CANNOT_WRITE), archive);
    }
    return message;
}

// The manifest kinds as the output-folder dialog names them.
CString ManifestKindName(int kind)
{
    constexpr UINT kNames[] = {IDC_OUT_KIND_IMS, IDC_OUT_KIND_SCORM12, IDC_OUT_KIND_SCORM12X, IDC_OUT_KIND_SCORM2004};
    return LoadResString(kNames[kind - kManifestIms]);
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
    if (iManifest == 1 && IsScormManifest(iManifestKind) && !reports)
        AfxMessageBox(LoadResString(IDS_PACKAGE_REPORTS_NOTHING), MB_ICONWARNING);
    // Nor does one whose pages speak to another kind of system than the
    // manifest declares.
    const UINT mismatch = iManifest == 1 && IsManifestKind(iManifestKind) && reports
                              ? ManifestMismatchMessage(lmsProf.iLmsKind, iManifestKind)
                              : 0;
    if (mismatch) {
        const CString profile = p_lmsInfo->szLmsDesc.IsEmpty() ? p_lmsInfo->szLmsName : p_lmsInfo->szLmsDesc;
        CString text;
        text.Format(LoadResString(mismatch), ManifestKindName(iManifestKind), profile);
        AfxMessageBox(text, MB_ICONWARNING);
    }
    if (reports) {
        if (ProfileReadsStructureFiles(lmsProf.iLmsKind))
            write(writers.aicc);
        else if (ProfileReadsScorm11Structure(lmsProf.iLmsKind))
            write(writers.csf);
    }
    if (iManifest == 1) {
        switch (iManifestKind) {
        case kManifestIms:
            write(writers.manifestIms);
            break;
        case kManifestScorm12:
            write(writers.manifestScorm12);
            break;
        case kManifestScorm12Schemas:
            write(writers.manifestScorm12Extra);
            break;
        case kManifestScorm2004:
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
    gen.iArchiveTried = 1;
    // The archiver and the manifest's editor see the folder as it will be.
    SettleWriteBehind();
    if (iOpenManifest) {
        if (iManifest && !iPrint)
            OpenWithDesktop(GetCurrentDirectory() + u"/imsmanifest.xml");
        AfxMessageBox(LoadResString(IDS_MANIFEST_EDIT), MB_OK);
    }

    const CString archive = SiteArchiveName(CourseHead());
    // The archive holds the files the run wrote. A link among them is not
    // the run's: it fails the run, named once, before and after zip packs
    // (zip stores a link as a link, never what it names).
    if (RefuseLinkInSite(*this))
        return -1;
    // zip writes the archive and its own temporary files in a folder made
    // for it now in the run's private folder: nothing it writes lands in
    // the site, and nothing stands at the name it is given.
    CString tried;
    const CString place = CreateUniqueFolder(gen.szScratch, kZipFolderPattern, 1, 9999, &tried);
    if (place.IsEmpty()) {
        RunFileFailed(tried, GetLastError());
        return -1;
    }
    const CString made = place + archive;

    const OutputFolderScope* output = OutputFolderScope::Current();
    const std::map<std::string, std::int64_t> written =
        SiteFileLengths(output ? output->Folder() : GetCurrentDirectory() + u"/");
    const CString program = PathExists(szProgDir + u"zip/zip") ? szProgDir + u"zip/zip" : CString(u"zip");
    ProcessLaunch launch;
    // The archive's name comes from the course title: zip must not read
    // it as options, in its own place or among the names left out.
    // Not quiet: zip names a file it cannot read only among the lines
    // that tell its work.
    launch.arguments = {program, u"-r", u"-y", u"-X", u"-b", NotAnOption(place), NotAnOption(made), u".",
                        u"-x", u"scrmfrm.htm", NotAnOption(archive)};
    // zip starts in the folder the run holds, entered by its descriptor:
    // the folder's name may name another place by now.
    launch.heldFolder = output ? output->Descriptor() : -1;
    launch.wait = true;
    // A run killed while zip packs takes zip with it.
    launch.endsWithCaller = true;
    // What went wrong is told once, in the run's words.
    std::string said;
    launch.output = &said;
    int status = 0;
    std::optional<CString> message;
    if (!StartProcess(launch, &status)) {
        message.emplace().Format(LoadResString(IDS_ZIP_NOT_STARTED), program, archive);
    } else if (status == kZipFileTooLarge) {
        message.emplace().Format(LoadResString(IDS_ZIP_FILE_SIZE_LIMIT), archive);
    } else if (status != 0 && (status == kZipWriteFailed || DiskIsFull(place) || TooLittleRoom(place, written))) {
        // zip writes in the run's working folder only: whatever its
        // status, that disk left without room for the archive is the cause.
        message.emplace().Format(LoadResString(IDS_ZIP_WORK_DISK_FULL), gen.szScratch, archive);
    } else if (const CString unread = status != 0 ? UnreadByZip(said) : CString(); !unread.IsEmpty()) {
        message.emplace().Format(LoadResString(IDS_ZIP_FILE_UNREADABLE), PathForDisplay(unread), archive);
    } else if (status != 0) {
        message.emplace().Format(LoadResString(IDS_ZIP_FAILED), static_cast<long>(status), archive);
    } else if (!RefuseLinkInSite(*this)) {
        message = PlaceArchive(*this, made, archive, written);
    }
    DeleteTree(place);
    if (!message)
        return -1;
    if (message->IsEmpty())
        return 0;
    gen.iFailed = 1;
    // Whoever takes the site on must not take the old archive for this one.
    if (const CString earlier = EarlierArchiveNote(archive); !earlier.IsEmpty())
        *message += u" " + earlier;
    AfxMessageBox(*message);
    return -1;
}

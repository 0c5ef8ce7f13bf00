#include "generator/GenerateCommand.h"

#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "document/LoadLosses.h"
#include "document/PreviewSettings.h"
#include "document/PublishingOptions.h"
#include "document/project/ProjectMessages.h"
#include "generator/CourseIdentity.h"
#include "generator/SiteArchive.h"
#include "generator/EarlierArchive.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cLastGen.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CurrentFolderScope.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/WriteBehind.h"

namespace {

constexpr UINT IDS_CANNOT_ENTER = 14524;
constexpr UINT IDS_LINK_IN_OUTPUT = 23934;
constexpr UINT IDS_SECOND_NAME_IN_OUTPUT = 23935;
constexpr UINT IDS_FOLDER_IN_USE = 27300;
constexpr UINT IDS_SITE_FILES_MISSING = 24753;
constexpr UINT IDS_OUTPUT_FOLDER_GONE = 26340;
constexpr UINT IDS_OUTPUT_READ_ONLY_DISK = 26341;
constexpr UINT IDS_OUTPUT_NOT_PERMITTED = 26342;

// The files the pages refer to that the course cannot give them (gone, or
// named by a path outside its folder) show broken on every page: named
// once, after a run that wrote its pages.
void ReportUnresolvedFiles(const CTovrin1Doc& doc)
{
    const std::vector<CString> lost = UnresolvedFiles(CourseFileNames(doc), doc.szTempDir);
    if (!lost.empty())
        ShowReport(FormatResString(IDS_SITE_FILES_MISSING, NamedList(lost)), MB_ICONWARNING);
}

// A link that another program left in the output folder, or a file with a
// second name that the run would have changed in place, named once, as it
// was found: by the time the run ends it may be gone or put back.
void ReportLinkInOutput(const CString& entry, bool isLink)
{
    ReportResString(isLink ? IDS_LINK_IN_OUTPUT : IDS_SECOND_NAME_IN_OUTPUT, MB_ICONWARNING, entry);
}

// The disk that filled while the run wrote `path` (or the file-size limit
// that stopped it), named once; `earlier`,
// when not empty, says that the archive in the folder is an earlier run's.
void ReportFullDisk(const CString& path, const CString& earlier)
{
    if (earlier.IsEmpty())
        ReportWriteProblem(path, ERROR_DISK_FULL);
    else
        ShowReport(FullDiskText(path) + u" " + earlier, MB_ICONWARNING);
}

// Why nothing more could be written below the output folder, named once,
// with what became of the archive when `earlier` says.
void ReportStopCause(const OutputFolderScope& output, const CString& earlier)
{
    UINT id = IDS_OUTPUT_NOT_PERMITTED;
    if (output.StopCause() == OutputFolderScope::Cause::Gone)
        id = IDS_OUTPUT_FOLDER_GONE;
    else if (output.StopCause() == OutputFolderScope::Cause::ReadOnlyDisk)
        id = IDS_OUTPUT_READ_ONLY_DISK;
    CString text = FormatResString(id, output.StopCauseAt());
    if (!earlier.IsEmpty())
        text += u" " + earlier;
    ShowReport(text, MB_ICONWARNING);
}

void LoadPublishingOptions(CTovrin1Doc& doc)
{
    if (const cClassHead* head = doc.CourseHead())
        PublishingOptions::Of(*head).StoreIn(doc);
}

// While a run lasts, the messages that a full disk, a folder gone or
// refused, or a refused link causes after its first failed write (every
// later file in that place fails too) are not shown: the run shows one
// message for the cause when it ends.
class QuietAfterTheCause {
public:
    explicit QuietAfterTheCause(const OutputFolderScope& output)
    {
        m_previous = SetMessageBoxHandler([this, &output](const CString& text, UINT type, UINT helpId) {
            if (output.Stopped() || !output.RefusedLink().IsEmpty())
                return DefaultMessageBoxResult(type);
            return m_previous ? m_previous(text, type, helpId) : StandardErrorMessageBox(text, type, helpId);
        });
    }
    ~QuietAfterTheCause() { SetMessageBoxHandler(m_previous); }
    QuietAfterTheCause(const QuietAfterTheCause&) = delete;
    QuietAfterTheCause& operator=(const QuietAfterTheCause&) = delete;

private:
    MessageBoxHandler m_previous;
};

} // namespace

GenOutcome RunGeneration(CTovrin1Doc& doc, const CString& chosenFolder, GenMode mode)
{
    GenOutcome outcome;
    CString outputFolder = chosenFolder;
    if (mode == GenMode::Preview) {
        outputFolder = PreviewFolder(doc);
        if (outputFolder.IsEmpty())
            return outcome;
        UsePreviewSettings(doc);
    } else {
        LoadPublishingOptions(doc);
        doc.iPrint = mode == GenMode::Printable ? 1 : 0;
    }

    // What others left in the folder is not followed: a link there is
    // refused and named before anything is written, and one that appears
    // while the run writes is refused as it is met, so that nothing outside
    // the folder changes.
    OutputFolderScope output(outputFolder);
    // Two runs into one folder would mix their pages and pack the mixture:
    // the second is told at once, before anything is asked or written.
    if (!output.TakeAlone()) {
        ReportResString(IDS_FOLDER_IN_USE, MB_ICONWARNING, outputFolder);
        doc.iPrint = 0;
        return outcome;
    }

    // A site of another course in the folder would keep its pages among
    // this one's, and a later zip or upload would carry them.
    if (mode == GenMode::Site && !ConfirmFolderOfOtherCourse(doc, outputFolder)) {
        doc.iPrint = 0;
        outcome.result = 0;
        return outcome;
    }

    if (const CString link = output.FindLink(); !link.IsEmpty()) {
        ReportLinkInOutput(link, true);
        doc.iPrint = 0;
        return outcome;
    }
    CString earlierArchive;
    {
        // The folder the command started in comes back after the run. The
        // run works in the folder the scope holds, wherever it moves.
        const CurrentFolderScope back;
        if (!output.Enter()) {
            CString message;
            message.Format(LoadResString(IDS_CANNOT_ENTER), outputFolder);
            AfxMessageBox(message);
            doc.iPrint = 0;
            return outcome;
        }
        const QuietAfterTheCause quiet(output);
        OutEncodingScope encoding(doc.iHtmlEnc, true);
        // Pages are written to disk by a thread of their own while the next
        // ones are made; a file that could not be written fails the run.
        WriteBehindScope writes(output);
        try {
            outcome.result = doc.GenClass();
        } catch (...) {
            // The run's files are closed and the progress window is gone.
            doc.ResetRunState();
            AfxMessageBox(u"Error Generating Document");
            outcome.result = -1;
        }
        for (const WriteFailure& failure : writes.Finish()) {
            output.NoteFailure(failure.path, failure.error);
            ReportWriteProblem(failure.path, failure.error);
            outcome.result = -1;
        }
        // A run that failed or was stopped before its archive was made (at
        // any file, a full disk included, which stops even the archive's
        // own copy into the folder) leaves whatever stands at the archive's
        // name as it was: an earlier run's. A failed archive says so in its
        // own words.
        if (doc.iZip && mode != GenMode::Preview &&
            (output.Stopped() || (outcome.result != 1 && !doc.gen.iArchiveTried)))
            earlierArchive = EarlierArchiveNote(SiteArchiveName(doc.CourseHead()));
        // Whoever takes the pages on must not take the archive beside them
        // for theirs.
        if (outcome.result == 1 && mode != GenMode::Preview)
            if (const CString archive = EarlierRunArchive(doc, CString()); !archive.IsEmpty())
                outcome.archiveNote = EarlierArchiveNote(archive);
    }
    if (!output.RefusedLink().IsEmpty()) {
        ReportLinkInOutput(output.RefusedLink(), output.RefusedIsLink());
        outcome.result = -1;
    }
    if (!output.FullDiskAt().IsEmpty()) {
        ReportFullDisk(output.FullDiskAt(), earlierArchive);
        outcome.result = -1;
    } else if (output.StopCause() != OutputFolderScope::Cause::None) {
        ReportStopCause(output, earlierArchive);
        outcome.result = -1;
    } else if (!earlierArchive.IsEmpty()) {
        // The run failed or was stopped before its archive: whoever takes
        // the site on must not take the one in the folder for this run's.
        ShowReport(earlierArchive, MB_ICONWARNING);
    }
    if (outcome.result == 1 && mode != GenMode::Preview)
        ReportUnresolvedFiles(doc);
    doc.iPrint = 0;
    return outcome;
}

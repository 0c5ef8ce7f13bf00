#include "document/CourseAutosave.h"

#include "document/CTovrin1Doc.h"
#include "document/DocumentWindows.h"
#include "document/project/ProjectMessages.h"
#include "document/project/ProjectSideFiles.h"
#include "model/text/TextEncoding.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileStamp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr UINT IDS_OTHER_AUTOSAVE = 27060;
constexpr UINT IDS_AUTOSAVE_REFUSED = 27061;
constexpr UINT IDS_AUTOSAVE_FAILED = 27062;
constexpr UINT IDS_AUTOSAVE_NAMES_TAKEN = 27063;
constexpr UINT IDS_AUTOSAVE_NEVER_SAVED = 27182;
constexpr WriteRefusalTexts kAutosaveRefusals{.permission = IDS_AUTOSAVE_REFUSED,
                                              .nameTooLong = 26464,
                                              .noFolder = 26465,
                                              .readOnlyDisk = 26466,
                                              .other = 26467};

// The name this copy writes to: its own copy while that holds what it
// wrote, else the first name that holds no work: nothing there, or the
// project's own bytes (which the open never offers). A folder at a name
// holds no autosave and takes none: it is passed over. `other` gets the
// first name before that one which holds work this copy did not write and
// the author does not know of: this copy went past it (in this period or
// an earlier one, whose message waited for a quiet moment); the result is
// empty when every name holds work.
CString AutosaveTarget(const CString& project, const ProjectOnDisk& onDisk, CString& other)
{
    int own = 0;
    for (int n = 1; n <= kAutosaveNames && own == 0; ++n)
        if (onDisk.HoldsOwnAutosave(ProjectAutosaveName(project, n)))
            own = n;
    // The project is read for its stamp only when a name holds a file to
    // compare it with: after a save no copy is there, and a large project
    // would be read at every period for nothing.
    std::optional<FileStamp> projectStamp;
    const auto& known = onDisk.otherWorkKnown;
    for (int n = 1; n <= kAutosaveNames; ++n) {
        const CString name = ProjectAutosaveName(project, n);
        if (n == own)
            return name;
        if (IsFolder(name))
            continue;
        const FileStamp stamp = FileStamp::Of(name);
        if (stamp.exists && !projectStamp)
            projectStamp = FileStamp::Of(project);
        const bool holdsWork = stamp.exists && !stamp.SameBytes(*projectStamp);
        if (!holdsWork && own == 0)
            return name;
        if (holdsWork && other.IsEmpty() && std::find(known.begin(), known.end(), name) == known.end())
            other = name;
    }
    return CString();
}

// Notes why the autosave was not written, unless the course was told so.
void NoteFailure(ProjectOnDisk& onDisk, const CString& text)
{
    if (!onDisk.autosaveFailureTold)
        onDisk.autosaveNotes.push_back({text, MB_ICONWARNING, CString()});
}

void NoteFailure(ProjectOnDisk& onDisk, UINT id, const CString& path)
{
    NoteFailure(onDisk, FormatResString(id, path));
}

} // namespace

bool AutosaveCourse(CTovrin1Doc& doc)
{
    const CString& project = doc.szProjPath;
    ProjectOnDisk& onDisk = doc.onDisk;
    onDisk.autosaveNotes.clear();
    const bool unchanged = !doc.IsModified();
    if (unchanged && !GetDocumentWindows().EditorsOpen(doc)) {
        DropCourseAutosave(doc);
        return false;
    }
    const std::string records = doc.ShownRecordBytes();
    if (unchanged && !doc.IsModified() && records == doc.RecordBytes()) {
        DropCourseAutosave(doc);
        return false;
    }
    // A course never saved has no name to autosave beside.
    if (ProjectAutosaveName(project).IsEmpty()) {
        NoteFailure(onDisk, LoadFilteredString(IDS_AUTOSAVE_NEVER_SAVED));
        return false;
    }
    CString other;
    const CString target = AutosaveTarget(project, onDisk, other);
    if (!other.IsEmpty())
        onDisk.autosaveNotes.push_back(
            {FormatResString(IDS_OTHER_AUTOSAVE, other, other,
                             target.IsEmpty() ? ProjectAutosaveName(project, kAutosaveNames) : target),
             MB_ICONINFORMATION, other});
    if (target.IsEmpty()) {
        NoteFailure(onDisk, IDS_AUTOSAVE_NAMES_TAKEN, ProjectAutosaveName(project, kAutosaveNames));
        return false;
    }
    if (!MayWriteFile(target)) {
        NoteFailure(onDisk, WriteRefusalText(kAutosaveRefusals, GetLastError(), target));
        return false;
    }
    AtomicFile out;
    bool written = out.Open(target);
    if (written) {
        WriteBom(out.GetStream(), doc.iFileEnc);
        written = std::fwrite(records.data(), 1, records.size(), out.GetStream()) == records.size() && out.Commit();
    }
    if (!written) {
        NoteFailure(onDisk, GetLastError() == ERROR_ACCESS_DENIED ? IDS_AUTOSAVE_REFUSED : IDS_AUTOSAVE_FAILED, target);
        return false;
    }
    onDisk.OwnAutosave(target, FileStamp::Of(target));
    return true;
}

void TellAutosaveNotes(CTovrin1Doc& doc)
{
    ProjectOnDisk& onDisk = doc.onDisk;
    // A box shown lets timers run: a period may note afresh meanwhile.
    const std::vector<ProjectOnDisk::AutosaveNote> notes = std::move(onDisk.autosaveNotes);
    onDisk.autosaveNotes.clear();
    for (const ProjectOnDisk::AutosaveNote& note : notes) {
        const bool told = note.otherWork.IsEmpty() ? std::exchange(onDisk.autosaveFailureTold, true)
                                                   : !onDisk.KnowOtherWork(note.otherWork);
        if (!told)
            ShowReport(note.text, note.icon);
    }
}

void DropCourseAutosave(CTovrin1Doc& doc)
{
    // Only the copy this program wrote, as it wrote it: another running copy
    // of the program may have written its own unsaved work there, and a
    // copy the author kept for later was never this program's.
    ProjectOnDisk& onDisk = doc.onDisk;
    if (onDisk.HoldsOwnAutosave(onDisk.ownAutosave) && DeleteFile(onDisk.ownAutosave))
        onDisk.OwnAutosave(CString(), FileStamp());
}

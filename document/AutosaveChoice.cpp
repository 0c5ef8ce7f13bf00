#include "document/AutosaveChoice.h"

#include "document/project/ProjectMessages.h"
#include "document/project/ProjectSideFiles.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include <optional>

namespace {
constexpr UINT IDS_NEWER_AUTOSAVE = 23991;
} // namespace

namespace {

AutosaveChoice Ask(const CString& copy, const CString& project)
{
    CString question;
    question.Format(LoadFilteredString(IDS_NEWER_AUTOSAVE).GetString(), copy.GetString(), project.GetString());
    // Only an explicit answer changes anything: a box ended any other way
    // (Esc, a close, the program asked to end, no one there to answer) keeps
    // the copy.
    switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3)) {
    case IDYES:
        return AutosaveChoice::Open;
    case IDNO:
        return AutosaveChoice::Discard;
    default:
        return AutosaveChoice::Keep;
    }
}

} // namespace

std::vector<OfferedAutosave> ChooseAutosaves(const CString& project)
{
    std::vector<OfferedAutosave> offered;
    // The project is read for its stamp only when a copy is there to be
    // told from it: an open without one reads it once, to load it.
    std::optional<FileStamp> projectStamp;
    for (int n = 1; n <= kAutosaveNames; ++n) {
        const CString copy = ProjectAutosaveName(project, n);
        if (copy.IsEmpty())
            break;
        if (!PathExists(copy))
            continue;
        // The bytes decide, not the times: a backup or sync tool touches the
        // project, and a save after "keep for later" makes the project newer
        // than work it never held.
        const FileStamp stamp = FileStamp::Of(copy);
        if (!stamp.exists)
            continue;
        if (!projectStamp)
            projectStamp = FileStamp::Of(project);
        if (stamp.SameBytes(*projectStamp))
            continue;
        offered.push_back({copy, stamp, Ask(copy, project)});
        if (offered.back().choice == AutosaveChoice::Open)
            break;
    }
    return offered;
}

CString OpenedAutosave(const std::vector<OfferedAutosave>& offered)
{
    return !offered.empty() && offered.back().choice == AutosaveChoice::Open ? offered.back().path : CString();
}

void SettleAutosaves(const std::vector<OfferedAutosave>& offered, ProjectOnDisk& onDisk)
{
    for (const OfferedAutosave& copy : offered) {
        switch (copy.choice) {
        case AutosaveChoice::Open:
            onDisk.OwnAutosave(copy.path, copy.stamp);
            break;
        case AutosaveChoice::Discard:
            // A copy another running program wrote since the question is not
            // the one the author discarded.
            if (FileStamp::Of(copy.path).SameBytes(copy.stamp) && !DeleteFile(copy.path)) {
                ReportWriteProblem(copy.path, GetLastError());
                onDisk.KnowOtherWork(copy.path);
            }
            break;
        case AutosaveChoice::Keep:
            onDisk.KnowOtherWork(copy.path);
            break;
        case AutosaveChoice::None:
            break;
        }
    }
}

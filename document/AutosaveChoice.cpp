#include "document/AutosaveChoice.h"

#include "document/project/ProjectMessages.h"
#include "document/project/ProjectSideFiles.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

namespace {
constexpr UINT IDS_NEWER_AUTOSAVE = 23991;
} // namespace

AutosaveChoice ChooseAutosave(const CString& project, FileStamp& offered)
{
    const CString copy = ProjectAutosaveName(project);
    if (copy.IsEmpty() || !PathExists(copy))
        return AutosaveChoice::None;
    offered = FileStamp::Of(copy);
    // The bytes decide, not the times: a backup or sync tool touches the
    // project, and a save after "keep for later" makes the project newer
    // than work it never held.
    if (!offered.exists || offered.SameBytes(FileStamp::Of(project)))
        return AutosaveChoice::None;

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

void SettleAutosave(AutosaveChoice choice, const FileStamp& offered, const CString& project, ProjectOnDisk& onDisk)
{
    const CString copy = ProjectAutosaveName(project);
    switch (choice) {
    case AutosaveChoice::Open:
        onDisk.OwnAutosave(copy, offered);
        break;
    case AutosaveChoice::Discard:
        // A copy another running program wrote since the question is not
        // the one the author discarded.
        if (FileStamp::Of(copy).SameBytes(offered) && !DeleteFile(copy)) {
            ReportWriteProblem(copy, GetLastError());
            onDisk.keptAutosave = copy;
        }
        break;
    case AutosaveChoice::Keep:
        onDisk.keptAutosave = copy;
        break;
    case AutosaveChoice::None:
        break;
    }
}

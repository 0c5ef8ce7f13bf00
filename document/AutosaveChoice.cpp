#include "document/AutosaveChoice.h"

#include "document/project/ProjectMessages.h"
#include "document/project/ProjectSideFiles.h"
#include "platform/core/FileStamp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

namespace {
constexpr UINT IDS_NEWER_AUTOSAVE = 23991;
} // namespace

AutosaveChoice ChooseAutosave(const CString& project)
{
    const CString copy = ProjectAutosaveName(project);
    if (copy.IsEmpty() || !PathExists(copy))
        return AutosaveChoice::None;
    const FileStamp autosave = FileStamp::Of(copy);
    const FileStamp saved = FileStamp::Of(project);
    if (!autosave.exists || autosave.written <= saved.written || autosave.SameBytes(saved))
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
        if (DeleteFile(copy))
            return AutosaveChoice::Discard;
        ReportWriteProblem(copy, GetLastError());
        return AutosaveChoice::Keep;
    default:
        return AutosaveChoice::Keep;
    }
}

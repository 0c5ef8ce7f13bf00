/*
 * Takes copied course parts from clipboard bytes into the document and refreshes the outline. Run
 * lifts three formats off the clipboard and passes them to PasteBytes, which wraps Paste with the
 * message, the modified flag and the redraw. Paste lets a CoursePaste read the bytes and then
 * chooses the target: the whole course, or a place the tree works out from the selected node. The
 * object hands itself to CoursePaste as its PasteQuestions, so the private overrides at the end
 * can be called back while the paste is under way.
 */
#include "app/NativePaste.h"

#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "document/CoursePaste.h"
#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/Clipboard.h"
#include "ui/WindowClipboard.h"

namespace {

constexpr UINT IDS_WHOLE_COURSE_PASTE = 14589;
constexpr UINT IDS_REPLACE_CERTIFICATE = 16724;
constexpr UINT IDS_RAISE_MASTERY = 17106;

} // namespace

NativePaste::NativePaste(CTov1View& view) : m_view(view), m_doc(*view.GetDocument()) {}

int NativePaste::Run()
{
    const ElemClipboardFormats& formats = ElemClipboardFormatIds();
    // A clipboard that cannot be opened ends the paste silently with 0, and the outline is left as
    // it is.
    if (!OpenClipboard(&m_view))
        return 0;
    std::vector<BYTE> list, type, dirs;
    GetClipboardData(formats.copyType, type);
    GetClipboardData(formats.elemList, list);
    GetClipboardData(formats.sourceDirs, dirs);
    // The bytes are copied out by now, so the clipboard is released before PasteBytes, which may
    // wait on message boxes.
    CloseClipboard();
    return PasteBytes(list, type, dirs);
}

int NativePaste::PasteBytes(const std::vector<BYTE>& elemList, const std::vector<BYTE>& copyType,
                            const std::vector<BYTE>& sourceDirs)
{
    bool changed = false;
    PasteOutcome outcome;
    {
        // The block ends the CoursePaste before any message or redraw; only the outcome and the
        // changed flag outlive it.
        CoursePaste paste(m_doc, *this);
        outcome = Paste(paste, elemList, copyType, sourceDirs);
        changed = paste.Changed();
    }
    if (!outcome.text.IsEmpty())
        AfxMessageBox(outcome.text);
    // This follows Changed() and not the outcome, so a paste that reports a refusal can still mark
    // the course as modified.
    if (changed)
        m_doc.SetModifiedFlag(TRUE);
    m_view.BuildTree();
    m_view.Invalidate();
    m_view.UpdateWindow();
    return outcome.Pasted() ? 1 : 0;
}

PasteOutcome NativePaste::Paste(CoursePaste& paste, const std::vector<BYTE>& elemList,
                                const std::vector<BYTE>& copyType, const std::vector<BYTE>& sourceDirs)
{
    // Read has to come first, since CopiedType is asked for below; a value returned here is a
    // refusal and stops the paste.
    if (std::optional<PasteOutcome> refused = paste.Read(elemList, copyType, sourceDirs))
        return *refused;
    // A whole course copied into a course the outline shows merges into it;
    // anything else goes where the selected node places its kind.
    if (paste.CopiedType() == CLASSHEAD && m_view.iItemCnt > 0)
        return paste.IntoCourse();
    // With no node selected, the first visible one decides the place.
    HTREEITEM item = m_view.hSelItem;
    if (!item)
        item = m_view.tree.GetFirstVisibleItem();
    const OutlinePlace place = m_view.tree.TransferData(item, paste.CopiedType());
    if (place.result != OutlinePlace::Result::Place)
        return {PasteOutcome::Reason::NoPlace, CString()};
    if (place.before) {
        if (auto* selected = m_view.GetSelElem())
            selected->SetNew(1);
    }
    return paste.At(place.container, place.before);
}

bool NativePaste::PasteWholeCourse()
{
    return AfxMessageBox(LoadResString(IDS_WHOLE_COURSE_PASTE), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

bool NativePaste::RaiseMastery()
{
    return AfxMessageBox(IDS_RAISE_MASTERY, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

PasteQuestions::Certificate NativePaste::ReplaceCertificate()
{
    // Cancel is told apart from No: No keeps the present certificate and goes on, Cancel is passed
    // back as its own answer.
    const int answer = AfxMessageBox(IDS_REPLACE_CERTIFICATE, MB_YESNOCANCEL | MB_ICONQUESTION);
    return answer == IDCANCEL ? Certificate::Cancel : answer == IDYES ? Certificate::Replace : Certificate::Keep;
}

void NativePaste::Note(const CString& text)
{
    AfxMessageBox(text);
}

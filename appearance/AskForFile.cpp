/*
 * Builds a two-entry filter, runs the file dialog and returns the chosen path or nothing.
 */
#include "appearance/AskForFile.h"

#include "platform/core/Resources.h"
#include "platform/window/FileDialog.h"

namespace {

constexpr UINT IDS_ALL_FILES = 14813;

} // namespace

std::optional<CString> AskForFile(const FileQuestion& question, CWnd* parent)
{
    // Names and patterns alternate between bars, and a double bar ends the list: the pattern *.css
    // gives "kind|*.css|all files|*.*||".
    const CString filter =
        question.kind + u"|" + question.pattern + u"|" + LoadResString(IDS_ALL_FILES) + u"|*.*||";
    CFileDialog dialog(question.open, nullptr, nullptr, question.flags, filter.GetString(), parent);
    // These are bare pointers into the question's strings, which must live until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = question.folder.GetString();
    dialog.m_ofn.lpstrTitle = question.title.GetString();
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.GetPathName();
}

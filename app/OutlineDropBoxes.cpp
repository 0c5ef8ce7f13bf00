/*
 * Puts each question of DropQuestions to the author as a modal message box and turns the button
 * pressed into a bool, true only for OK or Yes.
 */
#include "app/OutlineDropBoxes.h"

#include "platform/core/MessageBox.h"

namespace {

constexpr UINT IDS_NO_CONTAINER = 15826;
constexpr UINT IDS_REPLACE_ACTIVITY = 14552;
constexpr UINT IDS_MOVE_MASTERY_POINT = 17106;

} // namespace

void OutlineDropBoxes::NoContainer()
{
    AfxMessageBox(IDS_NO_CONTAINER, MB_OK | MB_ICONEXCLAMATION);
}

bool OutlineDropBoxes::ReplaceActivity()
{
    return AfxMessageBox(IDS_REPLACE_ACTIVITY, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// NativePaste::RaiseMastery shows the same string, 17106, so a new wording appears in both.
bool OutlineDropBoxes::MoveMasteryPoint()
{
    return AfxMessageBox(IDS_MOVE_MASTERY_POINT, MB_YESNO) == IDYES;
}

void OutlineDropBoxes::Note(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

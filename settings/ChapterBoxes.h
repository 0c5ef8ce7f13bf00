#pragma once
// The per-chapter check boxes of the test-chapter and printable-version
// dialogs, made when the dialog opens.

#include "settings/ChapterTests.h"
#include "platform/window/Button.h"

#include <memory>
#include <vector>

// One automatic check box per flag, ticked when the flag is non-zero:
// captioned with the chapter number (from 1) through `format`, identifier
// firstId + index, placed by the grid, in the dialog's font. When the last
// row reaches below the group frame `groupId`, the frame grows to hold it
// and the controls below the frame, and the dialog, grow down with it.
// Tab reaches the boxes, in order, right after the control `afterId` (the
// last of the buttons above the frame), before the dialog's own buttons.
std::vector<std::unique_ptr<CButton>> MakeChapterBoxes(CWnd& dialog, const std::vector<int>& flags, const ChapterGrid& grid,
                                                       UINT firstId, const char16_t* format, UINT groupId, UINT afterId);

// Ticks or clears every box.
void SetChapterBoxes(const std::vector<std::unique_ptr<CButton>>& boxes, int state);
// Each box's state, 1 ticked, 0 not.
std::vector<int> ReadChapterBoxes(const std::vector<std::unique_ptr<CButton>>& boxes);

#pragma once
// The settings section where the program's file dialogs keep the folder each
// of them opened last, one entry per dialog.

constexpr const char16_t* kFoldersSection = u"Folders";

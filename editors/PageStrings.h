#pragma once
// The page editor's resource ids and the texts of its tabs.

#include "platform/core/CString.h"
#include "resources/dialogs/pageeditor.h"

// Page tab n (from 1).
CString PageTabText(int page);
// The tab that adds a page.
CString NewPageTabText();

#pragma once
// The course elements a paste of rich text (an outline or a list copied from
// a word processor) becomes: a page head per page found, a bullet per
// paragraph with its level, a continuation page after every thirtieth bullet
// of a page and an empty chapter after every twentieth page.

#include "model/elements/cElem.h"
#include "platform/core/WinTypes.h"

#include <memory>
#include <vector>

// Empty when the text is empty, nests its groups too deeply, or gives no
// page whichever way it is split. Titles and bullet texts are pasted text,
// so "<", ">" and "&" in them are escaped.
std::vector<std::unique_ptr<cElem>> RtfPasteElems(const std::vector<BYTE>& rtf);

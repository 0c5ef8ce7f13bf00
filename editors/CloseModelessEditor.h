#pragma once
// How a modeless editor ends, whichever way the author closes it: what was
// typed is stored first when the close keeps it (the controls still hold
// it), then the window is hidden, which takes its controls down, and
// destroyed, and the main window gets the keyboard focus back. A store that
// leaves the course as it was leaves it unmarked too.

#include <functional>

class CTovrin1Doc;
class ModelessEditor;

void CloseModelessEditor(ModelessEditor& editor, CTovrin1Doc& doc, bool store, const std::function<void()>& storePage);

#pragma once
// What the activity editors' windows share: the text limits, the spelling
// pass over a controller's order, and the media and heading
// dialogs they run.

#include "editors/ActivityRun.h"
#include "ui/TextLimits.h"

#include <functional>
#include <vector>

class CTovrin1Doc;
class CWnd;
class Cedit2;
struct MediaRun;

// Runs one spelling dialog over the steps in order: a text on the control
// `target` gives for it (none: skipped), an element through its own
// SpellCheck. The pass ends at the first step that does not go on.
void RunSpelling(CWnd& parent, CTovrin1Doc& doc, const std::vector<SpellStep>& steps,
                 const std::function<Cedit2*(int text)>& target);

// The registered media dialog (IDCANCEL when none is registered).
int RunMediaDialog(MediaRun& run);
// The page heading dialog on `head`; 3 = remove it.
int RunHeadingDialog(cHead& head);

/*
 * Runs modal dialogs on behalf of the activity editors: one spelling dialog carried through a list
 * of steps, the media dialog through a registered launcher, and a heading dialog that works
 * directly on the caller's cHead.
 */
#include "editors/ActivityDialogs.h"

#include "document/MediaRun.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cElem.h"
#include "ui/Cedit2.h"
#include "ui/HeadDlg.h"
#include "ui/SpellDlg.h"

void RunSpelling(CWnd& parent, CTovrin1Doc& doc, const std::vector<SpellStep>& steps,
                 const std::function<Cedit2*(int text)>& target)
{
    SpellDlg spell(&parent);
    for (const SpellStep& step : steps) {
        if (step.elem) {
            if (step.elem->SpellCheck(&spell, &doc, CString()) != TEXTPASS_DONE)
                return;
            continue;
        }
        Cedit2* edit = target(step.text);
        if (!edit)
            continue;
        // The same dialog object serves the whole pass, so its targets are set again before each
        // text.
        spell.pTargetWnd = nullptr;
        spell.pTargetEdit = edit;
        if (spell.DoModal() != IDOK)
            return;
    }
}

int RunMediaDialog(MediaRun& run)
{
    const MediaLauncher& media = MediaDialogSlot();
    return media ? media(run) : IDCANCEL;
}

int RunHeadingDialog(cHead& head)
{
    HeadDlg dialog(nullptr);
    dialog.p_head = &head;
    return static_cast<int>(dialog.DoModal());
}

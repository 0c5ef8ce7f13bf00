#pragma once
// The sample course opened in the program's window and generated from it
// as a person does: F9 in the outline, the output folder and its options
// in the output panel, the offer to view the site at the end.

#include "LxrTestPaths.h"
#include "MainWindowInput.h"
#include "platform/core/FileSystem.h"
#include "platform/window/FileDialog.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/publishing.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/ui.h"
#include "resources/dialogs/viewnow.h"
#include "support/SampleCoursePath.h"

#include <cstdlib>
#include <string>

class SampleWindowSite : public MainWindowInput {
protected:
    // The sample, copied into the test folder, opened from the welcome
    // box's Open; its title page closed by Esc.
    CTovrin1Doc& OpenSample()
    {
        OpenSampleCopy(u"course.lxt");
        return *Outline()->GetDocument();
    }

    // F9 in the outline, the output folder `site`, the offer to view the
    // site declined; whether the run got as far as that offer. With
    // `noTarget` the folder panel, once up, says that the manifest it keeps
    // ticked from the last run names no system, and the manifest is left
    // out. `zip` 1 or 0 ticks or clears "Make a zip archive" (-1 leaves it
    // as the panel has it); `endBox`, when given, receives what the offer
    // says.
    bool GenerateInto(const CString& site, bool noTarget = false, int zip = -1, CString* endBox = nullptr)
    {
        UserInput::ClickMiddle(&Outline()->tree);
        ModalScript script;
        ModalScript::Answer& panel = script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL);
        if (noTarget)
            script.Expect(IDD_MSGBOX).Key(VK_RETURN);
        if (noTarget)
            panel.Check(IDC_OUT_MANIFEST, 0);
        if (zip >= 0)
            panel.Check(IDC_OUT_ZIP, zip);
        panel.Folder(site).Return(IDOK);
        script.Expect(IDD_VIEW_NOW)
            .Do([endBox](CWnd& offer) {
                if (endBox)
                    *endBox = offer.GetDlgItem(IDC_VIEW_NOW_LABEL)->GetWindowText();
            })
            .Key(VK_ESCAPE);
        UserInput::Key(VK_F9);
        PumpMessages();
        return script.Pending() == 0u;
    }

    // lxr_generate of `project` into `site`, its messages dropped; its exit
    // status.
    static int GenerateByCommandLine(const CString& project, const CString& site)
    {
        const std::string command = std::string("'") + LXR_BIN_DIR + "/lxr_generate' '" + NativePath(project) +
                                    "' '" + NativePath(site) + "' > /dev/null 2>&1";
        return std::system(command.c_str());
    }
};

#pragma once
// Asks what happens to the picture and the sound of a row the page editor
// moves or deletes. The caller sets the masks (bit 1, 2, 4: the first,
// second, third choice of the group is offered) and the mode (1: two
// choices per group, travel with the text or stay) and runs the dialog;
// after OK each mask holds the chosen index (0, 1 or 2) of its group.

#include "platform/window/Dialog.h"

class MoveRowDlg : public CDialog {
public:
    explicit MoveRowDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int iAudio = 0;
    int iPicture = 0;
    int iPictureMask = 0;
    int iAudioMask = 0;
    int iMode = 0;
};

#pragma once
// Page 2 of the graphics sheet: the side bar's colour, width, background
// and buttons, the side-menu style with its script, and the second logo
// with its sound. Its check boxes and edits are stored when it is left and
// when its window goes.

#include "appearance/GraphicsPage.h"

class cGrph2 : public GraphicsPage {
public:
    cGrph2();

    BOOL OnInitDialog() override;
    void LoadControls() override;
    BOOL StoreOptions() override;

protected:
    void OnSideBtnOff();
    void OnMarkerStyle();
    void OnTreeStyle();
    void OnSideMenuScript();
    void OnSecondLogo();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    COLORREF* ColourOf(UINT id) override;
    void ColourStored(UINT id, COLORREF colour) override;

private:
    void ShowLogo();
    // The side width was stored negative (below -1): the magnitude is shown.
    int iNegative = 0;
    POSITION posHead = nullptr;
    PictureBtn btnLogo;
};

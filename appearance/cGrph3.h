#pragma once
// Page 3 of the graphics sheet: the title and activity colours and the
// activity buttons, bullets and icons.

#include "appearance/GraphicsPage.h"

class cGrph3 : public GraphicsPage {
public:
    cGrph3();

    void LoadControls() override;
    BOOL StoreOptions() override;

protected:
    void OnTitleColorOff();
    DECLARE_MESSAGE_MAP()

    COLORREF* ColourOf(UINT id) override;
    void ColourStored(UINT id, COLORREF colour) override;
};

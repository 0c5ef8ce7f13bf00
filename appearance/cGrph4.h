#pragma once
// Page 4 of the graphics sheet: the menu bar's colour and height and its
// buttons (home, glossary, help, index, questions, exit and one of the
// author's own).

#include "appearance/GraphicsPage.h"

class cGrph4 : public GraphicsPage {
public:
    cGrph4();

    void LoadControls() override;
    BOOL StoreOptions() override;

protected:
    COLORREF* ColourOf(UINT id) override;
    void ColourStored(UINT id, COLORREF colour) override;
    void SlotChanged(int slot, bool ticked) override;
};

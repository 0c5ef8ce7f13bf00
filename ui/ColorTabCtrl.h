#pragma once
// The coloured tab strip of the page editor and of the graphics property
// sheet: the tab captioned with the marked string is green, the selected
// tab's caption blue on the dialog colour. Its owner makes both brushes
// and sets the layout flag when it constructs it.

#include "ui/OwnerTabCtrl.h"

constexpr COLORREF MARKED_TAB_COLOR = 0x88B52D;
constexpr COLORREF SELECTED_CAPTION_COLOR = 0xFF0000;

class ColorTabCtrl : public OwnerTabCtrl {
public:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    int iLayout = 0;        // 1: tabs in a row at the top; 0: in a column on the right
    CBrush brFace;          // the system button face
    CBrush brMarked;        // MARKED_TAB_COLOR
};

#pragma once
// The element editors' form tab strip: vertical tabs on the right, the
// selected one in light yellow, the rest on the dialog colour.

#include "ui/OwnerTabCtrl.h"

class VertTabCtrl : public OwnerTabCtrl {
public:
    VertTabCtrl();
    ~VertTabCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    CBrush brDialog;
    CBrush brSelected;
};

constexpr COLORREF SELECTED_TAB_COLOR = 0xFFFF7D;

#pragma once
// The try-this editor of a page: the one-line title, the box text and up
// to ten items with their pictures and sounds (ItemsDlg over the try-this
// table).

#include "editors/ItemsDlg.h"

class TryDlg : public ItemsDlg {
public:
    explicit TryDlg(CWnd* parent = nullptr);
    static const ItemsView& View();
};

#pragma once
// The tell-me-more editor of a page: the box text and up to ten items with
// their pictures and sounds (ItemsDlg over the tell-me-more table).

#include "editors/ItemsDlg.h"

class TellMore : public ItemsDlg {
public:
    explicit TellMore(CWnd* parent = nullptr);
    static const ItemsView& View();
};

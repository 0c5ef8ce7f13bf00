#pragma once
// The rows of ItemsCtl on a window: per row a rich-text control, a media
// button and a line-break box, made once for the ten rows and shown for the
// rows in use. The tell-me-more, try-this and drill-down editors place them
// each in their own way (RowPlaces).

#include "editors/ItemsCtl.h"
#include "platform/window/Button.h"
#include "ui/Cedit2.h"
#include "ui/PictureBtn.h"

#include <array>

class CFont;
class CToolTipCtrl;
class CWnd;

// Where a row's controls stand, W being the client width and y the row's top.
struct RowPlaces {
    int textRight;    // the text runs from x 5 to W - textRight
    int mediaLeft;    // the media button (65 x 60) at W - mediaLeft, y + 30
    int checkLeft;    // the box at W - checkLeft, y + checkTop
    int checkTop;
    int checkWidth;
    int checkHeight;
    int pitch;        // from one row's top to the next
};

class ItemRows {
public:
    static constexpr UINT kLineBreakBox = 24950;  // row r's box is this + r

    // Makes the ten rows' controls, hidden: texts textId + r, media buttons
    // mediaId + r.
    void Create(CWnd& parent, CTovrin1Doc* doc, CFont* font, CFont* boxFont, UINT textId, UINT mediaId,
                CToolTipCtrl* tips);
    void Collect(ItemsCtl& ctl);
    void Show(const ItemsCtl& ctl, Cedit2::Showing how);
    // Places the rows in use from `top`; returns the top of the next row.
    int Layout(const ItemsCtl& ctl, int top, int clientWidth, const RowPlaces& places, bool enabled);
    Cedit2& Text(int r) { return m_rows[static_cast<std::size_t>(r)].text; }

private:
    struct Row {
        Cedit2 text;
        PictureBtn media;
        CButton lineBreaks;
    };
    std::array<Row, ItemsCtl::kMaxItems> m_rows;
};

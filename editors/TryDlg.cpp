/*
 * Describes the try-this editor as data: one table of control ids, places and strings handed to
 * the ItemsDlg base, with no behaviour added here.
 */
#include "editors/TryDlg.h"

#include "resources/dialogs/activityeditors.h"

const ItemsView& TryDlg::View()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const ItemsView view{
        IDD_TRY_THIS,
        IDS_TRY_CAPTION,
        {{{IDC_TRY_TITLE_LABEL, {5, 3, 345, 19}},
          {IDC_TRY_TEXT_LABEL, {5, 55, 345, 20}},
          {IDC_TRY_ITEMS_LABEL, {7, 110, 393, 20}}}},
        {{{IDC_TRY_TITLE, 1, true, {5, 24, -150, 28}}, {IDC_TRY_BOX_TEXT, 0, false, {5, 75, -150, 30}}}},
        IDC_TRY_CLOSE,
        IDC_TRY_SPELL,
        IDC_TRY_DELETE,
        {-230, 105, 180, 35},
        IDC_TRY_ITEM_TEXT,
        IDC_TRY_ITEM_MEDIA,
        170,
        IDS_TRY_ASK_DELETE,
        &TryThisKind,
    };
    return view;
}

TryDlg::TryDlg(CWnd* parent) : ItemsDlg(View(), parent) {}

/*
 * Supplies the table of ids, places and texts with which ItemsDlg runs as the tell-me-more editor.
 */
#include "editors/TellMore.h"

#include "resources/dialogs/activityeditors.h"

const ItemsView& TellMore::View()
{
    // Built on the first call and kept until the program ends, so the reference the constructor
    // passes to ItemsDlg stays valid.
    static const ItemsView view{
        IDD_TELL_MORE,
        IDS_TELL_MORE_CAPTION,
        {{{IDC_TMM_BOX_LABEL, {5, 5, 545, 15}}, {IDC_TMM_ITEMS_LABEL, {7, 65, -335, 30}}, {0, {}}}},
        {{{IDC_TMM_BOX_TEXT, 0, false, {5, 25, -150, 30}}, {0, 0, false, {}}}},
        IDC_TMM_CLOSE,
        IDC_TMM_SPELL,
        IDC_TMM_DELETE,
        {-330, 65, 180, 30},
        IDC_TMM_ITEM_TEXT,
        IDC_TMM_ITEM_MEDIA,
        132,
        IDS_TMM_ASK_DELETE,
        &TellMoreKind,
    };
    return view;
}

TellMore::TellMore(CWnd* parent) : ItemsDlg(View(), parent) {}

#include "appearance/AppearanceLaunchers.h"

#include "appearance/CssDlg.h"
#include "appearance/FontDlg.h"
#include "document/DocLaunchers.h"

void RegisterAppearanceLaunchers(DocLaunchers& launchers)
{
    launchers.fonts = [](CTovrin1Doc& doc) {
        FontDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
    launchers.styleSheet = [](CTovrin1Doc& doc) {
        CssDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
}

#include "appearance/AppearanceLaunchers.h"

#include "appearance/FontDlg.h"
#include "document/DocLaunchers.h"

void RegisterAppearanceLaunchers(DocLaunchers& launchers)
{
    launchers.fonts = [](CTovrin1Doc& doc) {
        FontDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
}

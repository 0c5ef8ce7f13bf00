/*
 * Gives the document code a way to open the appearance dialogs without including them: each slot
 * gets a lambda that builds its dialog on the stack, hands it the document and runs it modally.
 */
#include "appearance/AppearanceLaunchers.h"

#include "appearance/CssDlg.h"
#include "appearance/FontDlg.h"
#include "appearance/GraphProp.h"
#include "appearance/MasterDlg.h"
#include "document/DocLaunchers.h"

void RegisterAppearanceLaunchers(DocLaunchers& launchers)
{
    // The document is set before DoModal because a dialog may need it as soon as it initialises,
    // as CssDlg does.
    launchers.fonts = [](CTovrin1Doc& doc) {
        FontDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
    launchers.graphicsSheet = [](CTovrin1Doc& doc, const CString& caption) {
        GraphProp sheet(caption);
        sheet.pDoc = &doc;
        sheet.DoModal();
    };
    launchers.masterCourse = [](CTovrin1Doc& doc, int mode) {
        MasterDlg dialog(nullptr);
        dialog.iMode = mode;
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
    launchers.styleSheet = [](CTovrin1Doc& doc) {
        CssDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
}

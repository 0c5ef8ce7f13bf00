#pragma once
// The graphics sheet: four pages shown in the order page 1, 3, 2, 4, on the
// coloured tab strip, with a single closing button. A course without a
// graphics set gets one while the sheet runs; it stays only when a page
// stored something into it. Esc drops what the pages' check boxes changed:
// the course is as it was unless something else was stored.

#include "appearance/cGrph0.h"
#include "appearance/cGrph2.h"
#include "appearance/cGrph3.h"
#include "appearance/cGrph4.h"
#include "platform/window/PropertySheet.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/ColorTabCtrl.h"
#include "ui/TextButton.h"

#include <memory>

class CTovrin1Doc;
class cGraphSet;

class GraphProp : public CPropertySheet {
public:
    GraphProp(const CString& caption, CWnd* parent = nullptr, UINT firstPage = 0);
    ~GraphProp() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // A page stored something into the course; `checkBox`: only what its
    // check boxes say, which Esc takes back.
    void MarkStored(bool checkBox = false)
    {
        m_stored = true;
        m_storedOther = m_storedOther || !checkBox;
    }

    CTovrin1Doc* pDoc = nullptr;
    cGrph0 page1;
    cGrph2 page2;
    cGrph3 page3;
    cGrph4 page4;
    ColorTabCtrl tabCtrl;

protected:
    void PrepareSheetTemplate(DialogTemplate& sheet) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CToolTipCtrl> pToolTip;
    TextButton btnOK;
    bool m_stored = false;
    bool m_storedOther = false;  // stored something no check box says
};

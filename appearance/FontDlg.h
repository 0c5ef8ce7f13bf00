#pragma once
// The text-style dialog: the course's three text styles (page text, side
// bar, menu), each as start and end markup with its face, size and four
// colours. Every change goes into the styles at once; Cancel and Escape put
// them back, OK keeps them, Remove takes the styles out of the course.

#include "appearance/FontStyles.h"
#include "platform/window/Button.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

#include <memory>
#include <vector>

class CTovrin1Doc;

// A button that shows one colour of a style.
class SwatchButton : public CButton {
public:
    bool Bind(UINT id, CWnd* dialog, const COLORREF* colour);
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

private:
    const COLORREF* m_colour = nullptr;
};

class FontDlg : public BDlg {
public:
    explicit FontDlg(CWnd* parent = nullptr);
    ~FontDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;

    // The dialog is taller than a small screen: it scrolls over what its
    // window lacks of its first height.
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    CTovrin1Doc* pDoc = nullptr;
    std::vector<CString> arrFaces;
    CRect rcInitial;
    int iScrollPos = 0;

protected:
    void OnStartKillFocus(UINT id);
    void OnEndKillFocus(UINT id);
    void OnFaceKillFocus(UINT id);
    void OnSizeChange(UINT id);
    void OnPickColour(UINT id);
    void OnRemoveStyles();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPreview();
    COLORREF* ColourOf(UINT swatch);
    void ScrollTo(int pos);
    int ScrollExtent() const;

    std::unique_ptr<FontStyles> m_styles;
    std::unique_ptr<CToolTipCtrl> pToolTip;
    TextButton btnOK;
    TextButton btnCancel;
    TextButton btnRemove;
    SwatchButton swatches[12];
    GroupBox m_stylesFrame;
    GroupBox m_coloursFrame;
};

#pragma once
// The base of every element editor: a painted dialog turned into a
// scrolling form under a formatting tool bar, with the form tab strip that
// switches the focused rich-text control between rich text and HTML
// source. The tool bar acts on the control that last had the focus
// (p_edit); iFormatOn is 1 while that control shows rich text.
//
// Derived editors copy their document into p_doc, call OnInitDialog first,
// then create and place their own controls from iTopY down and call
// LayoutControls. They override the six hooks (PreOK, OnPreviewTest,
// OnDelete, OnPageHead, OnPagePreview, OnSpellCheck); the defaults tell the
// developer that a hook is missing. The dialog ends with 1 on close and 2 on
// Cancel; an editor whose OnDelete deletes its element ends it with 3.
//
// The author's keyboard stays in the fields: after a command of the
// editor's buttons, tool bar or keys, and when a window that took the
// keyboard goes, the field that had it last takes it back (its caret,
// selection and form as they were), else the editor's first field; a list,
// box or check box the author was in keeps it.
//
// An editor has no Cancel button: closing its window is how an author
// finishes, so the window's close box runs the tool bar's Close command
// (storing what was typed, as each editor's Close does) unless
// iCloseBoxCancels says the dialog has a Cancel of its own. Esc stays the
// dialog's Cancel.

#include "platform/window/ImageList.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"
#include "ui/Cedit2.h"
#include "ui/DlgToolBar.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/TextButton.h"
#include "ui/VertTabCtrl.h"

#include <memory>

class CTovrin1Doc;

class BaseDlg : public BDlg, public Cedit2Host {
public:
    BaseDlg(UINT templateId, CWnd* parent);
    ~BaseDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    void OnPaint() override;

    // The hooks of the derived editors.
    virtual void PreOK();
    virtual void OnPreviewTest();
    virtual void OnDelete();
    virtual void OnPageHead();
    virtual void OnPagePreview();
    virtual void OnSpellCheck();

    // Moves every child below the bars (after the derived dialog made its
    // controls).
    void LayoutControls();

    // Esc's question over what the editor has not stored: a number typed
    // into a spin's box and not taken yet is a change too, and Keep takes it
    // before the caller keeps the rest. Stay when taking it ended the editor.
    EscChoice AskOnEscTakingTyped(bool unstored);
    int GetScrollExtent() override;
    CWnd* GetFormTabs() override { return &tabForm; }
    BOOL WheelFromEdit(UINT flags, short delta, CPoint point) override { return OnMouseWheel(flags, delta, point); }

    // Scrolling; the tool bar never scrolls.
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // The long editors' wheel: one notch (120) scrolls 60 pixels, within
    // the vertical range, applied once. Returns TRUE (handled).
    BOOL WheelScroll(short delta);

    // Replaces the key colour 0xC0C0C0 of a 32-bit tool-bar picture by the
    // dialog colour lightened by 2 x (8 - |row - 8|): a band lightest in row
    // 8, darker than the dialog colour below row 16.
    static void TintBitmap(CBitmap& bitmap);

    CWnd* KeyboardControl(CWnd* last) override;
    // The field that had the keyboard last while it is shown and enabled,
    // else null.
    Cedit2* LastField();
    // The field the keyboard goes back to: the shown field, plain or rich,
    // that had it last, else LastField, else the first shown rich field in
    // the tab order.
    CWnd* KeyboardField();
    // The fields shown are others (a tab of other fields): none had the
    // keyboard last.
    void ForgetLastField();
    // The field takes the keyboard unless another window has it or a
    // shown field of this editor has it already.
    void GiveKeyboardToField();

    // The formatting commands (also called by derived editors).
    void OnPaste();
    void OnFont();
    void OnTextColor();

    // The form tab strip's two steps of a change.
    void OnFormTabChanging(NMHDR* header, LRESULT* result);
    void OnFormTabChange(NMHDR* header, LRESULT* result);

    HICON m_hIcon = nullptr;
    VertTabCtrl tabForm;
    int iAltIds = 0;          // 1: tab strip 203 and close 207, else 16853 and 24443
    int iCloseBoxCancels = 0; // 1: the close box is the dialog's own Cancel
    int iNoPreview = 0;
    int iNoDelete = 0;
    int iGlossOn = 1;
    int iSpellOn = 1;
    int iScrollY = 0;
    int iScrollX = 0;
    std::unique_ptr<CToolTipCtrl> p_barTips;
    std::unique_ptr<CToolTipCtrl> p_tabTips;
    std::unique_ptr<DlgToolBar> p_toolBar;
    CString szDerived;
    CString szFormText;
    CTovrin1Doc* p_doc = nullptr;
    int iCanPreview = 0;
    int iNoPageHead = 0;
    const UINT* p_buttons;
    int iButtonCount;
    UINT iToolBarId;
    TextButton btnClose;
    int iPosY = 0;
    int iPosX = 0;
    int iTopY = 20;
    // The rich-text control library's level: numbered and lettered lists
    // need 2 or more. This system's control is always level 2.
    int iRichLevel = 2;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnClose();
    void OnDestroy();
    HICON OnQueryDragIcon() { return m_hIcon; }
    LRESULT OnKickIdle(WPARAM, LPARAM);
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

    void OnCut();
    void OnCopy();
    void OnSelectAll();
    void OnBold();
    void OnItalic();
    void OnUnderline();
    void OnLarger();
    void OnSmaller();
    void OnAlignLeft();
    void OnAlignCenter();
    void OnAlignRight();
    void OnBullets();
    void OnNumbers();
    void OnLetters();
    void OnPreviewCommand();
    void OnSpellCommand();
    void OnDeleteCommand();
    void OnGlossary();
    void OnPageHeadCommand();
    void OnCloseCommand();
    void OnToggleToolBar();
    void OnNothing() {}

    void OnUpdateHasControl(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateControlFormatOn(CCmdUI* ui);
    void OnUpdateBold(CCmdUI* ui);
    void OnUpdateItalic(CCmdUI* ui);
    void OnUpdateUnderline(CCmdUI* ui);
    void OnUpdateAlignLeft(CCmdUI* ui);
    void OnUpdateAlignCenter(CCmdUI* ui);
    void OnUpdateAlignRight(CCmdUI* ui);
    void OnUpdateBullets(CCmdUI* ui);
    void OnUpdateNumbers(CCmdUI* ui);
    void OnUpdateLetters(CCmdUI* ui);
    void OnUpdatePreview(CCmdUI* ui);
    void OnUpdateSpell(CCmdUI* ui);
    void OnUpdateDelete(CCmdUI* ui);
    void OnUpdateGlossary(CCmdUI* ui);
    void OnUpdatePageHead(CCmdUI* ui);
    void OnUpdateToolBar(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_buttonPictures;
    CImageList m_disabledPictures;
    Cedit2::Place m_formPlace;   // the focused control's, as its form tab changes
    bool Formatting() const { return p_edit && iFormatOn; }
    // The position a scroll request asks for, within the bar's range.
    int ScrollTarget(int bar, UINT code, UINT pos, int current) const;
    // The tool bar's place before a scroll, and the bar put back there on top.
    CRect ToolBarPlace() const;
    void KeepToolBar(const CRect& place);
    void ToggleEffect(DWORD effect, DWORD maskBits);
    void ScaleHeight(double factor);
    void SetAlignment(WORD alignment);
    void ToggleNumbering(WORD numbering);
    void UpdateEffect(CCmdUI* ui, DWORD effect);
    void UpdateAlignment(CCmdUI* ui, WORD alignment);
    void UpdateNumbering(CCmdUI* ui, WORD numbering, bool needsLevel2);
    void SourceCleanUp(Cedit2& edit);
    void ToSourceForm(Cedit2& edit);
    void CaretToStart(Cedit2& edit);
    void ComputePreview();
};

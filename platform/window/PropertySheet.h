#pragma once
// Property sheets: a tab strip over pages made from child dialog templates,
// with OK, Cancel and Apply. Only the active page shows; a page that refuses
// to be left (OnKillActive FALSE) keeps its tab.

#include "platform/window/Dialog.h"
#include "platform/window/TabCtrl.h"

#include <vector>

constexpr UINT ID_APPLY_NOW = 0x3021;
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    // A page whose template is made at run time.
    explicit CPropertyPage(const DialogTemplate& pageTemplate);
    std::optional<DialogTemplate> GetPageTemplate() const;
    virtual BOOL OnSetActive();
    // Takes the page's values (UpdateData); FALSE keeps the page active.
    virtual BOOL OnKillActive();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnApply();
    BOOL IsModified() const { return m_modified ? TRUE : FALSE; }
    CString GetCaption() const;

private:
    friend class CPropertySheet;
    UINT m_captionId;
    std::optional<DialogTemplate> m_indirect;
    bool m_modified = false;
};

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(const char16_t* caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
    void AddPage(CPropertyPage* page);
    int GetPageCount() const;
    CPropertyPage* GetPage(int index) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // The tab strip, also after an owner subclassed it.
    CTabCtrl* GetTabControl() { return &Tabs(); }
    void SetTitle(const char16_t* title);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    DWORD m_dwFlags = 0;

protected:
    // The sheet's own template before its window is made: an owner may
    // change its font, which the tab strip and the buttons take.
    virtual void PrepareSheetTemplate(DialogTemplate& sheet);
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    void OnApplyNow();
    ModalKind RunKind() const override { return ModalKind::PropertySheet; }
    DECLARE_MESSAGE_MAP()

private:
    BOOL ShowPage(int index);
    CTabCtrl& Tabs();
    std::vector<CPropertyPage*> m_pages;
    CTabCtrl m_tabs;
    CString m_caption;
    int m_active = -1;
    UINT m_start;
    CRect m_pageArea;
};

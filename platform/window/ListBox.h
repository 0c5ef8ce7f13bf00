#pragma once
// "LISTBOX": a list of texts with item data. With LBS_NOTIFY the parent
// hears LBN_SELCHANGE when the user changes the selection and LBN_DBLCLK.

#include "platform/window/Wnd.h"

class CListBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(const char16_t* text);
    int InsertString(int index, const char16_t* text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetText(int index, CString& text) const;
    int FindString(int startAfter, const char16_t* text) const;
    int FindStringExact(int startAfter, const char16_t* text) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    // Multiple-selection lists.
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
};

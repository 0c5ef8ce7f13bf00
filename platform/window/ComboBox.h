#pragma once
// "COMBOBOX": a drop-down list, with or without its own edit field. The
// parent hears CBN_SELCHANGE when the user picks an item and CBN_EDITCHANGE
// when the user types; selections made by calls are silent.

#include "platform/window/Wnd.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(const char16_t* text);
    int InsertString(int index, const char16_t* text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, CString& text) const;
    // First item from after `startAfter` (-1: from the top) whose text
    // begins with `text`, or is `text`, without regard to case; CB_ERR if none.
    int FindString(int startAfter, const char16_t* text) const;
    int FindStringExact(int startAfter, const char16_t* text) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    BOOL LimitText(int maxChars);
};

#pragma once
// The optional list of choices of a user-list column. The caller sets
// iUseList (1: the column offers the list) and szChoices (the choices
// joined by "|") and reads both back after OK; the dialog shows the
// choices one per line. OK refuses a choice that holds a "|", with a
// message, and leaves the dialog open on it.

#include "ui/BDlg.h"
#include "ui/TextButton.h"

class ChoiceListDlg : public BDlg {
public:
    explicit ChoiceListDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    TextButton btnOK;
    TextButton btnCancel;
    int iUseList = 0;
    CString szChoices;

protected:
    void OnListOn();
    DECLARE_MESSAGE_MAP()
};

#pragma once
// The registration and test texts of the course as one long scrolling form
// of 50 rows: the words of the test, result, progress and registration
// pages. Rows from 22 on concern the test server and are enabled only
// while server-side testing is on; every row is searchable through the
// find bar. The store command and Enter store every row (making the
// missing elements then) and mark the course modified; Cancel and Escape
// drop what was typed. The defaults command resets the registration
// element at once, after asking.

#include "settings/DialogTips.h"
#include "settings/FieldSearch.h"
#include "settings/RegistrationTexts.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

#include <memory>

class CEdit;
class CStatic;
class CTovrin1Doc;

class RegInfoDlg : public BDlg, public SearchHost {
public:
    explicit RegInfoDlg(CWnd* parent = nullptr);
    ~RegInfoDlg() override;

    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc = nullptr;

    CEdit* RowEdit(int row) const { return m_edits[static_cast<std::size_t>(row)].get(); }
    FieldSearch& Search() { return m_search; }
    int ScrollMax() const { return iScrollMax; }

    // SearchHost.
    CWnd& SearchWindow() override { return *this; }
    int ScrollPosition() const override { return iScrollOffset; }
    void ScrollToPosition(int position) override;

    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

protected:
    void OnOK() override;
    void OnStore();
    void OnDefaults();
    void OnSpellCheck();
    void OnShowFind();
    void OnFindNext();
    DECLARE_MESSAGE_MAP()

private:
    void BuildRows(const RegistrationForm& form, int width);
    void ShowForm(const RegistrationForm& form);
    void EnableServerRows(bool on);

    std::array<std::unique_ptr<CStatic>, kRegistrationRows> m_labels;
    std::array<std::unique_ptr<CEdit>, kRegistrationRows> m_edits;
    FieldSearch m_search{*this};
    TextButton m_store;
    TextButton m_spelling;
    TextButton m_defaults;
    TextButton m_find;
    GroupBox m_group;
    DialogTips m_tips;
    int iScrollPos = 0;
    int iScrollMax = 400;
    int iScrollOffset = 0;
    int iFrameTop = 0;
    int iLayoutEnd = 0;
};

// Where a row's label and edit stand in a form `width` pixels wide, with
// the top of the server rows' frame and the end of the form.
struct RegistrationPlace {
    std::array<CRect, kRegistrationRows> labels;
    std::array<CRect, kRegistrationRows> edits;
    int frameTop = 0;
    int end = 0;
};
RegistrationPlace LayoutRegistration(int width);

// The order of the spelling pass over the rows.
extern const std::array<int, kRegistrationRows> kRegistrationSpellingOrder;

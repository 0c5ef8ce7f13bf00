#pragma once
// The words the generated site prints, edited on one long scrolling page
// under the editors' tool bar: captions of links and buttons, the test,
// glossary, FAQ and contacts wording, the copyright line, the page header,
// footer and extra head text, and the site's page options. The close
// button and Enter store every field (making the missing elements then)
// and mark the course modified; Cancel drops what was typed, and so do
// Escape and the close box after asking, as in the other editors. The
// defaults command resets the texts at once, after asking.
// Every field is searchable through the find bar.

#include "settings/CourseTexts.h"
#include "settings/DialogTips.h"
#include "settings/FieldSearch.h"
#include "ui/BaseDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class CButton;
class CEdit;
class CStatic;

class TxtListDlg : public BaseDlg, public SearchHost {
public:
    explicit TxtListDlg(CWnd* parent = nullptr);
    ~TxtListDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSpellCheck() override;

    CTovrin1Doc* pDoc = nullptr;

    // The editor of a row of the field table (a CEdit or a Cedit2).
    CWnd* Editor(int row) const { return m_editors[static_cast<std::size_t>(row)].get(); }
    CStatic* Label(int row) const { return m_labels[static_cast<std::size_t>(row)].get(); }
    FieldSearch& Search() { return m_search; }

    // SearchHost.
    CWnd& SearchWindow() override { return *this; }
    int ScrollPosition() const override { return iPosY; }
    void ScrollToPosition(int position) override;

protected:
    void OnCancelCmd();
    void OnDefaults();
    void OnCopyTexts();
    void OnShowFind();
    void OnFindNext();
    void OnMainPage();
    void OnTitleBlock();
    void OnSideBtnOff();
    DECLARE_MESSAGE_MAP()

private:
    void BuildRows(const CourseTextForm& form, int width);
    void ShowOptions(const CourseTextOptions& options);
    CourseTextForm ReadForm();

    std::array<std::unique_ptr<CStatic>, kCourseTextRows> m_labels;
    std::array<std::unique_ptr<CWnd>, kCourseTextRows> m_editors;
    std::array<std::unique_ptr<GroupBox>, kCourseTextGroupCount> m_groups;
    std::unique_ptr<CStatic> m_allRights;
    std::unique_ptr<CButton> chkSideBtnOff;
    CourseTextForm m_shown;  // the form as it was shown: Esc asks only when the author changed it
    std::array<TextButton, 5> m_buttons;
    FieldSearch m_search{*this};
    DialogTips m_tips;
};

#pragma once
// The course title page editor (modal): the course's title, course name,
// rights owner and title-page text, the four site-text options, the title
// page's and the side bar's picture and sound, and two hubs that open the
// course-wide settings and the back-matter editors. What it does to the
// course is TitlePageCtl's.
//
// The close command, its button and the close box store and end the
// editor once; Esc ends it without storing, putting back a title stored
// when the title field lost the focus.

#include "editors/TitlePageCtl.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/Static.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"
#include "ui/CourseEditor.h"
#include "ui/PictureBtn.h"

#include <array>
#include <functional>
#include <vector>

class TitlePageDlg : public BaseDlg, public CourseEditor {
public:
    explicit TitlePageDlg(CTovrin1Doc& doc);
    ~TitlePageDlg() override;

    // After the run: a course unchanged when the page opened, in which the
    // page changed nothing and opened no settings or editors, is unchanged
    // again.
    void KeepUnchanged() const;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;
    void OnDelete() override {}
    void OnPageHead() override {}

    // The controls into the controller and the elements.
    void StoreTitlePage();

    // --- CourseEditor: a stored title is the one Esc goes back to.
    CTovrin1Doc* EditedCourse() const override { return p_doc; }
    bool StoreShown() override;
    bool StoreShownForCopy() override;

    // The hubs' entries that are offered, in order: string and action.
    struct HubEntry {
        UINT text;
        std::function<void()> run;
    };
    std::vector<HubEntry> settingsHub;
    std::vector<HubEntry> editorsHub;

    TitlePageCtl ctl;
    CEdit titleEdit;
    Cedit2 nameEdit;
    Cedit2 ownerEdit;
    Cedit2 textEdit;
    CComboBox settingsList;
    CComboBox editorsList;
    PictureBtn logo1Btn;
    PictureBtn logo2Btn;

protected:
    void OnDone();
    void OnClose();
    void OnLogo1() { OnLogo(1); }
    void OnLogo2() { OnLogo(2); }
    void OnSettingsList();
    void OnEditorsList();
    void OnOptionA();
    void OnOptionB();
    void OnTitleKillFocus();
    void OnSize(UINT type, int cx, int cy);
    // Sideways the page moves by its own, wider steps: 40 px a line, 200 a
    // page; the picture buttons are drawn afresh after each move.
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp);

    DECLARE_MESSAGE_MAP()

private:
    void OnLogo(int pair);
    void CollectFields();
    void ShowOptions();
    void ShowLogos();
    void FillHubs();
    void End();

    CString m_openedTitle;
    const bool m_unchangedAtOpen;
    bool m_hubUsed = false;
    bool m_titleKept = false;  // ended keeping what it shows, not by Esc's discard
    std::array<CStatic, 4> m_labels;
    CToolTipCtrl m_tips;
    int m_ended = 0;
};

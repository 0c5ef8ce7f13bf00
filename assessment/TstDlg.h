#pragma once
// The test page editor: the test's heading text, id, question count,
// mastery, questions shown, test kind and link at the top, one row per
// question below, over TstCtl. OK (and the tool bar's close) stores and
// ends with IDOK; Cancel stores nothing and puts back a test id stored on
// leaving its edit; Delete removes the whole test and ends with 3.
// Questions added, deleted, scored or excluded stay in the course however
// the editor ends.

#include "assessment/TstCtl.h"
#include "assessment/TstHost.h"
#include "platform/window/Button.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/Static.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"
#include "ui/CourseEditor.h"

#include <array>
#include <memory>

class TstDlg : public BaseDlg, public TstHost, public CourseEditor {
public:
    explicit TstDlg(CWnd* parent = nullptr);
    ~TstDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPreviewTest() override;
    void OnPagePreview() override { OnPreviewTest(); }
    void OnSpellCheck() override;

    CTovrin1Doc* EditedCourse() const override { return p_doc; }
    bool StoreShown() override;
    bool StoreShownForCopy() override;

    // TstHost.
    void OnScoring() override;
    void OnTestOptions() override;

    // Set by the host.
    POSITION posHead = nullptr;
    int iQuestSel = -1;
    int iTestChapter = 0;
    int iChapter = 0;
    int iTab = 0;

    TstCtl* Controller() { return m_ctl.get(); }

protected:
    void OnChangeQuestCount();
    void OnKillFocusTestId();
    void OnKillFocusMastery();
    void OnKillFocusShown();
    void OnEditQuestion(UINT id);
    void OnScoreCheck(UINT id);
    void OnDeleteQuestion(UINT id);
    void OnJoinCheck(UINT id);
    void OnTestKind(UINT id);
    void OnLinkMode(UINT id);
    void OnLinkKind(UINT id);
    void OnBoxed();
    void OnBoxColor();
    void OnClearPictures();
    void OnChoosePicture(UINT id);
    void OnReporting();
    void OnColours();
    void OnPoints();
    void OnRegInfo();
    void OnPageHeadButton() { OnPageHead(); }
    void OnDeleteButton() { OnDelete(); }
    void OnSpellButton() { OnSpellCheck(); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        CStatic title;
        CStatic kind;
        std::unique_ptr<Cedit2> text;
        CButton edit;
        CButton remove;
        CButton check;
        CStatic note;
        CStatic weightLabel;
        CEdit weight;
        CButton join;
        std::array<CStatic, 3> scale;
    };
    void CreateHeader();
    void CreateRow(int row);
    void CreateTips();
    void UpdateRowTips(int row);
    void Collect();
    void ShowHeader();
    void ShowRows();
    void UpdateLinkControls();
    void UpdateEnabled();
    void SetCount(int count);
    void Rebuild();
    void KeepTyped();
    // While the question editor is up: shows the course's questions again
    // in place of storing the rows; whether it did.
    bool ShowQuestionEditorsStore();
    int RowTop(int row) const;

    std::unique_ptr<TstCtl> m_ctl;
    std::array<Row, TstCtl::kMaxQuest> m_rows;
    std::unique_ptr<Cedit2> m_text;
    std::unique_ptr<Cedit2> m_linkCaption;
    std::unique_ptr<Cedit2> m_linkText2;
    std::array<CStatic, 6> m_labels;
    CEdit m_id;
    CEdit m_count;
    CSpinButtonCtrl m_countSpin;
    CEdit m_mastery;
    CEdit m_shown;
    CSpinButtonCtrl m_shownSpin;
    std::array<CButton, 3> m_kinds;
    std::array<CButton, 2> m_linkModes;
    std::array<CButton, 2> m_groups;
    std::array<CButton, 7> m_buttons;
    CButton m_linkBox;
    CButton m_textLink;
    CButton m_pictureLink;
    CButton m_boxed;
    CButton m_boxColor;
    CButton m_clearPictures;
    CButton m_linkPicture;
    CButton m_rolloverPicture;
    CStatic m_pictureName;
    CToolTipCtrl m_tips;
    int iInit = 1;
    bool m_inCount = false;
    // The question editor is up over this one: it holds the questions and
    // stores them as the author moves between them, while the rows here
    // still show the course as it was when it opened.
    bool m_questionUp = false;
    // A store runs: a box losing the focus to its word stores nothing again.
    bool m_storing = false;
    // The questions-shown box is being read: losing the focus to its word
    // reads it no second time.
    bool m_takingShown = false;

    // The count the questions-shown box keeps, shown again in it.
    int TakeShown();
};

#pragma once
// The test question editor: one question of a test with its answers in one
// or two lists, its answer key, feedback, hint and, for the picture kinds,
// the picture with its rectangles, over TstQuestCtl. The tool bar's close
// and the window's close box store what was typed. Esc with any change to
// the shown question since it was shown or last kept (a text, a key, a
// rectangle, a kind, an answer count) asks whether to keep it, discard it
// (the question's elements go back as they were) or stay. Changes to
// questions left for another stay in the course however the editor ends.

#include "assessment/RankButton.h"
#include "assessment/TstHost.h"
#include "assessment/TstQuestCtl.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/Static.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"
#include "ui/CourseEditor.h"
#include "ui/CropFrame.h"
#include "ui/PictWnd.h"
#include "ui/PictureBtn.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class TstQuestDlg : public BaseDlg, public CourseEditor {
public:
    explicit TstQuestDlg(CWnd* parent = nullptr);
    ~TstQuestDlg() override;

    BOOL OnInitDialog() override;
    // Return in a rectangle's or the picture's size box takes the number
    // typed there, as leaving the box does; Up and Down in a rectangle's
    // box step it.
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDelete() override;
    void OnPagePreview() override;
    void OnPreviewTest() override { OnPagePreview(); }
    void OnSpellCheck() override;

    CTovrin1Doc* EditedCourse() const override { return p_doc; }
    bool StoreShown() override;
    bool StoreShownForCopy() override;

    // Set by the host.
    POSITION posHead = nullptr;
    int iQuest = 0;
    int iChapter = 0;
    int iTab = 0;
    TstHost* host = nullptr;

    TstQuestCtl* Controller() { return m_ctl.get(); }

protected:
    void OnQuestionList();
    void OnPrevious();
    void OnNext();
    void OnKindList();
    void OnScoreCheck();
    void OnNewQuestion();
    void OnDeleteQuestion();
    void OnColours();
    void OnPoints();
    void OnScoring();
    void OnTestOptions();
    void OnReporting();
    void OnRegInfo();
    void OnAnsCount();
    void OnAnsCount2();
    void OnKeyButton(UINT id);
    void OnRankClick(UINT id);
    void OnChoice(UINT id);
    void OnResetOrder();
    void OnThirdLabel();
    void OnContinueTable();
    void OnHintCheck();
    void OnLineOption(UINT id);
    void OnSelectFrame();
    void OnFrameCount();
    void OnFrameDelete();
    void OnFrameEdit(UINT id);
    void OnPictureSize();
    void OnFramePicture();
    void OnPictureButton(UINT id);
    void OnClearPictures();
    void OnClose();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // An answer's controls, made in the order Tab follows: its text, its
    // key (the right-answer button, the order marker or the partner list),
    // then its second-list item and its feedback.
    struct Row {
        CStatic letter;
        CStatic number;
        std::unique_ptr<Cedit2> answer;
        CButton key;
        RankButton rank;
        CComboBox choice;
        std::unique_ptr<Cedit2> answer2;
        CStatic fdbLabel;
        std::unique_ptr<Cedit2> fdb;
        CStatic fdb2Label;
        std::unique_ptr<Cedit2> fdb2;
    };
    void CreateControls();
    void CreateTips();
    void FillQuestionList();
    // Shows the controller's question: every control placed for its kind.
    void Layout();
    void LayoutPicture(int& top, int& coordLeft);
    void ShowRanks();
    void ShowFrameEdits();
    void FramesToView();
    void FramesFromView();
    // What the rectangle's box `box` (x, y, width, height) holds as the
    // rectangle takes it: the number typed, the bound past one, or `had`
    // for a text that is no number; `refused` when the author is told.
    struct FrameTyped {
        int box = 0;
        int value = 0;
        bool refused = false;
        CString text;
    };
    FrameTyped FrameNumber(int box, int had) const;
    // Controls into the controller's form, and the store pass; a number box
    // whose text the store did not take shows what the question keeps.
    void Collect();
    void Store();
    void ShowKeptNumbers();
    // The run walked again and the question shown afresh, after a command
    // that changed the course; after a test-wide dialog, whose own OK kept
    // what it changed, with the question as kept.
    void ShowAgain();
    void ShowKept();
    CString PictureFromChooser();
    // The keyboard back on the button that chose a picture: the window
    // system hands it to another control once the chooser has closed (the
    // question's field would grow over the picture tools), so it goes back
    // after what is waiting.
    void KeysBackTo(CWnd& button);
    LRESULT OnKeysBack(WPARAM, LPARAM);
    CWnd* m_keysBack = nullptr;
    // The editor a spelling step checks (a TstQuestCtl::SpellStep field).
    Cedit2* SpellEditor(int field, int row);
    void ShowPictureButtons();

    std::unique_ptr<TstQuestCtl> m_ctl;
    // A font made from the dialog font for every control made at run time;
    // declared before them so that it outlives them.
    CFont m_fontCopy;
    std::array<Row, TstQuestCtl::kMaxAns> m_rows;
    CComboBox m_number;
    CComboBox m_kind;
    CButton m_score;
    CStatic m_weightLabel;
    CEdit m_weight;
    std::array<TextButton, 8> m_buttons;
    CStatic m_note;
    PictureBtn m_prev;
    PictureBtn m_next;
    CStatic m_textLabel;
    std::unique_ptr<Cedit2> m_text;
    CStatic m_text2Label;
    std::unique_ptr<Cedit2> m_text2;
    CStatic m_countLabel;
    CEdit m_count;
    CSpinButtonCtrl m_countSpin;
    CStatic m_count2Label;
    CEdit m_count2;
    CSpinButtonCtrl m_count2Spin;
    CButton m_keyFrame;
    CButton m_resetOrder;
    CButton m_third;
    CButton m_continue;
    PictureBtn m_picture;
    PictureBtn m_target;
    CButton m_clear;
    CStatic m_partnerLabel;
    CEdit m_partner;
    std::array<CButton, 2> m_lines;
    CButton m_framePicture;
    CStatic m_framePictureLabel;
    CStatic m_picWidthLabel;
    CEdit m_picWidth;
    CStatic m_picHeightLabel;
    CEdit m_picHeight;
    PictWnd m_pictWnd;
    CStatic m_frameCountLabel;
    CEdit m_frameCount;
    CSpinButtonCtrl m_frameCountSpin;
    CStatic m_frameListLabel;
    CComboBox m_frameList;
    CStatic m_frameNote;
    CButton m_frameDelete;
    std::array<CStatic, 4> m_coordLabels;
    std::array<CEdit, 4> m_coords;  // x, y, width, height
    CButton m_hint;
    CButton m_hintFrame;
    CStatic m_hintLabel;
    std::unique_ptr<Cedit2> m_hintText;
    CStatic m_showLabel;
    CEdit m_show;
    CStatic m_hideLabel;
    CEdit m_hide;
    std::unique_ptr<CToolTipCtrl> m_tips;
    std::array<CropFrame, TstQuestCtl::kMaxFrames> m_frames;
    CropFrame* m_curFrame = nullptr;
    int m_frameCnt = 0;
    int iInit = 1;
    int m_busy = 0;
    // A store runs: a box losing the focus to its word stores nothing again.
    bool m_storing = false;
};

#pragma once
// The step-by-step editor of a page over StepsCtl: the title, heading and
// introduction, the step count, one row per step (number, text, second
// text, media button) and the closing "more" text below the last step.
// Closing, Enter and the close box store; Esc asks before it drops what was
// typed (ActivityDlg); the count and the media act on the course at once;
// Delete ends with 3.

#include "editors/ActivityDlg.h"
#include "editors/StepsCtl.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/Static.h"
#include "ui/Cedit2.h"
#include "ui/PictureBtn.h"

#include <array>
#include <memory>

class SbsDlg : public ActivityDlg {
public:
    explicit SbsDlg(CWnd* parent = nullptr);
    ~SbsDlg() override;

    BOOL OnInitDialog() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;

    StepsCtl& Ctl() { return *m_ctl; }
    Cedit2& StepText(int s) { return m_rows[static_cast<std::size_t>(s)].text; }
    Cedit2& StepText2(int s) { return m_rows[static_cast<std::size_t>(s)].text2; }
    Cedit2& MoreText() { return m_more; }
    CSpinButtonCtrl& CountSpin() { return m_spin; }

    static constexpr int kRowPitch = 94;
    static constexpr int kFirstRow = 250;

protected:
    void OnStepCount();
    void OnMediaCommand(UINT id);
    void OnTemplateButton(UINT id);
    void Collect() override;
    void Store() override { m_ctl->StoreTexts(); }
    bool Unstored() const override { return m_ctl->Unstored(); }
    ActivityRun& Run() override { return m_ctl->run; }

    DECLARE_MESSAGE_MAP()

private:
    struct StepRow {
        CStatic number;
        Cedit2 text;
        CStatic text2Label;
        Cedit2 text2;
        PictureBtn media;
    };

    void ShowAll(Cedit2::Showing how);
    void Layout();
    Cedit2* SpellTarget(int text);

    std::unique_ptr<StepsCtl> m_ctl;
    std::array<CStatic, 3> m_labels;
    Cedit2 m_title;
    Cedit2 m_heading;
    Cedit2 m_intro;
    TextButton m_headingButton;
    CStatic m_countLabel;
    CEdit m_count;
    CSpinButtonCtrl m_spin;
    std::array<CStatic, 3> m_columns;
    std::array<StepRow, StepsCtl::kMaxSteps> m_rows;
    CStatic m_moreLabel;
    Cedit2 m_more;
    int m_dy = 0;
    int m_ready = 0;
};

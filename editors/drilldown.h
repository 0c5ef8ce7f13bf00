#pragma once
// The drill-down editor over DrillCtl: the link's caption, description and
// the sub-pages' top text; the link options (text or picture link, link
// box and its colour, outside address with its window options), the link
// picture and the roll-over picture; then up to ten rows, each a sub-page
// text with its picture, sound and line-break box. The close button, the
// tool bar's close, Enter and the close box store (the close box ends with
// IDCANCEL); Esc asks before it drops what was typed (ActivityDlg); Delete
// ends with 3.

#include "editors/ActivityDlg.h"
#include "editors/DrillCtl.h"
#include "editors/ItemRows.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/Cedit2.h"
#include "ui/GroupBox.h"
#include "ui/PictureBtn.h"

#include <array>
#include <memory>

class drilldown : public ActivityDlg {
public:
    explicit drilldown(CWnd* parent = nullptr);
    ~drilldown() override;

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;

    DrillCtl& Ctl() { return *m_ctl; }
    Cedit2& RowText(int r) { return m_rows.Text(r); }

    static constexpr int kFirstRow = 430;
    static constexpr int kRowPitch = 95;

protected:
    void OnLinkOption(UINT id);
    void OnBoxColor();
    void OnHeadFigure();
    void OnRollOverPicture();
    void OnRemoveRollOver();
    void OnRowMedia(UINT id);
    void OnTemplateButton(UINT id);
    void Collect() override;
    void Store() override { m_ctl->StoreTexts(); }
    bool Unstored() const override { return m_ctl->Unstored(); }
    ActivityRun& Run() override { return m_ctl->run; }

    DECLARE_MESSAGE_MAP()

private:
    void ShowOptions();
    void ShowRows(Cedit2::Showing how);
    void Layout();
    void Check(UINT id, int state);
    int Checked(UINT id);
    void Enable(UINT id, bool on);
    Cedit2* SpellTarget(int text);

    std::unique_ptr<DrillCtl> m_ctl;
    std::array<Cedit2, 3> m_head;  // the head texts 0, 1, 2
    PictureBtn m_headFigure;
    PictureBtn m_rollOver;
    TextButton m_headingButton;
    TextButton m_removeButton;
    GroupBox m_group;
    ItemRows m_rows;
    CToolTipCtrl m_tips;
    CFont m_smallFont;
    int m_dy = 0;
};

#pragma once
// The drill-down editor over DrillCtl: the link's caption, description and
// the sub-pages' top text; the link options (text or picture link, link
// box and its colour, outside address with its window options), the link
// picture and the roll-over picture; then up to ten rows, each a sub-page
// text with its picture, sound and line-break box. The close button, the
// tool bar's close, Enter and the close box store (the close box ends with
// IDCANCEL); Esc drops what was typed; Delete ends with 3.

#include "editors/DrillCtl.h"
#include "platform/window/Button.h"
#include "platform/window/Static.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"
#include "ui/GroupBox.h"
#include "ui/PictureBtn.h"

#include <array>
#include <functional>
#include <memory>

class drilldown : public BaseDlg, public ActivityUi {
public:
    explicit drilldown(CWnd* parent = nullptr);
    ~drilldown() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaint() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;

    POSITION posHead = nullptr;
    int iChap = 0;
    int iTab = 0;

    DrillCtl& Ctl() { return *m_ctl; }
    Cedit2& RowText(int r) { return m_rows[static_cast<std::size_t>(r)].text; }
    CButton& RowCheck(int r) { return m_rows[static_cast<std::size_t>(r)].lineBreaks; }

    static constexpr int kFirstRow = 430;
    static constexpr int kRowPitch = 95;
    static constexpr UINT kRowCheck = 24950;

protected:
    void OnClose();
    void OnLinkOption(UINT id);
    void OnBoxColor();
    void OnHeadFigure();
    void OnRollOverPicture();
    void OnRemoveRollOver();
    void OnRowMedia(UINT id);
    void OnTemplateButton(UINT id);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        Cedit2 text;
        PictureBtn media;
        CButton lineBreaks;
    };

    int Media(MediaRun& run) override;
    int PageHeading(cHead& head) override;

    void Collect();
    void ShowOptions();
    void ShowRows();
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
    std::array<Row, ItemsCtl::kMaxItems> m_rows;
    CToolTipCtrl m_tips;
    CFont m_smallFont;
    int m_dy = 0;
};

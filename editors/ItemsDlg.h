#pragma once
// The window of a tell-me-more or try-this box over ItemsCtl: the head's
// texts at the top, the page heading button, then one row per item (its
// text, media button and line-break box). What differs between the two
// editors (template, ids, places, strings) is an ItemsView table; the
// mechanics are the same code. Items, media and headings the commands add
// or remove are in the course at once; Delete ends with 3.

#include "editors/ActivityDlg.h"
#include "editors/ItemRows.h"
#include "editors/ItemsCtl.h"
#include "platform/window/Static.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/Cedit2.h"

#include <array>
#include <memory>

// A place at the top of the dialog: a width below 1 runs to the client
// width W minus it (right = W + width); a left below 0 is W + left.
struct ViewBox {
    int left;
    int top;
    int width;
    int height;
    CRect At(int clientWidth) const;
};

struct ItemsView {
    UINT templateId;
    UINT caption;
    struct Label {
        UINT id;
        ViewBox box;
    };
    std::array<Label, 3> labels;  // id 0: none
    struct Text {
        UINT id;      // 0: none
        int head;     // the head text it shows
        bool oneLine;
        ViewBox box;
    };
    std::array<Text, 2> texts;
    UINT closeId;
    UINT spellId;
    UINT deleteId;
    ViewBox heading;
    UINT itemText;   // row r's text is itemText + 1 + r
    UINT itemMedia;  // row r's media button is itemMedia + 1 + r
    int firstRow;
    UINT askDelete;
    const ItemsKind& (*kind)();
};

class ItemsDlg : public ActivityDlg {
public:
    ItemsDlg(const ItemsView& view, CWnd* parent);
    ~ItemsDlg() override;

    BOOL OnInitDialog() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;

    ItemsCtl& Ctl() { return *m_ctl; }

    static constexpr UINT kLineBreakBox = ItemRows::kLineBreakBox;

protected:
    void OnTemplateButton(UINT id);
    void OnMediaCommand(UINT id);
    void Collect() override;
    void Store() override { m_ctl->StoreTexts(); }
    bool Unstored() const override { return m_ctl->Unstored(); }
    ActivityRun& Run() override { return m_ctl->run; }

    DECLARE_MESSAGE_MAP()

private:
    void ShowRows(Cedit2::Showing how);
    Cedit2* SpellTarget(int text);

    const ItemsView& m_view;
    std::unique_ptr<ItemsCtl> m_ctl;
    std::array<CStatic, 3> m_labels;
    std::array<Cedit2, 2> m_texts;
    TextButton m_heading;
    ItemRows m_rows;
    CToolTipCtrl m_tips;
    CFont m_smallFont;
    int m_dy = 0;
};

#pragma once
// What the four pages of the graphics sheet share: the image slots (an
// own-picture check box and one or two picture buttons each), the colour
// swatches, the reset of all graphics, the warning when neither background
// place is ticked, and the colour hook. Pictures, slot states and colours
// are stored the moment they are chosen; each page stores its check boxes
// and edits when it is left.

#include "appearance/FontDlg.h"
#include "platform/window/PropertySheet.h"
#include "platform/window/ToolTipCtrl.h"
#include "ui/GroupBox.h"
#include "ui/PictureBtn.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class CTovrin1Doc;
class GraphProp;
class cClassHead;
class cGraphSet;

class GraphicsPage : public CPropertyPage {
public:
    // What a page shows: its slots in ascending order, the controls that
    // take the string of their own number, the tips, the controls with the
    // push-button look and the group frames.
    struct Description {
        UINT templateId = 0;
        std::vector<int> slots;
        std::vector<UINT> captioned;
        std::vector<std::pair<UINT, UINT>> tips;
        std::vector<UINT> buttons;
        std::vector<UINT> frames;
        std::vector<UINT> swatches;
    };

    explicit GraphicsPage(Description description);
    ~GraphicsPage() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnKillActive() override;
    // Esc: what the page's check boxes changed goes back as it was when the
    // page was first shown.
    void OnCancel() override;
    virtual HBRUSH GraphPageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    // The sheet's and its pages' colours: the dialog colour behind every
    // control but edits, lists and trees, which keep `answer`.
    static HBRUSH DialogColours(HBRUSH answer, CDC* dc, CWnd* wnd, UINT ctlColor);

    // Elements to controls, and the page's check boxes and edits back;
    // StoreOptions is FALSE when the page must not be left.
    virtual void LoadControls() = 0;
    virtual BOOL StoreOptions() = 0;

    CTovrin1Doc* pDoc = nullptr;
    GraphProp* pSheet = nullptr;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnPaint();
    void OnBrowseSlot(UINT id);
    void OnClearSlot(UINT id);
    void OnColor(UINT id);
    void OnResetGraphics();
    void OnBothOff();
    DECLARE_MESSAGE_MAP()

    // The field a swatch shows and sets; null when the page has none.
    virtual COLORREF* ColourOf(UINT id);
    // What a chosen colour also sets besides its field.
    virtual void ColourStored(UINT id, COLORREF colour);
    // After a slot's check box changed its state.
    virtual void SlotChanged(int slot, bool ticked);
    // After the reset of all graphics.
    virtual void AfterReset();
    // What a page's own check boxes (besides its slots') change, kept when
    // it is first shown and put back on Esc.
    virtual void KeepCheckBoxState() {}
    virtual void RestoreCheckBoxState() {}

    cGraphSet& Set();
    cClassHead& Head();
    // Marks the course changed by the page; by a check box, which Esc takes
    // back.
    void Stored();
    void CheckBoxStored();
    // Picture button captions, and check boxes and buttons by slot state.
    void ShowSlotCaptions();
    void ShowSlotStates();
    void EnableSlotButtons(int slot, bool on);
    void Check(UINT id, bool on);
    bool Ticked(UINT id) const;
    void Enable(UINT id, bool on);
    void Repaint(UINT id);
    // Whether the controls were filled from the elements (only then are
    // they stored).
    bool m_loaded = false;

private:
    // Deletes a picture of images/ the page no longer names, unless the
    // course still names it elsewhere.
    void DeleteUnnamedPicture(const CString& name);

    Description m_description;
    std::vector<int> m_slotFromAtStart;  // the origins of the page's slots when first shown
    std::unique_ptr<CToolTipCtrl> pToolTip;
    std::array<PictureBtn, 59> btnSlot;
    std::vector<std::unique_ptr<TextButton>> m_buttons;
    std::vector<std::unique_ptr<GroupBox>> m_frames;
    std::vector<std::unique_ptr<SwatchButton>> m_swatches;
};

// The face and size of the sheet and of every page of it, whatever the
// template says: Arial at 12 points.
void UseGraphicsSheetFont(DialogTemplate& sheetOrPage);
// A page's template with the sheet's font.
DialogTemplate GraphicsPageTemplate(UINT templateId);

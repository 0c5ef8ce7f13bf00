#pragma once
// Page 1 of the graphics sheet: the graphics set and its operations, the
// page background, the numbering of chapters (numbered pictures or text),
// the lower navigation bar, the page's buttons and icons, and saving the
// layout as the default of new courses.

#include "appearance/GraphicsPage.h"
#include "model/elements/cGraphSet.h"

#include <array>

#include <vector>

class cGrph0 : public GraphicsPage {
public:
    cGrph0();

    BOOL OnInitDialog() override;
    void LoadControls() override;
    BOOL StoreOptions() override;

    // The set combo's entries; entry 0 is the standard set.
    std::vector<CString> szSetNames;

protected:
    void OnSetChange();
    void OnChooseSet();
    void OnCopySet();
    void OnResetSet();
    void OnNumberedImages();
    void OnChooseNumbered();
    void OnTextNumbering();
    void OnNoMainBkg();
    void OnSetDefaults();
    DECLARE_MESSAGE_MAP()

    COLORREF* ColourOf(UINT id) override;
    void SlotChanged(int slot, bool ticked) override;
    void AfterReset() override;
    void KeepCheckBoxState() override;
    void RestoreCheckBoxState() override;

private:
    // What the page's check boxes set, as it was when it was first shown.
    struct CheckBoxState {
        int numbersFrom = 0;
        bool hadLastGen = false;
        int textNumbers = 0;
        std::array<int, cGraphSet::kOptionCount> options{};
        int noBottomNav = 0;
    };
    CheckBoxState m_atStart;

    void ListSets();
    // The selected entry's set name; empty for the standard set.
    CString SelectedSet() const;
    void SelectSet(const CString& name);
    void ShowNumberedCaption();
};

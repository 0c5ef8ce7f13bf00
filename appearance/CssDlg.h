#pragma once
// The style-sheet dialog: tables or a style sheet, no sheet, one built from
// the style parts or an external one, and per category the variant the
// course uses, with its description, its editor and its restore button.
// From it the author also imports a sheet into parts, saves the chosen
// variants as the base of new courses, finds and replaces across the
// chosen parts and turns them right to left. The choices live in
// StyleSheetChoices until OK.

#include "appearance/ScrollingDlg.h"
#include "appearance/StyleSheetChoices.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class CTovrin1Doc;

class CssDlg : public ScrollingDlg {
public:
    // The range the dialog scrolls over, in pixels.
    static constexpr int kScrollRange = 650;

    explicit CssDlg(CWnd* parent = nullptr);
    ~CssDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CTovrin1Doc* pDoc = nullptr;

protected:
    void OnLayoutTables();
    void OnLayoutCss();
    void OnModeNone();
    void OnModeParts();
    void OnModeExternal();
    void OnImportCss();
    void OnVariantChange(UINT id);
    void OnSaveAllAsBase();
    void OnEditPart(UINT id);
    void OnRestorePart(UINT id);
    void OnFindReplace();
    void OnSheetNameKillFocus();
    void OnHorizontal();
    void OnVertical();
    void OnRtl();
    DECLARE_MESSAGE_MAP()

private:
    // Runs the part editor for the choices' walks and edits.
    bool RunPartEditor(StylePartEdit& edit);
    StyleSheetChoices::PartEditor Editor();
    void EnablePartControls(bool on);
    void ShowModeFields();
    void ShowRow(int row);
    void ShowPreview(int row);
    void ShowArrangementNote();
    void ShowSheetNames();
    int SelectedMode() const;

    std::unique_ptr<StyleSheetChoices> m_choices;
    std::array<TextButton, 6> m_buttons;
    std::array<TextButton, StyleSheetChoices::kRows> m_editButtons;
    std::array<TextButton, StyleSheetChoices::kRows> m_restoreButtons;
    GroupBox m_layoutFrame;
    GroupBox m_partsFrame;
};

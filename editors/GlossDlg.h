#pragma once
// The glossary editor, one term at a time: a combo box of the terms with a
// field in which a term is typed, the definition, the term's picture and
// sound, and its page head. Modeless: the document owns the one editor it
// has and creates, shows and destroys its window (GlossaryEditor). What
// the commands do to the course is GlossCtl's.
//
// Typing reaches the list when the combo drops down or loses the focus,
// when the definition loses the focus, and before delete, media, preview
// and the close command, which the window's close box runs too. Esc with
// typing not stored yet asks whether to keep it, discard it or stay; a
// placeholder term left bare goes when the editor closes.

#include "document/DocEditors.h"
#include "editors/BackMatterDlg.h"
#include "editors/GlossCtl.h"
#include "platform/window/ComboBox.h"
#include "ui/Cedit2.h"
#include "ui/PictureBtn.h"
#include "ui/TextButton.h"

#include <functional>

class GlossDlg : public BackMatterDlg<GlossaryEditor>, private GlossCtlUi {
public:
    explicit GlossDlg(CTovrin1Doc& doc);
    ~GlossDlg() override;

    // --- GlossaryEditor ---
    void ShowTerm(const CString& term) override;

    // --- The dialog ---
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;
    bool StoreShown() override;
    // The term list and the shown term again from the glossary.
    bool ShowStored() override;

    // SW_SHOW builds the definition editor and shows the first term;
    // anything else takes it down and hides the window.
    BOOL ShowDlg(int command) override;
    // Closes without storing what was typed since the last store.
    void CloseDlg();
    // The controls into the controller and back.
    void CollectTerm();
    void ShowShownTerm(Cedit2::Showing how = Cedit2::Showing::Anew);


    GlossCtl ctl;
    CComboBox termCombo;
    Cedit2 defEdit;
    PictureBtn mediaBtn;
    TextButton headBtn;

protected:
    void OnTermChange();
    void OnEditKillFocus();
    void OnMediaButton();
    void OnStoreClose();
    void OnDeleteButton() { OnDelete(); }
    void OnSpellButton() { OnSpellCheck(); }
    void OnPageHeadButton() { OnPageHead(); }

    void DestroyControls() override;

    DECLARE_MESSAGE_MAP()

private:
    // GlossCtlUi
    int PageHeading(cHead& head) override;
    int Media(MediaRun& run) override;
    void GlossaryChanged() override;

    // The shown term into the course; the term list again when the term
    // moved or came new.
    void KeepTerm();

    void FillCombo();
    void ShowMedia();
};

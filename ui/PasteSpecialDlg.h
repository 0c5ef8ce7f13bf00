#pragma once
// Paste special for a rich-text control: the formats of the clipboard the
// control can take, each by its description, one to choose. The element
// editors and the outline use the same dialog with the same formats. Only
// formats the clipboard holds are listed; with none, OK stays disabled.
// After OK, cfChosen is the chosen format.

#include "platform/window/ListBox.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

#include <vector>

class PasteSpecialDlg : public BDlg {
public:
    explicit PasteSpecialDlg(CWnd* parent = nullptr);

    // The offer of a control showing rich text: pictures (bitmap, bitmap
    // version 5, enhanced metafile), "Rich Text Format", plain text and
    // "HTML Format"; showing HTML source: "HTML Format" and plain text.
    void AddRichFormats();
    void AddSourceFormats();
    void AddFormat(UINT format, UINT descriptionId);

    BOOL OnInitDialog() override;
    void OnOK() override;

    struct Entry {
        UINT format;
        UINT descriptionId;
    };
    std::vector<Entry> entries;   // offered
    std::vector<Entry> shown;     // offered and on the clipboard, as listed
    UINT cfChosen = 0;
    CListBox lstFormats;
    TextButton btnOK;
    TextButton btnCancel;

protected:
    void OnListDblClk();
    DECLARE_MESSAGE_MAP()
};

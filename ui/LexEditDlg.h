#pragma once
// The user dictionaries: choose one of the engine's user lexicons, see its
// entries, add and delete entries, import and export word lists, add an
// existing lexicon file, make a new one, or take one off the list. Every
// change goes to the engine at once and is followed by a full reload.

#include "ui/BDlg.h"
#include "ui/SpellTables.h"
#include "ui/TextButton.h"

#include <cstdint>
#include <vector>

class LexEditDlg : public BDlg {
public:
    explicit LexEditDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    LanguageTable languages;
    ActionTable actions;
    std::vector<CString> szLexPaths;   // in the order of the lexicon combo
    std::vector<CString> aWords;
    std::vector<CString> aOthers;
    std::vector<int> aKinds;           // index into actions
    int iLexCount = 0;
    std::int16_t iSession = 0;
    std::int16_t iLexId = -1;
    int iLexFormat = 0;
    int iLexLang = 0;
    int iLexSize = 0;
    TextButton btnAdd, btnDelete, btnImport, btnExport, btnOpen, btnNew, btnRemove;

    // A word list into the shown lexicon: tab form ("word TAB letter
    // other") or plain words; a byte-order mark is honoured, a file without
    // one is read in the ANSI code page. FALSE when it cannot be opened.
    BOOL ImportWords(const CString& path);
    // The shown lexicon's entries as a tab-form word list in UTF-8 with a
    // byte-order mark. FALSE (after message 14501) when it cannot be
    // written.
    BOOL ExportWords(const CString& path);

protected:
    void OnLexSel();
    void OnWordSel();
    void OnWordEdit();
    void OnActionSel();
    void OnOtherChange();
    void OnAddWord();
    void OnDeleteWord();
    void OnImport();
    void OnExport();
    void OnOpenLex();
    void OnNewLex();
    void OnRemoveLex();
    void LoadLex(const CString& entry);
    // The path chosen in the file dialog of a word list; empty on Cancel.
    CString AskWordListPath(BOOL open, UINT titleId);
    // Adds a lexicon to the engine's list, the combo and szLexPaths unless
    // the combo already shows that name or holds 50.
    void AppendLexicon(const CString& name, const CString& entry);
    DECLARE_MESSAGE_MAP()
};

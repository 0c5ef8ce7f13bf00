#include "ui/LexEditDlg.h"

#include "document/FileCloser.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/spell/SpellEngine.h"
#include "platform/window/ComboBox.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/spelling.h"
#include "ui/BFDlg.h"
#include "ui/ControlCaption.h"
#include "ui/NewLexDlg.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kMaxLexicons = 50;
constexpr UINT kMessageCannotOpen = 14501;
constexpr UINT kAllFiles = 14813;

CComboBox* Combo(CWnd* dialog, UINT id) { return static_cast<CComboBox*>(dialog->GetDlgItem(id)); }

// A word-list line without its blanks and TABs on the left and its line
// end and blanks on the right.
CString TrimmedLine(const CString& line)
{
    CString text = line;
    text.TrimLeft(u" \t");
    text.TrimRight(u"\r\n ");
    return text;
}

// Whether a line is of the tab form: exactly one TAB with something other
// than blanks after it.
bool TabFormLine(const CString& line)
{
    const int tab = line.Find(u'\t');
    if (tab < 0 || line.Find(u'\t', tab + 1) >= 0)
        return false;
    CString rest = line.Mid(tab + 1);
    rest.TrimLeft(u" \t\n").TrimRight(u" \t\n");
    return !rest.IsEmpty();
}

}  // namespace

BEGIN_MESSAGE_MAP(LexEditDlg, BDlg)
    ON_CBN_SELCHANGE(IDC_LEX_LEXICONS, OnLexSel)
    ON_CBN_SELCHANGE(IDC_LEX_WORDS, OnWordSel)
    ON_CBN_EDITCHANGE(IDC_LEX_WORDS, OnWordEdit)
    ON_CBN_SELCHANGE(IDC_LEX_KINDS, OnActionSel)
    ON_EN_CHANGE(IDC_LEX_OTHER, OnOtherChange)
    ON_BN_CLICKED(IDC_LEX_ADD, OnAddWord)
    ON_BN_CLICKED(IDC_LEX_DELETE, OnDeleteWord)
    ON_BN_CLICKED(IDC_LEX_IMPORT, OnImport)
    ON_BN_CLICKED(IDC_LEX_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_LEX_OPEN, OnOpenLex)
    ON_BN_CLICKED(IDC_LEX_NEW, OnNewLex)
    ON_BN_CLICKED(IDC_LEX_REMOVE, OnRemoveLex)
END_MESSAGE_MAP()

LexEditDlg::LexEditDlg(CWnd* parent) : BDlg(IDD_LEXICON_EDITOR, parent) {}

BOOL LexEditDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDS_LEXICON_EDITOR_CAPTION));
    for (UINT id : {IDC_LEX_LEXICONS_LABEL, IDC_LEX_WORDS_LABEL, IDC_LEX_LANGUAGE_LABEL, IDC_LEX_KINDS_LABEL,
                    IDC_LEX_OTHER_LABEL, IDC_LEX_ADD, IDC_LEX_DELETE, IDC_LEX_IMPORT, IDC_LEX_EXPORT, IDC_LEX_OPEN,
                    IDC_LEX_NEW, IDC_LEX_REMOVE})
        SetDlgItemText(id, ControlCaption(id));
    const std::pair<TextButton*, UINT> buttons[] = {
        {&btnAdd, IDC_LEX_ADD},       {&btnDelete, IDC_LEX_DELETE}, {&btnImport, IDC_LEX_IMPORT},
        {&btnExport, IDC_LEX_EXPORT}, {&btnOpen, IDC_LEX_OPEN},     {&btnNew, IDC_LEX_NEW},
        {&btnRemove, IDC_LEX_REMOVE},
    };
    for (const auto& [button, id] : buttons)
        button->Bind(id, this);
    iSession = SSCE_GetSid();
    iLexCount = 0;
    languages.Load();
    actions.Load();
    for (const CString& name : actions.names)
        Combo(this, IDC_LEX_KINDS)->AddString(name);

    szLexPaths = FillUserLexicons(Combo(this, IDC_LEX_LEXICONS));
    iLexCount = static_cast<int>(szLexPaths.size());
    if (iLexCount > 0)
        OnLexSel();
    return TRUE;
}

void LexEditDlg::OnLexSel()
{
    const int index = Combo(this, IDC_LEX_LEXICONS)->GetCurSel();
    if (index < 0 || index >= iLexCount) {
        // No lexicon left to show.
        aWords.clear();
        aOthers.clear();
        aKinds.clear();
        iLexId = -1;
        Combo(this, IDC_LEX_WORDS)->ResetContent();
        SetDlgItemText(IDC_LEX_WORDS, u"");
        SetDlgItemText(IDC_LEX_LANGUAGE, u"");
        OnActionSel();
        return;
    }
    CString entry = szLexPaths[static_cast<std::size_t>(index)];
    LoadLex(entry);
    CString shown;
    Combo(this, IDC_LEX_LEXICONS)->GetLBText(index, shown);
    shown.Trim();
    entry.Replace(u"\\", u"/");
    const CString inFolder = LexiconFolderWithSlash(szLexDir) + shown;
    SSCE_SetSelUserLexFile(inFolder.CompareNoCase(entry) != 0 ? entry : shown);
    OnActionSel();
}

void LexEditDlg::LoadLex(const CString& entry)
{
    aWords.clear();
    aOthers.clear();
    aKinds.clear();
    SSCE_SetUserLexPath(szLexDir);
    iLexId = SSCE_GetLexId(&entry);
    iLexSize = iLexFormat = iLexLang = 0;
    SSCE_GetLexInfo(iSession, iLexId, iLexSize, iLexFormat, iLexLang);
    SetDlgItemText(IDC_LEX_LANGUAGE, languages.NameOfId(iLexLang));
    std::vector<SpellLexEntry> entries;
    SSCE_GetLex(iSession, iLexId, entries);
    for (const SpellLexEntry& lexEntry : entries) {
        aWords.push_back(lexEntry.word);
        aOthers.push_back(lexEntry.other);
        aKinds.push_back(actions.IndexOfLetter(lexEntry.action));
    }
    CComboBox* words = Combo(this, IDC_LEX_WORDS);
    words->ResetContent();
    for (const CString& word : aWords)
        words->AddString(word);
    words->SetCurSel(0);
    OnWordSel();
}

void LexEditDlg::OnWordSel()
{
    int index = Combo(this, IDC_LEX_WORDS)->GetCurSel();
    if (index < 0)
        index = 0;
    if (index < static_cast<int>(aWords.size())) {
        SetDlgItemText(IDC_LEX_OTHER, aOthers[static_cast<std::size_t>(index)]);
        Combo(this, IDC_LEX_KINDS)->SetCurSel(aKinds[static_cast<std::size_t>(index)]);
    }
    btnAdd.EnableWindow(FALSE);
    OnActionSel();
}

void LexEditDlg::OnActionSel()
{
    const bool other = actions.TakesOther(Combo(this, IDC_LEX_KINDS)->GetCurSel());
    GetDlgItem(IDC_LEX_OTHER)->EnableWindow(other);
    GetDlgItem(IDC_LEX_OTHER_LABEL)->EnableWindow(other);
    if (other)
        GetDlgItem(IDC_LEX_OTHER)->SetFocus();
    CString word;
    GetDlgItemText(IDC_LEX_WORDS, word);
    btnAdd.EnableWindow(!word.IsEmpty());
}

void LexEditDlg::OnWordEdit() { btnAdd.EnableWindow(TRUE); }

void LexEditDlg::OnOtherChange()
{
    if (actions.TakesOther(Combo(this, IDC_LEX_KINDS)->GetCurSel()))
        btnAdd.EnableWindow(TRUE);
}

void LexEditDlg::OnAddWord()
{
    const int kind = Combo(this, IDC_LEX_KINDS)->GetCurSel();
    if (iLexId < 0 || kind < 0 || kind >= static_cast<int>(actions.codes.size()))
        return;
    CString word, other;
    GetDlgItemText(IDC_LEX_WORDS, word);
    GetDlgItemText(IDC_LEX_OTHER, other);
    SSCE_AddToLex(iSession, iLexId, word, actions.codes[static_cast<std::size_t>(kind)], other);
    OnLexSel();
}

void LexEditDlg::OnDeleteWord()
{
    if (iLexId < 0)
        return;
    CString word;
    GetDlgItemText(IDC_LEX_WORDS, word);
    SSCE_DelFromLex(iSession, iLexId, word);
    OnLexSel();
}

BOOL LexEditDlg::ImportWords(const CString& path)
{
    std::unique_ptr<FILE, FileCloser> file(OpenFile(path, "rb"));
    if (!file)
        return FALSE;
    CWaitCursor wait;
    InEncodingScope encoding(DetectBom(file.get()));
    std::vector<CString> lines;
    CString line;
    while (ReadTextLine(file.get(), line) >= 0)
        lines.push_back(TrimmedLine(line));

    bool tabForm = !lines.empty();
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
        tabForm = tabForm && TabFormLine(lines[i]);
    for (const CString& text : lines) {
        if (text.IsEmpty())
            continue;
        if (tabForm) {
            const int tab = text.Find(u'\t');
            CString word = tab < 0 ? text : text.Left(tab);
            word.TrimRight(u" \t");
            CString rest = tab < 0 ? CString() : text.Mid(tab + 1);
            rest.TrimLeft(u" \t");
            const char16_t letter = rest.IsEmpty() ? 0 : rest[0];
            CString other = rest.Mid(1);
            other.TrimLeft(u" \t").TrimRight(u" \t");
            if (!word.IsEmpty())
                SSCE_AddToLex(iSession, iLexId, word, letter, other);
            continue;
        }
        for (int start = 0; start < text.GetLength();) {
            int end = start;
            while (end < text.GetLength() && text[end] != u' ' && text[end] != u'\t')
                ++end;
            if (end > start)
                SSCE_AddToLex(iSession, iLexId, text.Mid(start, end - start), SpellAction::Correct, CString());
            start = end + 1;
        }
    }
    OnLexSel();
    return TRUE;
}

BOOL LexEditDlg::ExportWords(const CString& path)
{
    CWaitCursor wait;
    // Written beside the chosen file and renamed over it whole: a full disk
    // leaves the author's old word list as it was.
    AtomicFile file;
    bool written = file.Open(path);
    if (written) {
        OutEncodingScope encoding(ENC_UTF8);
        WriteBom(file.GetStream(), ENC_UTF8);
        for (std::size_t i = 0; i < aWords.size() && written; ++i) {
            const int kind = aKinds[i];
            const char16_t letter = kind >= 0 && kind < static_cast<int>(actions.letters.size())
                                        ? actions.letters[static_cast<std::size_t>(kind)]
                                        : u'i';
            CString entry;
            entry.Format(u"%s\t%c%s\n", aWords[i].GetString(), letter, aOthers[i].GetString());
            written = WriteTextString(file.GetStream(), entry) >= 0;
        }
        written = written && file.Commit();
    }
    if (written)
        return TRUE;
    CString message;
    message.Format(LoadResString(kMessageCannotOpen).GetString(), path.GetString());
    AfxMessageBox(message);
    return FALSE;
}

void LexEditDlg::OnImport()
{
    const CString path = AskWordListPath(TRUE, IDS_WORD_LIST_IMPORT);
    if (!path.IsEmpty())
        ImportWords(path);
}

void LexEditDlg::OnExport()
{
    const CString path = AskWordListPath(FALSE, IDS_LEXICON_FILE_TITLE);
    if (!path.IsEmpty())
        ExportWords(path);
}

CString LexEditDlg::AskWordListPath(BOOL open, UINT titleId)
{
    const CString filter = LoadResString(IDS_WORD_LIST_FILTER) + u"|*.txt|" + LoadResString(kAllFiles) + u"|*.*||";
    BFDlg dialog(open, nullptr, u"", OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                 filter.GetString(), this);
    dialog.m_ofn.lpstrInitialDir = szLexDir.GetString();
    const CString title = LoadResString(titleId);
    dialog.m_ofn.lpstrTitle = title.GetString();
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

void LexEditDlg::AppendLexicon(const CString& name, const CString& entry)
{
    CComboBox* lexicons = Combo(this, IDC_LEX_LEXICONS);
    if (lexicons->FindStringExact(-1, name) >= 0 || iLexCount >= kMaxLexicons)
        return;
    CString list;
    for (const CString& path : szLexPaths)
        list += path + u",";
    SSCE_SetUserLexFiles(list + entry);
    lexicons->SetCurSel(lexicons->AddString(name));
    szLexPaths.push_back(entry);
    ++iLexCount;
    OnLexSel();
}

void LexEditDlg::OnOpenLex()
{
    const CString filter = LoadResString(IDS_LEXICON_FILTER) + u"|*.tlx||";
    BFDlg dialog(TRUE, nullptr, u"", OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING, filter.GetString(), this);
    dialog.m_ofn.lpstrInitialDir = szLexDir.GetString();
    const CString title = LoadResString(IDS_LEXICON_FILE_TITLE);
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    CString path = dialog.GetPathName();
    path.Replace(u"\\", u"/");
    const CString name = path.Mid(path.ReverseFind(u'/') + 1);
    const bool inFolder = (LexiconFolderWithSlash(szLexDir) + name).CompareNoCase(path) == 0;
    AppendLexicon(name, inFolder ? name : path);
}

void LexEditDlg::OnNewLex()
{
    NewLexDlg dialog(this);
    dialog.iSession = iSession;
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    CString folder = dialog.szNewFolder;
    folder.Replace(u"\\", u"/");
    const CString path = folder + u"/" + dialog.szNewName;
    iLexId = SSCE_CreateLex(iSession, path, dialog.iNewLang);
    if (iLexId == SpellResult::FileExists)
        iLexId = SSCE_OpenLex(iSession, path, 0);
    const bool inFolder = LexiconFolderWithSlash(szLexDir).CompareNoCase(LexiconFolderWithSlash(folder)) == 0;
    AppendLexicon(dialog.szNewName, inFolder ? dialog.szNewName : path);
}

void LexEditDlg::OnRemoveLex()
{
    CComboBox* lexicons = Combo(this, IDC_LEX_LEXICONS);
    const int index = lexicons->GetCurSel();
    if (index >= 0 && index < iLexCount) {
        lexicons->DeleteString(static_cast<UINT>(index));
        szLexPaths.erase(szLexPaths.begin() + index);
        --iLexCount;
        CString list;
        for (const CString& path : szLexPaths) {
            if (!list.IsEmpty())
                list += u",";
            list += path;
        }
        SSCE_SetUserLexFiles(list);
    }
    lexicons->SetCurSel(0);
    OnLexSel();
}

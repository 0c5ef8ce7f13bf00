/*
 * Loads the spelling engine's current settings into the dialog's controls when it opens and writes
 * them back on OK. One table of check boxes and option bits drives both directions, so the two
 * cannot drift apart. The language combo box works through an index list: a row number leads to a
 * place in the language table, and the code found there names the lexicon files. Until OK runs,
 * the engine is only read.
 */
#include "ui/SpellOptDlg.h"

#include "platform/core/Resources.h"
#include "platform/spell/SpellEngine.h"
#include "platform/window/ComboBox.h"
#include "resources/dialogs/spelling.h"
#include "ui/ControlCaption.h"
#include "ui/SpellTables.h"

namespace {

struct OptionBox {
    UINT id;
    std::uint32_t bit;
};

// Each check box and the engine option it stands for, in the order OK
// hands them over.
constexpr OptionBox kOptionBoxes[] = {
    {IDC_SPELL_OPT_CAPITALS, SpellOption::IgnoreCapitals},   {IDC_SPELL_OPT_CASE, SpellOption::CaseMustMatch},
    {IDC_SPELL_OPT_FILENAMES, SpellOption::IgnoreFileNames}, {IDC_SPELL_OPT_MIXED, SpellOption::IgnoreMixedCase},
    {IDC_SPELL_OPT_ADDRESSES, SpellOption::IgnoreAddresses}, {IDC_SPELL_OPT_DIGITS, SpellOption::IgnoreDigits},
    {IDC_SPELL_OPT_DOUBLED, SpellOption::ReportDoubled},     {IDC_SPELL_OPT_HYPHENS, SpellOption::SplitHyphenated},
    {IDC_SPELL_OPT_SOUND, SpellOption::SuggestBySound},      {IDC_SPELL_OPT_TYPOS, SpellOption::SuggestByTypos},
    {IDC_SPELL_OPT_SPLIT, SpellOption::OfferSplitWords},
};

}  // namespace

BEGIN_MESSAGE_MAP(SpellOptDlg, BDlg)
    ON_BN_CLICKED(IDC_SPELL_HELP, OnHelp)
END_MESSAGE_MAP()

SpellOptDlg::SpellOptDlg(CWnd* parent) : BDlg(IDD_SPELL_OPTIONS, parent) {}

BOOL SpellOptDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDS_SPELL_OPTIONS_CAPTION));
    // Each button object is bound to its control before a caption is set or the window hidden
    // through it.
    btnOk.Bind(IDOK, this);
    btnCancel.Bind(IDCANCEL, this);
    btnHelp.Bind(IDC_SPELL_HELP, this);
    btnOk.SetWindowText(LoadResString(IDOK));
    btnCancel.SetWindowText(LoadResString(IDCANCEL));
    grpDepth.SubclassDlgItem(IDC_SPELL_OPT_DEPTH_GROUP, this);
    for (const OptionBox& box : kOptionBoxes)
        SetDlgItemText(box.id, ControlCaption(box.id));
    for (UINT id : {IDC_SPELL_OPT_AUTOCORRECT, IDC_SPELL_OPT_DEPTH_FEW, IDC_SPELL_OPT_DEPTH_SOME,
                    IDC_SPELL_OPT_DEPTH_MANY, IDC_SPELL_OPT_LANGUAGE_LABEL, IDC_SPELL_OPT_DEPTH_GROUP,
                    IDC_SPELL_HELP})
        SetDlgItemText(id, ControlCaption(id));
    if (SpellHelpHidden())
        btnHelp.ShowWindow(SW_HIDE);

    // The switches are read per session; automatic correction, suggestion depth and lexicon lists
    // are engine calls that take no session.
    const std::int16_t session = SSCE_GetSid();
    for (const OptionBox& box : kOptionBoxes)
        CheckDlgButton(box.id, SSCE_GetOption(session, box.bit) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SPELL_OPT_AUTOCORRECT, SSCE_GetAutoCorrect() > 0 ? BST_CHECKED : BST_UNCHECKED);
    // The engine holds a number but the dialog offers three steps, so the depth is sorted by the
    // cut-offs 35 and 75. A depth of 60 shows as the middle choice, and OK then stores 50 in its
    // place.
    const int depth = SSCE_GetMinSuggestDepth();
    const UINT radio = depth <= 35 ? IDC_SPELL_OPT_DEPTH_FEW : depth <= 75 ? IDC_SPELL_OPT_DEPTH_SOME
                                                                            : IDC_SPELL_OPT_DEPTH_MANY;
    // This clears every button in the id range but the chosen one, so the three depth ids must
    // stay consecutive.
    CheckRadioButton(IDC_SPELL_OPT_DEPTH_FEW, IDC_SPELL_OPT_DEPTH_MANY, radio);

    // The languages whose main lexicon is installed, in the order found.
    LanguageTable languages;
    languages.Load();
    szLangCodes = languages.codes;
    szLangNames = languages.names;
    iMainLexIdx.clear();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SPELL_OPT_LANGUAGE));
    // Row text and table index are added together, so row n belongs to iMainLexIdx[n] as long as
    // the combo box keeps insertion order. The code and name lists can differ in length, hence
    // both bounds.
    for (const CString& installed : SpellMainLanguages())
        for (std::size_t i = 0; i < szLangCodes.size() && i < szLangNames.size(); ++i)
            if (szLangCodes[i] == installed && iMainLexIdx.size() < 50) {
                combo->AddString(szLangNames[i]);
                iMainLexIdx.push_back(static_cast<int>(i));
            }
    // When the engine's language is not among the rows, nothing is selected here.
    const CString current = MainLexiconCode(SSCE_GetMainLexFiles());
    for (std::size_t entry = 0; entry < iMainLexIdx.size(); ++entry)
        if (szLangCodes[static_cast<std::size_t>(iMainLexIdx[entry])] == current)
            combo->SetCurSel(static_cast<int>(entry));
    return TRUE;
}

void SpellOptDlg::OnOK()
{
    const std::int16_t session = SSCE_GetSid();
    for (const OptionBox& box : kOptionBoxes)
        SSCE_SetOption(session, box.bit, IsDlgButtonChecked(box.id) == BST_CHECKED ? 1 : 0);
    SSCE_SetAutoCorrect(IsDlgButtonChecked(IDC_SPELL_OPT_AUTOCORRECT) == BST_CHECKED ? 1 : 0);
    // The largest depth is also the result when neither of the first two buttons is checked.
    SSCE_SetMinSuggestDepth(IsDlgButtonChecked(IDC_SPELL_OPT_DEPTH_FEW) == BST_CHECKED    ? 25
                            : IsDlgButtonChecked(IDC_SPELL_OPT_DEPTH_SOME) == BST_CHECKED ? 50
                                                                                         : 100);
    const int selected = static_cast<CComboBox*>(GetDlgItem(IDC_SPELL_OPT_LANGUAGE))->GetCurSel();
    // Without a selection GetCurSel gives -1, and the engine's main lexicons stay as they are.
    if (selected >= 0 && selected < static_cast<int>(iMainLexIdx.size())) {
        const CString& code = szLangCodes[static_cast<std::size_t>(iMainLexIdx[static_cast<std::size_t>(selected)])];
        CString list;
        // Code "en" gives "ssceen.tlx,ssceen2.clx", from which MainLexiconCode reads "en" again
        // when the dialog next opens.
        list.Format(u"ssce%s.tlx,ssce%s2.clx", code.GetString(), code.GetString());
        SSCE_SetMainLexFiles(list);
    }
    BDlg::OnOK();
}

void SpellOptDlg::OnHelp() { OpenSpellHelp(); }

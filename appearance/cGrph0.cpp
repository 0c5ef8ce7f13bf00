/*
 * Runs the dialog page where the author picks a graphics set, the way chapters are numbered and a
 * few background and navigation options. Control states come from the course's cGraphSet, its
 * class head and its last-run record; handlers write to these at once, while four tick boxes wait
 * for StoreOptions. The set operations share one order: change the set, call Stored, reload the
 * controls, redraw. Numbering by pictures and numbering by text exclude each other, so turning one
 * on clears the other in the data and in the boxes. The state kept at the start lets the tick-box
 * changes be taken back.
 */
#include "appearance/cGrph0.h"

#include "appearance/GraphSetDlg.h"
#include "appearance/GraphicsSets.h"
#include "document/CTovrin1Doc.h"
#include "document/GraphicsSetList.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/window/ComboBox.h"
#include "resources/dialogs/graphics.h"
#include "ui/ControlCaption.h"
#include "ui/PictureImport.h"
#include "ui/grphvw.h"

#include <algorithm>

namespace {

// The longest path text the numbered-pictures button shows. ShortPath's three dots and 18
// characters add up to this 21, so the numbers have to change together.
constexpr int kShownPathLength = 21;

GraphicsPage::Description PageOne()
{
    GraphicsPage::Description d;
    d.templateId = IDD_GRAPH_PAGE1;
    // Slot numbers are also indexes into the set's iFrom and offsets from IDC_GRAPH_SLOT_BUTTON,
    // as OnNoMainBkg does with slot 23.
    d.slots = {0, 1, 2, 3, 23, 24, 25, 27, 38, 39, 40, 41, 56};
    d.captioned = {IDC_GRAPH_RESET, IDC_GRAPH_BUTTONS_FRAME, IDC_GRAPH_OWN_LABEL, IDC_GRAPH_NORMAL_LABEL,
                   IDC_GRAPH_HIGHLIGHT_LABEL, IDC_GRAPH_SET_LABEL, IDC_GRAPH_TEXT_NUMBERS, IDC_GRAPH_NUMBERED,
                   14870, 14872, 14910, 14897, 14894, 14895, IDC_GRAPH_PAGE_FRAME, 14909, 14908,
                   IDC_GRAPH_SET_FRAME, IDC_GRAPH_CHOOSE_SET, IDC_GRAPH_COPY_SET, IDC_GRAPH_RESET_SET,
                   IDC_GRAPH_NUMBERS_FRAME, IDC_GRAPH_NO_MAIN_BKG, 14893, IDC_GRAPH_IN_PAGES, IDC_GRAPH_IN_SHEET,
                   IDC_GRAPH_NUMBERED_FILES, 14926, IDC_GRAPH_NO_LOWER_NAV, IDC_GRAPH_PAGE_COLOUR_LABEL,
                   IDC_GRAPH_SAVE_DEFAULTS};
    d.tips = {{IDC_GRAPH_CHOOSE_SET, 16077}, {IDC_GRAPH_COPY_SET, 16076}, {IDC_GRAPH_RESET_SET, 16078},
              {IDC_GRAPH_SET, 16080},        {IDC_GRAPH_SET_LABEL, 16080}, {IDC_GRAPH_RESET, 16079},
              {IDC_GRAPH_TEXT_NUMBERS, 16081}, {IDC_GRAPH_NUMBERED, 16082}, {14870, 17309},
              {14872, 17310},                {14910, 17311},             {14897, 17312},
              {14894, 17313},                {14895, 17314},             {14909, 17298},
              {14908, 17289},                {IDC_GRAPH_NO_MAIN_BKG, 17297}, {IDC_GRAPH_PAGE_COLOUR, 17301},
              {14893, 17315},                {IDC_GRAPH_IN_PAGES, 17287}, {IDC_GRAPH_IN_SHEET, 17286},
              {14926, 17350},                {IDC_GRAPH_SAVE_DEFAULTS, 24302}};
    d.buttons = {IDC_GRAPH_RESET, IDC_GRAPH_NUMBERED_FILES, IDC_GRAPH_SAVE_DEFAULTS, IDC_GRAPH_CHOOSE_SET,
                 IDC_GRAPH_COPY_SET, IDC_GRAPH_RESET_SET};
    d.frames = {IDC_GRAPH_BUTTONS_FRAME, IDC_GRAPH_PAGE_FRAME, IDC_GRAPH_SET_FRAME, IDC_GRAPH_NUMBERS_FRAME};
    d.swatches = {IDC_GRAPH_PAGE_COLOUR};
    return d;
}

// The text a path is shown as on the numbered-pictures button.
CString ShortPath(const CString& path)
{
    if (path.IsEmpty())
        return LoadResString(IDC_GRAPH_NUMBERED_FILES);
    // The end of the path is kept because it holds the file name. A path of 20 characters passes
    // whole; one of 30 becomes the dots and its last 18.
    if (path.GetLength() >= kShownPathLength)
        return u"..." + path.Right(18);
    return path;
}

// The extension from the last '.' of a text's last component; empty
// without one.
CString ExtensionOf(const CString& text)
{
    // Cutting at the last slash first keeps a dot in a folder name from counting: "a.b/1" gives an
    // empty text, "a.b/1.gif" gives ".gif". Backslashes are not split on, so OnChooseNumbered
    // turns them into slashes beforehand.
    CString name = text;
    name.Trim();
    name = name.Mid(name.ReverseFind(u'/') + 1);
    const int dot = name.ReverseFind(u'.');
    return dot >= 0 ? name.Mid(dot) : CString();
}

// Lists the file names of a numbered series: for ".gif" that is "1.gif" up to kNumberedPictures,
// then "lcap.gif". An empty extension, or one IsPlainPictureName turns down, gives an empty list,
// and the loops that delete or copy by it then do nothing.
std::vector<CString> NumberedNames(const CString& extension)
{
    std::vector<CString> names;
    if (extension.IsEmpty() || !IsPlainPictureName(u"1" + extension))
        return names;
    for (int i = 1; i <= kNumberedPictures; ++i) {
        CString name;
        name.Format(u"%ld%s", i, extension);
        names.push_back(name);
    }
    names.push_back(u"lcap" + extension);
    return names;
}

// The element types that end OnTextNumbering's walk when it looks for the place of a new last-run
// record.
bool SetsInFront(int type)
{
    return type == GRAPHSET || type == REGINFO || type == AUTHOR || type == CHAPHEAD || type == PAGEHEAD ||
           type == TESTINFO || type == TESTINFO2 || type == CERTIF || type == USRLIST || type == TXTLIST;
}

} // namespace

BEGIN_MESSAGE_MAP(cGrph0, GraphicsPage)
    ON_CBN_SELCHANGE(IDC_GRAPH_SET, OnSetChange)
    ON_BN_CLICKED(IDC_GRAPH_CHOOSE_SET, OnChooseSet)
    ON_BN_CLICKED(IDC_GRAPH_COPY_SET, OnCopySet)
    ON_BN_CLICKED(IDC_GRAPH_RESET_SET, OnResetSet)
    ON_BN_CLICKED(IDC_GRAPH_NUMBERED, OnNumberedImages)
    ON_BN_CLICKED(IDC_GRAPH_NUMBERED_FILES, OnChooseNumbered)
    ON_BN_CLICKED(IDC_GRAPH_TEXT_NUMBERS, OnTextNumbering)
    ON_BN_CLICKED(IDC_GRAPH_NO_MAIN_BKG, OnNoMainBkg)
    ON_BN_CLICKED(IDC_GRAPH_SAVE_DEFAULTS, OnSetDefaults)
END_MESSAGE_MAP()

cGrph0::cGrph0() : GraphicsPage(PageOne()) {}

BOOL cGrph0::OnInitDialog()
{
    ListSets();
    GraphicsPage::OnInitDialog();
    // LoadControls does not touch this box, so its stored state is shown here.
    Check(IDC_GRAPH_NO_LOWER_NAV, Head().iNoBottomNav == 1);
    return TRUE;
}

// Fills szSetNames and the combo in the same order, because SelectedSet and SelectSet use a combo
// index as an index into the vector. The limit kMaxSets counts the standard entry too.
void cGrph0::ListSets()
{
    szSetNames = {LoadResString(IDS_STANDARD_SET)};
    for (const CString& name : GraphicsSetNames(pDoc->szProgDir)) {
        if (static_cast<int>(szSetNames.size()) >= GraphSetDlg::kMaxSets)
            break;
        szSetNames.push_back(name);
    }
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPH_SET));
    combo->ResetContent();
    for (const CString& name : szSetNames)
        combo->AddString(name);
    const CString chosen = Set().szSetName;
    // The search starts after entry 0, so a set name that equals the standard entry's caption does
    // not select it. An empty stored name means the standard set and selects 0.
    const auto found = std::find_if(szSetNames.begin() + 1, szSetNames.end(),
                                    [&chosen](const CString& name) { return name.CompareNoCase(chosen) == 0; });
    if (chosen.IsEmpty() || found != szSetNames.end()) {
        combo->SetCurSel(chosen.IsEmpty() ? 0 : static_cast<int>(found - szSetNames.begin()));
        return;
    }
    // A stored set that is not in the list is reported by name. The combo falls back to entry 0,
    // but the name in the course's set is left as it is.
    CString text;
    text.Format(LoadResString(IDS_SET_MISSING), chosen, szSetNames.front());
    AfxMessageBox(text, MB_OKCANCEL | MB_ICONWARNING);
    combo->SetCurSel(0);
}

CString cGrph0::SelectedSet() const
{
    const int selected = static_cast<const CComboBox*>(GetDlgItem(IDC_GRAPH_SET))->GetCurSel();
    // Index 0 is the standard set and -1 means no selection; both come out as the empty name.
    if (selected < 1 || selected >= static_cast<int>(szSetNames.size()))
        return CString();
    return szSetNames[static_cast<std::size_t>(selected)];
}

void cGrph0::SelectSet(const CString& name)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_GRAPH_SET));
    for (std::size_t i = 1; i < szSetNames.size(); ++i)
        if (szSetNames[i].CompareNoCase(name) == 0) {
            combo->SetCurSel(static_cast<int>(i));
            return;
        }
    // A name not yet listed is added to the vector and the combo together. When the list is full
    // the selection stays where it was.
    if (static_cast<int>(szSetNames.size()) < GraphSetDlg::kMaxSets) {
        szSetNames.push_back(name);
        combo->SetCurSel(combo->AddString(name));
    }
}

void cGrph0::ShowNumberedCaption()
{
    SetDlgItemText(IDC_GRAPH_NUMBERED_FILES, ShortPath(Set().szNumbers));
}

void cGrph0::LoadControls()
{
    const cGraphSet& set = Set();
    SetDlgItemText(IDC_GRAPH_NUMBERED, ControlCaption(IDC_GRAPH_NUMBERED));
    ShowNumberedCaption();
    // Both 1 and 3 show as numbered pictures, though the handlers below store just 1 or 0.
    const bool numbered = set.iNumbersFrom == 1 || set.iNumbersFrom == 3;
    Enable(IDC_GRAPH_NUMBERED_FILES, numbered);
    Check(IDC_GRAPH_NUMBERED, numbered);
    if (pDoc->p_lastGen)
        Check(IDC_GRAPH_TEXT_NUMBERS, pDoc->p_lastGen->iTextNumbers == 1);
    ShowSlotCaptions();
    ShowSlotStates();
    // Bit 0 is the reverse of its box, bit 1 follows its box. Pages alone is stored as 0, neither
    // as 1, both as 2 and the sheet alone as 3; StoreOptions builds the same numbers.
    Check(IDC_GRAPH_IN_PAGES, (set.iOpt[1] & 1) == 0);
    Check(IDC_GRAPH_IN_SHEET, (set.iOpt[1] & 2) != 0);
    Check(IDC_GRAPH_NO_MAIN_BKG, set.iOpt[0] == 1);
    // Comes last because it reads the box set just above and then decides on the button of slot
    // 23, after ShowSlotStates has run.
    OnNoMainBkg();
}

BOOL cGrph0::StoreOptions()
{
    cGraphSet& set = Set();
    ShowSlotCaptions();
    const int inPlaces = (Ticked(IDC_GRAPH_IN_PAGES) ? 0 : 1) + (Ticked(IDC_GRAPH_IN_SHEET) ? 2 : 0);
    const int noPicture = Ticked(IDC_GRAPH_NO_MAIN_BKG) ? 1 : 0;
    const int noLowerNav = Ticked(IDC_GRAPH_NO_LOWER_NAV) ? 1 : 0;
    cRegInfo* reg = pDoc->p_regInfo;
    // Comparing first means that a page left unchanged reports no store. A registration title
    // colour that differs from the document's counts as a change too, even if no box was touched.
    const bool changed = set.iOpt[1] != inPlaces || set.iOpt[0] != noPicture || Head().iNoBottomNav != noLowerNav ||
                         (reg && reg->clrRegTitle != pDoc->clrTitle);
    if (!changed)
        return TRUE;
    if (reg)
        reg->clrRegTitle = pDoc->clrTitle;
    set.iOpt[1] = inPlaces;
    set.iOpt[0] = noPicture;
    Head().iNoBottomNav = noLowerNav;
    CheckBoxStored();
    return TRUE;
}

COLORREF* cGrph0::ColourOf(UINT id)
{
    return id == IDC_GRAPH_PAGE_COLOUR ? &Set().clrBack : nullptr;
}

void cGrph0::OnNoMainBkg()
{
    const bool off = Ticked(IDC_GRAPH_NO_MAIN_BKG);
    Enable(14893, !off);
    // The button of slot 23 needs two things: a background picture is wanted, and the slot's
    // picture comes from the author.
    Enable(IDC_GRAPH_SLOT_BUTTON + 23, !off && Set().iFrom[23] == cGraphSet::FROM_AUTHOR);
}

void cGrph0::SlotChanged(int slot, bool ticked)
{
    // Unticking a slot applies the whole selected set again. That path ends in LoadControls, which
    // already calls OnNoMainBkg; a ticked slot 23 needs the call below.
    if (!ticked)
        OnSetChange();
    if (slot == 23)
        OnNoMainBkg();
}

// LoadControls reads its states from the set, so it has to follow the change; OnCopySet and
// OnResetSet keep the same order.
void cGrph0::OnSetChange()
{
    ApplyGraphicsSet(Set(), GraphicsFolders::Of(*pDoc), SelectedSet());
    Stored();
    LoadControls();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void cGrph0::OnCopySet()
{
    CopyGraphicsSetIn(Set(), GraphicsFolders::Of(*pDoc), SelectedSet());
    Stored();
    LoadControls();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void cGrph0::OnResetSet()
{
    if (AfxMessageBox(LoadResString(IDS_RESET_SET_ASK), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    ResetAllSlots(Set(), GraphicsFolders::Of(*pDoc), SelectedSet());
    Stored();
    LoadControls();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void cGrph0::OnChooseSet()
{
    // The boxes are stored before the dialog opens, since LoadControls after OK would otherwise
    // replace fresh ticks with the old stored options.
    StoreOptions();
    GraphSetDlg dialog;
    dialog.szSets = szSetNames;
    dialog.nSets = static_cast<int>(szSetNames.size());
    dialog.pDoc = pDoc;
    if (dialog.DoModal() != IDOK)
        return;
    SelectSet(dialog.szSaved);
    cGraphSet& set = Set();
    // The name is taken back from the combo, so the course holds the spelling of the list entry.
    // With iKeepOwn at 0 the slots are reset to that set as well.
    set.szSetName = SelectedSet();
    if (dialog.iKeepOwn == 0)
        ResetAllSlots(set, GraphicsFolders::Of(*pDoc), set.szSetName);
    Stored();
    LoadControls();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void cGrph0::OnNumberedImages()
{
    cGraphSet& set = Set();
    if (Ticked(IDC_GRAPH_NUMBERED)) {
        set.iNumbersFrom = 1;
        Enable(IDC_GRAPH_NUMBERED_FILES, true);
        // The text-numbering box and its record are cleared together. Unticking the picture box
        // leaves text numbering alone.
        Check(IDC_GRAPH_TEXT_NUMBERS, false);
        if (pDoc->p_lastGen)
            pDoc->p_lastGen->iTextNumbers = 0;
    } else {
        set.iNumbersFrom = 0;
        Enable(IDC_GRAPH_NUMBERED_FILES, false);
    }
    CheckBoxStored();
}

void cGrph0::OnChooseNumbered()
{
    cGraphSet& set = Set();
    const CString filter = LoadResString(IDS_GRAPH_PICTURES) + u"|1.*|" + LoadResString(IDS_GRAPH_ALL_FILES) + u"|*.*||";
    grphvw dialog(TRUE, nullptr, u"1.*", OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOVALIDATE, filter, this);
    CString start = NumberedPicturesFolder(set, pDoc->szProgDir);
    // The last character of the folder is its separator and is cut off for the dialog. An empty
    // folder means starting in the program's images.
    start = start.IsEmpty() ? pDoc->szProgDir + u"images" : start.Left(start.GetLength() - 1);
    // The dialog structure holds bare pointers into start and title, so both strings have to live
    // until DoModal returns.
    const CString title = LoadResString(IDC_GRAPH_NUMBERED);
    dialog.m_ofn.lpstrInitialDir = start.GetString();
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    path.Trim();
    path.Replace(u'\\', u'/');
    const CString added = ExtensionOf(path);
    const CString old = ExtensionOf(set.szNumbers);
    // The question is asked just when another path replaces an earlier one. On Yes the old series
    // is deleted before the new one is copied: going from "C:/a/1.gif" to "C:/b/1.gif" both use
    // "1.gif", and deleting afterwards would take the new copies.
    if (!set.szNumbers.IsEmpty() && path.CompareNoCase(set.szNumbers) != 0) {
        CString question;
        question.Format(LoadResString(IDS_GRAPH_DELETE_NUMBERED), u"1" + added, u"1" + old);
        if (AfxMessageBox(question, MB_YESNO) == IDYES)
            for (const CString& name : NumberedNames(old))
                DeleteFileBeneath(pDoc->szTempDir, u"images/" + name);
    }
    set.szNumbers = path;
    const CString folder = path.Left(path.ReverseFind(u'/') + 1);
    // Pictures in the program's own images folder are not copied, nor is anything when the path
    // has no slash. Of the possible names, those found in the folder are copied, so a series may
    // have gaps.
    if (!folder.IsEmpty() && folder.CompareNoCase(pDoc->szProgDir + u"images/") != 0) {
        CreateFolderBeneath(pDoc->szTempDir, u"images");
        for (const CString& name : NumberedNames(added))
            if (PathExists(folder + name))
                CopyPictureInto(folder + name, pDoc->szTempDir + u"images/", name);
    }
    ShowNumberedCaption();
    Stored();
}

void cGrph0::OnTextNumbering()
{
    if (!Ticked(IDC_GRAPH_TEXT_NUMBERS)) {
        // Unticking makes no record: without one there is nothing to turn off and nothing to
        // report.
        if (pDoc->p_lastGen) {
            pDoc->p_lastGen->iTextNumbers = 0;
            CheckBoxStored();
        }
        return;
    }
    if (!pDoc->p_lastGen) {
        // A new last run names no folder: the output-folder dialog decides.
        POSITION before = nullptr;
        // GetNext moves pos on, so the current position is saved first; before ends as the last
        // element passed ahead of the stop.
        for (POSITION pos = pDoc->lstElem.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            if (SetsInFront(static_cast<cElem*>(pDoc->lstElem.GetNext(pos))->iType))
                break;
            before = at;
        }
        auto* last = new cLastGen;
        pDoc->lstElem.InsertAfter(before, last);
        pDoc->p_lastGen = last;
    }
    pDoc->p_lastGen->iTextNumbers = 1;
    Set().iNumbersFrom = 0;
    Enable(IDC_GRAPH_NUMBERED_FILES, false);
    Check(IDC_GRAPH_NUMBERED, false);
    CheckBoxStored();
}

void cGrph0::KeepCheckBoxState()
{
    // Whether a last-run record existed is kept apart from its value, because OnTextNumbering may
    // create one that a restore has to remove.
    m_atStart.numbersFrom = Set().iNumbersFrom;
    m_atStart.hadLastGen = pDoc->p_lastGen != nullptr;
    m_atStart.textNumbers = pDoc->p_lastGen ? pDoc->p_lastGen->iTextNumbers : 0;
    m_atStart.options = Set().iOpt;
    m_atStart.noBottomNav = Head().iNoBottomNav;
}

void cGrph0::RestoreCheckBoxState()
{
    Set().iNumbersFrom = m_atStart.numbersFrom;
    Set().iOpt = m_atStart.options;
    Head().iNoBottomNav = m_atStart.noBottomNav;
    // A record that was there at the start gets its old value back. One made since then is removed
    // below.
    if (m_atStart.hadLastGen || !pDoc->p_lastGen) {
        if (pDoc->p_lastGen)
            pDoc->p_lastGen->iTextNumbers = m_atStart.textNumbers;
        return;
    }
    // The record of the last run the text numbering made goes again.
    if (POSITION at = pDoc->lstElem.Find(pDoc->p_lastGen))
        pDoc->lstElem.RemoveAt(at);
    // The list entry goes first and the pointer is cleared after, so neither is left pointing at
    // the deleted record.
    delete pDoc->p_lastGen;
    pDoc->p_lastGen = nullptr;
}

void cGrph0::OnSetDefaults()
{
    WriteLayoutDefaults(Head());
}

void cGrph0::AfterReset()
{
    // LoadControls sets neither this box nor the combo's selection, so both are put back here.
    Check(IDC_GRAPH_NO_LOWER_NAV, false);
    static_cast<CComboBox*>(GetDlgItem(IDC_GRAPH_SET))->SetCurSel(0);
    GraphicsPage::AfterReset();
}

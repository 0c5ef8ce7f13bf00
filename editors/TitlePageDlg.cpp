/*
 * Shows the course title page in a window and passes its fields to a TitlePageCtl, which compares
 * and stores them. CollectFields fills the controller from the controls, ctl.StoreTitlePage writes
 * to the course, and ShowOptions and ShowLogos bring the controls up to date. The title is stored
 * each time its field loses the focus, so Esc has to put the opening title back, while the closing
 * paths through End store everything. Two lists open other settings and editors. The flag m_ended
 * stops late messages from storing or ending twice.
 */
#include "editors/TitlePageDlg.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "document/MediaRun.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "editors/GlossTreeDlg.h"
#include "editors/PageDlg.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/backmatter.h"
#include "ui/ControlCaption.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/ScrollRequest.h"
#include "ui/SpellDlg.h"
#include "ui/TextLimits.h"
#include "ui/TypingCaret.h"

#include <algorithm>

namespace {

constexpr int kTitlePageMinWidth = 1000;
constexpr int kMinHeight = 500;
constexpr ScrollSteps kSidewaysSteps{40, 200, true};

// Takes out the mnemonic sign, which a list would show as a plain character, and adds dots:
// "&Fonts" becomes "Fonts...".
CString HubText(UINT id)
{
    CString text = ControlCaption(id);
    text.Remove(u'&');
    return text + u"...";
}

} // namespace

BEGIN_MESSAGE_MAP(TitlePageDlg, BaseDlg)
    ON_COMMAND(IDC_TITLE_LOGO1, OnLogo1)
    ON_COMMAND(IDC_TITLE_LOGO2, OnLogo2)
    ON_CBN_SELCHANGE(IDC_TITLE_SETTINGS, OnSettingsList)
    ON_CBN_SELCHANGE(IDC_TITLE_EDITORS, OnEditorsList)
    ON_COMMAND(IDC_TITLE_MAIN_PAGE, OnOptionA)
    ON_COMMAND(IDC_TITLE_TITLE_BLOCK, OnOptionB)
    ON_EN_KILLFOCUS(IDC_TITLE_EDIT, OnTitleKillFocus)
    ON_COMMAND(IDC_TITLE_DONE, OnDone)
    ON_COMMAND(IDC_TITLE_SPELL, OnSpellCheck)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

TitlePageDlg::TitlePageDlg(CTovrin1Doc& doc)
    : BaseDlg(IDD_TITLE_PAGE, nullptr), ctl(doc), m_unchangedAtOpen(!doc.IsModified())
{
    // The initializer has already noted whether the course was unchanged. That must happen before
    // ctl.Open, which may add a course head and mark the course.
    p_doc = &doc;
    iNoDelete = 1;
    iNoPageHead = 1;
}

TitlePageDlg::~TitlePageDlg() = default;

BOOL TitlePageDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    CTovrin1Doc& doc = *p_doc;
    // Sets p_head and the fields that the controls below are filled from.
    ctl.Open();
    // Kept for Esc, because after a focus loss the course head no longer holds the title the
    // window opened with.
    m_openedTitle = ctl.p_head->szTitle;
    m_tips.Create(this);
    m_tips.SetMaxTipWidth(250);
    SetWindowText(ControlCaption(IDS_TITLE_CAPTION));
    for (UINT id : {IDC_TITLE_SETTINGS_LABEL, IDC_TITLE_EDITORS_LABEL, IDC_TITLE_CONTENT_ON, IDC_TITLE_MAIN_PAGE,
                    IDC_TITLE_TITLE_BLOCK, IDC_TITLE_LOGO_LABEL})
        if (CWnd* control = GetDlgItem(static_cast<int>(id)))
            control->SetWindowText(ControlCaption(id));
    // The caption has an id of its own because the box's control id names its tip text further
    // down.
    if (CWnd* instr = GetDlgItem(IDC_TITLE_INSTR_PAGE))
        instr->SetWindowText(ControlCaption(IDS_TITLE_INSTR_PAGE));
    // Both buttons stay in the dialog but hidden; their commands remain mapped to OnSpellCheck and
    // OnDone.
    for (auto [id, text] : {std::pair<UINT, UINT>{IDC_TITLE_SPELL, IDS_BACK_SPELL}, {IDC_TITLE_DONE, IDC_TITLE_DONE}}) {
        if (CWnd* button = GetDlgItem(static_cast<int>(id))) {
            button->SetWindowText(ControlCaption(text));
            button->ShowWindow(SW_HIDE);
        }
    }
    // The list objects must be attached before FillHubs fills them.
    settingsList.SubclassDlgItem(IDC_TITLE_SETTINGS, this);
    editorsList.SubclassDlgItem(IDC_TITLE_EDITORS, this);
    FillHubs();
    ShowOptions();
    logo1Btn.SubclassDlgItem(IDC_TITLE_LOGO1, this);
    logo2Btn.SubclassDlgItem(IDC_TITLE_LOGO2, this);
    logo1Btn.pDoc = &doc;
    logo2Btn.pDoc = &doc;
    ShowLogos();

    CFont* font = GetFont();
    const struct {
        UINT text;
        CRect place;
    } labels[] = {{IDS_TITLE_LABEL, CRect(5, 5, 260, 38)},
                  {IDS_TITLE_OWNER_LABEL, CRect(5, 40, 260, 65)},
                  {IDS_TITLE_COURSE_NAME_LABEL, CRect(5, 70, 260, 95)},
                  {IDS_TITLE_TEXT_LABEL, CRect(5, 105, 700, 125)}};
    // Labels and table rows are matched by index and the loop runs over m_labels, so the table
    // needs a row for each label.
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i].Create(ControlCaption(labels[i].text), WS_CHILD | WS_VISIBLE, labels[i].place, this, labels[i].text);
        m_labels[i].SetFont(font);
    }
    // The title is handled as plain window text, while the three edits below are filled with
    // SetHTML and read with GetHTML.
    titleEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, CRect(265, 10, 690, 35), this,
                     IDC_TITLE_EDIT);
    titleEdit.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    titleEdit.SetFont(font);
    titleEdit.LimitText(kLineLimit);
    titleEdit.SetWindowText(ctl.szTitle);
    const struct {
        Cedit2& edit;
        UINT id;
        CRect place;
        DWORD style;
        const CString& text;
    } edits[] = {{ownerEdit, IDC_TITLE_OWNER, CRect(265, 40, 690, 65), ES_AUTOHSCROLL, ctl.szOwner},
                 {nameEdit, IDC_TITLE_COURSE_NAME, CRect(265, 70, 690, 95), ES_MULTILINE | ES_WANTRETURN,
                  ctl.szCourseName},
                 {textEdit, IDC_TITLE_TEXT, CRect(10, 130, 855, 450),
                  ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL, ctl.szText}};
    for (const auto& e : edits) {
        e.edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | e.style, e.place, this, e.id);
        e.edit.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e.edit.SetFont(font);
        e.edit.Setup(&doc, 1);
        e.edit.LimitText(e.id == IDC_TITLE_TEXT ? kTextLimit : kLineLimit);
        e.edit.SetHTML(e.text);
        e.edit.SaveHomeRect();
    }
    // The two lists reach down to 690, across the check boxes, because the height given to a combo
    // box includes its dropped-down part.
    const struct {
        UINT id;
        CRect place;
    } places[] = {{IDC_TITLE_LOGO_LABEL, CRect(705, 5, 900, 23)},  {IDC_TITLE_LOGO2, CRect(705, 25, 785, 105)},
                  {IDC_TITLE_LOGO1, CRect(815, 25, 895, 105)},      {IDC_TITLE_SETTINGS_LABEL, CRect(10, 455, 200, 475)},
                  {IDC_TITLE_EDITORS_LABEL, CRect(310, 455, 500, 475)}, {IDC_TITLE_SETTINGS, CRect(15, 480, 220, 690)},
                  {IDC_TITLE_EDITORS, CRect(315, 480, 520, 690)},   {IDC_TITLE_MAIN_PAGE, CRect(10, 510, 675, 530)},
                  {IDC_TITLE_TITLE_BLOCK, CRect(10, 535, 675, 555)}, {IDC_TITLE_CONTENT_ON, CRect(10, 560, 675, 585)},
                  {IDC_TITLE_INSTR_PAGE, CRect(10, 590, 675, 620)}};
    for (const auto& p : places)
        if (CWnd* control = GetDlgItem(static_cast<int>(p.id)))
            control->MoveWindow(p.place);
    const struct {
        UINT id;
        UINT tip;
    } tips[] = {{IDC_TITLE_SETTINGS, IDS_TITLE_SETTINGS_TIP},    {IDC_TITLE_SETTINGS_LABEL, IDS_TITLE_SETTINGS_TIP},
                {IDC_TITLE_EDITORS, IDS_TITLE_EDITORS_TIP},      {IDC_TITLE_EDITORS_LABEL, IDS_TITLE_EDITORS_TIP},
                {IDC_TITLE_MAIN_PAGE, IDS_TITLE_MAIN_PAGE_TIP},  {IDC_TITLE_TITLE_BLOCK, IDS_TITLE_TITLE_BLOCK_TIP},
                {IDC_TITLE_CONTENT_ON, IDS_TITLE_CONTENT_TIP},   {IDC_TITLE_INSTR_PAGE, IDC_TITLE_INSTR_PAGE}};
    for (const auto& t : tips)
        if (CWnd* control = GetDlgItem(static_cast<int>(t.id)))
            m_tips.AddTool(control, ControlCaption(t.tip));
    CRect client;
    GetClientRect(&client);
    LayoutControls();
    m_tips.Activate(TRUE);
    // The client height is the one read before LayoutControls. A height of 600 gives a window 620
    // high, one of 400 gives the minimum of 500.
    SetWindowPos(nullptr, 0, 0, std::max(kTitlePageMinWidth, 710), std::max(kMinHeight, static_cast<int>(client.Height()) + 20),
                 SWP_NOMOVE | SWP_NOZORDER);
    // Then as tall as its content, down to the last check box, where the
    // screen has room below the window's top: the template's height left
    // that box under the sideways scroll bar.
    if (const int missing = GetScrollExtent(); missing > 0) {
        CRect window;
        GetWindowRect(&window);
        const int room = GetSystemMetrics(SM_CYSCREEN) - static_cast<int>(window.top) - 10;
        // Grows by what is missing but no further than the room on the screen. A window 620 high
        // at top 100 on a screen of 768, with 80 missing, has room for 658 and gets that instead
        // of 700. The call below does not make it smaller than it was.
        const int height = std::min(static_cast<int>(window.Height()) + missing, std::max(room, kMinHeight));
        SetWindowPos(nullptr, 0, 0, static_cast<int>(window.Width()), std::max(height, static_cast<int>(window.Height())),
                     SWP_NOMOVE | SWP_NOZORDER);
    }
    // Read again because the window has been resized, and the scroll ranges depend on the new
    // size. Sideways, a client width of 990 gives a range of 0 to 690.
    GetClientRect(&client);
    SetScrollRange(SB_VERT, 0, std::max(0, GetScrollExtent()));
    SetScrollRange(SB_HORZ, 0, std::max(0, static_cast<int>(client.Width()) - 300));
    titleEdit.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
    // focus to its own first choice.
    return FALSE;
}

BOOL TitlePageDlg::PreTranslateMessage(MSG* msg)
{
    // The tips see mouse messages of the controls just through this call, so it comes before the
    // base class can consume them.
    m_tips.RelayEvent(msg);
    return BaseDlg::PreTranslateMessage(msg);
}

// Offers an entry when its launcher is present. List and hub are filled in the same order, since
// the handlers use the list index as the hub index. The stored functions refer to the document and
// to this window, so both must outlive them.
void TitlePageDlg::FillHubs()
{
    CTovrin1Doc& doc = *p_doc;
    const DocLaunchers& launchers = GetDocLaunchers();
    settingsHub.clear();
    editorsHub.clear();
    const auto offer = [](std::vector<HubEntry>& hub, bool present, UINT text, std::function<void()> run) {
        if (present)
            hub.push_back({text, std::move(run)});
    };
    offer(settingsHub, static_cast<bool>(launchers.masterCourse), IDS_HUB_MASTER, [&doc] { doc.OnApplyMaster(); });
    // The window is redrawn once the graphics sheet returns.
    offer(settingsHub, static_cast<bool>(launchers.graphicsSheet), IDS_HUB_GRAPHICS, [this, &doc] {
        doc.OnGraphProps();
        Invalidate();
    });
    // The course texts hold the same options as the check boxes. They are stored before the call
    // and read again after it; otherwise the boxes would show old values, and the next store would
    // write those back.
    offer(settingsHub, static_cast<bool>(launchers.courseTexts), IDS_HUB_COURSE_TEXTS, [this, &doc] {
        StoreTitlePage();
        doc.OnCourseTexts();
        ctl.ReadOptions();
        ShowOptions();
    });
    offer(settingsHub, static_cast<bool>(launchers.fonts), IDS_HUB_FONTS, [&doc] { doc.OnFonts(); });
    offer(settingsHub, static_cast<bool>(launchers.classOptions), IDS_HUB_CLASS_OPTIONS, [&doc] { doc.OnClassOptions(); });
    offer(settingsHub, static_cast<bool>(launchers.styleSheet), IDS_HUB_STYLE_SHEET, [&doc] { doc.OnStyleSheet(); });
    offer(editorsHub, static_cast<bool>(launchers.faqEditor), IDS_HUB_FAQ, [&doc] { doc.OnFaq(); });
    offer(editorsHub, static_cast<bool>(launchers.glossTreeEditor), IDS_HUB_GLOSS_TREE, [&doc] { doc.OnGlossTree(); });
    offer(editorsHub, static_cast<bool>(launchers.contactEditor), IDS_HUB_CONTACTS, [&doc] { doc.OnContacts(); });
    const struct {
        CComboBox& list;
        const std::vector<HubEntry>& hub;
        UINT title;
    } lists[] = {{settingsList, settingsHub, IDC_TITLE_SETTINGS_LABEL}, {editorsList, editorsHub, IDC_TITLE_EDITORS_LABEL}};
    for (const auto& l : lists) {
        l.list.ResetContent();
        for (const HubEntry& entry : l.hub)
            l.list.AddString(HubText(entry.text));
        // A list without entries is disabled.
        l.list.EnableWindow(l.hub.empty() ? FALSE : TRUE);
        l.list.SetWindowText(ControlCaption(l.title));
    }
}

void TitlePageDlg::OnSettingsList()
{
    // The index is read before the selection is cleared. Clearing it lets the author choose the
    // same entry twice in a row, and the range check drops the -1 of an empty selection.
    const int index = settingsList.GetCurSel();
    settingsList.SetCurSel(-1);
    if (index >= 0 && index < static_cast<int>(settingsHub.size())) {
        // Set before the entry runs: from then on KeepUnchanged leaves the document's flag alone,
        // as the opened editor may have changed the course.
        m_hubUsed = true;
        settingsHub[static_cast<std::size_t>(index)].run();
    }
}

// Works like OnSettingsList, with the editors' entries.
void TitlePageDlg::OnEditorsList()
{
    const int index = editorsList.GetCurSel();
    editorsList.SetCurSel(-1);
    if (index >= 0 && index < static_cast<int>(editorsHub.size())) {
        m_hubUsed = true;
        editorsHub[static_cast<std::size_t>(index)].run();
    }
}

// Shows what the controller holds, so boxes the author has changed must be collected first or they
// are set back.
void TitlePageDlg::ShowOptions()
{
    const struct {
        UINT id;
        int value;
    } boxes[] = {{IDC_TITLE_MAIN_PAGE, ctl.options.mainPage},
                 {IDC_TITLE_CONTENT_ON, ctl.options.contentOn},
                 {IDC_TITLE_TITLE_BLOCK, ctl.options.titleBlock},
                 {IDC_TITLE_INSTR_PAGE, ctl.options.instrPage}};
    for (const auto& b : boxes)
        if (auto* box = static_cast<CButton*>(GetDlgItem(static_cast<int>(b.id))))
            box->SetCheck(b.value);
}

// OnLogo may create or delete the elements, so the buttons need the document's current pointers
// before they draw again. Without a media dialog both are disabled.
void TitlePageDlg::ShowLogos()
{
    CTovrin1Doc& doc = *p_doc;
    logo1Btn.SetFigure(doc.p_logo1);
    logo1Btn.SetAudio(doc.p_audio1);
    logo2Btn.SetFigure(doc.p_logo2);
    logo2Btn.SetAudio(doc.p_audio2);
    const BOOL media = MediaDialogSlot() ? TRUE : FALSE;
    logo1Btn.EnableWindow(media);
    logo2Btn.EnableWindow(media);
    logo1Btn.Invalidate();
    logo2Btn.Invalidate();
}

// Fills the controller and leaves the course alone, which lets OnCancel compare before anything is
// stored.
void TitlePageDlg::CollectFields()
{
    titleEdit.GetWindowText(ctl.szTitle);
    ctl.szCourseName = nameEdit.GetHTML();
    ctl.szOwner = ownerEdit.GetHTML();
    ctl.szText = textEdit.GetHTML();
    const auto checked = [this](UINT id) {
        auto* box = static_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
        // A box that is missing from the dialog reads as off.
        return box && box->GetCheck() == 1 ? 1 : 0;
    };
    ctl.options.mainPage = checked(IDC_TITLE_MAIN_PAGE);
    ctl.options.contentOn = checked(IDC_TITLE_CONTENT_ON);
    ctl.options.titleBlock = checked(IDC_TITLE_TITLE_BLOCK);
    ctl.options.instrPage = checked(IDC_TITLE_INSTR_PAGE);
}

void TitlePageDlg::StoreTitlePage()
{
    CollectFields();
    ctl.StoreTitlePage();
    p_doc->RefreshViews(nullptr, 0, nullptr);
}

bool TitlePageDlg::StoreShown()
{
    if (!m_hWnd || m_ended)
        return false;
    StoreTitlePage();
    // The stored title becomes the one Esc returns to, so a later Esc does not undo this store.
    m_openedTitle = ctl.p_head->szTitle;
    return true;
}

// Stores as StoreShown does, but leaves the views unrefreshed and keeps the opening title, so Esc
// still goes back to that one.
bool TitlePageDlg::StoreShownForCopy()
{
    if (!m_hWnd || m_ended)
        return false;
    CollectFields();
    ctl.StoreTitlePage();
    return true;
}

// Collects all boxes, lets the controller clear the excluded option and shows the result.
// Collecting them all matters because ShowOptions rewrites each of the four.
void TitlePageDlg::OnOptionA()
{
    CollectFields();
    ctl.SetMainPage(ctl.options.mainPage);
    ShowOptions();
}

// The counterpart of OnOptionA for the other exclusive option.
void TitlePageDlg::OnOptionB()
{
    CollectFields();
    ctl.SetTitleBlock(ctl.options.titleBlock);
    ShowOptions();
}

void TitlePageDlg::OnTitleKillFocus()
{
    // The title field can lose the focus once more while the window closes. Storing then would
    // bring back a title that OnCancel has just undone.
    if (m_ended)
        return;
    titleEdit.GetWindowText(ctl.szTitle);
    ctl.StoreTitle();
}

void TitlePageDlg::OnLogo(int pair)
{
    ctl.OnLogo(pair, MediaDialogSlot());
    ShowLogos();
}

// The common end of Done, Enter and the close box, and of Esc when the author chooses to keep the
// changes.
void TitlePageDlg::End()
{
    if (m_ended)
        return;
    StoreTitlePage();
    // Set before EndDialog so that a focus loss during closing, or a second end, does nothing.
    m_ended = 1;
    m_titleKept = true;
    EndDialog(1);
}

void TitlePageDlg::KeepUnchanged() const
{
    // Its rich fields mark the course changed whenever they take the focus,
    // also as the page goes; a course this page left as it found it stays
    // unchanged, so that a close asks nothing. The settings and editors it
    // opens keep their own marks.
    const bool titleChanged = m_titleKept && ctl.bTitleChanged;
    // After Esc m_titleKept is still false, so a title that was stored and then put back does not
    // count as a change. Any other noted change, or a list entry used, leaves the flag as it is.
    if (m_unchangedAtOpen && !titleChanged && !ctl.bChanged && !m_hubUsed)
        p_doc->SetModifiedFlag(FALSE);
}

void TitlePageDlg::OnDone()
{
    End();
}

void TitlePageDlg::OnOK()
{
    End();
}

void TitlePageDlg::OnClose()
{
    End();
}

void TitlePageDlg::OnCancel()
{
    if (m_ended)
        return;
    // Esc leaves without storing; what the page shows and the course does
    // not hold yet goes only when the author says so.
    const TypingCaret caret;
    // Brings the typed text into the controller so that Unstored can compare it with the course.
    CollectFields();
    switch (AskOnEsc(ctl.Unstored(m_openedTitle))) {
    case EscChoice::Keep: End(); return;
    case EscChoice::Stay: caret.Restore(); return;
    case EscChoice::Discard: break;
    }
    // Set before the title is put back, so that OnTitleKillFocus cannot store the typed one over
    // it.
    m_ended = 1;
    // A title stored on focus loss goes back to what it was.
    if (ctl.p_head->szTitle != m_openedTitle) {
        // StoreTitle writes the title in two places, so both go back together.
        ctl.p_head->szTitle = m_openedTitle;
        p_doc->szCourseTitle = m_openedTitle;
    }
    EndDialog(IDCANCEL);
}

void TitlePageDlg::OnPagePreview()
{
    // The preview is made from the course, so the shown fields are stored first.
    StoreTitlePage();
    CTovrin1Doc& doc = *p_doc;
    // The preview flag is raised just around the call, with chapter and page at 0 and the position
    // at the course head.
    doc.iPreview = 1;
    doc.iGenChap = 0;
    doc.iGenPage = 0;
    doc.posPreview = ctl.posHead;
    doc.Preview();
    doc.iPreview = 0;
}

// Checks owner, course name and page text in turn, each under its own label. Cancel in one of them
// ends the whole round.
void TitlePageDlg::OnSpellCheck()
{
    SpellDlg spell(this);
    const struct {
        Cedit2& edit;
        UINT caption;
    } targets[] = {{ownerEdit, IDS_TITLE_OWNER_LABEL}, {nameEdit, IDS_TITLE_COURSE_NAME_LABEL}, {textEdit, IDS_TITLE_TEXT_LABEL}};
    for (const auto& t : targets) {
        spell.szLabel = ControlCaption(t.caption);
        spell.pTargetEdit = &t.edit;
        if (spell.DoModal() == IDCANCEL)
            break;
    }
}

// Keeps the window at its smallest size: 800 by 600 becomes 1000 by 600. SetWindowPos brings
// another size message, which finds the minimum met and returns, so this does not go on.
void TitlePageDlg::OnSize(UINT, int, int)
{
    CRect window;
    GetWindowRect(&window);
    if (window.Width() >= kTitlePageMinWidth && window.Height() >= kMinHeight)
        return;
    SetWindowPos(nullptr, 0, 0, std::max(static_cast<int>(window.Width()), kTitlePageMinWidth),
                 std::max(static_cast<int>(window.Height()), kMinHeight), SWP_NOMOVE | SWP_NOZORDER);
}

void TitlePageDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // Messages from a scroll bar control, and the end of scrolling, need no target and go straight
    // to the base class.
    if (bar || code == SB_ENDSCROLL) {
        BaseDlg::OnHScroll(code, pos, bar);
        return;
    }
    int low = 0, high = 0;
    GetScrollRange(SB_HORZ, &low, &high);
    // The request is turned into a target within the range and passed on as a thumb position, so
    // the base class does the moving while the step sizes are this window's own.
    const int target = ScrollRequestTarget(code, pos, iPosX, low, high, kSidewaysSteps);
    BaseDlg::OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(target), nullptr);
    logo1Btn.Invalidate();
    logo2Btn.Invalidate();
}

void TitlePageDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    BaseDlg::OnVScroll(code, pos, bar);
    // The logo buttons are redrawn after the move, as they are after sideways scrolling.
    logo1Btn.Invalidate();
    logo2Btn.Invalidate();
}

// Passes the idle update on to the editors that are open over the same document, first to the
// editor and then to all its descendants. An editor takes part if the document points to it and
// its window exists.
LRESULT TitlePageDlg::OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp)
{
    CTovrin1Doc& doc = *p_doc;
    CWnd* editors[] = {doc.p_pageDlg && doc.p_pageDlg->WindowCreated() ? doc.p_pageDlg : nullptr,
                       doc.p_faqDlg && doc.p_faqDlg->WindowCreated() ? doc.p_faqDlg : nullptr,
                       doc.p_glossDlg && doc.p_glossDlg->WindowCreated() ? doc.p_glossDlg : nullptr,
                       doc.p_glossTreeDlg && doc.p_glossTreeDlg->WindowCreated() ? doc.p_glossTreeDlg : nullptr,
                       doc.p_contactDlg && doc.p_contactDlg->WindowCreated() ? doc.p_contactDlg : nullptr};
    for (CWnd* editor : editors) {
        if (!editor || !editor->m_hWnd)
            continue;
        editor->SendMessage(WM_IDLEUPDATECMDUI, wp, lp);
        editor->SendMessageToDescendants(WM_IDLEUPDATECMDUI, wp, lp, TRUE);
    }
    return 0;
}

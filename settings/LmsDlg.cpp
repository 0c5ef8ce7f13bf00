/*
 * Lets the user choose where a course's results go and edit the settings that go with that choice.
 * The dialog works on its own settings object: OnInitDialog fills it from the document unless it
 * already holds something, ShowValues copies it to the controls, and ReadControls copies the
 * controls back before a change of choice, a verification or a save. ApplyLayout then shows either
 * the test-server block or the block of the chosen target. OK and the close box both end in Store,
 * which writes the settings to the document. Test names and session ids are the exception: they
 * change the document as soon as a choice or mode is picked.
 */
#include "settings/LmsDlg.h"

#include "document/BrowserLaunch.h"
#include "document/CTovrin1Doc.h"
#include "document/UnchangedMark.h"
#include "document/TestNames.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cTestInfo2.h"
#include "model/html/CourseIdentifier.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/reporting.h"
#include "resources/menus/commands.h"
#include "settings/CaptionIds.h"
#include "settings/KindTwoIds.h"
#include "ui/ControlCaption.h"

#include <algorithm>
#include <vector>

namespace {

// The option radios have consecutive ids from IDC_REP_OPTION_FIRST. The message map and the
// caption list spell out the last one as + 4, so they must change together with this number.
constexpr int kOptions = 5;
// The position here is the index into szPasswords, both when showing and when reading. Another
// order would put stored passwords into the wrong edits.
constexpr UINT kPasswordEdits[] = {IDC_REP_PASSWORD1, IDC_REP_PASSWORD2, IDC_REP_PASSWORD3, IDC_REP_PASSWORD4};
// The course identifier and the script address, with their labels: the
// fields a learning-management target that also uses the server shows.
constexpr UINT kServerFields[] = {IDC_REP_ID_LABEL, IDC_REP_ID, IDC_REP_URL_LABEL, IDC_REP_URL};
// The test-server block but for the mode radios and the parameter rows.
constexpr UINT kServerBlock[] = {
    IDC_REP_SERVER_GROUP, IDC_REP_URL_LABEL,    IDC_REP_URL,          IDC_REP_STORE_ANSWERS, IDC_REP_SCORE_ONLY,
    IDC_REP_SCORE_ANSWERS, IDC_REP_ID_LABEL,    IDC_REP_ID,           IDC_REP_REG_NEW,       IDC_REP_REG_LOGIN,
    IDC_REP_REG_GROUP,    IDC_REP_PASSWORDS,    IDC_REP_PASSWORD1,    IDC_REP_PASSWORD_LABEL, IDC_REP_REG_FLAG,
    IDC_REP_PAIRS_LABEL,  IDC_REP_COUNT_LABEL,  IDC_REP_COUNT,        IDC_REP_COUNT_SPIN,    IDC_REP_NAME_HEADING,
    IDC_REP_VALUE_HEADING, IDC_REP_PASSWORD3,   IDC_REP_PASSWORD2,    IDC_REP_PASSWORD4,     IDC_REP_REPORT_PW,
    IDC_REP_VERIFY,       IDC_REP_NUMBER_LABEL, IDC_REP_NUMBER,       IDC_REP_REPORT_PW_LABEL, IDC_REP_USER_FILE_BOX,
    IDC_REP_USER_FILE_LABEL, IDC_REP_USER_FILE, IDC_REP_STORE_TIME,   IDC_REP_KEEP_RESULTS,  IDC_REP_REG_OPTION,
};
// The option radios are left out because ShowBlock shows just as many of them as the target has.
// The frame is listed, but ShowBlock decides on it once more afterwards.
constexpr UINT kLmsBlock[] = {IDC_REP_LMS_LABEL, IDC_REP_LMS_ADDRESS, IDC_REP_AUTHOR_LABEL, IDC_REP_AUTHOR,
                              IDC_REP_OPTION_GROUP};
// Controls whose caption is the same for every choice. IDC_REP_LMS_LABEL is missing on purpose:
// its text depends on the kind of target, so ApplyLayout sets it.
constexpr UINT kLmsCaptioned[] = {
    IDC_REP_TARGET_LABEL, IDC_REP_MODE1,        IDC_REP_MODE2,         IDC_REP_SERVER_GROUP,  IDC_REP_ID_LABEL,
    IDC_REP_URL_LABEL,    IDC_REP_PASSWORDS,    IDC_REP_PASSWORD_LABEL, IDC_REP_REG_GROUP,    IDC_REP_STORE_ANSWERS,
    IDC_REP_STORE_TIME,   IDC_REP_SCORE_ONLY,   IDC_REP_SCORE_ANSWERS, IDC_REP_REG_NEW,       IDC_REP_REG_LOGIN,
    IDC_REP_REG_FLAG,     IDC_REP_REG_OPTION,   IDC_REP_NUMBER_LABEL,  IDC_REP_REPORT_PW_LABEL, IDC_REP_USER_FILE_BOX,
    IDC_REP_USER_FILE_LABEL, IDC_REP_KEEP_RESULTS, IDC_REP_VERIFY,     IDC_REP_PAIRS_LABEL,   IDC_REP_COUNT_LABEL,
    IDC_REP_NAME_HEADING, IDC_REP_VALUE_HEADING, IDC_REP_AUTHOR_LABEL, IDC_REP_OPTION_GROUP,  IDC_REP_NOTE,
    IDC_REP_OPTION_FIRST, IDC_REP_OPTION_FIRST + 1, IDC_REP_OPTION_FIRST + 2, IDC_REP_OPTION_FIRST + 3,
    IDC_REP_OPTION_FIRST + 4,
};

bool IsLocalHost(const CString& host)
{
    // The whole string must match, so the IPv6 form needs its brackets and a host with a port
    // attached would not count as local.
    return host == u"localhost" || host == u"127.0.0.1" || host == u"[::1]";
}

// The test names and the list's length, to tell whether naming changed the course.
std::vector<CString> TestNamesOf(const CObList& list)
{
    std::vector<CString> names;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        // An element that is not a test still adds an empty string, so the result has one entry
        // per element. Comparing two results thus shows a renamed test as well as an element added
        // or removed.
        names.push_back(elem->GetType() == TSTPARM ? static_cast<const cTstParm*>(elem)->GetTestName() : CString());
    }
    return names;
}

} // namespace

// The range entries need their control ids to be consecutive, and pass the id to the handler.
// EN_CHANGE also arrives when the program itself sets an edit's text, while CheckDlgButton sends
// no BN_CLICKED, so code that ticks a box must call the matching handler itself.
BEGIN_MESSAGE_MAP(LmsDlg, BDlg)
    ON_CBN_SELCHANGE(IDC_REP_CHOICE, OnChoice)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_REP_MODE1, IDC_REP_MODE2, OnSstMode)
    ON_BN_CLICKED(IDC_REP_PASSWORDS, OnPasswords)
    ON_EN_CHANGE(IDC_REP_PASSWORD1, OnFirstPasswordTyped)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_REP_PASSWORD3, IDC_REP_PASSWORD4, OnPasswordTyped)
    ON_BN_CLICKED(IDC_REP_USER_FILE_BOX, OnSstFileBox)
    ON_EN_KILLFOCUS(IDC_REP_USER_FILE, OnSstFileDone)
    ON_EN_KILLFOCUS(IDC_REP_ID, OnCourseIdDone)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_REP_OPTION_FIRST, IDC_REP_OPTION_FIRST + 4, OnOption)
    ON_EN_CHANGE(IDC_REP_COUNT, OnPairCount)
    ON_BN_CLICKED(IDC_REP_VERIFY, OnVerify)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

LmsDlg::LmsDlg(CWnd* parent) : BDlg(IDD_REPORTING, parent) {}

BOOL LmsDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    CString title = LoadResString(ID_DOC_LMS);
    // The title is the part after the line break of the command's string. Without a line break
    // Find gives -1, and Mid(0) keeps the whole string.
    title = title.Mid(title.Find(u'\n') + 1);
    // The doubled ampersand must go first, since Remove would delete both halves of it: "A && &B"
    // becomes "A + &B" and then "A + B".
    title.Replace(u"&&", u"+");
    title.Remove(u'&');
    SetWindowText(title);
    for (const UINT id : kLmsCaptioned)
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDOK, ControlCaption(IDS_OK));
    m_ok.Bind(IDOK, this);
    m_verify.Bind(IDC_REP_VERIFY, this);
    m_serverGroup.SubclassDlgItem(IDC_REP_SERVER_GROUP, this);
    m_regGroup.SubclassDlgItem(IDC_REP_REG_GROUP, this);
    m_optionGroup.SubclassDlgItem(IDC_REP_OPTION_GROUP, this);
    m_choice.SubclassDlgItem(IDC_REP_CHOICE, this);
    // An empty rectangle is enough, because the spin control places itself at the right edge of
    // its buddy edit.
    CRect none;
    m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, none, this, IDC_REP_COUNT_SPIN);
    m_spin.SetBuddy(GetDlgItem(IDC_REP_COUNT));
    m_spin.SetRange(0, kMaxParamPairs);
    m_spin.SetBase(10);
    if (m_tips.Create(this)) {
        m_tips.Add(this, IDC_REP_REG_OPTION, IDS_REP_REG_OPTION_TIP);
        m_tips.Activate();
    }

    // Where the course identifier and script address stand in the server
    // block; a learning-management target shows them below its options.
    for (int i = 0; i < 4; ++i) {
        // Taken before ApplyLayout moves anything. PlaceServerFields always starts from these
        // places, so lowering the fields repeatedly does not add up.
        GetDlgItem(static_cast<int>(kServerFields[i]))->GetWindowRect(&m_serverPlaces[i]);
        ScreenToClient(&m_serverPlaces[i]);
    }

    // Settings that already hold profiles or a script address are kept, so values put in before
    // the dialog opened are not overwritten by those of the document.
    if (settings.profiles.empty() && settings.szScriptUrl.IsEmpty())
        settings = LmsSettings::Read(*pDoc, ListLmsProfiles(pDoc->szProgDir));
    if (settings.missingProfile) {
        CString text;
        text.Format(LoadResString(IDS_REP_PROFILE_MISSING), (*settings.missingProfile)[0], (*settings.missingProfile)[1]);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        // Cleared so that the same settings do not bring up the message a second time.
        settings.missingProfile.reset();
    }
    m_choice.ResetContent();
    // An entry's place in this list is the choice number: SetCurSel takes iChoice, and OnChoice
    // uses GetCurSel as it is. The two fixed entries come first, so the first profile is choice 2.
    m_choice.AddString(LoadResString(IDS_REP_NO_REPORTING).GetString());
    m_choice.AddString(LoadResString(IDS_REP_OWN_SERVER).GetString());
    for (const LmsProfileEntry& p : settings.profiles)
        m_choice.AddString(p.title.GetString());
    m_choice.SetCurSel(settings.iChoice);
    // The values must be in the controls before the layout is applied, because EnableServer looks
    // at the check boxes and mode radios to decide what to enable.
    ShowValues();
    ApplyLayout();
    // Set last: filling the count field sends change messages, which OnPairCount must ignore until
    // everything stands.
    m_ready = true;
    return TRUE;
}

void LmsDlg::Show(UINT id, bool on)
{
    if (CWnd* control = GetDlgItem(static_cast<int>(id)))
        control->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void LmsDlg::Enable(UINT id, bool on)
{
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) {
        control->EnableWindow(on ? TRUE : FALSE);
        control->Invalidate();
    }
}

void LmsDlg::ShowValues()
{
    const LmsSettings& s = settings;
    SetDlgItemText(IDC_REP_ID, s.szCourseId);
    SetDlgItemText(IDC_REP_URL, s.szScriptUrl);
    CheckDlgButton(IDC_REP_PASSWORDS, s.bPasswords ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(static_cast<int>(kPasswordEdits[i]), s.szPasswords[static_cast<std::size_t>(i)]);
    // One number holds two boxes: 1 is answers and time, 2 answers alone, 3 time alone, and other
    // values neither. With 3 this box stays clear and the next is ticked; ReadControls turns that
    // back into 3.
    CheckDlgButton(IDC_REP_STORE_ANSWERS, s.iSstOpts == 1 || s.iSstOpts == 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REP_STORE_TIME, s.iSstOpts == 1 || s.iSstOpts == 3 ? BST_CHECKED : BST_UNCHECKED);
    // For the two radio pairs that follow, any value but 1 selects the first button, so one of the
    // pair is always set.
    CheckDlgButton(IDC_REP_SCORE_ONLY, s.iSstChoice == 1 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_REP_SCORE_ANSWERS, s.iSstChoice == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REP_REG_NEW, s.iRegChoice == 1 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_REP_REG_LOGIN, s.iRegChoice == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REP_REG_FLAG, s.iRegFlag == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REP_REG_OPTION, s.iRegOption > 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_REP_NUMBER, s.szRegNumber);
    SetDlgItemText(IDC_REP_REPORT_PW, s.szRepPw);
    // The box has no setting of its own: a file name that is not empty means ticked, which is why
    // ReadControls empties the name when the box is clear.
    CheckDlgButton(IDC_REP_USER_FILE_BOX, s.szSstFile.IsEmpty() ? BST_UNCHECKED : BST_CHECKED);
    SetDlgItemText(IDC_REP_USER_FILE, s.szSstFile);
    // Stored the other way round: 1 means the box is clear. ReadControls reverses it in the same
    // way.
    CheckDlgButton(IDC_REP_KEEP_RESULTS, s.iSstFlag == 1 ? BST_UNCHECKED : BST_CHECKED);
    for (int i = 0; i < kMaxParamPairs; ++i) {
        SetDlgItemText(IDC_REP_NAME_FIRST + i, s.szNames[static_cast<std::size_t>(i)]);
        SetDlgItemText(IDC_REP_VALUE_FIRST + i, s.szValues[static_cast<std::size_t>(i)]);
    }
    m_spin.SetPos(s.iPairCount);
    CString count;
    count.Format(u"%d", s.iPairCount);
    SetDlgItemText(IDC_REP_COUNT, count);
    SetDlgItemText(IDC_REP_LMS_ADDRESS, s.szLmsAddr);
    SetDlgItemText(IDC_REP_AUTHOR, s.szAuthor);
    CheckDlgButton(IDC_REP_MODE1, s.iSstMode == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REP_MODE2, s.iSstMode == 2 ? BST_CHECKED : BST_UNCHECKED);
}

void LmsDlg::ReadControls()
{
    LmsSettings& s = settings;
    // EnableServer clears both mode radios when it grays the block, so they are read just for the
    // own server. With neither ticked, the earlier mode stays.
    if (s.OwnServerChosen()) {
        if (IsDlgButtonChecked(IDC_REP_MODE2) == BST_CHECKED)
            s.iSstMode = 2;
        else if (IsDlgButtonChecked(IDC_REP_MODE1) == BST_CHECKED)
            s.iSstMode = 1;
    }
    GetDlgItemText(IDC_REP_ID, s.szCourseId);
    GetDlgItemText(IDC_REP_URL, s.szScriptUrl);
    s.bPasswords = IsDlgButtonChecked(IDC_REP_PASSWORDS) == BST_CHECKED;
    for (int i = 0; i < 4; ++i)
        GetDlgItemText(static_cast<int>(kPasswordEdits[i]), s.szPasswords[static_cast<std::size_t>(i)]);
    const bool answers = IsDlgButtonChecked(IDC_REP_STORE_ANSWERS) == BST_CHECKED;
    const bool time = IsDlgButtonChecked(IDC_REP_STORE_TIME) == BST_CHECKED;
    s.iSstOpts = answers && time ? 1 : answers ? 2 : time ? 3 : 0;
    s.iSstChoice = IsDlgButtonChecked(IDC_REP_SCORE_ONLY) == BST_CHECKED ? 0 : 1;
    s.iRegChoice = IsDlgButtonChecked(IDC_REP_REG_LOGIN) == BST_CHECKED ? 1 : 0;
    s.iRegFlag = IsDlgButtonChecked(IDC_REP_REG_FLAG) == BST_CHECKED ? 1 : 0;
    s.iRegOption = IsDlgButtonChecked(IDC_REP_REG_OPTION) == BST_CHECKED ? 1 : 0;
    GetDlgItemText(IDC_REP_NUMBER, s.szRegNumber);
    GetDlgItemText(IDC_REP_REPORT_PW, s.szRepPw);
    if (IsDlgButtonChecked(IDC_REP_USER_FILE_BOX) == BST_CHECKED) {
        GetDlgItemText(IDC_REP_USER_FILE, s.szSstFile);
        s.szSstFile.Trim();
    } else {
        s.szSstFile.Empty();
    }
    s.iSstFlag = IsDlgButtonChecked(IDC_REP_KEEP_RESULTS) == BST_CHECKED ? 0 : 1;
    CString count;
    GetDlgItemText(IDC_REP_COUNT, count);
    // Text that yields no number, such as an empty field, counts as the maximum, and numbers out
    // of range are pulled to the nearest limit.
    s.iPairCount = std::clamp(ParseRegNumber(count).value_or(kMaxParamPairs), 0, kMaxParamPairs);
    // Hidden rows are read too, so lowering the count does not lose what was typed in the rows
    // beyond it.
    for (int i = 0; i < kMaxParamPairs; ++i) {
        GetDlgItemText(IDC_REP_NAME_FIRST + i, s.szNames[static_cast<std::size_t>(i)]);
        GetDlgItemText(IDC_REP_VALUE_FIRST + i, s.szValues[static_cast<std::size_t>(i)]);
    }
    // These controls belong to a profile, so without one the stored values stay untouched.
    if (s.Profile()) {
        GetDlgItemText(IDC_REP_LMS_ADDRESS, s.szLmsAddr);
        GetDlgItemText(IDC_REP_AUTHOR, s.szAuthor);
        // iOptMax is the index of the last option, not their number: 2 reads three radios, and a
        // negative value reads none and leaves iOption alone.
        for (int i = 0; i <= s.iOptMax && i < kOptions; ++i)
            if (IsDlgButtonChecked(static_cast<int>(IDC_REP_OPTION_FIRST) + i) == BST_CHECKED)
                s.iOption = i;
    }
}

void LmsDlg::ShowPairRows()
{
    for (int i = 0; i < kMaxParamPairs; ++i) {
        const bool shown = i < settings.iPairCount;
        Show(IDC_REP_NAME_FIRST + static_cast<UINT>(i), shown);
        Show(IDC_REP_VALUE_FIRST + static_cast<UINT>(i), shown);
    }
}

void LmsDlg::EnableServer(bool on)
{
    // Everything is enabled first and then narrowed. OnPasswords and OnSstFileBox ask whether
    // their own box is enabled, so they must run after this loop.
    for (const UINT id : kServerBlock)
        Enable(id, on);
    Enable(IDC_REP_MODE1, on);
    Enable(IDC_REP_MODE2, on);
    for (int i = 0; i < kMaxParamPairs; ++i) {
        Enable(IDC_REP_NAME_FIRST + static_cast<UINT>(i), on);
        Enable(IDC_REP_VALUE_FIRST + static_cast<UINT>(i), on);
    }
    if (!on) {
        CheckDlgButton(IDC_REP_MODE1, BST_UNCHECKED);
        CheckDlgButton(IDC_REP_MODE2, BST_UNCHECKED);
        return;
    }
    OnPasswords();
    OnSstFileBox();
    // Mode 1 grays the two storing boxes but leaves their ticks, so ReadControls still reads them
    // and they are there again under mode 2.
    const bool mode1 = IsDlgButtonChecked(IDC_REP_MODE1) == BST_CHECKED;
    Enable(IDC_REP_STORE_ANSWERS, !mode1);
    Enable(IDC_REP_STORE_TIME, !mode1);
}

void LmsDlg::ShowBlock(bool server, bool lms)
{
    // This block includes the course identifier and script address, so a target that needs them
    // has to show them again after this call, as ApplyLayout does.
    for (const UINT id : kServerBlock)
        Show(id, server);
    Show(IDC_REP_MODE1, server);
    Show(IDC_REP_MODE2, server);
    if (server)
        ShowPairRows();
    else
        for (int i = 0; i < kMaxParamPairs; ++i) {
            Show(IDC_REP_NAME_FIRST + static_cast<UINT>(i), false);
            Show(IDC_REP_VALUE_FIRST + static_cast<UINT>(i), false);
        }
    for (const UINT id : kLmsBlock)
        Show(id, lms);
    for (int i = 0; i < kOptions; ++i)
        Show(IDC_REP_OPTION_FIRST + static_cast<UINT>(i), lms && i <= settings.iOptMax);
    // Must follow the kLmsBlock loop, which has just shown the frame: a target without options
    // hides it again.
    Show(IDC_REP_OPTION_GROUP, lms && settings.iOptMax >= 0);
}

void LmsDlg::PlaceServerFields(bool lowered)
{
    CRect group;
    GetDlgItem(IDC_REP_OPTION_GROUP)->GetWindowRect(&group);
    ScreenToClient(&group);
    // The distance that brings the first field 10 below the frame. With the frame's bottom at 200
    // and the field's top at 40 it is 200 + 10 - 40 = 170, so the field lands at 210; the other
    // three move by the same amount and keep their spacing.
    const int drop = lowered ? group.bottom + 10 - m_serverPlaces[0].top : 0;
    for (int i = 0; i < 4; ++i) {
        CRect place = m_serverPlaces[i];
        place.OffsetRect(0, drop);
        GetDlgItem(static_cast<int>(kServerFields[i]))->MoveWindow(place);
    }
}

void LmsDlg::ApplyLayout()
{
    const LmsSettings& s = settings;
    // A profile that ProfileBesideOwnServer accepts gets the server layout, as if the own server
    // were chosen.
    const bool lms = s.Profile() && !ProfileBesideOwnServer(s.iLmsKind);
    if (!lms) {
        PlaceServerFields(false);
        ShowBlock(true, false);
        // With no reporting the block stays visible but gray.
        EnableServer(s.iChoice != kChoiceNone);
        return;
    }
    ShowBlock(false, true);
    SetDlgItemText(IDC_REP_LMS_LABEL, ControlCaption(ReportsBySession(s.iLmsKind) ? IDS_REP_KIND_TWO_LABEL : IDC_REP_LMS_LABEL));
    for (int i = 0; i < kOptions; ++i)
        CheckDlgButton(static_cast<int>(IDC_REP_OPTION_FIRST) + i, i == s.iOption ? BST_CHECKED : BST_UNCHECKED);
    // The options' frame holds the target's options only.
    CWnd* group = GetDlgItem(IDC_REP_OPTION_GROUP);
    CRect frame;
    group->GetWindowRect(&frame);
    ScreenToClient(&frame);
    CRect last;
    // A target without options is measured by its first radio, which has a rectangle even while
    // hidden. The frame then still has a sensible bottom edge for the fields to be placed under.
    GetDlgItem(static_cast<int>(IDC_REP_OPTION_FIRST) + std::max(s.iOptMax, 0))->GetWindowRect(&last);
    ScreenToClient(&last);
    frame.bottom = last.bottom + 10;
    group->MoveWindow(frame);
    const bool fields = s.iUsesServer == 1;
    // Needs the frame at its new height, since the fields are placed from its bottom edge.
    PlaceServerFields(fields);
    for (const UINT id : kServerFields) {
        Show(id, fields);
        Enable(id, fields);
    }
}

void LmsDlg::OnChoice()
{
    if (!m_ready)
        return;
    const int choice = m_choice.GetCurSel();
    if (choice < 0 || choice == settings.iChoice)
        return;
    // Read while the old choice still stands, because ReadControls goes by it to tell which fields
    // count.
    ReadControls();
    if (const unsigned question = settings.ChoiceQuestion(choice)) {
        if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            // The list already shows the new entry, so the old one is put back. SetCurSel sends no
            // selection message, so this does not come back here.
            m_choice.SetCurSel(settings.iChoice);
            return;
        }
    }
    settings.Choose(choice, pDoc->p_lmsInfo != nullptr);
    // The radios may have been cleared by an earlier gray layout. They are set before ApplyLayout
    // because EnableServer reads mode 1 from them.
    CheckDlgButton(IDC_REP_MODE1, settings.iSstMode == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REP_MODE2, settings.iSstMode == 2 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_REP_LMS_ADDRESS, settings.szLmsAddr);
    ApplyLayout();
    if (choice == kChoiceNone)
        return;
    if (ReportsBySession(settings.iLmsKind)) {
        if (AskKindTwoIds(*pDoc))
            pDoc->SetModifiedFlag();
    } else {
        NameTests();
    }
    Invalidate();
}

void LmsDlg::NameTests()
{
    // The names are compared before and after, so the course is marked as modified only if naming
    // really changed something.
    const std::vector<CString> before = TestNamesOf(pDoc->lstElem);
    AssignTestNames(*pDoc);
    if (TestNamesOf(pDoc->lstElem) != before)
        pDoc->SetModifiedFlag();
}

void LmsDlg::OnSstMode(UINT id)
{
    CheckDlgButton(IDC_REP_MODE1, id == IDC_REP_MODE1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_REP_MODE2, id == IDC_REP_MODE2 ? BST_CHECKED : BST_UNCHECKED);
    // Run again because the storing boxes depend on the mode. The new mode itself reaches the
    // settings at the next ReadControls.
    EnableServer(true);
    NameTests();
}

void LmsDlg::OnPasswords()
{
    // The tick alone is not enough: EnableServer calls this too, and the edits must stay gray
    // while their box is gray.
    const bool on = IsDlgButtonChecked(IDC_REP_PASSWORDS) == BST_CHECKED && GetDlgItem(IDC_REP_PASSWORDS)->IsWindowEnabled();
    Enable(IDC_REP_PASSWORD_LABEL, on);
    for (const UINT id : kPasswordEdits)
        Enable(id, on);
}

void LmsDlg::OnPasswordTyped(UINT id)
{
    // "|" separates the passwords in the course file.
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    // Setting the text sends another change message, so it is written only if something was
    // removed: "a|b" becomes "ab", and the second pass finds nothing and ends.
    if (text.Remove(u'|') > 0)
        SetDlgItemText(static_cast<int>(id), text);
}

void LmsDlg::OnFirstPasswordTyped()
{
    OnPasswordTyped(IDC_REP_PASSWORD1);
}

void LmsDlg::OnSstFileBox()
{
    const bool on = IsDlgButtonChecked(IDC_REP_USER_FILE_BOX) == BST_CHECKED && GetDlgItem(IDC_REP_USER_FILE_BOX)->IsWindowEnabled();
    // Looks at the tick alone, so a box that is ticked but gray keeps its file name.
    if (IsDlgButtonChecked(IDC_REP_USER_FILE_BOX) != BST_CHECKED)
        SetDlgItemText(IDC_REP_USER_FILE, CString());
    Enable(IDC_REP_USER_FILE_LABEL, on);
    Enable(IDC_REP_USER_FILE, on);
}

void LmsDlg::OnSstFileDone()
{
    if (IsDlgButtonChecked(IDC_REP_USER_FILE_BOX) != BST_CHECKED)
        return;
    CString name;
    GetDlgItemText(IDC_REP_USER_FILE, name);
    name.Trim();
    name.Replace(u'\\', u'/');
    if (name.Find(u'/') >= 0) {
        AfxMessageBox(IDS_REP_USER_FILE_PATH, MB_OK);
        name = name.Mid(name.ReverseFind(u'/') + 1);
    }
    // Also reached by a path that ends in a slash, such as "lists/". The box is cleared, and
    // OnSstFileBox is called by hand to gray the field.
    if (name.IsEmpty()) {
        AfxMessageBox(IDS_REP_USER_FILE_EMPTY, MB_OK);
        CheckDlgButton(IDC_REP_USER_FILE_BOX, BST_UNCHECKED);
        OnSstFileBox();
    } else if (!IsWebSafeFileName(name)) {
        AfxMessageBox(LoadResString(26962), MB_OK | MB_ICONEXCLAMATION);
    }
    SetDlgItemText(IDC_REP_USER_FILE, name);
}

void LmsDlg::OnCourseIdDone()
{
    CString id;
    GetDlgItemText(IDC_REP_ID, id);
    const CString rule = CourseIdentifier(id);
    if (rule != id)
        SetDlgItemText(IDC_REP_ID, rule);
}

void LmsDlg::OnOption(UINT id)
{
    for (int i = 0; i < kOptions; ++i)
        CheckDlgButton(static_cast<int>(IDC_REP_OPTION_FIRST) + i,
                       IDC_REP_OPTION_FIRST + static_cast<UINT>(i) == id ? BST_CHECKED : BST_UNCHECKED);
}

void LmsDlg::OnPairCount()
{
    if (!m_ready)
        return;
    CString text;
    GetDlgItemText(IDC_REP_COUNT, text);
    const std::optional<int> count = ParseRegNumber(text);
    // Stored at once, not at the next ReadControls, because ShowPairRows takes the count from the
    // settings.
    settings.iPairCount = std::clamp(count.value_or(kMaxParamPairs), 0, kMaxParamPairs);
    // Under a target's own layout the rows are hidden, and showing them here would lay them over
    // it.
    if (!settings.Profile() || ProfileBesideOwnServer(settings.iLmsKind))
        ShowPairRows();
}

void LmsDlg::OnVerify()
{
    ReadControls();
    CString repPw = settings.szRepPw;
    repPw.Trim();
    // The identifier rule is applied here as well, since ReadControls takes the field's text as it
    // stands.
    const std::optional<CString> address = VerificationAddress(settings.szScriptUrl, CourseIdentifier(settings.szCourseId), repPw);
    if (!address) {
        AfxMessageBox(LoadResString(26960), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString host = *WebAddressHost(*address);
    CString scheme = address->Left(5);
    scheme.MakeLower();
    if (scheme == u"http:" && !IsLocalHost(host)) {
        CString text;
        text.Format(LoadResString(IDS_REP_PLAIN_HTTP), host);
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    OpenInBrowser(*address);
}

bool LmsDlg::Store()
{
    ReadControls();
    // A refusal keeps the dialog open with everything typed still in place, and the document is
    // not written.
    if (const std::optional<CString> refusal = settings.Refusal()) {
        AfxMessageBox(*refusal, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The close box keeps what the dialog shows, as OK does: unchanged
    // settings leave the course unmarked.
    const UnchangedMark mark(*pDoc);
    settings.Save(*pDoc);
    return true;
}

void LmsDlg::OnOK()
{
    if (Store())
        EndDialog(IDOK);
}

// Ends with IDOK like the OK button, so whoever opened the dialog cannot tell the two apart;
// refused settings keep it open here too.
void LmsDlg::OnClose()
{
    if (Store())
        EndDialog(IDOK);
}

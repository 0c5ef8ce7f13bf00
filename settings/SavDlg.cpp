/*
 * Runs the folder dialog for publishing with an extra panel of options. On opening it gathers
 * facts from the course, lets OpenControls work out the panel's state and shows it. The click
 * handlers then keep dependent controls, the kind note and the chapter button in step with the
 * ticks. The panel's windows hold the current choices, and ReadPanel collects them whenever they
 * are needed. The caller's request is held by reference: OpenControls may preset it on opening,
 * and the choices are written to it only when a folder is accepted.
 */
#include "settings/SavDlg.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/publishing.h"
#include "settings/ChapSelDlg.h"
#include "ui/ControlCaption.h"
#include "ui/DialogBrush.h"

namespace {

// The order carries meaning: radio k stands for the manifest kind kManifestIms + k.
constexpr UINT kKindRadios[] = {IDC_OUT_KIND_IMS, IDC_OUT_KIND_SCORM12, IDC_OUT_KIND_SCORM12X, IDC_OUT_KIND_SCORM2004};
// This list, the XML one and kEncodings share one index, so all three must keep the order ANSI,
// UTF-8, UTF-16.
constexpr UINT kHtmlRadios[] = {IDC_OUT_HTML_ANSI, IDC_OUT_HTML_UTF8, IDC_OUT_HTML_UTF16};
constexpr UINT kXmlRadios[] = {IDC_OUT_XML_ANSI, IDC_OUT_XML_UTF8, IDC_OUT_XML_UTF16};
constexpr TextEncoding kEncodings[] = {ENC_ANSI, ENC_UTF8, ENC_UNICODE};

// The controls with a caption of their own, and the tips of those that
// have one (0: none).
struct PanelControl {
    UINT id;
    UINT tip;
};
constexpr PanelControl kPanelControls[] = {
    {IDC_OUT_NUMBERS, 23926},      {IDC_OUT_SAVE_FIRST, 23923},   {IDC_OUT_ZIP, 23924},
    {IDC_OUT_OPEN_MANIFEST, 23925}, {IDC_OUT_MANIFEST, 23927},     {IDC_OUT_KIND_IMS, 23928},
    {IDC_OUT_KIND_SCORM12, 23929}, {IDC_OUT_KIND_SCORM12X, 23930}, {IDC_OUT_KIND_SCORM2004, 25112},
    {IDC_OUT_CHAPTERS, 23922},     {IDC_OUT_HTML_ANSI, 23931},    {IDC_OUT_HTML_UTF8, 23932},
    {IDC_OUT_HTML_UTF16, 23933},   {IDC_OUT_XML_ANSI, 0},         {IDC_OUT_XML_UTF8, 0},
    {IDC_OUT_XML_UTF16, 0},        {IDC_OUT_MEDIA_LOCAL, 24366},  {IDC_OUT_SIDE_JS, 1009},
    {IDC_OUT_XML_LABEL, 0},
};

// OFN_ENABLETEMPLATE makes the dialog use the panel template set in the constructor. No flag here
// demands an existing path, which suits OnFileNameOK, where a missing folder is created.
constexpr DWORD kFlags = OFN_HIDEREADONLY | OFN_ENABLETEMPLATE | OFN_NOVALIDATE | OFN_ALLOWMULTISELECT | OFN_EXPLORER;

} // namespace

BEGIN_MESSAGE_MAP(SavDlg, BFDlg)
    ON_BN_CLICKED(IDC_OUT_MANIFEST, OnManifest)
    ON_BN_CLICKED(IDC_OUT_ZIP, OnZip)
    ON_BN_CLICKED(IDC_OUT_CHAPTERS, OnChapters)
    ON_BN_CLICKED(IDC_OUT_KIND_IMS, ShowKindNote)
    ON_BN_CLICKED(IDC_OUT_KIND_SCORM12, ShowKindNote)
    ON_BN_CLICKED(IDC_OUT_KIND_SCORM12X, ShowKindNote)
    ON_BN_CLICKED(IDC_OUT_KIND_SCORM2004, ShowKindNote)
END_MESSAGE_MAP()

SavDlg::SavDlg(CTovrin1Doc& doc, OutputFolderRequest& request)
    : BFDlg(FALSE, nullptr, nullptr, kFlags), pDoc(&doc), m_request(request)
{
    m_fileName = request.fileName;
    m_initialFolder = request.initialFolder;
    // The printable version is one page written into the folder, not the
    // web site: the title says which of the two the folder is for.
    m_title = LoadResString(doc.iPrint ? IDS_OUTPUT_PRINT_TITLE : request.titleId);
    // m_ofn keeps bare pointers into m_initialFolder and m_title. Both must therefore be members
    // that outlive the dialog's run, and must not be changed after this point.
    m_ofn.lpstrInitialDir = m_initialFolder.GetString();
    m_ofn.lpstrTitle = m_title.GetString();
    m_ofn.nTemplateId = request.templateId ? request.templateId : IDD_OUTPUT_PANEL;
    SetFolderMode(true);
}

BOOL SavDlg::OnInitDialog()
{
    BFDlg::OnInitDialog();
    CTovrin1Doc& doc = *pDoc;
    SetOkCaption(ControlCaption(IDS_OUTPUT_OK));
    for (const PanelControl& c : kPanelControls)
        SetDlgItemText(static_cast<int>(c.id), ControlCaption(c.id));

    btnChapters.SubclassDlgItem(IDC_OUT_CHAPTERS, this);
    // The button type is a value within BS_TYPEMASK, not a single bit, so the old type is cleared
    // before BS_OWNERDRAW is set.
    btnChapters.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    btnChapters.iMode = 3;
    btnChapters.szCaption = ControlCaption(IDC_OUT_CHAPTERS);
    btnChapters.clrBack1 = RGB(255, 255, 0);
    btnChapters.clrBack2 = DIALOG_COLOR;
    btnChapters.brFill.CreateSolidBrush(RGB(255, 255, 0));
    btnChapters.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    // The profile of a run is read afresh; until then it names nothing.
    LmsProfile& prof = doc.lmsProf;
    // prof refers to the document's own profile, so this reset must stay ahead of ReadLmsProfile
    // further down, or it would wipe what was read.
    prof = LmsProfile();
    prof.iScoreScale = 0;
    prof.iLmsMode = 0;
    for (CString& name : prof.szLmsFile)
        name = u"none";
    prof.iLmsXmlEnc = doc.iXmlEnc;

    iChapSelActive = ChapSelActive(doc);
    ShowChapterHighlight();

    m_facts.iPrint = doc.iPrint;
    m_facts.hasTestInfo = doc.p_testInfo != nullptr;
    m_facts.iReportKind = doc.p_testInfo ? doc.p_testInfo->iReportKind : 0;
    m_facts.iServer = doc.p_testInfo ? doc.p_testInfo->iServer : 0;
    m_facts.hasLmsInfo = doc.p_lmsInfo != nullptr;
    m_facts.hasProjectPath = !doc.szProjPath.IsEmpty();
    // Needs the facts filled in above. When the course does not report to a learning-management
    // system the profile is not read and iProfileKind is left as it was.
    if (ReportsToLms(m_facts)) {
        doc.ReadLmsProfile();
        m_facts.iProfileKind = doc.lmsProf.iLmsKind;
    }
    const PublishControls opened = OpenControls(m_request, m_facts);
    m_expectedKind = opened.iExpectedKind;
    m_structureTarget = opened.structureTarget;
    ShowControls(opened);
    // The warning waits for the dialog to be on screen, so that the box
    // stands over it and the author's first keys reach the dialog.
    m_lmsWarningDue = m_facts.iPrint == 0;
    // Sets the kind and XML controls from the tick itself, after ShowControls has applied
    // kindsEnabled, and picks the caption of the open-manifest box.
    if (m_facts.iPrint == 0)
        ShowManifestChoice();
    OnZip();
    ShowKindNote();
    return TRUE;
}

void SavDlg::OnInitDone()
{
    BFDlg::OnInitDone();
    // If the tips cannot be created the dialog simply goes on without them.
    if (!m_tips.Create(this))
        return;
    for (const PanelControl& c : kPanelControls)
        if (c.tip)
            m_tips.Add(this, c.id, c.tip);
    m_tips.Activate();
}

void SavDlg::OnShown()
{
    BFDlg::OnShown();
    if (!m_lmsWarningDue)
        return;
    // Cleared before the message box opens, so that another call, even one arriving while the box
    // is up, does not warn twice.
    m_lmsWarningDue = false;
    WarnOfNoLms();
}

void SavDlg::ShowControls(const PublishControls& c)
{
    auto check = [this](UINT id, int on) { CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); };
    auto enable = [this](UINT id, bool on) {
        // A control that the panel template does not contain is passed over.
        if (CWnd* w = GetDlgItem(static_cast<int>(id)))
            w->EnableWindow(on ? TRUE : FALSE);
    };
    check(IDC_OUT_NUMBERS, c.iNumbers);
    // Opens unticked on every run; the request's iSaveFirst is not consulted.
    check(IDC_OUT_SAVE_FIRST, 0);
    enable(IDC_OUT_SAVE_FIRST, c.saveFirstEnabled);
    check(IDC_OUT_MANIFEST, c.iManifest);
    enable(IDC_OUT_MANIFEST, c.manifestEnabled);
    enable(IDC_OUT_PACKAGE_GROUP, c.manifestEnabled);
    enable(IDC_OUT_XML_LABEL, c.manifestEnabled);
    for (int k = 0; k < 4; ++k) {
        // With kManifestIms + 1 only the second radio, SCORM12, is ticked; a kind outside the four
        // leaves them all clear.
        check(kKindRadios[k], c.iKind == kManifestIms + k);
        enable(kKindRadios[k], c.kindsEnabled);
    }
    for (int e = 0; e < 3; ++e) {
        check(kXmlRadios[e], c.iXmlEnc == kEncodings[e]);
        enable(kXmlRadios[e], c.kindsEnabled);
        check(kHtmlRadios[e], c.iHtmlEnc == kEncodings[e]);
    }
    enable(IDC_OUT_HTML_UTF16, c.utf16Enabled);
    check(IDC_OUT_ZIP, c.iZip);
    check(IDC_OUT_OPEN_MANIFEST, c.iOpenManifest);
    check(IDC_OUT_MEDIA_LOCAL, c.iMediaLocal);
    check(IDC_OUT_SIDE_JS, c.iSideJs);
    enable(IDC_OUT_MEDIA_LOCAL, c.mediaEnabled);
    enable(IDC_OUT_SIDE_JS, c.mediaEnabled);
}

PublishControls SavDlg::ReadPanel() const
{
    auto checked = [this](UINT id) { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0; };
    PublishControls c;
    c.iNumbers = checked(IDC_OUT_NUMBERS);
    c.iSaveFirst = checked(IDC_OUT_SAVE_FIRST);
    const CWnd* saveFirst = GetDlgItem(IDC_OUT_SAVE_FIRST);
    // The enabled state is read with the tick because ReadControls drops the choice of a disabled
    // box. A missing control counts as disabled.
    c.saveFirstEnabled = saveFirst && saveFirst->IsWindowEnabled();
    c.iZip = checked(IDC_OUT_ZIP);
    c.iOpenManifest = checked(IDC_OUT_OPEN_MANIFEST);
    c.iManifest = checked(IDC_OUT_MANIFEST);
    // Counting down makes the first radio win if several were ticked. With none ticked iKind stays
    // 0.
    for (int k = 3; k >= 0; --k)
        if (checked(kKindRadios[k]))
            c.iKind = kManifestIms + k;
    // The value kept when no HTML radio is ticked; for XML below it is UTF-8. ReadControls falls
    // back to the same two.
    c.iHtmlEnc = ENC_ANSI;
    for (int e = 2; e >= 0; --e)
        if (checked(kHtmlRadios[e]))
            c.iHtmlEnc = kEncodings[e];
    const CWnd* utf16 = GetDlgItem(IDC_OUT_HTML_UTF16);
    c.utf16Enabled = utf16 && utf16->IsWindowEnabled();
    c.iXmlEnc = ENC_UTF8;
    for (int e = 2; e >= 0; --e)
        if (checked(kXmlRadios[e]))
            c.iXmlEnc = kEncodings[e];
    c.iMediaLocal = checked(IDC_OUT_MEDIA_LOCAL);
    c.iSideJs = checked(IDC_OUT_SIDE_JS);
    return c;
}

void SavDlg::OnManifest()
{
    // The warning only informs: the tick stays, and the kinds are enabled from it afterwards.
    WarnOfNoLms();
    ShowManifestChoice();
}

void SavDlg::WarnOfNoLms()
{
    if (IsDlgButtonChecked(IDC_OUT_MANIFEST) == BST_CHECKED && !pDoc->p_lmsInfo)
        AfxMessageBox(LoadResString(IDS_OUTPUT_NO_LMS), MB_ICONWARNING);
}

void SavDlg::ShowManifestChoice()
{
    const bool on = IsDlgButtonChecked(IDC_OUT_MANIFEST) == BST_CHECKED;
    for (const UINT id : kKindRadios)
        GetDlgItem(static_cast<int>(id))->EnableWindow(on ? TRUE : FALSE);
    for (const UINT id : kXmlRadios)
        GetDlgItem(static_cast<int>(id))->EnableWindow(on ? TRUE : FALSE);
    // The same box gets another caption while a manifest is asked for.
    SetDlgItemText(IDC_OUT_OPEN_MANIFEST, ControlCaption(on ? IDS_OUT_EDIT_MANIFEST : IDC_OUT_OPEN_MANIFEST));
    GetDlgItem(IDC_OUT_KIND_IMS)->Invalidate();
    ShowKindNote();
}

void SavDlg::ShowKindNote()
{
    CWnd* note = GetDlgItem(IDC_OUT_KIND_NOTE);
    if (!note)
        return;
    // Reads the live panel, so the note follows the click that led here. The structure-file note
    // takes precedence over the one on a differing kind, and an empty text hides the control.
    const PublishControls c = ReadPanel();
    CString text;
    if (m_facts.iPrint == 0 && m_structureTarget && c.iManifest) {
        text = LoadResString(IDS_OUT_AICC_NOTE);
    } else if (m_facts.iPrint == 0 && ManifestDisagrees(m_expectedKind, c.iManifest, c.iKind)) {
        text.Format(LoadResString(IDC_OUT_KIND_NOTE).GetString(),
                    ControlCaption(kKindRadios[m_expectedKind - 1]).GetString());
    }
    note->SetWindowText(text);
    note->ShowWindow(text.IsEmpty() ? SW_HIDE : SW_SHOW);
}

void SavDlg::OnZip()
{
    CWnd* open = GetDlgItem(IDC_OUT_OPEN_MANIFEST);
    // Only enables or disables the box. A tick left in it is dropped by ReadControls when the zip
    // is off.
    open->EnableWindow(IsDlgButtonChecked(IDC_OUT_ZIP) == BST_CHECKED ? TRUE : FALSE);
    open->Invalidate();
}

void SavDlg::OnChapters()
{
    ChapSelDlg dialog(nullptr);
    dialog.pDoc = pDoc;
    dialog.DoModal();
    // Recomputed from the document whatever way the chapter dialog was closed, since it worked on
    // the same document.
    iChapSelActive = ChapSelActive(*pDoc);
    ShowChapterHighlight();
}

void SavDlg::ShowChapterHighlight()
{
    btnChapters.iColorSet = iChapSelActive;
    btnChapters.Invalidate();
}

namespace {

// Makes the folder and the folders above it that are missing.
bool MakeFolders(const CString& folder)
{
    // Ends the recursion: an empty path or a folder already there needs nothing made.
    if (folder.IsEmpty() || IsFolder(folder))
        return true;
    const int slash = folder.ReverseFind(u'/');
    // Parents come first: for "a/b/c" with only "a" present, "a/b" is made and then "a/b/c". If a
    // parent fails, nothing below it is tried. A slash at 0 or none at all means there is no
    // parent to make.
    return (slash <= 0 || MakeFolders(folder.Left(slash))) && CreateDirectory(folder);
}

} // namespace

BOOL SavDlg::OnFileNameOK()
{
    // A folder typed that does not exist yet is the one the author asks
    // for: it is made now, and one that cannot be made keeps the dialog
    // open with a word. A path naming a file is left for the command, which
    // takes the folder it lies in.
    const CString chosen = GetPathName();
    if (!chosen.IsEmpty() && !PathExists(chosen) && !MakeFolders(chosen)) {
        CString text;
        text.Format(LoadResString(IDS_OUTPUT_CANNOT_MAKE), chosen);
        AfxMessageBox(text, MB_ICONWARNING);
        // A nonzero result keeps the dialog open, and the request has not been given the panel's
        // choices yet; 0 at the end lets it close.
        return 1;
    }
    // Must run before the charset test below, which judges by the HTML encoding just stored in the
    // request.
    ReadControls(ReadPanel(), m_facts.iPrint, m_request);
    cRegInfo* reg = pDoc->p_regInfo;
    if (reg && ClearsCharset(reg->charset, m_request.options.iHtmlEnc)) {
        reg->charset.Empty();
        pDoc->SetModifiedFlag();
    }
    return 0;
}

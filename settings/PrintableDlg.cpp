/*
 * Runs the dialog from a table of check boxes, so that loading and storing use the same pairing of
 * control and option. OnInitDialog fills the controls from the settings copy and builds one box
 * per chapter; the handlers in between change controls only. OnStore reads everything back into
 * the copy, writes it to the course and ends the dialog. The picture width and the answer
 * placement are not plain on/off options and are handled beside the table.
 */
#include "settings/PrintableDlg.h"

#include "document/CTovrin1Doc.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/publishing.h"
#include "settings/ChapterBoxes.h"
#include "ui/ControlCaption.h"

#include <algorithm>

namespace {

// The ninth option has no reader in the printable pages yet; it is kept as stored.
constexpr int kPrintOption9 = 8;

// The check boxes and the options they show.
struct OptionBox {
    // Control id of the check box, and the index of its option in settings.iOptions.
    UINT id;
    int option;
};
// A row here is all an on/off option needs to be loaded and stored; its caption and tip come from
// the separate lists below.
constexpr OptionBox kOptionBoxes[] = {
    {IDC_PRINT_CENTRE, kPrintCentrePictures},    {IDC_PRINT_TESTS, kPrintTests},
    {IDC_PRINT_QUIZZES, kPrintQuizzes},          {IDC_PRINT_ACTIVITIES, kPrintActivities},
    {IDC_PRINT_GLOSSARY, kPrintGlossary},        {IDC_PRINT_FAQ, kPrintFaq},
    {IDC_PRINT_HELP, kPrintHelp},                {IDC_PRINT_OPTION9, kPrintOption9},
    {IDC_PRINT_PAGE_BREAK, kPrintPageBreak},     {IDC_PRINT_HEADER, kPrintPageHeader},
    {IDC_PRINT_HOME_TITLE, kPrintHomeTitle},     {IDC_PRINT_HOME_CONTENTS, kPrintHomeContents},
};
// The position in this array is the stored answer placement, so the order must not change:
// choosing the third button stores 2.
constexpr UINT kChoices[] = {IDC_PRINT_CHOICE0, IDC_PRINT_CHOICE1, IDC_PRINT_CHOICE2, IDC_PRINT_CHOICE3};
// The boxes the two content buttons set or clear together. Picture centring, page breaks, headers
// and the home page options are left alone by them.
constexpr UINT kContentBoxes[] = {IDC_PRINT_TESTS, IDC_PRINT_QUIZZES, IDC_PRINT_ACTIVITIES, IDC_PRINT_GLOSSARY,
                                  IDC_PRINT_FAQ,   IDC_PRINT_HELP,    IDC_PRINT_OPTION9};
constexpr UINT kPrintableCaptioned[] = {
    IDC_PRINT_CAPTION,      IDC_PRINT_CENTRE,     IDC_PRINT_STORE,         IDC_PRINT_ALL_CONTENT,
    IDC_PRINT_NO_CONTENT,   IDC_PRINT_TESTS,      IDC_PRINT_QUIZZES,       IDC_PRINT_ACTIVITIES,
    IDC_PRINT_GLOSSARY,     IDC_PRINT_FAQ,        IDC_PRINT_HELP,          IDC_PRINT_OPTION9,
    IDC_PRINT_ALL_CHAPTERS, IDC_PRINT_GROUP,      IDC_PRINT_NO_CHAPTERS,   IDC_PRINT_CHOICE0,
    IDC_PRINT_CHOICE1,      IDC_PRINT_CHOICE2,    IDC_PRINT_CHOICE3,       IDC_PRINT_PAGE_BREAK,
    IDC_PRINT_HEADER,       IDC_PRINT_HOME_CONTENTS, IDC_PRINT_HOME_TITLE,
};
// Controls whose tip is the string after their own id.
constexpr UINT kTipped[] = {
    IDC_PRINT_CENTRE,     IDC_PRINT_STORE,        IDC_PRINT_ALL_CONTENT, IDC_PRINT_NO_CONTENT, IDC_PRINT_TESTS,
    IDC_PRINT_QUIZZES,    IDC_PRINT_ACTIVITIES,   IDC_PRINT_GLOSSARY,    IDC_PRINT_FAQ,        IDC_PRINT_HELP,
    IDC_PRINT_OPTION9,    IDC_PRINT_ALL_CHAPTERS, IDC_PRINT_NO_CHAPTERS, IDC_PRINT_CHOICE0,    IDC_PRINT_CHOICE1,
    IDC_PRINT_CHOICE2,    IDC_PRINT_CHOICE3,      IDC_PRINT_PAGE_BREAK,  IDC_PRINT_HEADER,     IDC_PRINT_HOME_CONTENTS,
    IDC_PRINT_HOME_TITLE,
};

} // namespace

BEGIN_MESSAGE_MAP(PrintableDlg, BDlg)
    ON_BN_CLICKED(IDC_PRINT_ALL_CONTENT, OnAllContent)
    ON_BN_CLICKED(IDC_PRINT_NO_CONTENT, OnNoContent)
    ON_BN_CLICKED(IDC_PRINT_STORE, OnStore)
    ON_BN_CLICKED(IDC_PRINT_ALL_CHAPTERS, OnAllChapters)
    ON_BN_CLICKED(IDC_PRINT_NO_CHAPTERS, OnNoChapters)
    ON_BN_CLICKED(IDC_PRINT_TESTS, OnContentChanged)
    ON_BN_CLICKED(IDC_PRINT_QUIZZES, OnContentChanged)
    ON_EN_CHANGE(IDC_PRINT_WIDTH, OnWidthChanged)
END_MESSAGE_MAP()

PrintableDlg::PrintableDlg(CWnd* parent) : BDlg(IDD_PRINTABLE, parent) {}

PrintableDlg::~PrintableDlg() = default;

// Values, captions and control bindings come first, then the chapter boxes, and last the enabling
// of the placement buttons, which depends on the check boxes being filled.
BOOL PrintableDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    const std::array<int, cPrintable::kOptionCount>& options = settings.iOptions;
    const int width = options[kPrintMaxPictureWidth];
    // Zero or less means no width is set and leaves the field empty.
    if (width > 0) {
        CString text;
        text.Format(u"%d", width);
        SetDlgItemText(IDC_PRINT_WIDTH, text);
    }
    for (const OptionBox& b : kOptionBoxes)
        CheckDlgButton(static_cast<int>(b.id), options[static_cast<std::size_t>(b.option)] ? BST_CHECKED : BST_UNCHECKED);
    // A stored value out of range still selects a button: 7 selects the last, -1 the first.
    const int choice = std::clamp(options[kPrintAnswerPlacement], 0, 3);
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(static_cast<int>(kChoices[i]), i == choice ? BST_CHECKED : BST_UNCHECKED);

    CString title = LoadResString(IDD_PRINTABLE);
    // A title bar would show the ampersand that marks a shortcut letter in menu and button texts.
    title.Remove(u'&');
    SetWindowText(title);
    for (const UINT id : kPrintableCaptioned)
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    const UINT buttons[] = {IDC_PRINT_ALL_CONTENT, IDC_PRINT_NO_CONTENT, IDC_PRINT_ALL_CHAPTERS,
                            IDC_PRINT_NO_CHAPTERS, IDC_PRINT_STORE,      IDCANCEL};
    // The bound 6 has to match both this list and the size of m_buttons.
    for (int i = 0; i < 6; ++i)
        m_buttons[i].Bind(buttons[i], this);
    m_group.SubclassDlgItem(IDC_PRINT_GROUP, this);

    // If the tip window cannot be created, the dialog works on without tips.
    if (m_tips.Create(this)) {
        for (const UINT id : kTipped)
            m_tips.Add(this, id, id + 1);
        m_tips.Add(this, IDC_PRINT_WIDTH, IDS_PRINT_WIDTH_TIP);
        m_tips.Activate();
    }

    // Without a course there are no chapter boxes. Box i stands for chapter i, and OnStore relies
    // on the same numbering.
    const int chapters = pDoc ? pDoc->posChap.GetSize() : 0;
    std::vector<int> flags;
    for (int i = 0; i < chapters; ++i)
        flags.push_back(settings.GetChapPrint(i) ? 1 : 0);
    m_boxes = MakeChapterBoxes(*this, flags, kPrintChapterGrid, IDC_PRINT_BOX_BASE + 1, u"%2ld", IDC_PRINT_GROUP, IDC_PRINT_NO_CHAPTERS);
    // Brings the placement buttons in line with the loaded boxes, since setting a check box from
    // code sends no click message.
    OnContentChanged();
    return TRUE;
}

// The answer placement can be chosen only while tests or quizzes are included. Disabling leaves
// the selected button checked, so the choice is still stored and returns when either box is ticked
// again.
void PrintableDlg::OnContentChanged()
{
    const bool on = IsDlgButtonChecked(IDC_PRINT_TESTS) == BST_CHECKED || IsDlgButtonChecked(IDC_PRINT_QUIZZES) == BST_CHECKED;
    for (const UINT id : kChoices) {
        CWnd* radio = GetDlgItem(static_cast<int>(id));
        radio->EnableWindow(on ? TRUE : FALSE);
        radio->Invalidate();
    }
}

void PrintableDlg::OnAllContent()
{
    for (const UINT id : kContentBoxes) {
        CheckDlgButton(static_cast<int>(id), BST_CHECKED);
        GetDlgItem(static_cast<int>(id))->Invalidate();
    }
    // CheckDlgButton does not raise the click handlers, so the placement buttons have to be
    // updated here.
    OnContentChanged();
}

void PrintableDlg::OnNoContent()
{
    for (const UINT id : kContentBoxes) {
        CheckDlgButton(static_cast<int>(id), BST_UNCHECKED);
        GetDlgItem(static_cast<int>(id))->Invalidate();
    }
    OnContentChanged();
}

void PrintableDlg::OnAllChapters()
{
    SetChapterBoxes(m_boxes, 1);
}

void PrintableDlg::OnNoChapters()
{
    SetChapterBoxes(m_boxes, 0);
}

// Runs on each change of the field and puts back the text as FilterWidthText leaves it.
void PrintableDlg::OnWidthChanged()
{
    CString text;
    GetDlgItemText(IDC_PRINT_WIDTH, text);
    const CString kept = FilterWidthText(text);
    // Setting the text raises the change message again. The comparison ends that loop once the
    // filter returns its input unchanged, and it spares the caret a jump when nothing was removed.
    if (kept != text)
        SetDlgItemText(IDC_PRINT_WIDTH, kept);
}

// The course is touched only by the Store call near the end; until then just the copy changes.
// pDoc must be set by then, although OnInitDialog can do without it.
void PrintableDlg::OnStore()
{
    std::array<int, cPrintable::kOptionCount>& options = settings.iOptions;
    CString width;
    GetDlgItemText(IDC_PRINT_WIDTH, width);
    options[kPrintMaxPictureWidth] = ParseWidthText(width);
    for (const OptionBox& b : kOptionBoxes)
        options[static_cast<std::size_t>(b.option)] = IsDlgButtonChecked(static_cast<int>(b.id)) == BST_CHECKED ? 1 : 0;
    // If no button is checked, the earlier placement stays.
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(static_cast<int>(kChoices[i])) == BST_CHECKED)
            options[kPrintAnswerPlacement] = i;
    // The states come back in chapter order, so the index is the chapter number.
    const std::vector<int> states = ReadChapterBoxes(m_boxes);
    for (std::size_t i = 0; i < states.size(); ++i)
        settings.SetChapPrint(static_cast<int>(i), states[i]);
    settings.Store(*pDoc);
    EndDialog(IDOK);
}

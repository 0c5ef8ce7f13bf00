/*
 * Runs the dialog that marks the course and its chapters as tests. Opening it reads the marks into
 * m_tests and builds the boxes from them; the two buttons change only the boxes, and OnOK carries
 * the boxes back to the document. pDoc must be set before the dialog opens.
 */
#include "settings/ChapSelDlg.h"

#include "document/CTovrin1Doc.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/publishing.h"
#include "settings/ChapterBoxes.h"
#include "ui/ControlCaption.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(ChapSelDlg, BDlg)
    ON_BN_CLICKED(IDC_CHAPSEL_ALL, OnMarkAll)
    ON_BN_CLICKED(IDC_CHAPSEL_NONE, OnClearAll)
END_MESSAGE_MAP()

ChapSelDlg::ChapSelDlg(CWnd* parent) : BDlg(IDD_CHAPTER_TESTS, parent) {}

ChapSelDlg::~ChapSelDlg() = default;

BOOL ChapSelDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDD_CHAPTER_TESTS));
    for (const UINT id : {IDC_CHAPSEL_COURSE, IDC_CHAPSEL_ALL, IDC_CHAPSEL_NONE, IDC_CHAPSEL_GROUP})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    m_group.SubclassDlgItem(IDC_CHAPSEL_GROUP, this);
    SetDlgItemText(IDOK, LoadResString(1));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    m_ok.Bind(IDOK, this);
    m_cancel.Bind(IDCANCEL, this);
    m_markAll.Bind(IDC_CHAPSEL_ALL, this);
    m_clearAll.Bind(IDC_CHAPSEL_NONE, this);

    if (m_tips.Create(this)) {
        m_tips.Add(this, IDC_CHAPSEL_COURSE, 25135);
        m_tips.Add(this, IDC_CHAPSEL_ALL, 25137);
        m_tips.Add(this, IDC_CHAPSEL_NONE, 25139);
        m_tips.Activate();
    }

    m_tests = ChapterTests::Read(*pDoc);
    CheckDlgButton(IDC_CHAPSEL_COURSE, m_tests.iTestCourse ? BST_CHECKED : BST_UNCHECKED);
    // Built last, because the frame and the controls below it must already exist to be moved when
    // the grid needs room.
    m_boxes = MakeChapterBoxes(*this, m_tests.iTestChap, kTestChapterGrid, IDC_CHAPSEL_FIRST_BOX, u"%ld", IDC_CHAPSEL_GROUP, IDC_CHAPSEL_NONE);
    return TRUE;
}

void ChapSelDlg::OnMarkAll()
{
    SetChapterBoxes(m_boxes, 1);
}

void ChapSelDlg::OnClearAll()
{
    SetChapterBoxes(m_boxes, 0);
}

void ChapSelDlg::OnOK()
{
    ChapterTests tests = m_tests;
    tests.iTestCourse = IsDlgButtonChecked(IDC_CHAPSEL_COURSE) == BST_CHECKED ? 1 : 0;
    const std::vector<int> states = ReadChapterBoxes(m_boxes);
    // MakeChapterBoxes stops at the first box it cannot create, so there may be fewer states than
    // chapters. Copying over the front of the marks read earlier leaves the remaining chapters as
    // they were.
    std::copy(states.begin(), states.end(), tests.iTestChap.begin());
    tests.Store(*pDoc);
    EndDialog(IDOK);
}

/*
 * Edits the colour script and CSS of either the course or one test in a single pair of edit boxes,
 * with two buttons choosing which of them is meant. Opening fills the boxes from the test's own
 * element when `posTestColors` is set and from the course's otherwise. Reset only refills the
 * boxes and notes a pending drop. OnOK carries out that drop first, and then stores the boxes into
 * the element the buttons choose, making the test's element if it has none.
 */
#include "assessment/TstColorsDlg.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cTstColors.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/testeditor.h"
#include "ui/ControlCaption.h"

BEGIN_MESSAGE_MAP(TstColorsDlg, BDlg)
    ON_BN_CLICKED(IDC_COL_RESET, OnReset)
END_MESSAGE_MAP()

TstColorsDlg::TstColorsDlg(CWnd* parent) : BDlg(IDD_TEST_COLORS, parent) {}

// A new element goes before the first chapter head, or at the tail when there is no chapter.
// `doc.p_tstColors` remembers it, so later calls return the same one.
cTstColors& TstColorsDlg::CourseColors(CTovrin1Doc& doc)
{
    if (doc.p_tstColors)
        return *doc.p_tstColors;
    auto* colors = new cTstColors();
    colors->iTestLevel = 0;
    colors->LoadColorScripts(&doc);
    POSITION chapter = nullptr;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos && !chapter;) {
        const POSITION at = pos;
        if (static_cast<cElem*>(doc.lstElem.GetNext(pos))->GetType() == CHAPHEAD)
            chapter = at;
    }
    if (chapter)
        doc.lstElem.InsertBefore(chapter, colors);
    else
        doc.lstElem.AddTail(colors);
    doc.p_tstColors = colors;
    doc.SetModifiedFlag();
    return *colors;
}

CString TstColorsDlg::ForEdit(CString text)
{
    // Folding to LF first keeps text that already has CR LF from ending up with CR CR LF.
    text.Replace(u"\r\n", u"\n");
    text.Replace(u"\n", u"\r\n");
    return text;
}

CString TstColorsDlg::ForElement(CString text)
{
    text.Replace(u"\r\n", u"\n");
    return text;
}

cTstColors* TstColorsDlg::TestColors() const
{
    return posTestColors ? static_cast<cTstColors*>(p_doc->lstElem.GetAt(posTestColors)) : nullptr;
}

void TstColorsDlg::Show(const CString& script, const CString& css)
{
    SetDlgItemText(IDC_COL_TEXT1, ForEdit(script));
    SetDlgItemText(IDC_COL_TEXT2, ForEdit(css));
}

BOOL TstColorsDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(ControlCaption(25309));
    for (UINT id : {IDC_COL_COURSE, IDC_COL_TEST, IDC_COL_LABEL1, IDC_COL_RESET, IDC_COL_LABEL2})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    const cTstColors& course = CourseColors(*p_doc);
    if (const cTstColors* own = TestColors()) {
        CheckDlgButton(IDC_COL_TEST, BST_CHECKED);
        CheckDlgButton(IDC_COL_COURSE, BST_UNCHECKED);
        Show(own->szColorScript, own->szCss);
    } else {
        CheckDlgButton(IDC_COL_COURSE, BST_CHECKED);
        CheckDlgButton(IDC_COL_TEST, BST_UNCHECKED);
        Show(course.szColorScript, course.szCss);
    }
    return TRUE;
}

void TstColorsDlg::OnReset()
{
    const cTstColors& course = CourseColors(*p_doc);
    if (IsDlgButtonChecked(IDC_COL_COURSE) == BST_CHECKED) {
        // The scripts are loaded into a temporary element, so the document keeps its own until OK.
        cTstColors fresh;
        fresh.LoadColorScripts(p_doc);
        Show(fresh.szColorScript, fresh.szCss);
    } else {
        m_dropTest = true;
        Show(course.szColorScript, course.szCss);
    }
    CheckDlgButton(IDC_COL_COURSE, BST_CHECKED);
    CheckDlgButton(IDC_COL_TEST, BST_UNCHECKED);
}

void TstColorsDlg::OnOK()
{
    // The element is fetched before RemoveAt because its position is dead afterwards. Clearing
    // `posTestColors` lets the store below make a new element if the test is chosen again after a
    // Reset.
    if (m_dropTest && posTestColors) {
        cElem* own = TestColors();
        p_doc->lstElem.RemoveAt(posTestColors);
        delete own;
        posTestColors = nullptr;
    }
    CString script;
    CString css;
    GetDlgItemText(IDC_COL_TEXT1, script);
    GetDlgItemText(IDC_COL_TEXT2, css);
    if (IsDlgButtonChecked(IDC_COL_COURSE) != BST_CHECKED) {
        if (!posTestColors) {
            auto* made = new cTstColors();
            made->LoadColorScripts(p_doc);
            posTestColors = p_doc->lstElem.InsertAfter(posInsertAfter, made);
        }
        cTstColors* own = TestColors();
        own->SetColorScript(ForElement(script));
        own->SetCss(ForElement(css));
        own->iTestLevel = 1;
    } else {
        cTstColors& course = CourseColors(*p_doc);
        course.SetColorScript(ForElement(script));
        course.SetCss(ForElement(css));
        course.iTestLevel = 0;
    }
    p_doc->SetModifiedFlag();
    BDlg::OnOK();
}

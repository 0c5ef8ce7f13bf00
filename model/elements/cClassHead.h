#pragma once
// The course head: the texts of the course's title page and the course's
// layout and publishing settings. One per course, in the course list. Its
// layout numbers start from the per-user defaults (LayoutDefaults.h).

#include "model/elements/cElem.h"
#include "model/text/TextEncoding.h"

class cClassHead : public cElem {
    LXR_DECLARE_SERIAL(cClassHead)
public:
    // Empty texts, the layout defaults and this year as the copyright years;
    // the frame borders, the frameless choices and the side-bar script start
    // at 0 whatever the registry says.
    cClassHead();
    // A course head for a new course; empty copyright years become this year.
    cClassHead(CString title, CString courseName, CString text, CString copyOwner, CString copyYears);

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    // Both passes show the copyright owner, the course name (with its
    // stored line breaks as real ones) and the title-page text, captioned by
    // their labels alone.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    // Sets every layout number, from clrSide to iSideJs, to its default and
    // then applies the registry's values (including "frameless").
    void LoadLayoutDefaults();

    void SetCourseName(CString name) { szCourseName = name; }
    void SetCopyYears(CString years) { szCopyYears = years; }
    void SetText(CString text) override { szText = text; }
    void SetCopyCo(CString owner) { szCopyOwner = owner; }

    CString szTitle;
    CString szCourseName;  // one line; a line break is kept as the four characters "<CR>"
    CString szCopyOwner;
    CString szCopyYears;
    CString szText;        // the title page's HTML
    COLORREF clrSide = 0;
    COLORREF clrTitle = 0;
    COLORREF clrServ = 0;
    int iSideWidth = 0;    // negative: the alternative side-bar placement; its magnitude is the width
    COLORREF clrTip = 0;
    COLORREF clrStep = 0;
    COLORREF clrTry = 0;
    COLORREF clrTrue = 0;
    int iFrame = 0;        // frame layout code, 0 to 8
    int iServHeight = 0;
    int iGlossWidth = 0;   // -1: the side bar's width
    int iNoBottomNav = 0;  // 1: no back/next bar at the bottom of pages
    int iSideOption = 0;
    int iTestCourse = 0;   // 1: every chapter is a test chapter
    int iCopyToChapters = 0;  // 1: figures' files are copied into the chapter folders
    TextEncoding iHtmlEnc = ENC_UTF8;  // of the generated pages
    int iIndexBorder = 0;
    int iIndexBorder2 = 0;
    int iGlossBorder = 0;
    TextEncoding iXmlEnc = ENC_ANSI;   // of the learning-management manifests
    int iFrameless = 0;    // 1: division layout instead of framesets
    int iFramelessMode = 0;
    int iFramelessMode2 = 0;
    int iSideJs = 0;       // 1: the side bar is a script file included by the pages
    // The range choice of a whole-course copy (0 whole course, 1 settings
    // only, 2 content only); carried by the archive form only.
    int iCopyScope = 0;
    // The range mode of the last text pass over the course; the project file
    // does not hold it.
    int iPlainMode = 0;

private:
    int TextPass(TextPassDlg* dlg);
};

// This year in local time, as the copyright years of a new course show it.
CString CurrentYearText();

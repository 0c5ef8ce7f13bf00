#pragma once
// The chapter head: starts a chapter in the flat course list and carries the
// chapter's title-page texts and its four chapter options.

#include "model/elements/cElem.h"

class cChapHead : public cElem {
    LXR_DECLARE_SERIAL(cChapHead)
public:
    // A chapter head made by the program starts as not new: only the project
    // reader's record decides that flag.
    cChapHead();
    cChapHead(CString title, CString heading, CString intro);

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // Normalises the title and the heading to one line in the element
    // itself before writing them.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    void SetTitle(CString title) { szTitle = title; }
    void SetHeading(CString heading) { szHeading = heading; }

    int iNoTitlePage = 0;  // 1: no separate title page; the chapter opens on its first page
    int iNoPageList = 0;   // 1: the title page does not list the chapter's pages
    int iTestChap = 0;     // 1: every page of the chapter is a test page
    int iNoChapNum = 0;    // 1: page and item numbers leave out the chapter number
    CString szTitle;       // outline, menus, page titles, folder name
    CString szHeading;     // one-line heading of the title page
    CString szIntro;       // introduction of the title page, multi-line HTML

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};

#pragma once
// The colours of test pages: a script of colour and layering variables and a
// block of style rules, both started from templates of the program folder.
// The course has one; a test may have its own right after its head.

#include "model/elements/cElem.h"

class cTstColors : public cElem {
    LXR_DECLARE_SERIAL(cTstColors)
public:
    cTstColors();

    void Serialize(CArchive& ar) override;
    // The colours are no text for the export, the spelling or the search:
    // the plain text is left as it was and no field is added.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // Removes CRs and trailing white space from both texts in place.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    // Fills both texts from "css/colors1.js" and "css/colors2.js" of the
    // program folder, mirroring the style rules for a right-to-left course.
    // A template that cannot be read is reported and leaves its text as it
    // was.
    void LoadColorScripts(CTovrin1Doc* doc);

    void SetColorScript(const CString& script) { szColorScript = script; }
    void SetCss(const CString& css) { szCss = css; }

    int iTestLevel = 0;      // 0: the course's; 1: the test's it follows
    CString szColorScript;   // lines separated by LF
    CString szCss;           // lines separated by LF
};

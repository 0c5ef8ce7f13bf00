#pragma once
// One step of a step-by-step page. A figure and a sound that follow it in
// the course list belong to it and are shown in its picture column.

#include "model/elements/cElem.h"
#include "platform/core/CObList.h"

struct GenContext;

class cSbsTxt : public cElem {
    LXR_DECLARE_SERIAL(cSbsTxt)
public:
    cSbsTxt();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    // The first line is the picture column's text, the rest the instruction.
    int ReadText(FILE* file, CString& line);

    void SetText2(CString text) { szText2 = text; }

    // Writes the step's table row: its number, its instruction and, when it
    // has a picture, a sound or a picture text, the picture column.
    // `*position` is the step's place in the run's course list; it is left
    // on the last element written (a sound after the figure counts as
    // written, the figure plays it). `mediaIndex` numbers the figure's or
    // the sound's markup.
    void WriteHtml(FILE* file, int stepNumber, POSITION* position, const GenContext& ctx, int mediaIndex) const;

    CString szText;   // multi-line HTML, the instruction
    CString szText2;  // one line, the picture column's text

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};

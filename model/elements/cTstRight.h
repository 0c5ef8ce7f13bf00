#pragma once
// The scoring of a test question: the right answer in the form its kind
// needs, whether it is scored, its weight and its own grade-button caption.

#include "model/elements/cElem.h"
#include "model/elements/cTstQuest.h"

class cTstRight : public cElem {
    LXR_DECLARE_SERIAL(cTstRight)
public:
    cTstRight();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // Trims the grade-button caption in place.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    int GetKind() const { return iKind; }
    int GetParam() const { return iParam; }
    void SetParam(int param) { iParam = param; }
    // Whether the test page scores this record: not marked unscored, and
    // not a preference scale or a custom applet, which the pages never
    // grade. Every total of a test's points counts these alone, so that a
    // pass mark is one the pages can reach.
    bool Scored() const { return iParam == 0 && iKind != TSTQ_SCALE && iKind != TSTQ_APPLET; }

    // Kinds 0, 6: index of the right answer (0 = A); 14: of the right option;
    // 1: the right value (1 true, 0 false); 2: maximum answer length (0 = 50).
    int iRight = 0;
    int iKind = 0;       // the question's kind; decides the record's body
    int iParam = 0;      // 1: not scored
    double dLow = 0.0;   // kind 3: accepted range
    double dHigh = 0.0;
    int iWeight = 1;
    // Kind 2: the accepted answers; 4, 13: letters of the right choices;
    // 8: the order as letters; 9, 11: a target letter per source; 10: an
    // item letter per target.
    CString szRight;
    CString szGradeBtn;  // empty: the course-wide caption

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};

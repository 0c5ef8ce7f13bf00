#pragma once
// A hint of a test question that the learner can reveal, with the captions
// of the control that shows and hides it. A switched-off hint stays with
// its question but is written nowhere.

#include "model/elements/cElem.h"

#include <cstdio>

class cTstHint : public cElem {
    LXR_DECLARE_SERIAL(cTstHint)
public:
    cTstHint();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    // Trims the three texts in place.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    // The hint's page markup for question `quest`: the control that shows it
    // and the hidden hint text. The caption is the hint's own, else the
    // course's, else the resource default.
    void WriteHintSpans(FILE* file, int quest, CTovrin1Doc* doc) const;

    int iOff = 0;     // 1: switched off
    CString szShow;   // one line; empty: the course-wide caption
    CString szHide;   // one line; empty: the course-wide caption
    CString szHint;   // HTML fragment
};

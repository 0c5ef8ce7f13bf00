#pragma once
// The course certificate: when learners earn it, what it shows, and the
// texts of the certificate page for a mastered and for a completed course.
// One per course, in the course list. A new element, also one about to be
// read from a file, starts from the default texts.

#include "model/elements/cElem.h"

class cCertif : public cElem {
    LXR_DECLARE_SERIAL(cCertif)
public:
    cCertif();

    void Serialize(CArchive& ar) override;
    // The certificate's settings; empty when the course has no certificate
    // or reports with the test-server settings' kind 2.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    // The alert text takes every line up to the end of the record, joined.
    int ReadText(FILE* file, CString& line);

    // Every number and text back to what a new element has.
    void SetDefaults();

    int iLastTest = 0;   // the condition of the certificate; 0: no certificate
    int iBestFirst = 0;
    int iShowScore = 1;  // 0 no, 1 as a percentage, 2 right answers out of all
    int iShowDate = 1;
    int iUseTitle = 0;
    int iCertMode = 0;   // positive: the completion title and text are used
    float fCertPerc = 80.0f;  // passing percentage
    CString master_title;
    CString master_act;
    CString comp_title;
    CString comp_act;
    CString szCertServer;  // the learner fields of the user list printed on the certificate, each followed by ","
    CString szCertLink;    // caption of the certificate request
    CString szCertAlert;   // shown while the certificate is not yet earned; one line

private:
    int TextPass(TextPassDlg* dlg);
};

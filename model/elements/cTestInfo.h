#pragma once
// The course's test-server settings: whether tests are graded on the
// server, where results are reported, and the address of the server's
// script. A generation run copies the switches into the document.

#include "model/elements/cElem.h"

class cTestInfo : public cElem {
    LXR_DECLARE_SERIAL(cTestInfo)
public:
    cTestInfo();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    // Tests are graded by the course's own test server: server-side testing
    // is on and results go nowhere else (reporting kind 0 or 3).
    bool UsesTestServer() const;
    // The server script's address as the pages post to it: "#" in place of
    // one that would run a script in the learner's browser (SafeLinkAddress).
    CString ScriptAddress() const;

    int iServer = 0;        // 0 off, 1 or 2 server-side testing
    int iReportKind = 0;    // 0 none, 3 the test server, 1, 2, 4 a learning-management kind
    int iStoreOptions = 0;  // 0 neither, 1 both, 2 answers only, 3 time only
    int iRadio = 0;
    int iValue5 = 0;
    int iServerMode = 0;    // 0 to 2
    CString szText{u" "};   // multi-line
    CString szScriptUrl{u"http://127.0.0.1/scripts/nvlsvtst.exe"};
    CString szScriptUrl2;   // after the '|' of the script line
    // How the course's own test server grades (1 or 2) while a target that
    // does not use it is chosen, which holds iServer at 1; 0 none. Kept for
    // the session only: the record has no place for it.
    int iServerGrading = 0;
};

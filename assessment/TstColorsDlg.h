#pragma once
// The colour scripts of tests: the course's (made on opening when the course
// has none, and kept as a repair) or one test's own, made after the test's
// head when the author stores into it. Edits and Reset act at OK only:
// Reset shows the course's scripts afresh and, for a test with its own,
// drops them at OK. Cancel changes nothing else.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "ui/BDlg.h"

class CTovrin1Doc;
class cTstColors;

class TstColorsDlg : public BDlg {
public:
    explicit TstColorsDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // In: set before DoModal. Out after IDOK: the test's own colours.
    CTovrin1Doc* p_doc = nullptr;
    POSITION posTestColors = nullptr;
    POSITION posInsertAfter = nullptr;

    // The course's colours, made and filled from the program folder's
    // scripts when the course has none.
    static cTstColors& CourseColors(CTovrin1Doc& doc);
    // Line ends made CR LF for the edits, LF for the element.
    static CString ForEdit(CString text);
    static CString ForElement(CString text);

protected:
    void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    cTstColors* TestColors() const;
    void Show(const CString& script, const CString& css);
    bool m_dropTest = false;
};

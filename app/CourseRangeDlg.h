#pragma once
// What a whole-course pass over the course head covers: the whole course,
// chosen course-level settings groups, or the chapters with chosen
// back-matter parts. The caller may give the caption and the OK text
// (empty: the defaults); after OK the ten values hold the choice.

#include "document/RangeOptions.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

class CourseRangeDlg : public BDlg {
public:
    explicit CourseRangeDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The ten choices into a pass's range options (bRangeOn is left alone).
    void CopyTo(RangeOptions& range) const;

    CString szCaption;
    CString szOkText;
    int iRangeMode = 0;
    int bRangeLogos = 0;
    int bRangeLayout = 0;
    int bRangeCourse = 0;
    int bRangeTests = 0;
    int bRangeCss = 0;
    int bRangeUsers = 0;
    int bRangeFaq = 0;
    int bRangeGloss = 0;
    int bRangeContacts = 0;

    TextButton btnOk;
    TextButton btnCancel;

protected:
    void OnRangeAll();
    void OnRangeSettings();
    void OnRangeContent();
    void OnAllSettings();
    DECLARE_MESSAGE_MAP()

private:
    void Apply(int mode);
};

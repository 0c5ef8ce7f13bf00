#pragma once
// The points a test question earns or loses. The course has one; a test may
// have its own right after its head, a question right after the question.
// The page takes the question's own, else the test's, else the course's.

#include "model/elements/cElem.h"

class cTstPts : public cElem {
    LXR_DECLARE_SERIAL(cTstPts)
public:
    cTstPts();

    void Serialize(CArchive& ar) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;

    // Values that cannot be right (the sixth above the fifth, or a first
    // value below 0.00001) give every member its default. Lines after the
    // header are dropped.
    int ReadText(FILE* file, CString& line);

    void SetDefaults();

    int iPtsMode = 0;     // level: 0 the course, 1 a test, 2 a question
    double dPts1 = 1.0;
    double dPts2 = 0.5;   // written negated into the page
    double dPts3 = 0.0;
    double dPts4 = 1.0;
    double dPts5 = 100.0;
    double dPts6 = 1.0;   // at most dPts5
    double dPts7 = 0.5;   // written negated into the page
    int iPtsFlag = 0;     // 1: partial credit is given
};

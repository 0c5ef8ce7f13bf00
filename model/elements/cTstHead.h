#pragma once
// The heading of a test page: the test's text, its scoring and display
// options, how the link to the test looks on the course page, and the score
// instructions. The test's settings, questions, answers, feedback and hints
// follow it in the course list.

#include "model/elements/cElem.h"
#include "platform/core/WinTypes.h"

// The run numbers a server-side test definition file carries in the head's
// record besides the project file's: six page counters of the generation
// run and the chapter number (r[0] to r[6]), and the run's test number,
// counted from 1.
struct testServerRecord {
    int r[7] = {};
    int iTstNum = 0;
};

class cTstHead : public cElem {
    LXR_DECLARE_SERIAL(cTstHead)
public:
    cTstHead();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // The project file's record (WriteText(file, nullptr)).
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    // Writes the record; with `rec` (a server-side test definition file) the
    // header carries the run numbers too: 24 numbers after the type instead
    // of 16. Trims the link texts and the score instructions in place.
    void WriteText(FILE* file, const testServerRecord* rec) const;
    int ReadText(FILE* file, CString& line);

    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }
    // The mastery score; a survey has none (0).
    int GetMastery() const { return iSurvey ? 0 : iMastery; }
    void SetMastery(int mastery) { iMastery = mastery; }
    // The number of right answers a test of `questions` questions asks for:
    // none for a survey, every question while no mark is set (-1).
    static int PassMark(int mastery, int questions, bool survey) { return survey ? 0 : mastery < 0 ? questions : mastery; }
    int PassMark(int questions) const { return PassMark(iMastery, questions, iSurvey != 0); }
    CString GetLinkImage() const { return szLinkImage; }
    CString GetLinkImage2() const { return szLinkImage2; }
    CString GetLinkText() const { return szLinkText; }
    CString GetLinkText2() const { return szLinkText2; }
    CString GetScoreInst() const { return szScoreInst; }

    CString szText;        // the heading text
    int iPlacement = 0;    // 0: the link settings below are used
    int iSurvey = 0;       // 1: a survey, no mastery score
    int iMastery = -1;     // -1: not set
    int iCountShown = 0;
    int iOmitWrong = 0;
    int iOmitScore = 0;
    int iFeedback = 0;     // 0 none, 1 per question, 2 per answer
    int iQANum = 0;
    int iTestFlag1 = 0;
    int iTestFlag2 = 0;
    int iTestFlag3 = 0;
    int iTestFlag4 = 0;
    int iCertif = 0;       // counts towards the certificate
    int iReport = 0;       // result reported
    int iStore = 0;        // 0 to 4: how a server-side test stores its results
    int iAttemptLim = 0;   // 0: no limit
    CString szLinkImage;   // the test link's picture, in the graphics folder
    CString szLinkImage2;  // its mouse-over picture
    int iLinkFlag = 0;     // layout variant of the link, 0 or 1
    int iTextLink = 0;     // 1: the link is szLinkText, 0: pictures
    COLORREF clrLink = 0xFFFFFF;
    CString szLinkText;    // one line
    CString szLinkText2;   // multi-line
    CString szScoreInst;   // multi-line

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};

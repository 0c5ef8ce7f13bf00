#pragma once
// One question of a test. Its scoring element, answers, feedback, hint and
// own points follow it in the course list up to the next question or head:
// membership is position, nothing nests.

#include "model/elements/cElem.h"

// The question kinds; their names are the resource strings
// IDS_TSTKIND_FIRST + kind.
enum TstQuestKind : int {
    TSTQ_CHOICE = 0,      // multiple choice, one answer
    TSTQ_TRUEFALSE = 1,
    TSTQ_TEXT = 2,        // typed text answer
    TSTQ_NUMBER = 3,      // typed numeric answer
    TSTQ_MULTISEL = 4,    // multiple select
    TSTQ_SCALE = 5,       // preference scale
    TSTQ_PICCLICK = 6,    // click a region of a picture
    TSTQ_HOTSPOT = 7,
    TSTQ_RANKING = 8,
    TSTQ_MATCHING = 9,
    TSTQ_DRAG = 10,       // drag items onto a picture
    TSTQ_LINES = 11,      // line matching
    TSTQ_SCRIPT = 12,     // custom script
    TSTQ_LISTMULTI = 13,  // list, several choices
    TSTQ_LISTONE = 14,    // list, one choice
    TSTQ_APPLET = 15,     // custom applet
};

constexpr UINT IDS_TSTKIND_FIRST = 14663;

class cTstQuest : public cElem {
    LXR_DECLARE_SERIAL(cTstQuest)
public:
    cTstQuest();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // Trims the second text and both picture names in place.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }
    CString GetText2() const { return szText2; }
    CString GetImage() const { return szPicture; }

    CString szText;        // HTML fragment, lines ending in CR LF
    int iKind = 0;         // TstQuestKind
    int iSpare = 0;        // carried along, never interpreted
    // Kind 5: 1 continues the scale table of the question before. Kind 11:
    // 0 the script drawing variant, 1 the packaged one.
    int iOption = 0;
    int iOption2 = 0;      // kind 15: an option, 0 or 1
    // Kind 5: scale points; kind 13: visible list rows; kind 15: variant 0 to 3.
    int iCount = 0;
    CString szText2;       // kinds 13 and 14: the rest of the sentence after the list
    int iPicWidth = -1;    // shown size of the picture; -1 or 0: natural
    int iPicHeight = -1;
    CString szPicture;     // in the site's graphics folder
    int iTargetA = -1;     // kind 15, variant 3: the four target numbers
    int iTargetB = -1;
    int iRowHeight = -1;   // kinds 9, 11: height of a second-list item; -1: from its picture
    int iTargetC = -1;
    int iTargetD = -1;
    CString szTargetPicture;  // behind the second group (kinds 9, 10, 11)

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};

#pragma once
// One question of a quiz. In the course list its answers follow it, then
// the right-answer element that closes it; the question's page writer
// consumes all of them.

#include "model/elements/cElem.h"
#include "platform/core/CObList.h"

struct GenContext;

class cQzQuest : public cElem {
    LXR_DECLARE_SERIAL(cQzQuest)
public:
    cQzQuest();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    // The header's number is the column switch; every line after it is the
    // question.
    int ReadText(FILE* file, CString& line);

    // Writes the question and its answers as a table into `file` and each
    // right answer's block into `answerFile` (the page itself, or the answer
    // key of the printable version). `*position` is the question's place in
    // the run's course list; it is left on the last element written.
    // `*questionNumber` is counted up first and numbers this question, shown
    // when the page holds more than one (`questionCount`). Without a course
    // list only the question itself is written.
    void WriteHtml(FILE* file, POSITION* position, int* questionNumber, const GenContext& ctx, int questionCount,
        FILE* answerFile) const;

    CString szText;       // multi-line HTML
    int iTwoColumns = 0;  // 1: every answer has a second-column text

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};

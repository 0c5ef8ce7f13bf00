#pragma once
// The course's registration and test-page settings: how learners register
// and sign in at the test server, and the fixed words of the generated test,
// score and registration pages (titles, labels, button captions, the
// language, character set, document type and root tags of every page, the
// page extension). One per course, in the course list.
//
// Its record is a number line followed by tagged blocks, one per text, in a
// fixed order. The reader takes the blocks by position and never compares
// the tags; a record that ends early leaves the later texts at the values
// older files imply. The generator writes the same record, with two course
// counts on the number line, as the test server's registration file.

#include "model/elements/cElem.h"
#include "platform/core/WinTypes.h"

class cRegInfo : public cElem {
    LXR_DECLARE_SERIAL(cRegInfo)
public:
    static constexpr int kTextCount = 59;

    // Type 59, a white title colour, every other number 0, every text empty.
    cRegInfo();

    void Serialize(CArchive& ar) override;
    // Appends the settings and the labelled texts; the two passwords are
    // masked, and an empty course identifier shows the document's course name.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    // The project record without course counts.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    // The record; `pair`, when given, points at the two course counts that
    // the test server's registration file carries after the 7th field.
    // iSrvOpt1, iSrvOpt2 and iSrvOpt5 outside -2..2 are first reset to 0.
    void WriteText(FILE* file, const int* pair) const;
    int ReadText(FILE* file, CString& line);
    // One block: the lines after the current (tag) line up to the next line
    // that begins with "*", without the trailing line ends.
    int ReadTaggedText(FILE* file, CString& line, CString& text);

    // The numbers of a new element and the default texts; the course
    // identifier and the two back texts are kept.
    void SetDefaults();

    // The text whose tag (such as "*true_txt") is given, for the page writers
    // that look texts up by tag; false for a tag the element does not have.
    bool GetTagText(const CString& tag, CString& text) const;

    COLORREF clrRegTitle = 0xFFFFFF;  // the document's title colour, for the test server's pages
    int iLoginOnly = 0;  // 1: learners sign in with their identifier only
    int iRegOptA = 0;
    int iSrvOpt1 = 0;    // the next five are copies the generator refreshes; never read from a file
    int iSrvOpt2 = 0;
    int iRegValue = 0;
    int iSrvOpt3 = 0;
    int iSrvOpt4 = 0;
    int iSrvOpt5 = 0;
    int iRegOptB = 0;

    // The texts, in record order. Multi-line texts hold CR LF between their
    // lines and no line end after the last.
    CString course_id;
    CString passwd;  // the course password; never shown in plain text
    CString reg_tit;
    CString reg_instr;
    CString reg_vertit;
    CString reg_verinstr;
    CString fail_tit;
    CString surv_tit;
    CString surv_txt;
    CString storetim_tit;
    CString storetim_txt;
    CString score_tit;
    CString score_txt;
    CString score_info;  // read back with a separating blank when short
    CString mastery;
    CString missed;
    CString last_txt;
    CString first_txt;
    CString user_text;
    CString pass_txt;
    CString cook_txt;
    CString reg_txt;
    CString submit_txt;
    CString next_txt;
    CString back_txt;
    CString grade_txt;
    CString false_txt;
    CString true_txt;
    CString rep_pw;  // the password of the results report; never shown in plain text
    CString lang;    // "rtl" anywhere in it marks right-to-left test pages
    CString doctype;
    CString questno;
    CString youans;
    CString corrans;
    CString feedback;
    CString reg_retitle;
    CString reg_retext;
    CString reg_reinstr;
    CString reg_renew;
    CString failed;
    CString charset;
    CString gradebtn;
    CString hintshow;
    CString hinthide;
    CString survey;
    CString szExt;  // the page extension of the generated site
    CString resetOrder;
    CString timeLimit;
    CString attemptLimit;
    CString html;  // opening tags of the pages' root, head and body elements
    CString head;
    CString body;
    CString sidebktxt;
    CString menubktxt;
    CString progauth;
    CString progexp;
    CString notauth;
    CString expauth;
    CString locale;

private:
    int TextPass(TextPassDlg* dlg, bool spelling);
};

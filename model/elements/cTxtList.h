#pragma once
// The fixed words of the generated web site in the course's language: the
// captions of the navigation links, the headings of the activity boxes and
// pages, the copyright words, the FAQ, glossary and help headings and the
// messages for browsers without frames, scripts or Java. One per course, in
// the course list; without it the page writers use the resource module's
// wording.
//
// Its record is a number line followed by tagged blocks, one per text, in a
// fixed order. The reader takes the blocks by position and never compares
// the tags. A text read from a file keeps the CR LF of its last line.

#include "model/elements/cElem.h"

class cTxtList : public cElem {
    LXR_DECLARE_SERIAL(cTxtList)
public:
    static constexpr int kTextCount = 50;

    // Type 323, both numbers 0, every text empty.
    cTxtList();

    void Serialize(CArchive& ar) override;
    // Appends the options that are set and every labelled text.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    // Both passes show every text, captioned by its default wording in
    // double quotation marks.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);
    // One block: the lines after the current (tag) line up to the next line
    // that begins with "*", each with its line end.
    int ReadTaggedText(FILE* file, CString& line, CString& text);

    // Both numbers 0 and every text its default wording.
    void SetDefaults();

    // The text whose tag (such as "*faq") is given, for the labels that the
    // site texts reword; false for a tag the element does not have.
    bool GetTagText(const CString& tag, CString& text) const;

    int iInstrPage = 0;  // 1: the site has no instructions page
    // Bits of the title page editor's options: 1 for the main page, 2 for
    // the content and test pages, 4 around the course title block; the
    // generator hands the value to the test server too.
    int iTxtFlags = 0;

    // The texts, in declaration order (the record's order differs).
    CString remember;
    CString loadlast;
    CString commit;
    CString home;
    CString faq;
    CString help;
    CString index;
    CString exitau;
    CString finished;
    CString click;
    CString tocontinue;
    CString copyright;
    CString by;
    CString rightsreserved;
    CString noframes;
    CString trythis;
    CString quiz;
    CString tellmore;
    CString testpage;
    CString stepbs;
    CString sbs2;
    CString nojava;
    CString itstrue;
    CString tip;
    CString glossary;
    CString glossinstr;
    CString glossnofrm;
    CString clickforans;
    CString quizans;
    CString mousehere;
    CString tstnojs;
    CString and_;  // the word "and" of the test page ("and" itself is a C++ keyword)
    CString tstenablejs;
    CString tstscorehere;
    CString optional;
    CString step;
    CString instruction;
    CString whatitlooks;
    CString coursemap;
    CString freqquest;
    CString faqintro;
    CString categories;
    CString faqquestions;
    CString faqanswers;
    CString answer;
    CString contact;
    CString constdtitle;
    CString clickhere;
    CString audio;
    CString netlink;

private:
    int TextPass(TextPassDlg* dlg);
};

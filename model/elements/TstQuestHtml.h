#pragma once
// Writes one question of a test page: a row of the page's test table with
// the question picture, the question text and the answer controls whose
// names the page's grading script reads ("ans" + n in the form "test"), the
// hint control, and in the printable version the answer key and the
// feedback texts. When the test is served by the course's own test server,
// the question and the elements that follow it are copied into the test's
// definition file as they are met.
//
// The answer markup depends on the question kind: choice, true or false,
// typed answers and the frame here (TstQuestHtml.cpp), scales, lists and
// custom scripts in TstQuestHtmlScales.cpp, the picture, ranking, matching,
// dragging and line kinds in TstQuestHtmlPictures.cpp.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <cstdio>
#include <vector>

struct GenContext;
class cElem;
class cTstAns;
class cTstFdb;
class cTstHead;
class cTstHint;
class cTstQuest;
class cTstRight;

// What the test page writer knows of the test around the question.
struct TstQuestPage {
    // The test's server-side definition file being written, or null.
    FILE* serverFile = nullptr;
    int iSst = 0;            // the run's server-side testing mode; 0 off
    int iReportMode = 0;     // the run's reporting kind; 0 and 3 keep the own test server in charge
    int iOffServer = 0;      // 1: this test never goes to the test server
    int iQuestCount = 0;     // questions in the test
    int iSurvey = 0;         // the test head's survey mode
    int iAnswerMemory = 0;   // > 0: every input remembers its answer through SetTstCookie
    int iTableContinues = 0; // 1: the next question continues this question's scale table
    int iPrevKind = -1;      // kind of the test's previous question; -1 for the first
    // Kind 11: the height reserved for the targets (their pictures' heights
    // plus 30 pixels each); 0 for other kinds.
    int iReservedHeight = 0;
    // Rows of the shared scale table open on the page; the page writer sets
    // it to 0 before the test's first question.
    int* pTableState = nullptr;
    // Printable version: the questions printed before this test, added to
    // the numbers of names and identifiers but not to the number shown.
    int iQuestOffset = 0;
    // Printable version whose answers go after the test or to the end of
    // the document: where this question's right answer is written, or null.
    FILE* keyFile = nullptr;
    const cTstHead* head = nullptr;
};

class TstQuestHtml {
public:
    // Writes the question at *position of `list` (its 0-based `index` in the
    // test) into `file` and leaves *position on the element that ends the
    // question's run (the next question or head), or null at the list's end.
    static void WriteHtml(FILE* file, POSITION* position, const CObList& list, int index, cTstQuest& quest,
        const GenContext& ctx, const TstQuestPage& page);

    // The most answers of one list, and feedback elements, a question uses;
    // further ones stay in the course but are not written into the page.
    static constexpr int kMaxItems = 20;

private:
    // The graphics-set slot of the picture beside every question.
    static constexpr int kQuestionPictureSlot = 24;

    TstQuestHtml(FILE* file, int index, cTstQuest& quest, const GenContext& ctx, const TstQuestPage& page);

    void CopyToServer(cElem& elem) const;
    void CollectRun(POSITION* position, const CObList& list);
    CString QuestionText() const;
    bool SharedScaleRow() const;
    // Choice, multiple-select and true-or-false answers each label their
    // own input with their text, so that a screen reader names every answer
    // and a click on the text ticks it; the question text then labels no
    // input. Every other kind's question text labels its first input.
    bool AnswersLabelThemselves() const;
    void OpenRow();
    void WriteHead();
    void WriteRowEnd();
    void WriteFeedbackTable();
    void WriteKey(const CString& line) const;
    void Write(const CString& text) const;
    CString AnswerText(const cTstAns* answer) const;
    // An aria-label attribute, with a blank after it, naming a control that
    // shows no words of its own (a scale point, a picture region, a drop
    // region) by `words` without their tags; empty for no words.
    static CString NameAttr(const CString& words);
    CString KeyLabel() const;
    CString LabeledFeedback(cTstFdb* feedback, int questKind) const;
    int FeedbackMode() const;
    // The question's scoring; a question without one is scored as a new
    // scoring element would.
    const cTstRight& Right() const;
    bool PerAnswerFeedback() const;

    // Choice, true or false, text and number.
    void WriteChoices();
    void WriteTrueFalse();
    void WriteTextAnswer();
    void WriteNumberAnswer();

    // Scales, custom scripts and lists.
    void WriteScale();
    void OpenSharedScaleTable();
    void WriteSharedScaleRow();
    void WriteCustomScript();
    void WriteList();

    // Pictures, ranking, matching, dragging and lines.
    void WritePictureClick();
    void WriteHotSpot();
    void WriteRanking();
    void WriteMatching();
    void WriteDragging();
    void WriteLines();
    CString PictureElement(const char16_t* blanks) const;
    bool HasBoxSize() const;
    CString BoxStyle() const;
    CString Background(const CString& picture) const;
    CString RegionLine(const cTstAns* answer) const;
    CString PairsKey(char16_t fill) const;
    CString PairsKeyLine() const;
    CString ResetCaption() const;
    int NaturalWidth() const;
    CString ItemText(const cTstAns* answer) const;
    void CopyLineDrawing() const;
    // The line-drawing script: in the page's scripts, or packaged in an
    // element of its own.
    void WriteLineTemplate(bool packaged) const;

    FILE* m_file;
    cTstQuest& m_quest;
    const GenContext& m_ctx;
    const TstQuestPage& m_page;
    bool m_classes;     // class layout, else table layout
    bool m_print;       // the printable version is being written
    bool m_keyWanted;   // printable version with the answer key
    bool m_toServer;    // the question goes into the server's definition file
    int m_n;            // the number of names and identifiers
    int m_shown;        // the number the learner sees
    int m_reserved;     // kind 11: the reserved height
    bool m_divOpen = false;   // the answer markup left a div for the row end
    const char16_t* m_headClose = nullptr;  // table layout: the end of the head's list or indent
    std::vector<const cTstAns*> m_first;
    std::vector<const cTstAns*> m_second;
    std::vector<cTstFdb*> m_feedback;
    const cTstRight* m_right = nullptr;
    const cTstHint* m_hint = nullptr;
};

#pragma once
// What the test page writer knows of one test after its first walk, and the
// parts of the page that other files write from it: the grading script
// (TestPageScript.cpp), the server's definition file and test list
// (GenServerFiles.cpp) and the hidden fields of the form posted to the test
// server (RequestForms.cpp).
//
// A test is its head and the elements after it up to the next chapter,
// page, quiz, activity, test or drill-down head. Nothing here changes an
// element; the writer itself stores the two values the run puts back into
// the course (the mastery of -1 and a sanitised server name).

#include "document/CTovrin1Doc.h"
#include "model/elements/ReportMode.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <cstdio>
#include <vector>

class cHead;
class cTstAns;
class cTstColors;
class cTstFdb;
class cTstHead;
class cTstHint;
class cTstJump;
class cTstParm;
class cTstPts;
class cTstQuest;
class cTstRight;

struct TestQuestionFacts {
    POSITION pos = nullptr;
    cTstQuest* quest = nullptr;
    int kind = 0;
    int extra = 0;  // the question's option: kind 5 continues a scale table, kind 11 the drawing variant
    const cTstRight* right = nullptr;  // null: scored as a new rule would be
    std::vector<const cTstAns*> first;   // at most 20
    std::vector<const cTstAns*> second;  // at most 20
    std::vector<const cTstFdb*> feedback;
    const cTstPts* points = nullptr;  // the question's own
    const cTstHint* hint = nullptr;
    int continued = 0;       // kind 5: shares the scale table of the question before
    int reservedHeight = 0;  // kind 11: the room its targets need
};

struct TestFacts {
    POSITION headPos = nullptr;
    cTstHead* head = nullptr;
    std::vector<TestQuestionFacts> questions;
    cTstPts* testPoints = nullptr;  // before the first question
    cTstColors* colors = nullptr;
    cHead* heading = nullptr;
    cTstParm* parm = nullptr;
    cTstJump* jump = nullptr;
    bool findJava = false;   // a kind-11 question draws with the packaged applet
    bool offServer = false;  // never sent to the test server
    CString serverName;      // empty without a parameters element
    CString anchorName;      // "%02ld%sz": page, chapter folder
    CString pagePath;        // from the site root

    int Count() const { return static_cast<int>(questions.size()); }
    int Hidden() const;
    int Survey() const;
    // A question of the kinds 6 to 11 that place or pick answers.
    bool HasPlacingKinds() const;
    bool BranchOn() const;
    // The cookie mode of the branching element, 0 without one.
    int CookieMode() const;
};

// The conditions every part of the page asks, from the run and the test.
struct TestModes {
    int sst = 0;
    int report = 0;
    bool offServer = false;

    // The test goes to the course's test server: definition file, list line.
    bool ToServer() const { return OwnServerInUse(report, sst) && !offServer; }
    // The page grades the test itself.
    bool PageGrades() const { return PageGradesTests(sst) || offServer; }
    // The server grades it; the page carries no grading script.
    bool ServerGrades() const { return ServerGradesTests(sst) && !offServer; }
    // The course's own test server grades it: the form posts to the server.
    bool OwnServerGrades() const { return OwnServerMakesTests(report, sst) && !offServer; }
    // The page grades it and posts the result to the course's own server.
    bool PagePostsToOwnServer() const { return PageGradesForOwnServer(report, sst) && !offServer; }
    // The server-testing mode the page works by: a test kept off the
    // server is one without server-side testing.
    int PageSst() const { return offServer ? 0 : sst; }
    // Nothing keeps this test's results.
    bool KeptNowhere() const { return ResultsKeptNowhere(report, PageSst()); }
};

// The grading script of the page head: the variables of the test and its
// questions, the feedback arrays and the grader function from the stock
// templates. `firstOfFile` is false for a later test of the printable
// version, which writes no page-wide variables.
void WriteTestScript(CTovrin1Doc& doc, FILE* page, const TestFacts& test, const TestModes& modes,
                     const CString& jumpCode, bool firstOfFile);

// The code that sends the learner on after grading when the test branches.
// In a course that reports through the frameset's learning-management
// session, a whole-window branch to a page of the site opens it in the hub
// frame (a start page of the frameset: the hub's start page), so that the
// session goes on; one that leaves the site is warned of.
CString TestJumpCode(CTovrin1Doc& doc, const TestFacts& test, const CTovrin1Doc::NavLinks& links);

// The arguments of the grader call, one per question; `kept` gives the form
// the time limit's call uses.
CString TestGraderArguments(const TestFacts& test, bool kept);

// The hidden fields of the form "test" the test server reads.
CString TestPageFields(CTovrin1Doc& doc, const TestFacts& test, const TestModes& modes,
                       const CTovrin1Doc::NavLinks& links, const CString& next);

// The test's line of the course's test list. 0, or -1 after message 14501.
int AppendTestListLine(CTovrin1Doc& doc, const TestFacts& test, const CString& pass, int passIsSst,
                       const CString& fail, int failIsSst);

// Creates test/<name>.tst and writes its head records (test head with the
// run numbers, colours, points). Null after message 14501.
FILE* OpenTestDefinition(CTovrin1Doc& doc, const TestFacts& test);

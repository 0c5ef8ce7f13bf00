#pragma once
// One test of a page as the test page editor edits it: the test head and
// the run of elements after it up to the next unit head. The walk records
// the first ten questions with their answers (first list), feedback and
// scoring rule; an eleventh question and everything after it are left as
// they are by every operation here except deleting the whole test.
//
// Structural changes (questions added, deleted, scored or excluded,
// feedback made for a kind, tables continued) go into the course list at
// once. Texts and numbers wait in `head` and `rows` until StoreAll.
// Questions to the author (deleting text) are asked here through the
// message box; a Cancel leaves the list untouched.

#include "assessment/TestRun.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <functional>

class CTovrin1Doc;
class cElem;
class cTstHead;
class cTstParm;
class cTstQuest;
class cTstRight;

class TstCtl : public TestRun::WidePositions {
public:
    static constexpr int kMaxQuest = 10;
    static constexpr int kMaxList = 20;

    // What the header controls show.
    struct Header {
        CString text;        // HTML
        CString mastery;     // as typed
        int shownPos = 0;    // questions shown: the count minus those left out
        CString linkText;    // HTML
        CString linkText2;   // HTML
        COLORREF clrLink = 0xFFFFFF;
        int pictureLink = 0;
        int boxed = 0;
        CString testId;      // as typed
    };
    // What one question row shows.
    struct Row {
        CString text;        // HTML
        int check = 0;       // the scoring box
        CString weight;
        int joined = 0;      // continues the table before (kind 5)
    };

    TstCtl(CTovrin1Doc& doc, POSITION head);

    // The group walk: positions, counts and kinds, then `head` and `rows`
    // from the elements. Feedback the setting does not use stays in the list
    // unrecorded.
    void Walk();
    void Load();
    // What building the row of a question adds to the list: a table's two
    // end labels when missing, and a right and a wrong text where the
    // setting, test kind and question kind call for them and it has none.
    void BuildRow(int row);
    // Writes `head` and `rows` into the elements; the test id by its rule.
    void StoreAll();
    // Whether `head`, `rows` or the free text hold a text or weight the
    // elements do not hold yet.
    bool Unstored() const;

    // Kinds and settings.
    static bool Unweighted(int kind);
    static bool SurveyScored(int kind);
    static bool PerAnswer(int kind);
    static bool Paired(int kind);
    // Kinds that never carry a right and a wrong text (tables, scripts,
    // applets).
    static bool NoRightWrong(int kind);
    // The empty feedback a new question of `kind` starts with under the
    // feedback `setting`, handed to `put` in list order: the per-answer text
    // (and a multiple select's second text) for its first answer, or the
    // right and wrong pair when it counts in a graded test. True for the
    // per-answer texts.
    static bool NewQuestionFeedback(int setting, int kind, bool gradedCounted,
                                    const std::function<void(cElem*)>& put);
    // The row's scoring box is shown (else the note label).
    bool HasCheck(int row) const;
    // The weight label and edit are shown.
    bool ShowsWeight(int row) const;

    // The count changed to `count` (0..10): one question added after the
    // last or the last removed. False when the author kept the question.
    bool OnChangeQuestCount(int count);
    // Asks, then removes the question of `row` with its set; true when gone.
    bool OnDeleteQuestion(int row);
    // The row's scoring box changed to `checked`; false when the author
    // kept the feedback it would remove.
    bool OnScoreCheck(int row, int checked);
    // The continue box of a table row changed; false when the author said No.
    bool OnJoinCheck(int row, int checked);
    // Test kind 0, 1 or 2; false when the author kept the kind.
    bool OnTestKind(int kind);
    // The highest mastery score; `head.mastery` is capped to it, or shows
    // the test's again, with a word, when it is no such number. Returns the
    // score it shows.
    int MasteryCap() const;
    int ApplyMasteryCap();
    // The mastery score as the author typed it: one past what the weights
    // add up to, other than the test's own, is lowered to it with a word
    // (ApplyMasteryCap lowers it silently, as the weights change); then as
    // ApplyMasteryCap.
    int TakeTypedMastery();

    // The test id as the rule makes it: lower case, trimmed, '.', blank and
    // every character but a-z, 0-9, '_', '-' made '_'.
    static CString NormalisedId(const CString& typed);
    // Applies the typed id: stores it when it keeps its rule and no other
    // test has it (a message otherwise, the previous id kept), with or
    // without test-server settings. An empty id with server testing gets
    // the next "tst" number. Returns the id shown.
    CString ApplyTestId(const CString& typed);
    // Puts back the id the test had when the editor opened.
    void RestoreTestId();
    // The reporting kind of the course (0 without settings) and whether
    // test ids are edited at all.
    int ReportKind() const;
    bool IdsEdited() const;
    // Whether the author sets how many questions an attempt shows: only
    // the course's own test server picks them. Otherwise the test keeps the
    // questions it leaves out as they are (none for a test made here) as
    // its count changes.
    bool PicksShown() const;

    // The chosen file as the link picture (0) or its roll-over picture (1):
    // copied into the working folder under its cleaned name, the replaced
    // picture deleted there when the author agrees and nothing in the
    // course names it any more. A failed copy is reported and the old name
    // kept.
    bool SetLinkPicture(int which, const CString& chosenPath);

    // Asks, then removes the whole test; true when it went.
    bool DeleteTest();
    // The test's page heading: made right after the head when missing.
    POSITION MakePageHead();
    void RemovePageHead();
    // A parameter element after the page heading, else after the head.
    cTstParm* MakeTstParm();
    // With no question, the first row's editor holds the parameter text.
    void KeepFreeText();

    // The elements.
    cTstHead& Head() const;
    cTstQuest& Quest(int row) const;
    cTstRight* Right(int row) const;
    cTstParm* Parm() const;

    CTovrin1Doc& doc;
    POSITION posHead = nullptr;
    POSITION posPageHead = nullptr;
    int iQuestCnt = 0;
    std::array<POSITION, kMaxQuest> posQuest{};
    std::array<std::array<POSITION, kMaxList>, kMaxQuest> posTstAns{};
    std::array<int, kMaxQuest> iAnsCnt{};
    std::array<std::array<POSITION, kMaxList>, kMaxQuest> posFdb{};
    std::array<std::array<POSITION, kMaxList>, kMaxQuest> posFdb2{};
    std::array<int, kMaxQuest> iFdbCnt{};
    std::array<POSITION, kMaxQuest> posRight{};
    std::array<POSITION, kMaxQuest> posQuestPts{};  // a question's own points
    std::array<int, kMaxQuest> iKinds{};
    int iSurvey = 0;

    Header head;
    std::array<Row, kMaxQuest> rows;
    CString freeText;  // the first row's editor while there is no question

private:
    POSITION FirstQuestionPlace() const;
    void InsertRightWrong(int row);
    void RemoveRightWrong(int row);
    bool FeedbackHasText(int row, bool rightWrongOnly) const;
    int FeedbackSetting() const;
    void CopyTableLabels(int row);
    POSITION AddQuestion();

    CString m_openId;
    CString m_openId2;
};

#pragma once
// One question of a test as the question editor edits it: the walk over the
// test finds the question's elements (answers of both lists, scoring,
// feedback, hint, points) and the test-wide ones; `form` holds what the
// editor's controls show, filled by Show and written back by GetData.
//
// Structural changes (answers, feedback, questions, kinds, score box, hint)
// go into the course list at once; texts, keys and numbers wait in `form`
// and `iSel` until GetData. A change that would delete text asks first; a
// Cancel keeps the list as it was. The rectangles of the picture kinds are
// plain values here; GetData copies rectangle k into answer k.

#include "assessment/TestRun.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <vector>

class CTovrin1Doc;
class cElem;
class cTstHead;
class cTstQuest;
class cTstRight;
class cTstAns;
class cTstFdb;
class cTstHint;

class TstQuestCtl : public TestRun::WidePositions {
public:
    static constexpr int kMaxAns = 20;
    static constexpr int kMaxQuest = 10;
    static constexpr int kMaxFrames = 20;

    struct Frame {
        int left = -1;
        int top = -1;
        int right = -1;
        int bottom = -1;
        bool IsSet() const { return left >= 0 && top >= 0 && right >= 0 && bottom >= 0; }
        bool operator==(const Frame&) const = default;
    };

    // What the controls show. Row k of the answer families is index k.
    struct Form {
        CString text;                            // question text (HTML)
        CString text2;                           // second text (HTML)
        int scoreCheck = 0;                      // the score check box
        CString weight;
        std::array<CString, kMaxAns> answers;    // first list; kinds 2, 3, 5, 12: their values
        std::array<CString, kMaxAns> answers2;   // second list
        std::array<CString, kMaxAns> feedback;   // per answer, or the right/wrong pair in 0 and 1
        std::array<CString, kMaxAns> feedback2;  // second text per answer (multiple select)
        std::array<int, kMaxAns> keys{};         // answer-key buttons
        CString partner;                         // a second-list item's height
        int lineOption = 0;                      // line matching: 1 the packaged variant
        int thirdLabel = 0;                      // preference table: a middle label
        int continued = 0;                       // preference table: continues the one before
        int count2 = 0;                          // columns, visible rows or second-list count
        int hint = 0;
        CString hintText;
        CString hintShow;
        CString hintHide;
        CString picWidth;
        CString picHeight;
    };

    TstQuestCtl(CTovrin1Doc& doc, POSITION head, int quest);

    // The kind groups.
    static bool PictureKind(int kind);
    static bool RowKind(int kind);
    static bool KeyRowKind(int kind);
    static bool SingleKey(int kind);
    // The score box applies to the kind under the test's kind.
    bool HasScoreCheck() const;
    bool ShowsWeight() const;
    bool GradedCounted() const;
    // The question's right and wrong texts apply.
    bool PairApplies() const;
    bool PerAnswerFeedback() const;

    // Walks the test and records the question `index` (from 0).
    void Walk(int index);
    // Walks again and shows question `index`: makes what its kind needs and
    // fills `form`, `iSel` and the rectangles.
    void Refresh(int index);
    void Show();
    // Writes `form`, `iSel` and the rectangles into the elements.
    void GetData();
    // Whether the question differs from what the author last kept of it:
    // `form`, the order keys or the rectangles hold a text, key, number or
    // place the elements do not hold yet, or its elements changed (a kind,
    // an answer count, a score box) since it was shown or last kept.
    bool Unstored() const;
    // What the course holds of the shown question now is what the author
    // keeps (a save, a test-wide dialog's OK); showing another question
    // does the same for it.
    void MarkKept();
    // Puts the shown question's elements back as they were last kept.
    void RestoreKept();

    // Navigation: stores, then shows the question. An index at the count
    // adds a question. False when nothing changed.
    bool Select(int index);
    bool Previous();
    bool Next();

    // Kind and score box; false when the author kept what was there.
    bool OnChangeKind(int kind);
    bool OnScoreCheck(int checked);

    // Moves the first list's count one step towards n; false when the author
    // kept the answer. `asked`: the caller has asked already.
    bool OnChangeAnsCnt(int n, bool asked = false);
    // The second count (second list, columns or visible rows); returns the
    // value the spin keeps.
    int OnChangeAnsCnt2(int n);
    void OnKeyButton(int row);
    // Ranking: a click on row's marker. Matching, line matching and drag:
    // `choice` (from 0) chosen in row's list.
    void OnOrderRow(int row, int choice = -1);
    void OnResetOrder();
    void LoadAnswerKey();
    // The values row's list offers (from 0); a row that has chosen offers
    // only its own choice.
    std::vector<int> Choices(int row) const;
    // Ranking: the rank a row has (from 1), 0 when none.
    int RankOf(int row) const;
    void OnThirdLabel(int checked);
    // False when the author said No or it does not apply.
    bool OnContinueTable(int checked);
    void CopyScaleForward();
    void OnHintCheck(int checked);

    // One stop of the spelling pass.
    struct SpellStep {
        enum Field { Text, Text2, Answer, Answer2, Feedback, Feedback2, RightKey, HintText, Element };
        Field field = Text;
        int row = 0;              // Answer, Answer2, Feedback, Feedback2: the row
        POSITION elem = nullptr;  // Element: a figure or audio clip that checks itself
        bool operator==(const SpellStep&) const = default;
    };
    // The spelling pass over the question's run as the course list holds
    // it: the question's texts, then each figure, audio clip, answer,
    // feedback, text answer's key and hint where it stands. Answers the kind
    // shows no text of and feedback the editor does not show are passed
    // over. Without a question: the question text alone.
    std::vector<SpellStep> SpellOrder() const;

    // Rectangles.
    void SelectFrame(int index);
    // The selected rectangle's x, y, width or height typed: moved or sized
    // as far as it stays off the other rectangles; returns the value kept.
    int SetFrameX(int x);
    int SetFrameY(int y);
    int SetFrameWidth(int width);
    int SetFrameHeight(int height);
    // A rectangle drawn with the mouse.
    void SetFrame(int index, const Frame& frame);
    // The count typed; returns the count kept.
    int OnChangeFrameCnt(int n);
    // Asks, then removes the selected rectangle; false when kept.
    bool DeleteFrame();

    // Questions. AddQuestion refuses an eleventh (message); OnDeleteQuestion
    // asks, then removes the question: false when the author said No.
    bool AddQuestion();
    bool OnDeleteQuestion();

    // A chosen picture file: copied into the working folder under its
    // cleaned name (not onto itself). The name, or empty when the copy
    // failed (reported).
    CString TakePicture(const CString& path);
    // Question picture (0), target picture (1) buttons and the clear button.
    void SetPicture(int which, const CString& name);
    bool ClearPictures();

    // Elements.
    cTstHead& Head() const;
    cTstQuest* Quest() const;
    cTstRight* Right() const;
    cTstAns* Ans(int k) const;
    cTstAns* Ans2(int k) const;
    cTstFdb* Fdb(int k) const;
    cTstFdb* Fdb2(int k) const;
    cTstHint* Hint() const;

    CTovrin1Doc& doc;
    POSITION posHead = nullptr;
    int iQuest = 0;
    int iQuestCnt = 0;
    int iKind = 0;
    int iSurvey = 0;
    int iFdb = 0;
    int iScored = 0;
    std::array<POSITION, kMaxQuest> posQuest{};
    POSITION posTstQuest = nullptr;
    POSITION posTstRight = nullptr;
    POSITION posTstHint = nullptr;
    POSITION posTstPts2 = nullptr;
    std::array<POSITION, kMaxAns> posTstAns{};
    int iAns = 0;
    std::array<POSITION, kMaxAns> posTstAns2{};
    int iAns2 = 0;
    std::array<POSITION, kMaxAns> posFdb{};   // answer k's feedback, or the pair in 0 and 1
    std::array<POSITION, kMaxAns> posFdb2{};  // answer k's second feedback
    std::array<int, kMaxAns> iSel{};
    std::array<Frame, kMaxFrames> frames{};
    int iCurFrame = 0;
    int iFrameCnt = 0;
    CString picture;  // the rectangle editor's picture
    Form form;

private:
    cElem* At(POSITION pos) const;
    void Remove(POSITION pos);
    POSITION After(POSITION pos, cElem* elem);
    POSITION Before(POSITION pos, cElem* elem);
    void RecordFeedback(POSITION at, int lastAnswer, int& f);
    POSITION LastOfAnswer(int k) const;
    POSITION QuestionEnd() const;
    POSITION FirstAnswerPlace() const;
    bool HoldsText(POSITION pos) const;
    void MakeAnswerFeedback();
    void MakePair();
    Form StoredForm() const;
    void StoreFeedback();
    int MoveFrame(bool vertical, int value);
    int SizeFrame(bool vertical, int value);
    bool Overlaps(const Frame& frame, int self) const;
    void ShiftKind(int from, int to);
    // The order or target key the iSel entries of `rows` rows make, and the
    // iSel entries the stored key makes.
    CString SelKey(int rows) const;
    std::array<int, kMaxAns> StoredSel() const;
    // The archive image of the shown question's elements.
    std::vector<BYTE> RunImage() const;
    bool FramesUnstored() const;

    std::vector<BYTE> m_kept;
    POSITION m_keptQuest = nullptr;
};

// The boxes that hold a number, used as a person uses them on the sample
// course: the spin boxes stepped by Up and Down and given a typed number
// that is taken when the box is left, and the decimal fields showing their
// numbers as an author types them. One table over the editors and
// dialogs; every key goes through the toolkit's input events.

#include "SampleTestEditors.h"
#include "editors/FaqDlg.h"
#include "editors/PageCtl.h"
#include "assessment/TstQuestCtl.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "platform/core/Resources.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/courseforms.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/pageeditor.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "settings/TestServerElem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Stands for the author selecting what the box holds, so that what is
// typed next replaces it.
constexpr UINT kSelectAll = 0;
constexpr UINT kRowCountBox = 3506;

// Where a box is: the editor that shows it, opened from the outline.
enum class Place { QuestionEditor, TestEditor, Scoring, QuestionPoints, PageEditor, Faq };

int VisibleAmong(CWnd& w, UINT first, int most)
{
    int shown = 0;
    for (int k = 0; k < most; ++k)
        if (CWnd* c = w.GetDlgItem(static_cast<int>(first) + k); c && c->IsWindowVisible())
            ++shown;
    return shown;
}

class NumberBoxesTest : public SampleTestEditors {
protected:
    // The question made `kind` from its Kind list, as the author does;
    // what the new kind asks about its answers is forgotten.
    void ChooseKind(CWnd& editor, int kind)
    {
        auto* list = static_cast<CComboBox*>(editor.GetDlgItem(IDC_TSQ_KIND));
        if (list->GetCurSel() == kind)
            return;
        UserInput::Pick(*list, kind);
        ASSERT_EQ(list->GetCurSel(), kind);
        boxes.Clear();
    }

    // The sample's first question, the one the question editor opens on,
    // as the editor would show it now.
    TstQuestCtl ShownFirstQuestion()
    {
        POSITION head = nullptr;
        int index = 0;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTHEAD) {
                head = at;
                index = 0;
            } else if (elem->GetType() == TSTQUEST) {
                if (static_cast<cTstQuest*>(elem)->szText.Find(u"Where should the load be") >= 0)
                    break;
                ++index;
            }
        }
        TstQuestCtl shown(*doc, head, index);
        shown.Refresh(index);
        return shown;
    }

    // Opens the place as the author does, runs `act` on the window that
    // shows the box and closes everything opened on the way.
    // With `actEnds`, `act` ends the window that shows the box itself.
    void RunAt(Place place, const std::function<void(CWnd&)>& act, bool actEnds = false)
    {
        if (place == Place::PageEditor) {
            PageDlg& page = OpenFromOutline("1.1 How your back carries a load");
            act(page);
            if (!actEnds)
                CloseByToolBar(page);
            return;
        }
        if (place == Place::Faq) {
            doc->OnFaq();
            ASSERT_NE(doc->p_faqDlg, nullptr);
            act(*doc->p_faqDlg);
            if (!actEnds)
                CloseByToolBar(*doc->p_faqDlg);
            return;
        }
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do([&](CWnd& w) {
            if (place == Place::QuestionEditor)
                act(w);
            if (place == Place::QuestionPoints)
                InputEvents::Click(*w.GetDlgItem(IDC_TSQ_POINTS));
            if (!(actEnds && place == Place::QuestionEditor))
                CloseByToolBar(w);
        });
        if (place == Place::QuestionPoints)
            script.Expect(IDD_TEST_POINTS).Do(act).Press(IDCANCEL);
        script.Expect(IDD_TEST_EDITOR).Do([&](CWnd& w) {
            if (place == Place::TestEditor)
                act(w);
            if (place == Place::Scoring)
                InputEvents::Click(*w.GetDlgItem(IDC_TST_SCORING));
            if (!(actEnds && place == Place::TestEditor))
                CloseByToolBar(w);
        });
        if (place == Place::Scoring && actEnds)
            script.Expect(IDD_TEST_SCORING).Do(act);
        else if (place == Place::Scoring)
            script.Expect(IDD_TEST_SCORING).Do(act).Press(IDCANCEL);
        OpenFirstQuestion();
        EXPECT_EQ(script.Pending(), 0u);
        if (doc->p_pageDlg && doc->p_pageDlg->WindowCreated())
            CloseByToolBar(*doc->p_pageDlg);
    }
};

TEST_F(NumberBoxesTest, ArrowsTypedNumbersAndShownNumbers)
{
    // The cases run in order on one course: each count starts where the
    // case before it on the same box left it.
    struct Case {
        const char* what;
        Place place;
        UINT box;
        const char* shows;       // when the window opens
        std::vector<UINT> keys;  // pressed with the focus in the box
        const char* after;       // what the box shows after them
        UINT rows;               // the controls of the rows the number counts (0: none)
        int visibleRows;
    } cases[] = {
        {"answers: up, up, down", Place::QuestionEditor, IDC_TSQ_COUNT, "3", {VK_UP, VK_UP, VK_DOWN}, "4",
         IDC_TSQ_ROW_ANSWER, 4},
        {"answers: a typed count", Place::QuestionEditor, IDC_TSQ_COUNT, "4", {kSelectAll, '6', VK_TAB}, "6",
         IDC_TSQ_ROW_ANSWER, 6},
        {"answers: a typed count beyond the most", Place::QuestionEditor, IDC_TSQ_COUNT, "6",
         {kSelectAll, '9', '9', VK_TAB}, "20", IDC_TSQ_ROW_ANSWER, 20},
        {"questions of the test: up", Place::TestEditor, IDC_TST_COUNT, "5", {VK_UP}, "6", 0, 0},
        {"questions of the test: a typed count", Place::TestEditor, IDC_TST_COUNT, "6", {kSelectAll, '8', VK_TAB}, "8",
         0, 0},
        // The box beside the arrows only shows the count here.
        {"rows of a page: up", Place::PageEditor, kRowCountBox, "4", {VK_UP}, "5", PageIds::kRowText, 5},
        {"rows of a page: typing", Place::PageEditor, kRowCountBox, "5", {'7', VK_TAB}, "5", PageIds::kRowText, 5},
        {"FAQ questions: up", Place::Faq, IDC_FAQ_COUNT, "2", {VK_UP}, "3", IDC_FAQ_QUESTION, 3},
        {"time limit in minutes", Place::Scoring, IDC_PARM_MINUTES, "10", {}, "10", 0, 0},
        {"points off for a wrong part", Place::QuestionPoints, IDC_PTS_VALUE2, "0.5", {}, "0.5", 0, 0},
        {"right parts needed", Place::QuestionPoints, IDC_PTS_VALUE4, "1", {}, "1", 0, 0},
        {"percent for a right question", Place::QuestionPoints, IDC_PTS_VALUE5, "100", {}, "100", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunAt(c.place, [&](CWnd& w) {
            auto* box = dynamic_cast<CEdit*>(w.GetDlgItem(static_cast<int>(c.box)));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetWindowText().ToUtf8(), c.shows);
            box->SetFocus();
            for (UINT key : c.keys) {
                if (key == kSelectAll)
                    box->SetSel(0, -1);
                else
                    InputEvents::Key(w, key);
            }
            EXPECT_EQ(box->GetWindowText().ToUtf8(), c.after);
            if (c.rows)
                EXPECT_EQ(VisibleAmong(w, c.rows, 30), c.visibleRows);
        });
    }
}

TEST_F(NumberBoxesTest, PointsBoxWithoutANumberIsNamedAndKeepsTheDialogOpen)
{
    bool open = false;
    CWnd* focus = nullptr;
    CWnd* box = nullptr;
    RunAt(Place::QuestionPoints, [&](CWnd& w) {
        box = w.GetDlgItem(IDC_PTS_VALUE3);
        box->SetFocus();
        static_cast<CEdit*>(box)->SetSel(0, -1);
        for (UINT key : {'A', 'B', 'C'})
            InputEvents::Key(w, key);
        InputEvents::Click(*w.GetDlgItem(IDOK));
        open = w.IsWindowVisible() != FALSE;
        focus = CWnd::GetFocus();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(focus, box) << "the author is left in the box";
    ASSERT_EQ(boxes.Count(), 1);
    CString expected;
    expected.Format(LoadResString(IDS_PTS_NO_NUMBER).GetString(), LoadResString(IDC_PTS_LABEL3).GetString());
    EXPECT_EQ(boxes[0].text, expected);
}

// A count typed into a box is what the editor keeps, however the author
// ends it with the focus still in the box: the tool bar's Close takes no
// focus, the close box and Esc with Yes to keeping store what is shown.
// Each case types a count above the one before on its box.
TEST_F(NumberBoxesTest, ATypedCountIsKeptHoweverTheEditorIsEnded)
{
    enum class End { ToolBar, CloseBox, EscKeep };
    const struct {
        const char* what;
        Place place;
        UINT box;
        char typed;
        End end;
        int kind = -1;  // the question made this kind first, from its Kind list
    } cases[] = {
        {"answers, the tool bar's Close", Place::QuestionEditor, IDC_TSQ_COUNT, '5', End::ToolBar},
        {"answers, the close box", Place::QuestionEditor, IDC_TSQ_COUNT, '6', End::CloseBox},
        {"answers, Esc and keep", Place::QuestionEditor, IDC_TSQ_COUNT, '7', End::EscKeep},
        {"questions of the test, the tool bar's Close", Place::TestEditor, IDC_TST_COUNT, '6', End::ToolBar},
        {"questions of the test, Esc and keep", Place::TestEditor, IDC_TST_COUNT, '7', End::EscKeep},
        {"FAQ questions, the tool bar's Close", Place::Faq, IDC_FAQ_COUNT, '4', End::ToolBar},
        {"rectangles, the tool bar's Close", Place::QuestionEditor, IDC_TSQ_FRAME_COUNT, '9', End::ToolBar,
         TSTQ_PICCLICK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        if (c.end == End::EscKeep)
            boxes.Answer(IDYES);
        RunAt(
            c.place,
            [&](CWnd& w) {
                if (c.kind >= 0)
                    ChooseKind(w, c.kind);
                auto* box = static_cast<CEdit*>(w.GetDlgItem(static_cast<int>(c.box)));
                box->SetFocus();
                box->SetSel(0, -1);
                InputEvents::Key(w, static_cast<UINT>(c.typed));
                switch (c.end) {
                case End::ToolBar: CloseByToolBar(w); break;
                case End::CloseBox: UserInput::CloseBox(&w); break;
                case End::EscKeep: InputEvents::Key(w, VK_ESCAPE); break;
                }
                EXPECT_FALSE(w.IsWindowVisible());
            },
            true);
        EXPECT_EQ(boxes.Count(), c.end == End::EscKeep ? 1 : 0) << (boxes.Count() ? boxes[0].text.ToUtf8() : "");
        RunAt(c.place, [&](CWnd& w) {
            EXPECT_EQ(w.GetDlgItem(static_cast<int>(c.box))->GetWindowText().ToUtf8(), std::string(1, c.typed));
        });
    }
}

// A count box left by Tab with a text that is no count it can be: the box
// says so and shows the count it keeps, the one it had, or the most for a
// number past it; never a number read from part of the text.
TEST_F(NumberBoxesTest, ACountThatIsNoCountIsRefusedWithAWord)
{
    const CString nines300(u'9', 300);
    const struct {
        const char* what;
        Place place;
        UINT box;
        CString typed;
        const char* shows;
    } cases[] = {
        {"answers: an exponent", Place::QuestionEditor, IDC_TSQ_COUNT, u"1e9", "3"},
        {"answers: a fraction", Place::QuestionEditor, IDC_TSQ_COUNT, u"2.5", "3"},
        {"answers: minus one", Place::QuestionEditor, IDC_TSQ_COUNT, u"-1", "3"},
        {"answers: letters", Place::QuestionEditor, IDC_TSQ_COUNT, u"abc", "3"},
        {"answers: nothing", Place::QuestionEditor, IDC_TSQ_COUNT, u"", "3"},
        {"answers: eleven nines", Place::QuestionEditor, IDC_TSQ_COUNT, u"99999999999", "20"},
        {"answers: 300 digits", Place::QuestionEditor, IDC_TSQ_COUNT, nines300, "20"},
        {"questions of the test: an exponent", Place::TestEditor, IDC_TST_COUNT, u"1e9", "5"},
        {"questions of the test: letters", Place::TestEditor, IDC_TST_COUNT, u"abc", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        RunAt(c.place, [&](CWnd& w) {
            CWnd* box = w.GetDlgItem(static_cast<int>(c.box));
            UserInput::ClickShown(w, *box);
            UserInput::Key('A', FCONTROL);
            UserInput::Key(VK_DELETE);
            UserInput::Type(c.typed);
            InputEvents::Key(w, VK_TAB);
            EXPECT_EQ(box->GetWindowText().ToUtf8(), c.shows);
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_NE(boxes[0].text.Find(u"The count cannot be"), -1) << boxes[0].text.ToUtf8();
        });
    }
}

// Every number box of the test editor and the question editor that is not
// a count, left by Tab, by the tool bar's Close with the focus still in it,
// and by Esc with Yes to keeping: what the test keeps is the number typed,
// the bound past one with a word (a mastery score past what the weights
// add up to is lowered to it, and silently only as the weights change), or
// what it had with a word; never a number read from part of the text. The cases run in
// order on the sample's first question, each from where the one before
// left it.
TEST_F(NumberBoxesTest, EveryNumberBoxTakesWhatItShowsHoweverItIsLeft)
{
    enum class End { Tab, ToolBar, EscKeep };
    using Form = TstQuestCtl::Form;
    const auto form = [](CString Form::*box) {
        return [box](TstQuestCtl& c) { return (c.form.*box).ToUtf8(); };
    };
    const auto row = [](int k) {
        return [k](TstQuestCtl& c) { return c.form.answers[static_cast<std::size_t>(k)].ToUtf8(); };
    };
    const auto frame = [](int TstQuestCtl::Frame::*side) {
        return [side](TstQuestCtl& c) { return std::to_string(c.frames[0].*side); };
    };
    const auto mastery = [](TstQuestCtl& c) { return std::to_string(c.Head().iMastery); };
    // The record holds the questions left out.
    const auto leftOut = [](TstQuestCtl& c) { return std::to_string(c.Head().iCountShown); };
    const CString huge = u"99999999999";
    const struct {
        const char* what;
        int kind;
        UINT box;
        CString typed;
        End end;
        std::function<std::string(TstQuestCtl&)> kept;
        const char* shows;  // when the editor opens again
        bool word;
        bool asks;          // Esc asks whether to keep
        bool ownServer = false; // the course's own test server makes its tests and keeps the answers
    } cases[] = {
        {"the test's mastery score, letters", TSTQ_CHOICE, IDC_TST_MASTERY, u"abc", End::Tab, mastery, "4", true},
        {"the test's mastery score, huge", TSTQ_CHOICE, IDC_TST_MASTERY, huge, End::ToolBar, mastery, "5", true},
        {"the test's mastery score, minus one", TSTQ_CHOICE, IDC_TST_MASTERY, u"-1", End::EscKeep, mastery, "5",
         true, true},
        {"the test's weight, letters", TSTQ_CHOICE, IDC_TST_ROW_WEIGHT, u"abc", End::Tab, form(&Form::weight), "1",
         true},
        {"the test's weight, huge", TSTQ_CHOICE, IDC_TST_ROW_WEIGHT, huge, End::ToolBar, form(&Form::weight), "1000",
         true},
        {"the test's weight, minus one", TSTQ_CHOICE, IDC_TST_ROW_WEIGHT, u"-1", End::EscKeep, form(&Form::weight),
         "-1", false, true},
        {"weight, letters", TSTQ_CHOICE, IDC_TSQ_WEIGHT, u"abc", End::Tab, form(&Form::weight), "-1", true},
        {"weight, huge", TSTQ_CHOICE, IDC_TSQ_WEIGHT, huge, End::ToolBar, form(&Form::weight), "1000", true},
        {"weight, below the least", TSTQ_CHOICE, IDC_TSQ_WEIGHT, u"-101", End::EscKeep, form(&Form::weight), "-100",
         true, true},
        {"picture width, huge", TSTQ_PICCLICK, IDC_TSQ_PIC_WIDTH, huge, End::Tab, form(&Form::picWidth), "32767",
         true},
        {"picture width, an exponent", TSTQ_PICCLICK, IDC_TSQ_PIC_WIDTH, u"1e9", End::ToolBar,
         form(&Form::picWidth), "32767", true},
        {"picture width, nothing", TSTQ_PICCLICK, IDC_TSQ_PIC_WIDTH, u"", End::EscKeep, form(&Form::picWidth), "",
         false, true},
        {"x, huge", TSTQ_PICCLICK, IDC_TSQ_X, huge, End::Tab, frame(&TstQuestCtl::Frame::left), "32767", true},
        {"x, letters", TSTQ_PICCLICK, IDC_TSQ_X, u"abc", End::ToolBar, frame(&TstQuestCtl::Frame::left), "32767",
         true},
        {"x, minus one", TSTQ_PICCLICK, IDC_TSQ_X, u"-1", End::EscKeep, frame(&TstQuestCtl::Frame::left), "0", true,
         true},
        // The boxes below take what they show only when the question is
        // stored: Tab does nothing the tool bar's Close does not.
        {"height of a second-list item, nought", TSTQ_MATCHING, IDC_TSQ_PARTNER, u"0", End::ToolBar,
         form(&Form::partner), "1", true},
        {"height of a second-list item, letters", TSTQ_MATCHING, IDC_TSQ_PARTNER, u"abc", End::EscKeep,
         form(&Form::partner), "1", true, true},
        {"longest answer, huge", TSTQ_TEXT, IDC_TSQ_ROW_ANSWER, huge, End::ToolBar, row(0), "1000", true},
        {"longest answer, minus one", TSTQ_TEXT, IDC_TSQ_ROW_ANSWER, u"-1", End::EscKeep, row(0), "-1", false, true},
        {"high bound, huge", TSTQ_NUMBER, IDC_TSQ_ROW_ANSWER + 1, huge, End::ToolBar, row(1), "99999999999", false},
        {"high bound, letters", TSTQ_NUMBER, IDC_TSQ_ROW_ANSWER + 1, u"abc", End::EscKeep, row(1), "99999999999",
         true, true},
        {"low bound, huge", TSTQ_NUMBER, IDC_TSQ_ROW_ANSWER, huge, End::Tab, row(0), "99999999999", false},
        // Shown only while the course's own test server keeps the answers;
        // the test has 5 questions, all shown.
        {"questions shown, letters", TSTQ_NUMBER, IDC_TST_SHOWN, u"abc", End::Tab, leftOut, "0", true, false, true},
        {"questions shown, huge", TSTQ_NUMBER, IDC_TST_SHOWN, huge, End::ToolBar, leftOut, "0", true, false, true},
        {"questions shown, three", TSTQ_NUMBER, IDC_TST_SHOWN, u"3", End::EscKeep, leftOut, "2", false, true, true},
        {"questions shown, an exponent", TSTQ_NUMBER, IDC_TST_SHOWN, u"1e9", End::Tab, leftOut, "2", true, false,
         true},
        {"questions shown, nothing", TSTQ_NUMBER, IDC_TST_SHOWN, u"", End::ToolBar, leftOut, "2", true, false, true},
        {"questions shown, minus one", TSTQ_NUMBER, IDC_TST_SHOWN, u"-1", End::EscKeep, leftOut, "5", true, true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        if (c.ownServer) {
            cTestInfo& server = CourseTestInfo(*doc);
            server.iServer = 2;
            server.iReportKind = kReportOwn;
            server.iStoreOptions = 1;
        }
        const bool test = c.box == IDC_TST_MASTERY || c.box == IDC_TST_ROW_WEIGHT || c.box == IDC_TST_SHOWN;
        RunAt(
            test ? Place::TestEditor : Place::QuestionEditor,
            [&](CWnd& w) {
                if (!test)
                    ChooseKind(w, c.kind);
                CWnd* box = w.GetDlgItem(static_cast<int>(c.box));
                ASSERT_TRUE(box->IsWindowVisible());
                UserInput::ClickShown(w, *box);
                UserInput::Key('A', FCONTROL);
                UserInput::Key(VK_DELETE);
                UserInput::Type(c.typed);
                if (c.end == End::EscKeep && c.asks)
                    boxes.Answer(IDYES);
                switch (c.end) {
                case End::Tab:
                    InputEvents::Key(w, VK_TAB);
                    CloseByToolBar(w);
                    break;
                case End::ToolBar: CloseByToolBar(w); break;
                case End::EscKeep: InputEvents::Key(w, VK_ESCAPE); break;
                }
                EXPECT_FALSE(w.IsWindowVisible());
            },
            true);
        int words = 0;
        int asked = 0;
        for (const auto& b : boxes.Boxes()) {
            words += b.text.Find(u" takes ") > 0 ? 1 : 0;
            asked += (b.type & MB_TYPEMASK) == MB_YESNOCANCEL ? 1 : 0;
        }
        EXPECT_EQ(words, c.word ? 1 : 0);
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        TstQuestCtl shown = ShownFirstQuestion();
        EXPECT_EQ(shown.iKind, c.kind);
        EXPECT_EQ(c.kept(shown), c.shows);
    }
}

// A numeric answer's From above its To, which no answer could meet, is
// swapped with it, with a word, however the editor is ended.
TEST_F(NumberBoxesTest, ANumericAnswerFromAboveItsToIsSwappedWithAWord)
{
    enum class End { ToolBar, EscKeep };
    const struct {
        const char* what;
        const char16_t* from;
        const char16_t* to;
        End end;
        const char* low;
        const char* high;
        int words;
    } cases[] = {
        {"the tool bar's Close", u"5", u"2.5", End::ToolBar, "2.5", "5", 1},
        {"Esc and keep", u"-1", u"-3", End::EscKeep, "-3", "-1", 1},
        {"equal bounds stay", u"4", u"4", End::ToolBar, "4", "4", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        if (c.end == End::EscKeep)
            boxes.Answer(IDYES);
        RunAt(
            Place::QuestionEditor,
            [&](CWnd& w) {
                ChooseKind(w, TSTQ_NUMBER);
                for (const auto& [box, typed] : {std::pair{IDC_TSQ_ROW_ANSWER, c.from}, {IDC_TSQ_ROW_ANSWER + 1, c.to}}) {
                    UserInput::ClickShown(w, *w.GetDlgItem(static_cast<int>(box)));
                    UserInput::Key('A', FCONTROL);
                    UserInput::Key(VK_DELETE);
                    UserInput::Type(typed);
                }
                if (c.end == End::ToolBar)
                    CloseByToolBar(w);
                else
                    InputEvents::Key(w, VK_ESCAPE);
                EXPECT_FALSE(w.IsWindowVisible());
            },
            true);
        int words = 0;
        for (const auto& b : boxes.Boxes())
            words += b.text.Find(u"swapped") > 0 ? 1 : 0;
        EXPECT_EQ(words, c.words);
        TstQuestCtl shown = ShownFirstQuestion();
        EXPECT_EQ(shown.form.answers[0].ToUtf8(), c.low);
        EXPECT_EQ(shown.form.answers[1].ToUtf8(), c.high);
    }
}

} // namespace


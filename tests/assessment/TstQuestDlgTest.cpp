// The question editor as the author meets it: opened from a row's edit
// button of the test editor and from a question in the outline, edited
// through its controls (texts, keys, counts, kind, rectangles by their
// edits and by the mouse, navigation), closed by the tool bar or by Esc,
// and its preview.

#include "LxrTestPaths.h"
#include "TestGroupKit.h"
#include "assessment/AssessmentLaunchers.h"
#include "assessment/TestRun.h"
#include "assessment/TstDlg.h"
#include "assessment/TstQuestDlg.h"
#include "document/BrowserLaunch.h"
#include "document/DocLaunchers.h"
#include "editors/PageCtl.h"
#include "editors/SampleOutline.h"
#include "model/elements/cLastGen.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/WindowIcon.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "support/EditorToolBar.h"
#include "support/SpellingScript.h"
#include "ui/PictureBtn.h"
#include "ui/WebPictureLaunch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {


std::string Utf8Of(const CString& text)
{
    return text.ToUtf8();
}

void CommandWithCode(CWnd& window, UINT id, UINT code = 0)
{
    window.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0);
}

// A tool-bar command sent to the dialog.
std::function<void(CWnd&)> Send(UINT id)
{
    return [id](CWnd& dialog) { CommandWithCode(dialog, id); };
}

// Types into an edit and leaves it, as a person does.
std::function<void(CWnd&)> TypeAndLeave(UINT id, const CString& text)
{
    return [id, text](CWnd& dialog) {
        dialog.GetDlgItem(static_cast<int>(id))->SetWindowText(text);
        CommandWithCode(dialog, id, EN_KILLFOCUS);
    };
}

class TstQuestDlgTest : public SampleOutlineWithTests {
protected:
    void OpenPage(const std::string& label)
    {
        const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), label);
        ASSERT_NE(node, nullptr) << label;
        view.tree.ClickItem(node);
        view.tree.DoubleClickItem(node);
    }

    // The elements of the n-th test (from 0) up to the next unit head.
    std::vector<cElem*> TestRun(int n) const
    {
        std::vector<cElem*> run;
        bool in = false;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTHEAD)
                in = n-- == 0;
            else if (TestRun::EndsRun(elem->GetType()))
                in = false;
            if (in)
                run.push_back(elem);
        }
        return run;
    }
    template <class T>
    T* InTest(int test, int type, int n) const
    {
        for (cElem* elem : TestRun(test))
            if (elem->GetType() == type && n-- == 0)
                return static_cast<T*>(elem);
        return nullptr;
    }
};

TEST_F(TstQuestDlgTest, ARowsEditButtonOpensTheEditorOnItsQuestion)
{
    OpenPage("1.1 How your back carries a load");
    ASSERT_NE(doc->p_pageDlg, nullptr);
    {
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) {
            CommandWithCode(dialog, IDC_TST_ROW_EDIT + 1);
            CommandWithCode(dialog, ID_EDITOR_CLOSE);
        });
        script.Expect(IDD_TEST_QUESTION)
            .Do([](CWnd& dialog) {
                CComboBox* list = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_TSQ_NUMBER));
                EXPECT_EQ(list->GetCount(), 3);
                EXPECT_EQ(list->GetCurSel(), 1);
                EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowVisible());
                EXPECT_FALSE(dialog.GetDlgItem(IDCANCEL)->IsWindowVisible());
                EXPECT_EQ(GetWindowIcon(dialog), LoadIconResource(IDI_DIALOG));
                // The controls made at run time write in the dialog's font.
                LOGFONT want{};
                LOGFONT got{};
                ASSERT_NE(dialog.GetFont(), nullptr);
                ASSERT_NE(dialog.GetFont()->GetLogFont(&want), 0);
                for (UINT id : {IDC_TSQ_TEXT_LABEL, IDC_TSQ_ROW_FDB_LABEL + 1, IDC_TSQ_COUNT}) {
                    const CFont* font = dialog.GetDlgItem(static_cast<int>(id))->GetFont();
                    ASSERT_NE(font, nullptr) << id;
                    ASSERT_NE(font->GetLogFont(&got), 0) << id;
                    EXPECT_EQ(std::u16string(got.lfFaceName), std::u16string(want.lfFaceName)) << id;
                    EXPECT_EQ(got.lfHeight, want.lfHeight) << id;
                }
            })
            .SetText(IDC_TSQ_TEXT, u"A warm back lifts better.")
            .Check(IDC_TSQ_ROW_KEY + 1)
            .Press(IDC_TSQ_PREVIOUS)
            .SetText(IDC_TSQ_TEXT, u"Strains add up.")
            .Do(Send(ID_EDITOR_CLOSE));
        CommandWithCode(*doc->p_pageDlg, PageIds::kTest);
        EXPECT_EQ(script.Pending(), 0u);
    }
    CommandWithCode(*doc->p_pageDlg, IDCANCEL);
    EXPECT_NE(Utf8Of(InTest<cTstQuest>(0, TSTQUEST, 0)->szText).find("Strains add up."), std::string::npos);
    EXPECT_NE(Utf8Of(InTest<cTstQuest>(0, TSTQUEST, 1)->szText).find("A warm back lifts better."), std::string::npos);
    EXPECT_EQ(InTest<cTstRight>(0, TSTRIGHT, 1)->iRight, 1);
    const std::string after = SaveAfter();
    EXPECT_NE(after.find("A warm back lifts better."), std::string::npos);
    EXPECT_EQ(boxes.Count(), 0);
}

// Spelling takes the question text, then the question's run in list order,
// and the first Cancel ends the pass.
TEST_F(TstQuestDlgTest, SpellingTakesTheQuestionThenItsAnswersAndStopsAtCancel)
{
    SpellingScope spelling;
    {
        // The first question holds its rule before its answers and its
        // wrong text before its right one.
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION)
            .Press(IDC_TSQ_PREVIOUS)
            .SetText(IDC_TSQ_TEXT, u"Whcih way")
            .SetText(IDC_TSQ_ROW_ANSWER + 2, u"Thhe head")
            .SetText(IDC_TSQ_ROW_FDB, u"Rihgt")
            .SetText(IDC_TSQ_ROW_FDB + 1, u"Wrnog")
            .Do(Send(ID_EDITOR_SPELL))
            .Key(VK_ESCAPE);
        script.Expect(IDD_SPELL_CHECK).Do(SpellingStopsAt(u"Whcih")).Press(IDC_SPELL_IGNORE);
        script.Expect(IDD_SPELL_CHECK).Do(SpellingStopsAt(u"Thhe")).Press(IDC_SPELL_IGNORE);
        script.Expect(IDD_SPELL_CHECK).Do(SpellingStopsAt(u"Wrnog")).Press(IDCANCEL);
        script.Expect(IDD_TEST_EDITOR).Do(Send(ID_EDITOR_CLOSE));
        OpenPage("2. Twisting your waist while lifting is safe if the load is light.");
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(script.Runs().size(), 5u);
    }
    if (doc->p_pageDlg)
        CommandWithCode(*doc->p_pageDlg, IDCANCEL);
}

TEST_F(TstQuestDlgTest, TheOutlineOpensTheEditorAndItsKindsAnswersAndRectanglesAreStored)
{
    {
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION)
            // The second question, true or false, becomes a picture click
            // with two rectangles.
            .Select(IDC_TSQ_KIND, TSTQ_PICCLICK)
            .SetText(IDC_TSQ_FRAME_COUNT, u"1")
            .SetText(IDC_TSQ_FRAME_COUNT, u"2")
            .Do([](CWnd& dialog) {
                EXPECT_TRUE(dialog.GetDlgItem(IDC_TSQ_PICTWND)->IsWindowVisible());
                // The first rectangle by its edits.
                TypeAndLeave(IDC_TSQ_X, u"10")(dialog);
                TypeAndLeave(IDC_TSQ_Y, u"20")(dialog);
                TypeAndLeave(IDC_TSQ_WIDTH, u"30")(dialog);
                TypeAndLeave(IDC_TSQ_HEIGHT, u"40")(dialog);
            })
            .Select(IDC_TSQ_FRAME_LIST, 1)
            .Do([](CWnd& dialog) {
                // The second with the mouse.
                CWnd* picture = dialog.GetDlgItem(IDC_TSQ_PICTWND);
                picture->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
                picture->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 40));
                picture->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(80, 50));
            })
            .Check(IDC_TSQ_ROW_KEY + 1)
            // On to the third question, a multiple select: an answer more.
            .Press(IDC_TSQ_NEXT)
            .SetText(IDC_TSQ_COUNT, u"4")
            .SetText(IDC_TSQ_ROW_ANSWER + 3, u"Bend the knees")
            .Check(IDC_TSQ_ROW_KEY + 3)
            .Do(Send(ID_EDITOR_CLOSE));
        script.Expect(IDD_TEST_EDITOR).Do(Send(ID_EDITOR_CLOSE));
        OpenPage("2. Twisting your waist while lifting is safe if the load is light.");
        EXPECT_EQ(script.Pending(), 0u);
    }
    if (doc->p_pageDlg)
        CommandWithCode(*doc->p_pageDlg, IDCANCEL);
    const int test = 1;
    const auto* second = InTest<cTstQuest>(test, TSTQUEST, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->iKind, TSTQ_PICCLICK);
    // Answers of the first question come first: three.
    const auto* first = InTest<cTstAns>(test, TSTANS, 3);
    const auto* next = InTest<cTstAns>(test, TSTANS, 4);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(first->iLeft, 10);
    EXPECT_EQ(first->iTop, 20);
    EXPECT_EQ(first->iWidth, 30);
    EXPECT_EQ(first->iHeight, 40);
    EXPECT_EQ(next->iLeft, 50);
    EXPECT_EQ(next->iTop, 10);
    EXPECT_EQ(next->iWidth, 30);
    EXPECT_EQ(next->iHeight, 40);
    EXPECT_EQ(InTest<cTstRight>(test, TSTRIGHT, 1)->iRight, 1);
    EXPECT_EQ(InTest<cTstRight>(test, TSTRIGHT, 1)->iKind, TSTQ_PICCLICK);
    EXPECT_NE(Utf8Of(InTest<cTstAns>(test, TSTANS, 8)->szText).find("Bend the knees"), std::string::npos);
    EXPECT_EQ(Utf8Of(InTest<cTstRight>(test, TSTRIGHT, 2)->szRight).back(), '}');
    EXPECT_NE(Utf8Of(InTest<cTstRight>(test, TSTRIGHT, 2)->szRight).find('D'), std::string::npos);
    EXPECT_EQ(boxes.Count(), 0);
}

// The control that has the keyboard after each key, by its id.
std::vector<int> FocusAfter(CWnd& dialog, const std::vector<UINT>& keys)
{
    std::vector<int> ids;
    for (UINT key : keys) {
        InputEvents::Key(dialog, key);
        ids.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
    }
    return ids;
}

// Selects what a box holds and types a number over it, as the author does.
void TypeNumber(CWnd& dialog, UINT id, const char* digits)
{
    auto* box = static_cast<CEdit*>(dialog.GetDlgItem(static_cast<int>(id)));
    box->SetFocus();
    box->SetSel(0, -1);
    for (const char* d = digits; *d; ++d)
        InputEvents::Key(dialog, static_cast<UINT>(*d));
}

TEST_F(TstQuestDlgTest, TabAndTheArrowsFollowTheAnswersAndTheRectangleBoxesTakeTypedNumbers)
{
    const auto answer = [](int k) { return static_cast<int>(IDC_TSQ_ROW_ANSWER) + k; };
    const auto key = [](int k) { return static_cast<int>(IDC_TSQ_ROW_KEY) + k; };
    const auto rank = [](int k) { return static_cast<int>(IDC_TSQ_ROW_RANK) + k; };
    ModalScript script;
    script.Expect(IDD_TEST_QUESTION)
        .Do([&](CWnd& dialog) {
            // Multiple select: each answer's text, then its right-answer box.
            dialog.GetDlgItem(IDC_TSQ_COUNT)->SetFocus();
            EXPECT_EQ(FocusAfter(dialog, {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB}),
                      (std::vector<int>{answer(0), key(0), answer(1), key(1), answer(2), key(2)}));
            // The arrows go from box to box, never into a text.
            dialog.GetDlgItem(static_cast<int>(key(0)))->SetFocus();
            EXPECT_EQ(FocusAfter(dialog, {VK_DOWN, VK_DOWN, VK_UP, VK_UP}),
                      (std::vector<int>{key(1), key(2), key(1), key(0)}));
            InputEvents::Key(dialog, VK_SPACE);
            EXPECT_EQ(static_cast<CButton*>(dialog.GetDlgItem(key(0)))->GetCheck(), BST_UNCHECKED);
        })
        .Select(IDC_TSQ_KIND, TSTQ_RANKING)
        .Do([&](CWnd& dialog) {
            // Ranking: each answer's order marker follows its text, and
            // Space gives the next rank as a click does.
            dialog.GetDlgItem(IDC_TSQ_COUNT)->SetFocus();
            EXPECT_EQ(FocusAfter(dialog, {VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB}),
                      (std::vector<int>{IDC_TSQ_RESET_ORDER, answer(0), rank(0), answer(1), rank(1)}));
            InputEvents::Key(dialog, VK_SPACE);
            EXPECT_EQ(dialog.GetDlgItem(rank(1))->GetWindowText(), CString(u"1"));
        })
        .Select(IDC_TSQ_KIND, TSTQ_PICCLICK)
        .Do([&](CWnd& dialog) {
            // Hot spot: the rectangle's boxes take typed numbers, one after
            // the other by Tab, and keep them.
            const struct {
                UINT box;
                const char* typed;
            } typed[] = {{IDC_TSQ_X, "15"}, {IDC_TSQ_Y, "25"}, {IDC_TSQ_WIDTH, "30"}, {IDC_TSQ_HEIGHT, "40"}};
            for (const auto& t : typed) {
                TypeNumber(dialog, t.box, t.typed);
                InputEvents::Key(dialog, VK_TAB);
            }
            for (const auto& t : typed)
                EXPECT_EQ(dialog.GetDlgItem(static_cast<int>(t.box))->GetWindowText().ToUtf8(), t.typed) << t.box;
            // Return takes a number too.
            TypeNumber(dialog, IDC_TSQ_X, "5");
            InputEvents::Key(dialog, VK_RETURN);
            EXPECT_EQ(dialog.GetDlgItem(IDC_TSQ_X)->GetWindowText(), CString(u"5"));
        })
        .Do(Send(ID_EDITOR_CLOSE));
    script.Expect(IDD_TEST_EDITOR).Do(Send(ID_EDITOR_CLOSE));
    OpenPage("3. Which of these belong to planning a lift?");
    EXPECT_EQ(script.Pending(), 0u);
    if (doc->p_pageDlg)
        CommandWithCode(*doc->p_pageDlg, IDCANCEL);
    // The third question's first answer holds the first rectangle.
    const auto* frame = InTest<cTstAns>(1, TSTANS, 3);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->iLeft, 5);
    EXPECT_EQ(frame->iTop, 25);
    EXPECT_EQ(frame->iWidth, 30);
    EXPECT_EQ(frame->iHeight, 40);
}

// Esc with typed text asks; the author's No drops it.
TEST_F(TstQuestDlgTest, EscAfterTypingLeavesTheSavedCourseByteIdentical)
{
    boxes.Answer(IDNO);
    {
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION)
            .SetText(IDC_TSQ_TEXT, u"typed and dropped")
            .Do([](CWnd& dialog) { CommandWithCode(dialog, IDCANCEL); });
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) { CommandWithCode(dialog, IDCANCEL); });
        OpenPage("2. Twisting your waist while lifting is safe if the load is light.");
        EXPECT_EQ(script.Pending(), 0u);
    }
    if (doc->p_pageDlg)
        CommandWithCode(*doc->p_pageDlg, IDCANCEL);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(SaveAfter(), Before());
}

TEST_F(TstQuestDlgTest, PreviewStoresAndGeneratesTheTestsPage)
{
    const CString site = folder(u"site");
    std::filesystem::create_directories(site.ToUtf8());
    // The page a preview run writes, which the view then opens.
    folder.WriteFile(u"site/prvw.htm", "<html></html>");
    if (!doc->p_lastGen)
        doc->FindOrMakeLastGen();
    doc->p_lastGen->szFolder = site;
    struct Run {
        int preview, chapter, page;
        POSITION item;
        CString text;
    };
    std::vector<Run> runs;
    DocLaunchers launchers = GetDocLaunchers();
    launchers.generate = [&runs](CTovrin1Doc& d, const CString&, GenMode) {
        runs.push_back({d.iPreview, d.iGenChap, d.iGenPage, d.posPreview, CString()});
        for (POSITION pos = d.posPreview; pos;) {
            auto* elem = static_cast<cElem*>(d.lstElem.GetNext(pos));
            if (elem->GetType() == TSTQUEST) {
                runs.back().text = static_cast<cTstQuest*>(elem)->szText;
                break;
            }
        }
        return GenOutcome{1};
    };
    std::vector<CString> opened;
    launchers.openInBrowser = [&opened](const CString& target) { opened.push_back(target); };
    DocLaunchersScope previewing(std::move(launchers));
    boxes.Answer(IDYES);  // the folder this session did not generate into
    boxes.Answer(IDYES);  // view it now
    {
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION)
            .Press(IDC_TSQ_PREVIOUS)
            .SetText(IDC_TSQ_TEXT, u"Previewed text")
            .Do(Send(ID_EDITOR_PREVIEW))
            .Do(Send(ID_EDITOR_CLOSE));
        script.Expect(IDD_TEST_EDITOR).Do(Send(ID_EDITOR_CLOSE));
        OpenPage("2. Twisting your waist while lifting is safe if the load is light.");
        EXPECT_EQ(script.Pending(), 0u);
    }
    if (doc->p_pageDlg)
        CommandWithCode(*doc->p_pageDlg, IDCANCEL);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].preview, 1);
    EXPECT_NE(Utf8Of(runs[0].text).find("Previewed text"), std::string::npos);
    EXPECT_EQ(static_cast<cElem*>(doc->lstElem.GetAt(runs[0].item))->GetType(), TSTHEAD);
    EXPECT_EQ(doc->iPreview, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], FileUrl(site + u"/prvw.htm"));
}

// What a paired question holds: each first-list item with the
// second-list item its key names ("item=partner", "-" for none), and the
// second list as the page shows it.
struct Pairs {
    std::vector<std::string> pairs;
    std::vector<std::string> second;
};

Pairs PairsOf(const CTovrin1Doc& doc)
{
    std::vector<std::string> first;
    Pairs held;
    CString key;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(doc.lstElem.GetNext(pos));
        if (elem->GetType() == TSTANS) {
            const auto* answer = static_cast<const cTstAns*>(elem);
            (answer->iList == 1 ? held.second : first).push_back(answer->szText.ToUtf8());
        } else if (elem->GetType() == TSTRIGHT) {
            key = static_cast<const cTstRight*>(elem)->szRight;
        }
    }
    for (std::size_t k = 0; k < first.size(); ++k) {
        const int named = k < static_cast<std::size_t>(key.GetLength()) ? key[static_cast<int>(k)] - u'A' : -1;
        held.pairs.push_back(first[k] + "=" +
                             (named >= 0 && named < static_cast<int>(held.second.size())
                                  ? held.second[static_cast<std::size_t>(named)]
                                  : std::string("-")));
    }
    return held;
}

// A matching, a line-drawing and a drag question with their pairs made
// (the second list stored after the first, as every route stores it): the
// answer count's upper arrow adds an answer with an empty partner at the
// end of the second list, the lower arrow takes the answer away again, and
// each time every pair the author made holds, on the page and in the rows.
TEST(TstQuestPairs, TheAnswerCountsArrowsKeepEveryPair)
{
    ASSERT_TRUE(LoadResources());
    MessageBoxRecorder boxes;
    const std::vector<std::string> made = {"Trolley=Rolling", "Hoist=Raising", "Gloves=Grip"};
    const std::vector<std::string> targets = {"Grip", "Rolling", "Raising"};
    for (const char* letters : {"PTq9aaaAAAR", "PTqbaaaAAAR", "PTqaaaaAAAR"}) {
        SCOPED_TRACE(letters);
        CTovrin1Doc doc;
        const POSITION head = BuildGroup(doc, letters);
        const char* texts[] = {"Trolley", "Hoist", "Gloves", "Grip", "Rolling", "Raising"};
        int n = 0;
        for (POSITION pos = head; pos;) {
            auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (elem->GetType() == TSTANS) {
                auto* answer = static_cast<cTstAns*>(elem);
                answer->szText = CString::FromUtf8(texts[n]);
                answer->iLeft = 10 + 70 * (n % 3);
                answer->iTop = 20;
                answer->iWidth = 60;
                answer->iHeight = 40;
                ++n;
            } else if (elem->GetType() == TSTRIGHT) {
                static_cast<cTstRight*>(elem)->szRight = u"BCA";
            }
        }
        ASSERT_EQ(PairsOf(doc).pairs, made);
        TstQuestDlg dialog(nullptr);
        dialog.p_doc = &doc;
        dialog.posHead = head;
        // The answer count that shows (the rectangles' count for the picture
        // kinds): the upper arrow clicked, Down typed in its box. The person
        // clicks the box first, beside the question's text grown over it.
        const auto press = [&boxes](CWnd& w, bool up) {
            CWnd* spin = nullptr;
            CWnd* box = nullptr;
            for (auto [boxId, spinId] : {std::pair<int, int>{IDC_TSQ_COUNT, IDC_TSQ_COUNT_SPIN},
                                         {IDC_TSQ_FRAME_COUNT, IDC_TSQ_FRAME_COUNT_SPIN}})
                if (CWnd* shown = w.GetDlgItem(spinId); shown && shown->IsWindowVisible()) {
                    spin = shown;
                    box = w.GetDlgItem(boxId);
                }
            ASSERT_NE(spin, nullptr);
            ASSERT_NE(box, nullptr);
            UserInput::ClickShown(w, *box);
            ASSERT_EQ(CWnd::GetFocus(), box);
            if (!up) {
                // The picture kinds ask before a rectangle goes.
                if (spin->GetDlgCtrlID() == IDC_TSQ_FRAME_COUNT_SPIN)
                    boxes.Answer(IDYES);
                ASSERT_TRUE(InputEvents::Key(w, VK_DOWN));
                return;
            }
            CRect arrows;
            spin->GetClientRect(&arrows);
            ASSERT_FALSE(arrows.IsRectEmpty());
            const CPoint upper(arrows.Width() / 2, arrows.Height() / 4);
            ASSERT_EQ(InputEvents::WindowAt(*spin, upper), spin);
            ASSERT_TRUE(InputEvents::ClickAt(*spin, upper));
        };
        const auto shownSecond = [](CWnd& w) {
            const TstQuestCtl& c = *static_cast<TstQuestDlg&>(w).Controller();
            std::vector<std::string> shown;
            for (int k = 0; k < c.iAns2; ++k)
                shown.push_back(c.form.answers2[static_cast<std::size_t>(k)].ToUtf8());
            return shown;
        };
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION)
            .Do([&](CWnd& w) {
                press(w, true);
                const Pairs grown = PairsOf(doc);
                std::vector<std::string> pairs = made;
                pairs.push_back("=-");
                EXPECT_EQ(grown.pairs, pairs) << "the upper arrow";
                std::vector<std::string> second = targets;
                second.push_back("");
                EXPECT_EQ(grown.second, second);
                EXPECT_EQ(shownSecond(w), second);
                press(w, false);
                EXPECT_EQ(PairsOf(doc).pairs, made) << "the lower arrow";
                EXPECT_EQ(PairsOf(doc).second, second) << "the second list keeps its items";
                EXPECT_EQ(shownSecond(w), second);
            })
            .Do(Send(ID_EDITOR_CLOSE));
        dialog.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(PairsOf(doc).pairs, made);
    }
    ASSERT_EQ(boxes.Count(), 1) << "the drag question's rectangle";
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
}

// Pictures chosen in the editor: copied into the working folder under a
// clean name, a metafile converted by the web-picture step, a cancelled
// choice changing nothing, and the list kinds' two picture buttons.
TEST(TstQuestPictures, ChosenPicturesAreCopiedConvertedOrLeftAlone)
{
    ASSERT_TRUE(LoadResources());
    TestFolder folder;
    MessageBoxRecorder boxes;
    namespace fs = std::filesystem;
    fs::create_directories(folder(u"work").ToUtf8());
    fs::create_directories(folder(u"pictures").ToUtf8());
    const fs::path png = fs::path(LXR_FIXTURES_DIR) / "../../resources/bitmaps/question/next.png";
    fs::copy_file(png, folder(u"pictures/Lift Box!.PNG").ToUtf8());
    fs::copy_file(png, folder(u"pictures/Target.png").ToUtf8());
    folder.WriteFile(u"pictures/drawing.emf", "not really a metafile");
    // Writes the picture it names, as the conversion does.
    struct Converter : WebPictureLauncher {
        fs::path picture;
        std::vector<WebPictureRequest> seen;
        WebPictureAnswer Run(const WebPictureRequest& request) override
        {
            seen.push_back(request);
            fs::copy_file(picture, fs::path(request.outFolder.ToUtf8()) / "drawing.png");
            return {u"drawing.png", 24, 24};
        }
    } converter;
    converter.picture = png;
    WebPictureLauncher* previous = SetWebPictureLauncher(&converter);

    CTovrin1Doc doc;
    doc.szTempDir = folder(u"work/");
    const POSITION head = BuildGroup(doc, "PTq6aaRq9aAR");
    TstQuestDlg dialog(nullptr);
    dialog.p_doc = &doc;
    dialog.posHead = head;
    {
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION)
            .Press(IDC_TSQ_FRAME_PICTURE)
            .Do([](CWnd& w) {
                auto& d = static_cast<TstQuestDlg&>(w);
                EXPECT_EQ(d.Controller()->picture, u"lift_box_.png");
            })
            .Press(IDC_TSQ_FRAME_PICTURE)
            .Press(IDC_TSQ_FRAME_PICTURE)
            .Do([](CWnd& w) {
                auto& d = static_cast<TstQuestDlg&>(w);
                EXPECT_EQ(d.Controller()->picture, u"drawing.png") << "a cancelled choice keeps the picture";
            })
            .Press(IDC_TSQ_NEXT)
            .Press(IDC_TSQ_PICTURE)
            .Press(IDC_TSQ_TARGET_PICTURE)
            .Do(Send(ID_EDITOR_CLOSE));
        script.Expect(ModalKind::FileDialog).File(folder(u"pictures/Lift Box!.PNG")).Return(IDOK);
        script.Expect(ModalKind::FileDialog).File(folder(u"pictures/drawing.emf")).Return(IDOK);
        script.Expect(ModalKind::FileDialog).Return(IDCANCEL);
        script.Expect(ModalKind::FileDialog).File(folder(u"pictures/Lift Box!.PNG")).Return(IDOK);
        script.Expect(ModalKind::FileDialog).File(folder(u"pictures/Target.png")).Return(IDOK);
        dialog.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
    }
    SetWebPictureLauncher(previous);
    const auto* first = static_cast<cTstQuest*>(doc.lstElem.GetAt(doc.lstElem.FindIndex(2)));
    EXPECT_EQ(first->szPicture, u"drawing.png");
    const auto* matching = static_cast<cTstQuest*>(doc.lstElem.GetAt(doc.lstElem.FindIndex(6)));
    EXPECT_EQ(matching->szPicture, u"lift_box_.png");
    EXPECT_EQ(matching->szTargetPicture, u"target.png");
    ASSERT_EQ(converter.seen.size(), 1u);
    EXPECT_EQ(converter.seen[0].input, folder(u"pictures/drawing.emf"));
    EXPECT_EQ(converter.seen[0].outFolder, folder(u"work/"));
    EXPECT_TRUE(fs::exists(folder(u"work/lift_box_.png").ToUtf8()));
    EXPECT_TRUE(fs::exists(folder(u"work/target.png").ToUtf8()));
    EXPECT_EQ(doc.szPictDir, folder(u"pictures/"));
    // Nothing was written beside the chosen files.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder(u"pictures").ToUtf8()), fs::directory_iterator()), 3);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes[0].text.ToUtf8() : std::string());
}

// A picture chosen by a click on its button: the keyboard comes back to
// the button, so the question's field stays its own size beside the
// picture tools; a group's background button shows the picture chosen and
// its caption names it.
TEST(TstQuestPictures, AfterAPictureIsChosenItsButtonHasTheKeysAndShowsIt)
{
    ASSERT_TRUE(LoadResources());
    TestFolder folder;
    MessageBoxRecorder boxes;
    namespace fs = std::filesystem;
    fs::create_directories(folder(u"pictures").ToUtf8());
    const fs::path png = fs::path(LXR_FIXTURES_DIR) / "../../resources/bitmaps/question/next.png";
    fs::copy_file(png, folder(u"pictures/Crate.png").ToUtf8());
    int n = 0;
    const struct {
        const char* how;
        const char* letters;
        UINT button;
    } cases[] = {
        {"Picture... of a picture click", "PTq6aaR", IDC_TSQ_FRAME_PICTURE},
        {"the first group's background of a matching", "PTq9aAR", IDC_TSQ_PICTURE},
        {"the second group's background of a matching", "PTq9aAR", IDC_TSQ_TARGET_PICTURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each in a working folder of its own.
        const CString work = folder(CString::FromUtf8(("work" + std::to_string(++n) + "/").c_str()));
        fs::create_directories(work.ToUtf8());
        CTovrin1Doc doc;
        doc.szTempDir = work;
        const POSITION head = BuildGroup(doc, c.letters);
        TstQuestDlg dialog(nullptr);
        dialog.p_doc = &doc;
        dialog.posHead = head;
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do([&](CWnd& w) {
            CWnd* button = w.GetDlgItem(static_cast<int>(c.button));
            ASSERT_TRUE(button && button->IsWindowVisible());
            UserInput::ClickShown(w, *button);
            EXPECT_TRUE(UserInput::WaitFor([&] { return CWnd::GetFocus() == button; }, 2000))
                << "the keys are elsewhere";
            CRect field;
            w.GetDlgItem(IDC_TSQ_TEXT)->GetWindowRect(&field);
            CRect tool;
            button->GetWindowRect(&tool);
            CRect both;
            EXPECT_FALSE(both.IntersectRect(field, tool)) << "the question's field grew over the button";
            if (c.button == IDC_TSQ_FRAME_PICTURE) {
                ClickEditorClose(w);
                return;
            }
            auto* shown = static_cast<PictureBtn*>(button);
            const PictureBtn::Resolved picture = shown->ResolvePicture();
            EXPECT_TRUE(picture.draw) << "nothing shows the picture";
            EXPECT_EQ(picture.name, u"crate.png");
            EXPECT_NE(button->GetWindowText().Find(u"crate.png"), -1) << button->GetWindowText().ToUtf8();
            ClickEditorClose(w);
        });
        script.Expect(ModalKind::FileDialog).File(folder(u"pictures/Crate.png")).Return(IDOK);
        dialog.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes[0].text.ToUtf8() : std::string());
}

// A picture-click question of a test with one right and one wrong
// feedback: both texts keep their own words however the editor is left.
TEST(TstQuestPictures, APictureClicksRightAndWrongFeedbackKeepTheirWords)
{
    ASSERT_TRUE(LoadResources());
    MessageBoxRecorder boxes;
    CTovrin1Doc doc;
    const POSITION head = BuildGroup(doc, "PTq6aarwR");
    static_cast<cTstHead*>(doc.lstElem.GetAt(head))->iFeedback = 1;
    std::vector<cTstFdb*> feedback;
    for (POSITION pos = head; pos;)
        if (auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos)); elem->GetType() == TSTFDB)
            feedback.push_back(static_cast<cTstFdb*>(elem));
    ASSERT_EQ(feedback.size(), 2u);
    feedback[0]->szText = u"Right words";
    feedback[1]->szText = u"Wrong words";
    TstQuestDlg dialog(nullptr);
    dialog.p_doc = &doc;
    dialog.posHead = head;
    ModalScript script;
    script.Expect(IDD_TEST_QUESTION).Do([](CWnd& w) { ClickEditorClose(w); });
    dialog.DoModal();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(feedback[0]->szText, u"Right words");
    EXPECT_EQ(feedback[1]->szText, u"Wrong words");
}

} // namespace

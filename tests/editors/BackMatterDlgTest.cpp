// The glossary editor, the glossary tree, the FAQ editor and the contacts
// editor as the author meets them: opened from their commands on the
// sample course, edited through their controls, closed, and the course
// saved. The saved project is compared with a save of the untouched course.

#include "SampleOutline.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "editors/GlossTreeDlg.h"
#include "model/elements/cGlossHead.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/editorbase.h"
#include "support/RenderForReview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Swaps only the first place where `from` occurs, so `from` has to be long enough to single out
// the intended spot in the saved project. If it is absent the test fails, yet the text comes back
// unchanged and the caller's comparison still runs and prints the difference.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class BackMatterDlgTest : public SampleOutlineTest {
protected:
    // The assertion returns from this helper only. After a missing control the calling test is
    // marked as failed but goes on with its next line.
    static void Type(CWnd& dlg, UINT id, const CString& text)
    {
        CWnd* control = dlg.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr) << id;
        control->SetWindowText(text);
    }
    // The keyboard moved from control `from` to control `to` of the dialog.
    static void Leave(CWnd& dlg, UINT from, UINT to)
    {
        // The focus is put on `from` first because a control only reports losing the focus if it
        // had it. Neither control is checked for null, so both ids must exist in the dialog.
        dlg.GetDlgItem(static_cast<int>(from))->SetFocus();
        dlg.GetDlgItem(static_cast<int>(to))->SetFocus();
    }
    static void Notify(CWnd& dlg, UINT id, UINT code)
    {
        // The id travels in the low word and the notification code in the high word, as a
        // control's own notification does. The control handle is left 0, so a handler reached this
        // way can work from the id and code alone.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0);
    }
    // Dereferences the document's pointer, so the editor must have been opened first. The tests
    // also call it after closing, since the dialog object outlives its window and can still answer
    // WindowCreated.
    GlossDlg& Glossary() { return *doc->p_glossDlg; }
};

TEST_F(BackMatterDlgTest, AGlossaryTermEditedAndClosedIsSaved)
{
    doc->ShowGlossDlg();
    GlossDlg& dlg = Glossary();
    ASSERT_TRUE(dlg.WindowCreated());
    EXPECT_EQ(dlg.termCombo.GetCount(), 2);
    CString shown;
    dlg.termCombo.GetWindowText(shown);
    EXPECT_EQ(shown, CString(u"Disc"));
    // No focus change or notification is sent after this, so the close command itself has to store
    // the definition.
    dlg.defEdit.SetWindowText(u"<p>The cushion between two bones.</p>");
    dlg.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
    EXPECT_FALSE(dlg.WindowCreated());
    EXPECT_EQ(SaveAfter(), Replaced(Before(), "two vertebrae", "two bones"));
}

TEST_F(BackMatterDlgTest, ANewTermTypedInTheGlossaryGoesToItsSortedPlace)
{
    // An empty text names no existing term, so the editor opens ready for a new one.
    doc->ShowGlossTerm(CString());
    GlossDlg& dlg = Glossary();
    dlg.termCombo.SetWindowText(u"Knee");
    dlg.defEdit.SetWindowText(u"<p>Bend it.</p>");
    // Opening the drop-down list stores the typed term: the list already counts three entries,
    // Disc, Knee and Lever, before the editor is closed.
    Notify(dlg, IDC_GLOSS_TERM, CBN_DROPDOWN);
    EXPECT_EQ(dlg.termCombo.GetCount(), 3);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Knee sorts between Disc and Lever, so its block appears right before Lever's. Disc's figure
    // and sound stay ahead of it, still attached to Disc.
    EXPECT_EQ(SaveAfter(),
              Replaced(Before(), "*ELE 220\nLever", "*ELE 220\nKnee\n<p>Bend it.</p>\n*ELE 220\nLever"));
}

// Esc closes each back-matter editor: the FAQ and contacts keep what they
// show, as every other way out of them does; the glossary asks about what
// its fields have not stored, and No drops it.
TEST_F(BackMatterDlgTest, EscKeepsTheFaqAndContactsTextsAndNoGlossaryTextNeverStored)
{
    doc->ShowGlossDlg();
    Glossary().defEdit.SetWindowText(u"typed and dropped");
    // The answer has to be queued before the command, because the question is asked and answered
    // inside SendMessage.
    boxes.Answer(IDNO);
    Glossary().SendMessage(WM_COMMAND, IDCANCEL, 0);
    // A fatal check, since the next line indexes the first recorded box.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, LoadResString(IDS_EDITOR_KEEP_ASK));
    EXPECT_FALSE(Glossary().WindowCreated());
    doc->OnFaq();
    Type(*doc->p_faqDlg, IDC_FAQ_TITLE, u"Kept FAQ title");
    doc->p_faqDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    doc->OnContacts();
    Type(*doc->p_contactDlg, IDC_CON_INTRO, u"Kept introduction");
    doc->p_contactDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(doc->p_faqDlg->WindowCreated());
    EXPECT_FALSE(doc->p_contactDlg->WindowCreated());
    // Both kept texts are the only differences from the untouched save. The dropped glossary
    // definition would show up here as a third one.
    EXPECT_EQ(SaveAfter(), Replaced(Replaced(Before(), "*ELE 305\nQuestions and answers\n", "*ELE 305\nKept FAQ title\n"),
                                    "*ELE 314\n<p>Questions about this course?</p>\n",
                                    "*ELE 314\nKept introduction\n"));
    // Still the glossary's single question: the FAQ and contacts editors closed without asking
    // anything.
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(BackMatterDlgTest, TheFaqEditorStoresOnItsCloseBox)
{
    doc->OnFaq();
    FaqDlg& dlg = *doc->p_faqDlg;
    ASSERT_TRUE(dlg.WindowCreated());
    EXPECT_EQ(dlg.ctl.questions.size(), 2u);
    EXPECT_EQ(dlg.ctl.categories.size(), 2u);
    // Controls of repeated rows have consecutive ids, the base id plus a row index from zero, so +
    // 1 is the second question's answer.
    Type(dlg, IDC_FAQ_ANSWER + 1, u"Tell your team leader.");
    dlg.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(dlg.WindowCreated());
    EXPECT_EQ(SaveAfter(),
              Replaced(Before(), "Tell your team leader and see the company doctor.", "Tell your team leader."));
}

// Each category's frame holds its Delete Category button whole, and the
// frames are of one width whichever category comes first.
TEST_F(BackMatterDlgTest, EachFaqCategoryFrameHoldsItsDeleteButton)
{
    doc->OnFaq();
    FaqDlg& dlg = *doc->p_faqDlg;
    // Turns a control's screen rectangle into the dialog's client coordinates, so that frames and
    // buttons can be compared directly.
    auto place = [&dlg](CWnd& control) {
        CRect r;
        control.GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    };
    std::vector<CRect> frames;
    // The category frames share one control id, so GetDlgItem could not tell them apart. They are
    // collected from the child windows instead, leaving out hidden ones.
    for (CWnd* child : dlg.Children())
        if (child->GetDlgCtrlID() == IDC_FAQ_CAT_FRAME && child->IsWindowVisible())
            frames.push_back(place(*child));
    ASSERT_EQ(frames.size(), 2u);
    // Sorted from top to bottom so that index c means the same category for the frame as for the
    // delete button, whose id is IDC_FAQ_DEL_CAT + c.
    std::sort(frames.begin(), frames.end(), [](const CRect& a, const CRect& b) { return a.top < b.top; });
    for (std::size_t c = 0; c < frames.size(); ++c) {
        SCOPED_TRACE(c);
        CWnd* remove = dlg.GetDlgItem(IDC_FAQ_DEL_CAT + static_cast<int>(c));
        ASSERT_NE(remove, nullptr);
        const CRect button = place(*remove);
        EXPECT_LT(button.right, frames[c].right);
        EXPECT_GE(button.top, frames[c].top);
        EXPECT_EQ(frames[c].Width(), frames.front().Width());
    }
    dlg.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
}

TEST_F(BackMatterDlgTest, CountsTypedOutsideTheRangeAreCutOrRefusedWithNothingLost)
{
    doc->OnFaq();
    FaqDlg& faq = *doc->p_faqDlg;
    // Both entries are refused when the focus leaves the box. Each refusal shows one message and
    // leaves the two questions alone, which makes two boxes after the loop.
    for (const char16_t* typed : {u"-1", u"x"}) {
        Type(faq, IDC_FAQ_COUNT, typed);
        Leave(faq, IDC_FAQ_COUNT, IDC_FAQ_TITLE);
        EXPECT_EQ(faq.ctl.questions.size(), 2u);
    }
    EXPECT_EQ(boxes.Count(), 2);
    // A number that is too high is cut to the limit without a message: 50 becomes 40 questions,
    // and the box is rewritten to show 40.
    Type(faq, IDC_FAQ_COUNT, u"50");
    Leave(faq, IDC_FAQ_COUNT, IDC_FAQ_TITLE);
    EXPECT_EQ(faq.ctl.questions.size(), 40u);
    CString count;
    faq.GetDlgItem(IDC_FAQ_COUNT)->GetWindowText(count);
    EXPECT_EQ(count, CString(u"40"));
    faq.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);

    doc->OnContacts();
    ContactDlg& contacts = *doc->p_contactDlg;
    EXPECT_EQ(contacts.ctl.contacts.size(), 5u);
    // The same rule with the contacts' own limit: 12 is cut to 10, so five empty contacts join the
    // five of the sample.
    Type(contacts, IDC_CON_COUNT, u"12");
    Leave(contacts, IDC_CON_COUNT, IDC_CON_INTRO);
    EXPECT_EQ(contacts.ctl.contacts.size(), 10u);
    contacts.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);

    const std::string after = SaveAfter();
    // Texts from the sample's own questions and contacts. Finding them all shows that the refused
    // and the cut counts replaced none of them.
    for (const char* kept : {"Who decides when a trolley is needed?", "What if my back already hurts?",
                             "safety@example.org", "Discussion group"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept;
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(BackMatterDlgTest, TheContactsEditorStoresKindAndAddress)
{
    doc->OnContacts();
    ContactDlg& dlg = *doc->p_contactDlg;
    ASSERT_TRUE(dlg.WindowCreated());
    CWnd* kind = dlg.GetDlgItem(IDC_CON_KIND + 1);
    ASSERT_NE(kind, nullptr);
    // In Win32, SetCurSel does not notify the parent window, so the editor has to read the
    // selection from the control when it closes.
    static_cast<CComboBox*>(kind)->SetCurSel(1);
    dlg.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
    // The number after the element type is the contact's kind, stored as the index of the combo
    // box entry: 0 becomes 1.
    EXPECT_EQ(SaveAfter(), Replaced(Before(), "*ELE 317 0\ntraining@", "*ELE 317 1\ntraining@"));
}

TEST_F(BackMatterDlgTest, TheTreeShowsTheGlossaryAndOpensItsTerms)
{
    doc->OnGlossTree();
    GlossTreeDlg& tree = *doc->p_glossTreeDlg;
    ASSERT_TRUE(tree.WindowCreated());
    // Disc with definition, figure and sound; Lever with its definition.
    ASSERT_EQ(tree.hItems.size(), 6u);
    // Items are listed in tree order. Disc takes 0 with its parts at 1 to 3, so Lever is 4 and its
    // definition 5.
    EXPECT_EQ(tree.treeCtrl.GetItemText(tree.hItems[4]), CString(u"Lever"));
    tree.treeCtrl.SelectItem(tree.hItems[5]);
    // The double click lands on the definition, not the term, and must still open the term that
    // owns it.
    tree.treeCtrl.DoubleClickItem(tree.hItems[5]);
    ASSERT_TRUE(Glossary().WindowCreated());
    CString shown;
    Glossary().termCombo.GetWindowText(shown);
    EXPECT_EQ(shown, CString(u"Lever"));
    // A term stored in the editor shows in the tree at once.
    Glossary().termCombo.SetWindowText(u"Back");
    // Losing the focus stores the typed term. Back is a new key that sorts before Disc, so it
    // becomes item 0 of the refreshed tree.
    Notify(Glossary(), IDC_GLOSS_TERM, CBN_KILLFOCUS);
    EXPECT_EQ(tree.treeCtrl.GetItemText(tree.hItems[0]), CString(u"Back"));
    Glossary().SendMessage(WM_COMMAND, IDCANCEL, 0);
    tree.SendMessage(WM_COMMAND, IDC_TREE_CLOSE, 0);
    EXPECT_FALSE(tree.WindowCreated());
}

TEST_F(BackMatterDlgTest, DeletingTheGlossaryFromTheTreeClosesTheEditorFirst)
{
    doc->OnGlossTree();
    doc->ShowGlossDlg();
    boxes.Answer(IDYES);
    doc->p_glossTreeDlg->SendMessage(WM_COMMAND, IDC_TREE_DELETE, 0);
    // The editor shows a term of the glossary being deleted, so it must not stay open over
    // elements that are gone.
    EXPECT_FALSE(Glossary().WindowCreated());
    EXPECT_FALSE(doc->p_glossTreeDlg->WindowCreated());
    const std::string after = SaveAfter();
    EXPECT_EQ(after.find("*ELE 220"), std::string::npos);
    // The FAQ head shares the back-matter list with the glossary and has to survive the delete.
    EXPECT_NE(after.find("*ELE 305"), std::string::npos);
}

TEST_F(BackMatterDlgTest, RenderForReview)
{
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    doc->ShowGlossDlg();
    SaveRender(Glossary(), "glossary-editor.png");
    Glossary().SendMessage(WM_COMMAND, IDCANCEL, 0);
    doc->OnGlossTree();
    // Both terms opened, as the author clicks them open.
    GlossTreeDlg& tree = *doc->p_glossTreeDlg;
    // Both handles are copied into the list before the first toggle. Items 0 and 4 are the terms,
    // as in the tree test above.
    for (const HTREEITEM term : {tree.hItems[0], tree.hItems[4]})
        tree.treeCtrl.ToggleByUser(term);
    SaveRender(tree, "glossary-tree.png");
    doc->OnFaq();
    SaveRender(*doc->p_faqDlg, "faq-editor.png");
    doc->OnContacts();
    SaveRender(*doc->p_contactDlg, "contacts-editor.png");
}

} // namespace

// The outline's spelling command: unavailable until a spelling dialog is
// installed; from the selected node it asks the range where the node calls
// for one, and a cancelled range checks nothing.

#include "OutlineCommandTest.h"

#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cElem.h"
#include "platform/core/MessageBox.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/passes.h"
#include "resources/menus/commands.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Takes every text as it is and keeps the captions it was shown.
class RecordingPassDlg : public TextPassDlg {
public:
    explicit RecordingPassDlg(std::vector<std::string>& captions) : m_captions(captions) {}
    void SetPassCaption(const CString& caption) override { m_captions.push_back(caption.ToUtf8()); }
    void SetPassText(const CString& text) override { m_text = text; }
    CString GetPassText() const override { return m_text; }
    int RunPass() override { return IDOK; }

private:
    std::vector<std::string>& m_captions;
    CString m_text;
};

class OutlineSpellCommand : public OutlineCommandTest {
protected:
    void TearDown() override { CTov1View::spellDlgMaker = nullptr; }

    // Selects the first node whose element has the type.
    void SelectFirst(int type)
    {
        for (int i = 0; i < view.iItemCnt; ++i)
            if (static_cast<cElem*>(doc->lstElem.GetAt(view.posItem[i]))->GetType() == type) {
                view.tree.SelectItem(view.hItem[i]);
                view.hSelItem = view.hItem[i];
                return;
            }
        FAIL() << "no node of type " << type;
    }
    void InstallRecorder()
    {
        CTov1View::spellDlgMaker = [this](CWnd*) {
            ++made;
            return std::make_unique<RecordingPassDlg>(captions);
        };
    }

    std::vector<std::string> captions;
    int made = 0;
};

TEST_F(OutlineSpellCommand, WaitsForASpellingDialog)
{
    CTov1View::spellDlgMaker = nullptr;   // the application installs one at start-up
    EXPECT_FALSE(Enabled(ID_VIEW_SPELLING));
    InstallRecorder();
    EXPECT_TRUE(Enabled(ID_VIEW_SPELLING));
}

TEST_F(OutlineSpellCommand, AChapterAsksItsRangeAndChecksItsTextsUnderItsNumber)
{
    InstallRecorder();
    SelectFirst(CHAPHEAD);
    doc->SetModifiedFlag(FALSE);
    ModalScript script;
    script.Expect(IDD_ITEM_RANGE).Press(IDOK);
    Run(ID_VIEW_SPELLING);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(made, 1);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front().rfind("1. ", 0), 0u) << captions.front();
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OutlineSpellCommand, ACancelledRangeChecksNothing)
{
    InstallRecorder();
    for (int type : {CLASSHEAD, CHAPHEAD}) {
        SelectFirst(type);
        ModalScript script;
        script.Expect(type == CLASSHEAD ? IDD_COURSE_RANGE : IDD_ITEM_RANGE).Press(IDCANCEL);
        Run(ID_VIEW_SPELLING);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(captions.empty());
}

} // namespace

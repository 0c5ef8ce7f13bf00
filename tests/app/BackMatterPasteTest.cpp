// Back matter copied from its editors and pasted through the outline into a
// new course: one term, the glossary, the FAQ and the contacts arrive as
// they were copied, and the clipboard's text is their plain text.

#include "LxrTestPaths.h"
#include "app/AppDocumentWindows.h"
#include "app/CTov1View.h"
#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "editors/ContactDlg.h"
#include "editors/EditorLaunchers.h"
#include "editors/FaqDlg.h"
#include "editors/GlossTreeDlg.h"
#include "model/elements/ElemType.h"
#include "model/elements/cGlossHead.h"
#include "platform/window/Clipboard.h"
#include "resources/dialogs/backmatter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The project records of a run of back matter, as the document saves them.
std::string Records(CTovrin1Doc& doc, const std::vector<cElem*>& elems)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    CObList none;
    CObList back;
    for (cElem* elem : elems)
        back.AddTail(elem);
    doc.SaveFile(file, &none, &back);
    back.RemoveAll();
    std::fclose(file);
    std::string out(data, size);
    std::free(data);
    const std::size_t at = out.find("*ELE", 1);
    return at == std::string::npos ? out : out.substr(at);
}

std::vector<cElem*> All(const CObList& list)
{
    std::vector<cElem*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        // A new course may start its glossary with an empty placeholder.
        if (elem->GetType() == GLOSSHEAD && static_cast<cGlossHead*>(elem)->szTerm.IsEmpty())
            continue;
        out.push_back(elem);
    }
    return out;
}

class BackMatterPaste : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        m_windows = SetDocumentWindows(&windows);
        DocLaunchers launchers;
        RegisterEditorLaunchers(launchers);
        scope = std::make_unique<DocLaunchersScope>(std::move(launchers));
        sample = std::make_unique<CTovrin1Doc>();
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
        ASSERT_TRUE(sample->OnOpenDocument(folder(u"SafeLifting.lxt")));
    }
    void TearDown() override
    {
        sample.reset();
        scope.reset();
        SetDocumentWindows(m_windows);
    }

    // Copies with `copy`, pastes into a new course; the pasted back matter
    // and the copied records, and the clipboard's text and the copied plain
    // text.
    void CopyAndPaste(const std::function<void()>& copy, const BackMatter::CopyBlock& expected)
    {
        copy();
        CString text;
        ASSERT_TRUE(OpenClipboard(nullptr));
        GetClipboardText(text);
        CloseClipboard();
        EXPECT_EQ(text, expected.text);
        CTovrin1Doc target;
        target.NewCourse();
        CTov1View view;
        ASSERT_TRUE(view.Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        view.SetDocument(&target);
        view.OnInitialUpdate();
        view.tree.SelectItem(view.tree.GetRootItem());
        view.hSelItem = view.tree.GetRootItem();
        boxes.Answer(IDOK);
        EXPECT_EQ(view.PasteNative(), 1);
        EXPECT_EQ(Records(target, All(target.lstElem2)), Records(*sample, expected.elems));
        view.DestroyWindow();
    }

    AppDocumentWindows windows;
    std::unique_ptr<DocLaunchersScope> scope;
    std::unique_ptr<CTovrin1Doc> sample;
    MessageBoxRecorder boxes;

private:
    DocumentWindows* m_windows = nullptr;
};

TEST_F(BackMatterPaste, EachCopyArrivesAsCopied)
{
    sample->OnGlossTree();
    GlossTreeDlg& tree = *sample->p_glossTreeDlg;
    ASSERT_FALSE(tree.hItems.empty());
    const POSITION disc = tree.TermOf(tree.hItems[0]);
    CopyAndPaste(
        [&] {
            tree.treeCtrl.SelectItem(tree.hItems[0]);
            tree.SendMessage(WM_COMMAND, IDC_TREE_COPY_ONE, 0);
        },
        BackMatter::CopyGlossary(*sample, disc));
    CopyAndPaste([&] { tree.SendMessage(WM_COMMAND, IDC_TREE_COPY_ALL, 0); },
                 BackMatter::CopyGlossary(*sample, nullptr));
    sample->OnFaq();
    CopyAndPaste([&] { sample->p_faqDlg->SendMessage(WM_COMMAND, IDC_FAQ_COPY, 0); }, BackMatter::CopyFaq(*sample));
    sample->OnContacts();
    CopyAndPaste([&] { sample->p_contactDlg->SendMessage(WM_COMMAND, IDC_CON_COPY, 0); },
                 BackMatter::CopyContacts(*sample));
}

} // namespace

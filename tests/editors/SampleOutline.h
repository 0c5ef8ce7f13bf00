#pragma once
// The sample course opened into an outline view with the editors
// registered: the editors' window tests open the page editor from the
// outline by a double click, as the author does, and compare a save of
// the course after their edits with a save made before them.

#include "LxrTestPaths.h"
#include "app/AppDocumentWindows.h"
#include "app/CTov1View.h"
#include "assessment/AssessmentLaunchers.h"
#include "assessment/TstHost.h"
#include "document/CTovrin1Doc.h"
#include "document/DocEditors.h"
#include "document/DocLaunchers.h"
#include "editors/EditorLaunchers.h"
#include "editors/PageDlg.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/OutlineTreeKit.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

class SampleOutlineTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        m_windows = SetDocumentWindows(&windows);
        DocLaunchers launchers;
        RegisterLaunchers(launchers);
        scope = std::make_unique<DocLaunchersScope>(std::move(launchers));
        doc = std::make_unique<CTovrin1Doc>();
        namespace fs = std::filesystem;
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"SafeLifting.lxt")));
        ASSERT_TRUE(doc->OnSaveDocument(folder(u"before.lxt")));
        ASSERT_TRUE(view.Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        view.SetDocument(doc.get());
        view.OnInitialUpdate();
        ExpandAllNodes(view.tree, view.tree.GetRootItem());
    }
    void TearDown() override
    {
        for (int kind : {kEditLink, kEditTellMore, kEditTryThis, kEditQuiz, kEditStepByStep, kEditDrillDown})
            ItemEditorSlot(kind) = nullptr;
        view.DestroyWindow();
        doc.reset();
        scope.reset();
        SetDocumentWindows(m_windows);
    }

    // The editors a test works with; a test of a later editor adds its own.
    virtual void RegisterLaunchers(DocLaunchers& launchers) { RegisterEditorLaunchers(launchers); }

    // Opens the page editor by a double click on the node labelled `label`.
    PageDlg& OpenFromOutline(const std::string& label)
    {
        const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), label);
        EXPECT_NE(node, nullptr) << label;
        view.tree.ClickItem(node);
        view.tree.DoubleClickItem(node);
        EXPECT_NE(doc->p_pageDlg, nullptr);
        EXPECT_TRUE(doc->p_pageDlg->WindowCreated());
        return *doc->p_pageDlg;
    }

    // Types text into control `id` of a dialog, as the author does.
    static void Type(CWnd& dlg, UINT id, const CString& text)
    {
        CWnd* control = dlg.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr) << id;
        control->SetWindowText(text);
    }

    std::string SaveAfter()
    {
        EXPECT_TRUE(doc->OnSaveDocument(folder(u"after.lxt")));
        return ReadBytes(folder(u"after.lxt"));
    }
    std::string Before() const { return ReadBytes(folder(u"before.lxt")); }

    AppDocumentWindows windows;
    std::unique_ptr<DocLaunchersScope> scope;
    std::unique_ptr<CTovrin1Doc> doc;
    CTov1View view;
    MessageBoxRecorder boxes;

private:
    DocumentWindows* m_windows = nullptr;
};

// The same outline with the test and question editors registered too.
class SampleOutlineWithTests : public SampleOutlineTest {
protected:
    void RegisterLaunchers(DocLaunchers& launchers) override
    {
        SampleOutlineTest::RegisterLaunchers(launchers);
        RegisterAssessmentLaunchers(launchers);
    }
    void TearDown() override
    {
        ItemEditorSlot(kEditTest) = nullptr;
        TstQuestEditorSlot() = nullptr;
        SampleOutlineTest::TearDown();
    }
};

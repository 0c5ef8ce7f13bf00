#pragma once
// The sample course in an outline view with the test editors and the
// settings dialogs registered as well: a double click on a question's node
// opens the question editor over the test editor.

#include "document/DocLaunchers.h"
#include "editors/SampleOutline.h"
#include "support/EditorToolBar.h"
#include "support/platform/InputEvents.h"
#include "resources/dialogs/editorbase.h"
#include "settings/SettingsLaunchers.h"

#include <gtest/gtest.h>

// The sample's first test question, as the outline shows it.
inline constexpr const char* kFirstQuestion = "1. Where should the load be while you lift it?";

class SampleTestEditors : public SampleOutlineWithTests {
protected:
    void RegisterLaunchers(DocLaunchers& launchers) override
    {
        SampleOutlineWithTests::RegisterLaunchers(launchers);
        RegisterSettingsLaunchers(launchers);
    }

    // The first question's node clicked, then double-clicked: the question
    // editor over the test editor, both run by the caller's script.
    void OpenFirstQuestion()
    {
        const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), kFirstQuestion);
        ASSERT_NE(node, nullptr);
        view.tree.ClickItem(node);
        view.tree.DoubleClickItem(node);
    }

    // The editor tool bar's Close, clicked.
    static void CloseByToolBar(CWnd& editor) { ClickEditorClose(editor); }
};

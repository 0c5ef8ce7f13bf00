/*
 * Fixture that builds a document and its view without a frame window or menu, so command queries
 * and commands go straight to the view.
 */
#pragma once
// A new course shown in an outline view, and the state the view gives a
// command through its update handlers.

#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <memory>

class OutlineCommandTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc->NewCourse();
        ASSERT_TRUE(view.Create(u"CTov1View", u"", WS_OVERLAPPED, CRect(0, 0, 400, 600), nullptr, 0));
        view.SetDocument(doc.get());
        view.OnInitialUpdate();
    }

    bool Enabled(UINT id)
    {
        struct Probe : CCmdUI {
            bool enabled = false;
            void Enable(BOOL on) override
            {
                enabled = on != FALSE;
                // Marks the state as decided; otherwise MFC's DoUpdate, passed TRUE, would call
                // Enable again according to whether a command handler exists.
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int) override {}
            void SetText(const char16_t*) override {}
        } probe;
        probe.m_nID = id;
        probe.DoUpdate(&view, TRUE);
        return probe.enabled;
    }
    void Run(UINT id) { view.OnCmdMsg(id, CN_COMMAND, nullptr); }

    // Declared before the view, so it is destroyed after the view that was given its raw pointer.
    std::unique_ptr<CTovrin1Doc> doc = std::make_unique<CTovrin1Doc>();
    CTov1View view;
};

#pragma once
// What the question editor needs of the test page editor that runs it:
// the scoring and options dialogs of the test. While the question editor
// is up it holds the questions, so neither stores the test editor's rows.
// The question editor itself is reached through a slot that its own part
// fills at start-up; while the slot is empty the rows' edit buttons are
// disabled.

#include "platform/core/WinTypes.h"

#include <functional>

class CTovrin1Doc;

class TstHost {
public:
    virtual ~TstHost() = default;
    virtual void OnScoring() = 0;
    virtual void OnTestOptions() = 0;
};

// One run of the question editor: the test's head and the question's row
// (from 0; the number of questions asks for a new question).
struct TstQuestRun {
    CTovrin1Doc* doc = nullptr;
    POSITION posHead = nullptr;
    int row = 0;
    int chapter = 0;
    int tab = 0;
    TstHost* host = nullptr;
};

std::function<int(TstQuestRun&)>& TstQuestEditorSlot();

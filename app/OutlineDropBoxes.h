#pragma once
// The outline's answers to what a drop, a paste or an import asks while it
// places an element: the program's message boxes.

#include "document/DropQuestions.h"

class OutlineDropBoxes : public DropQuestions {
public:
    void NoContainer() override;
    bool ReplaceActivity() override;
    bool MoveMasteryPoint() override;
    void Note(const CString& text) override;
};

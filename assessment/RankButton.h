#pragma once
// The order marker of a ranking answer: a bordered box showing the rank the
// author gave the answer ("*" before one is given), blue until it has one.
// A button rather than a label, so that Tab reaches it and Space gives the
// rank as a click does.

#include "platform/window/Button.h"

class RankButton : public CButton {
public:
    BOOL Create(UINT id, CWnd* parent);
    // Shows the rank (0: none yet).
    void ShowRank(int rank);
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

private:
    bool m_ranked = false;
};

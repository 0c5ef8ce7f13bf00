#pragma once
// A dynamic splitter of rows: it starts with one pane and splits into at
// most `maxRows` rows, each pane a new view of the same document made from
// the creation context. A bar between the panes is dragged with the mouse;
// dragging it (or the split box at the splitter's top) so that a pane
// would be smaller than the minimum removes that pane. Pane (row, 0) has
// the id AFX_IDW_PANE_FIRST + 16 * row.

#include "platform/window/DocTemplate.h"
#include "platform/window/ToolBar.h"

#include <vector>

class CView;

class CSplitterWnd : public CWnd {
public:
    static constexpr int kSplitterSize = 7;

    // Makes the splitter and its first pane.
    BOOL CreateDynamic(CWnd* parent, int maxRows, int maxCols, SIZE minSize, CCreateContext* context,
                       DWORD style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, UINT id = AFX_IDW_PANE_FIRST);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    CWnd* GetPane(int row, int col) const;
    // Splits the pane above `y` (pixels from the top) into two rows; FALSE
    // at the row limit or when a pane would be under the minimum.
    BOOL SplitRow(int y);
    // Removes a row; its view goes with it.
    BOOL DeleteRow(int row);
    // The height wanted for a row; the last row takes the rest.
    void GetRowInfo(int row, int& current, int& minimum) const;
    void RecalcLayout();

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        CView* view = nullptr;
        int height = 0;
    };
    // The row whose lower bar is at `y`, -1 for the split box, -2 for none.
    int BarAt(int y) const;
    CView* MakePane(int row);
    int Top(int row) const;

    std::vector<Row> m_rows;
    int m_maxRows = 1;
    CSize m_minSize;
    CCreateContext m_context;
    int m_tracking = -2;   // the bar being dragged, as BarAt tells
};

#pragma once
// Bars along a frame's edges besides the tool bar: the status bar and the
// dock bars. A frame's layout asks each bar in turn for its place
// (WM_SIZEPARENT): the bar takes a band off the free rectangle's edge.

#include "platform/window/ToolBar.h"

#include <vector>

struct AFX_SIZEPARENTPARAMS {
    CRect rect;           // what is still free; a bar takes its band off it
    bool query = false;   // only measure: nothing moves
};

// "msctls_statusbar32": a message pane that stretches, then indicator
// panes whose texts are the strings of their ids, shown while their
// command is enabled (the owner's update handlers decide at idle time).
class CStatusBar : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = 0xE801);
    // Pane 0 is the message pane (ID_SEPARATOR); the others indicators.
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void SetPaneText(int index, const char16_t* text);
    CString GetPaneText(int index) const;
    // An indicator shows its text only while on.
    void GetItemRect(int index, LPRECT rect) const;

protected:
    void OnPaint();
    LRESULT OnSizeParent(WPARAM wp, LPARAM lp);
    LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp);
    LRESULT OnSetText(WPARAM wp, LPARAM lp);

    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id = 0;
        CString text;
        bool on = true;
        int width = 0;
    };
    std::vector<Pane> m_panes;
};

// A band along one frame edge that holds tool bars docked on it. Top and
// bottom bands are as high as their tallest bar, left and right as wide as
// their widest; CalcDynamicLayout may change that.
class CDockBar : public CWnd {
public:
    // `barStyle` holds the edge (CBRS_ALIGN_...).
    BOOL Create(CWnd* parent, DWORD style, DWORD barStyle, UINT id);
    // Puts the bar on this band (taking it off any other band).
    void DockControlBar(CToolBar* bar);
    DWORD GetBarStyle() const { return m_barStyle; }
    // The band's size for its bars: length along the edge, thickness across.
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    ~CDockBar() override;

protected:
    LRESULT OnSizeParent(WPARAM wp, LPARAM lp);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    DWORD m_barStyle = 0;
    std::vector<CToolBar*> m_bars;
};

// CalcDynamicLayout modes.
constexpr DWORD LM_HORZ = 0x04;
constexpr DWORD LM_HORZDOCK = 0x10;
constexpr DWORD LM_VERTDOCK = 0x20;

// Whether a bar sits on a dock bar (the frame's layout leaves it to that).
bool IsDockedBar(const CWnd* bar);

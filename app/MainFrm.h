#pragma once
// The main window: menus, the tool bar with the chapter box, the status bar
// and the dock bars with their background picture. It keeps the Chapter
// submenu and the chapter box in step with the active course through four
// commands that carry their value in the second message parameter:
//   122    a chapter was added: the value is the new chapter count;
//   423    chapter k (the value) was deleted;
//   572    an outline got the focus: the value is its course's chapter count;
//   24021  (notification 0) chapter index k becomes the current chapter.
// Status prompts show the first line of a command's string without "&"
// and "%ld". At idle time the modeless editors of the active course update
// their tool buttons along with the frame's.

#include "app/CBmpDockBar.h"
#include "app/CourseEditorsShown.h"
#include "app/FrameToolBar.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ControlBar.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/ImageList.h"
#include "platform/window/ToolTipCtrl.h"

#include <array>
#include <memory>

class CTovrin1Doc;

class CMainFrame : public CMDIFrameWnd {
public:
    static constexpr UINT kChapterAdded = 122;
    static constexpr UINT kChapterRemoved = 423;
    static constexpr UINT kChapterCount = 572;
    static constexpr UINT kChapterBox = 24021;
    static constexpr UINT kCurrentChapterCommand = 24023;
    static constexpr UINT kInsertChapterCommand = 551;
    static constexpr int kMaxButtons = 40;

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Called once at the end of start-up: the help item joins the menu
    // when string 16026 names a help file form ("1" or "2").
    void InitMenus();
    // Item captions of the Chapter submenu that the menu resource leaves
    // to the program.
    void UpdateMenuCaptions();
    void OnChapterAdded(int count);
    void RemoveChapterItem(int chapter);
    void SyncChapterList(int count);

    // The first item of `menu` whose caption is exactly `caption`, or -1.
    static int FindMenuItem(const CMenu* menu, const CString& caption);
    // The caption of chapter k's item (string 24024 with k and k, its first
    // line).
    static CString ChapterCaption(int chapter);
    // The Chapter submenu of the menu shown now, or null.
    CMenu* GetChapterMenu() const;

    // The tool bar's pictures: the key colour 0xC2C2C1 becomes the dialog
    // colour lightened towards row 8 (by 2 * (8 - |row - 8|), capped at 255).
    static void TintBitmap(CBitmap& bitmap);

    // The active course, or null.
    CTovrin1Doc* GetActiveCourse();

    CComboBox m_wndChapBox;
    CStatusBar m_wndStatusBar;
    FrameToolBar m_wndToolBar;
    CToolTipCtrl m_toolTip;
    CImageList m_imgList;
    struct ButtonRecord {
        UINT id = 0;
        UINT style = 0;
        int image = 0;
    };
    std::array<ButtonRecord, kMaxButtons> m_buttons{};
    int m_buttonCount = 0;

    // The process-wide first-time flags of the chapter box's refill.
    static bool s_chapterBoxFilled;
    static bool s_chapterListSynced;

protected:
    int OnCreate();
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnChapterSelChange();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnActivate(WPARAM wp, LPARAM lp);
    LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp);
    LRESULT OnSetMessageString(WPARAM wp, LPARAM lp);

    DECLARE_MESSAGE_MAP()

private:
    void CreateDockBars();
    void FillChapterBox(int count, int selection);
    // The chapter the box shows after a refill for `count` chapters.
    int ShownChapter(int count);

    std::array<std::unique_ptr<CBmpDockBar>, 4> m_dockBars;
    BackgroundBitmap m_background;
    bool m_menusCompleted = false;
    CourseEditorsShown m_editorsShown;
};

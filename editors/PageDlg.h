#pragma once
// The page editor: one chapter of the course as a strip of tabs (the
// chapter, each page, a tab that adds a page). A page tab shows one row per
// bullet with its level, move, delete, insert, line-break and media
// controls, the page's boxes, item buttons and drill-downs. The document
// owns the one editor it has and creates, shows, hides and destroys its
// window (PageEditor). What the commands do to the course is PageCtl's;
// this class keeps the controls and the controller in step.

#include "document/DocEditors.h"
#include "editors/PageCtl.h"
#include "platform/window/Button.h"
#include "platform/window/Edit.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/Static.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"
#include "ui/ColorTabCtrl.h"
#include "ui/CourseEditor.h"
#include "ui/PictureBtn.h"

#include <array>
#include <functional>
#include <map>
#include <memory>

class PageDlg : public BaseDlg, public PageEditor, public CourseEditor, private PageCtlUi {
public:
    explicit PageDlg(CTovrin1Doc& doc);
    ~PageDlg() override;

    // --- PageEditor ---
    bool WindowCreated() const override { return iCreated == 1; }
    bool CreateFor(CTovrin1Doc& doc) override;
    bool IsVisible() const override;
    void ShowEditor() override { ShowDlg(SW_SHOW); }
    void HideEditor() override { ShowDlg(SW_HIDE); }
    void Focus() override;
    void DestroyEditor() override;
    void StorePage() override;
    void SetChapterIndex(int chapter) override { ctl.iChap = chapter; }
    void SetReshown(int reshown) override { iReady = reshown; }
    void SetSettingUp(int settingUp) override { iSwitching = settingUp; }
    void SelectTab(int tab) override;
    void SetUpPage() override;
    void Redisplay() override;
    void OpenElementEditor(int kind, int row) override;

    // --- CourseEditor ---
    CTovrin1Doc* EditedCourse() const override { return p_doc; }
    bool StoreShown() override;
    // The shown tab again from its elements, and the chapter tab's title.
    bool ShowStored() override;

    // --- The dialog ---
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDelete() override;
    void OnPageHead() override;
    void OnPagePreview() override;
    void OnSpellCheck() override;
    // Check box 25011 stands on yellow while the chapter is a test chapter.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
    // The tab strip gives the keyboard up to a field like a button does.
    CWnd* KeyboardControl(CWnd* last) override;

    // Fills the tabs of the chapter, builds the controls and shows tab 0
    // (SW_SHOW); anything else empties and hides the editor.
    BOOL ShowDlg(int command);

    // The dialogs the commands run; tests replace them.
    std::function<int(int mode, int& pictureMask, int& audioMask)> moveRowRunner;

    PageCtl ctl;
    int iCreated = 0;
    int iReady = 0;
    int iSwitching = 0;
    int iBuilding = 0;
    int iMaximized = 0;
    int iFirstShow = 1;

    ColorTabCtrl tabCtrl;

protected:
    void OnTabChanging(NMHDR* header, LRESULT* result);
    void OnTabChange(NMHDR* header, LRESULT* result);
    void OnDeletePage();
    void OnDeleteChapter();
    void OnRowCountChange();
    void OnRowCommand(UINT id);
    void OnSpanChange(UINT id);
    void OnItemCommand(UINT id);
    void OnDrillDownCommand(UINT id);
    void OnItsTrue();
    void OnTip();
    void OnGlossaryButton();
    void OnChapterOption(UINT id);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    struct Row;
    struct Controls;

    // PageCtlUi
    int MoveRow(int mode, int& pictureMask, int& audioMask) override;
    int PageHeading(cHead& head) override;
    int Media(MediaRun& run) override;
    int ItemEditor(int kind, ItemEditorRun& run) override;

    void CreateControls();
    void DestroyControls();
    // The controls into ctl.fields, and back.
    void CollectFields();
    void ShowFields(Cedit2::Showing how);
    // Shows the controls of the tab kind and the rows in use, the boxes,
    // item buttons and drill-downs as the controller has them.
    void ShowTab();
    void ShowRows();
    void ShowItems();
    void LayoutRows();
    void SetCaption();
    void CloseEditor(bool store);
    void SetRowCountSpin();
    void ApplyChapterRules();
    // The tabs and the shown tab from the controller.
    void Refresh(Cedit2::Showing how = Cedit2::Showing::Anew);
    // The shown tab's field that had the keyboard when the author left the
    // tab takes it back in its form with the author's place, else the tab's
    // first field takes it.
    void FocusTabField();

    std::unique_ptr<Controls> m_controls;
    // By tab: the field that had the keyboard when the author left it, and
    // the author's place in it.
    struct TabField {
        UINT id = 0;
        Cedit2::Place place;
    };
    std::map<int, TabField> m_tabField;
    CBrush m_testChapterBrush{RGB(255, 255, 0)};
};

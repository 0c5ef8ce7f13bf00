#pragma once
// The start-up dialog, run once when the program starts without a project:
// the recent projects that still exist, and buttons to open one of them,
// open another, start a new course or just close. While it comes up the
// splash window shows the product picture; the dialog does not wait for it.
//
// The list is the application's own recent-file list: projects that can no
// longer be read are removed from it, and the registry is written at once,
// so no later save of the list brings them back.
//
// Results: IDCANCEL after New Course, kOpened after Open, kOpenedRecent
// after a recent project was chosen, 0 after Close.

#include "ui/BDlg.h"
#include "ui/TextButton.h"
#include "platform/window/ListBox.h"

class CRecentFileList;
class CTovrin1Doc;

class StartDlg : public BDlg {
public:
    static constexpr UINT kTemplate = 128;
    static constexpr INT_PTR kOpened = 3;
    static constexpr INT_PTR kOpenedRecent = 4;
    // The list box keeps this many pixels inside the right and bottom edges.
    static constexpr int kListMargin = 25;

    explicit StartDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CTovrin1Doc* p_doc = nullptr;
    TextButton btnOpenRecent;
    TextButton btnOpen;
    TextButton btnNew;
    TextButton btnClose;
    // The template's list box of recent projects.
    CListBox* p_list = nullptr;
    // Recent entries that have a name.
    int iEntries = 0;
    BOOL bReady = FALSE;
    // The application's recent-file list.
    CRecentFileList* p_recent = nullptr;

protected:
    void OnNewCourse();
    void OnOpen();
    void OnClose();
    void OnSelChange();
    void OnOpenRecent();
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Removes the entries whose project cannot be opened for reading.
    void PruneRecent();
};

#pragma once
// What the five activity editors' windows do alike: the host's values
// (head, chapter, tab), closing (the close command and Enter store and end
// with IDOK, the close box stores and ends with IDCANCEL, Esc cancels), the
// wheel (60 pixels a notch) and the media and heading dialogs the
// controllers run through ActivityUi. Each editor copies its controls into
// its controller (Collect), has it store (Store) and tells whether a store
// would change the course (Unstored).
//
// Esc ends without storing, but an editor holding changes first asks
// whether to keep them, drop them or stay. An activity the page editor made
// for this run (iFresh) and that holds nothing once Esc is through goes
// again: the editor ends with 3, as after a delete.

#include "editors/ActivityRun.h"
#include "ui/BaseDlg.h"
#include "ui/CourseEditor.h"

class ActivityDlg : public BaseDlg, public ActivityUi, public CourseEditor {
public:
    ActivityDlg(UINT templateId, CWnd* parent);
    ~ActivityDlg() override;

    void OnOK() override;
    void OnCancel() override;

    CTovrin1Doc* EditedCourse() const override { return p_doc; }
    bool StoreShown() override;

    // Set by the host before the run.
    POSITION posHead = nullptr;
    int iChap = 0;
    int iTab = 0;
    int iFresh = 0;

protected:
    void OnClose();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    // The controls into the controller, and the controller's store.
    virtual void Collect() = 0;
    virtual void Store() = 0;
    virtual bool Unstored() const = 0;
    virtual ActivityRun& Run() = 0;

    int Media(MediaRun& run) override;
    int PageHeading(cHead& head) override;

    DECLARE_MESSAGE_MAP()
};

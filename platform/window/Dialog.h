#pragma once
// Dialogs: built from a DIALOGEX template of the resource module or from a
// template made at run time. Template coordinates are dialog units, turned
// into pixels by the base units of the template's font (DialogBaseUnits):
// those of the one dialog font, 8-point "Sans" (6 x 13: x * 6 / 4,
// y * 13 / 8, which DialogUnitsToPixelsX/Y use), or, for a template naming
// another face or size, measured from that font; so a control placed in
// pixels at run time sits where its author meant.
//
// Keys: Enter presses the default button (or IDOK), unless the focus is on a
// push button (which is pressed) or on a multi-line edit that wants Enter;
// Escape and the close box send IDCANCEL. IDOK runs OnOK, IDCANCEL OnCancel.

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/Wnd.h"

#include <memory>
#include <vector>

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Turns dialog units into pixels.
int DialogUnitsToPixelsX(int x);
int DialogUnitsToPixelsY(int y);
// The pixels per 4 dialog units across and per 8 down of a template: those
// of the one dialog font, or of the template's own font.
CSize DialogBaseUnits(const DialogTemplate& dialogTemplate);

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modal: DoModal builds the dialog, runs it through the modal dispatcher
    // and destroys it; the result is what EndDialog was given, or -1 when the
    // template cannot be found.
    virtual INT_PTR DoModal();
    // A template made at run time, for the next DoModal.
    BOOL InitModalIndirect(const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    // Modeless.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    // Ends the dialog with `result`. From then on (and while a dialog is
    // destroyed) its controls' notifications reach none of its handlers, nor
    // those of the dialogs inside it: the focus leaving a field as the
    // dialog hides or goes must not run the field's handlers after Cancel
    // undid what they write to.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    void MapDialogRect(LPRECT rect) const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl();
    void PrevDlgCtrl();
    BOOL PreTranslateMessage(MSG* msg) override;
    UINT GetTemplateId() const { return m_nIDTemplate; }
    // Takes a number typed into a spin's buddy and not taken yet (the
    // buddy still holds the focus). Every command from a button, a menu, an
    // accelerator or a tool bar, and the close box, do this before their
    // handlers run, since the control that ends or stores an editor may
    // take no focus; Cancel does not, as it leaves without storing. A
    // dialog whose Esc may keep what it shows calls it before storing.
    void TakeTypedNumber();
    // Whether the focused control holds such a number.
    bool TypedNumberPending() const;
    // The control that takes the keyboard when a window that had it goes
    // and gives it back to this dialog: `last` (the control that had it
    // here before, or null) while it is shown and enabled, else the first
    // control in the tab order that takes the focus; null: the dialog
    // itself.
    virtual CWnd* KeyboardControl(CWnd* last);
    // The controls Tab goes through, in its order, the shown and enabled
    // ones alone.
    std::vector<CWnd*> TabStops() const;

protected:
    // A top-level dialog that holds the keyboard and goes away (hidden or
    // destroyed) gives it back to its owner's window, else the main window.
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    // What kind of modal run DoModal is for the dispatcher, and the text it
    // records for the run (a message box's message).
    virtual ModalKind RunKind() const { return ModalKind::Dialog; }
    virtual CString RunText() const { return CString(); }
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    struct State;
    BOOL Build(const DialogTemplate& dialogTemplate, CWnd* parent, bool modal);
    // Whether this dialog, or one it lies in, ended or is being destroyed.
    bool Ending() const;
    CFont* TemplateFont(const DialogTemplate& dialogTemplate);
    std::unique_ptr<State> m_state;
};

// A window over `heir` went: `heir` becomes the active window at once, and
// its control that had the keyboard (a dialog's KeyboardControl) has it
// again.
void ReturnToWindow(CWnd& heir);

// The C++ object a template control is made with, by its class name.
CWnd* NewControlObject(const CString& className);

#pragma once
// Every modal run of the program (a dialog's DoModal, a message box, the
// file, folder, colour and font dialogs, a property sheet, a popup menu)
// passes through one dispatcher. Interactively it runs the window system's
// loop; under a test it asks the installed ModalScript, which answers the
// runs in order by id:
//
//   ModalScript script;
//   script.Expect(IDD_LINK).SetText(2720, u"https://example.org").Press(2708);
//   script.Expect(25839).Press(IDYES);             // the message box
//   script.Expect(ModalKind::FileDialog).File(u"/tmp/a.lxt").Return(IDOK);
//
// Long work that pumps messages through a modeless window (a progress
// window) is acted on between its steps, at a counted pump:
//
//   script.ExpectPump(IDD_PROGRESS, 3).Press(ID_PROGRESS_STOP);
//
// A run the script does not answer, or answers wrongly, throws
// ModalScriptError: the test fails where the run happened. Without a
// script, a run on the off-screen window system fails the same way, since
// nobody could ever answer it.

#include "platform/core/CString.h"
#include "platform/window/Gdi.h"
#include "platform/window/WindowMessages.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CWnd;

enum class ModalKind { Dialog, FileDialog, FolderDialog, ColorDialog, FontDialog, PropertySheet, PopupMenu };

struct ModalRun {
    ModalKind kind = ModalKind::Dialog;
    UINT id = 0;                 // template id of a dialog or property sheet
    CWnd* window = nullptr;      // our own window of the run, when it has one
    CString caption;
    CString text;                // what a message box says
    // What the run gives back besides its result.
    std::vector<CString> files;  // file dialog: the chosen paths; folder dialog: the folder
    COLORREF color = 0;
    LOGFONT font;
    UINT command = 0;            // popup menu: the chosen command, 0 for none
    INT_PTR result = 0;
    bool ended = false;          // a dialog ended (EndDialog) during the answer
};

class ModalScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ModalDispatcher {
// Runs one modal run. `interactive` is the real loop, used when no script
// is installed and a person can answer.
INT_PTR Run(ModalRun& run, const std::function<INT_PTR(ModalRun&)>& interactive);
// True while a script answers the runs.
bool Scripted();
// True while a modal run is in progress: a box or dialog is up, and a
// message raised now would come over it.
bool RunUp();
// The idle-time update of a dialog: WM_KICKIDLE to it and
// WM_IDLEUPDATECMDUI to all its descendants.
void RunIdle(CWnd* window);
// Long work is about to deliver the pending messages (PumpMessages): the
// script's pump answers whose turn it is act on their windows now.
void Pumping();
} // namespace ModalDispatcher

class ModalScript {
public:
    class Answer {
    public:
        // Actions on the run's dialog, done in order, as a person would.
        Answer& SetText(UINT controlId, const CString& text);
        Answer& Check(UINT controlId, int state = 1);
        Answer& Select(UINT controlId, int index);
        Answer& Press(UINT controlId);
        Answer& Key(UINT virtualKey);
        Answer& Close();
        Answer& Idle();
        Answer& Do(std::function<void(CWnd&)> action);
        // The result of a run without a dialog of ours, or EndDialog for a
        // dialog still open after the actions.
        Answer& Return(INT_PTR result);
        Answer& File(const CString& path);
        Answer& Folder(const CString& path);
        Answer& Color(COLORREF color);
        Answer& Font(const LOGFONT& font);
        Answer& Command(UINT command);
        // The run goes on as the window system's own: the toolkit's dialog
        // (a file or folder dialog) comes up, and `person` acts on it
        // through input events. A run still open once `person` is done is
        // closed and fails.
        Answer& Live(std::function<void()> person);

    private:
        friend class ModalScript;
        friend struct ModalScriptAccess;
        ModalKind kind = ModalKind::Dialog;
        UINT id = 0;
        std::vector<std::function<void(ModalRun&)>> actions;
        std::function<void()> live;
    };

    struct Record {
        ModalKind kind;
        UINT id;
        CString caption;
        CString text;
        INT_PTR result;
    };

    // Installs the script; a newer script answers until it is gone.
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next dialog run, by template id (0: any dialog).
    Answer& Expect(UINT templateId);
    Answer& Expect(ModalKind kind, UINT id = 0);
    // A modeless dialog of the template while messages are pumped: the
    // answer's actions are done on it at the nth pump (1-based) that finds
    // one open, counting from when the answer is made. Each pump answer acts
    // once, besides the runs and in no order with them; a pump that finds
    // no such window does not count. Its actions are a run's; Return has no
    // run to end.
    Answer& ExpectPump(UINT templateId, int nth);
    // The runs answered so far, in order.
    const std::vector<Record>& Runs() const;
    // Answers not yet used, pump answers included.
    std::size_t Pending() const;

private:
    friend struct ModalScriptAccess;
    struct PumpAnswer {
        std::unique_ptr<Answer> answer;
        int nth = 0;
        int seen = 0;      // pumps so far that found the window open
        bool done = false;
    };
    std::vector<std::unique_ptr<Answer>> m_answers;
    std::vector<PumpAnswer> m_pumps;
    std::size_t m_next = 0;
    std::vector<Record> m_runs;
    ModalScript* m_outer = nullptr;
};

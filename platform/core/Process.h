#pragma once
// Starting other programs: from an argument vector, never through a shell,
// so that no argument is ever read as a command; and opening a file or an
// address with the application the desktop has registered for it.

#include "platform/core/CString.h"

#include <functional>
#include <string>
#include <vector>

struct ProcessLaunch {
    std::vector<CString> arguments;   // arguments[0] is the program: a path, or a name looked up in PATH
    CString folder;                   // the folder it starts in; empty: the current one
    // The folder it starts in, by an open descriptor of it: entered by that
    // descriptor in the child, never looked up by a name that may meanwhile
    // name another place. Takes the place of `folder` when not -1.
    int heldFolder = -1;
    bool wait = false;                // wait for it to end
    // When waiting: a program still running this many milliseconds after
    // it started is killed (0: no limit).
    int timeLimitMs = 0;
    // With a time limit: a program still running at the limit is left to
    // run (reaped later) and counts as started, exit code 0, instead of
    // being killed.
    bool runsOnAfterLimit = false;
    bool quiet = false;               // its output and error output go nowhere
    // When waiting: its output and error output, as it wrote them (in
    // place of going anywhere), for telling what it said went wrong.
    std::string* output = nullptr;
    // When waiting: the program is ended with the caller, however the
    // caller ends (a kill included), rather than left to run on.
    bool endsWithCaller = false;
};

// Starts the program. Returns TRUE when it started (and, when waiting, has
// ended); exitCode, when given and waiting, receives its exit status (128 +
// the signal number when a signal ended it). FALSE with GetLastError
// ERROR_FILE_NOT_FOUND when the program cannot be found, ERROR_PATH_NOT_FOUND
// when the folder does not exist (or the held one cannot be entered), ERROR_INVALID_PARAMETER for no arguments,
// ERROR_TIMEOUT when it was killed at its time limit (exit code 128 + 9).
// A program not waited for is reaped later, it never stays a zombie for long.
BOOL StartProcess(const ProcessLaunch& launch, int* exitCode = nullptr);

// An argument that comes from the author (a name made of a course title, a
// file or folder name, any text typed) in a form that no program reads as
// an option, whatever the program's own rules for options: a name that
// begins with '-' is given as the same file by a path that does not, every
// other as it is. Without `folder` that path is "./" + the name, for a
// program that resolves it in the folder it starts in; with `folder` (the
// folder the name is relative to) it is the absolute path, for a program
// that may hand the name to another that runs elsewhere (the desktop's
// opener, a browser). Every launch passes each such argument through here:
// an end-of-options marker is not used, since not every program takes one.
CString NotAnOption(const CString& argument, const CString& folder = CString());

// Opens a file or an address with the desktop's registered application
// (xdg-open, given the target as its one argument, through NotAnOption
// against the current folder). Waits a moment for the
// opener's word: FALSE when there is no opener (ERROR_FILE_NOT_FOUND) or it
// failed (ERROR_GEN_FAILURE: it could start no application for the
// target). An opener that still runs after the moment is taking the
// application's place in the foreground and counts as started.
BOOL OpenWithDesktop(const CString& target);

// A write that would pass the file-size limit the program runs under
// (ulimit -f) fails with its error, told like a full disk, instead of
// ending the program by the system's signal. Called once at start; the
// programs it starts still get the signal's default.
void WriteFailsAtFileSizeLimit();

// Tests install a hook that receives every launch in place of running it; the
// hook's result and exit code are returned as the launch's. An empty hook
// restores real launches; returns the hook it replaces.
using ProcessLaunchHook = std::function<BOOL(const ProcessLaunch& launch, int* exitCode)>;
ProcessLaunchHook SetProcessLaunchHook(ProcessLaunchHook hook);

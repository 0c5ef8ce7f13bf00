#pragma once
// The program's message loop on its one thread: the loop runs until
// PostQuitMessage, and long work drains pending messages between its steps.

#include "platform/core/WinTypes.h"

// Runs the loop until PostQuitMessage; returns its exit code.
int RunMessageLoop();
void PostQuitMessage(int exitCode);
// Delivers every message pending now (posted messages, timers, paints,
// input) and returns; FALSE once a quit was posted.
BOOL PumpMessages();

// From now on SIGTERM and SIGINT end the loop as PostQuitMessage(0) does
// (the next RunMessageLoop returns 0), so the program winds down in order;
// one that comes during a modal run before the loop (a dialog shown while
// the program starts) ends that run, and the loop then returns at once.
void QuitOnTerminationSignal();

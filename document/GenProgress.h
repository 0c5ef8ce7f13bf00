#pragma once
// What a generation run tells the person waiting for it, and how it learns
// that they want it stopped. The run drives it: Start when it begins, the
// total once the steps are counted, a step after each unit of work, then
// Finish on every way out. The window behind it pumps the application's
// messages inside SetStep, so the stop and cancel buttons work while the run
// holds the only thread; the run reads Stopped() after each step and never
// closes the window any other way.
//
// The application supplies the window (CourseShell::MakeProgress); a run
// without one (headless, tests, the command-line generator) is never stopped.

class GenProgress {
public:
    virtual ~GenProgress();

    // Creates and shows the window, with its bar and Cancel button, and
    // clears the stop request.
    virtual void Start() = 0;
    // Number of steps of the whole run; the bar shows step * 100 / total.
    virtual void SetTotal(int total) = 0;
    // `step` steps of the total are done; pending messages are handled.
    virtual void SetStep(int step) = 0;
    // The person asked to stop (the stop command or Cancel).
    virtual bool Stopped() const = 0;
    // Destroys the window; the stop request stays readable until Start.
    virtual void Finish() = 0;
};

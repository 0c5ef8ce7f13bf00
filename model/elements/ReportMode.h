#pragma once
// How a course reports its results: the test-server settings' reporting
// kind, which a generation run copies as its reporting mode (0 in printable
// and preview runs). 0 reports nowhere; 1, 2 and 4 report to a
// learning-management system, whose profile the run reads and whose package
// it writes (1 and 4 through the run-time the system gives the pages, 2 by
// the session it gives each launch); 3 uses a profile's page templates while
// the course's own test server keeps the results. Every page writer, dialog
// and command asks its question of the mode here, so a new kind, or a kind
// read the wrong way, is one edit and not one per writer.

constexpr int kReportNone = 0;
constexpr int kReportOwn = 3;
// The two run-time kinds, where a writer tells them apart: the test page's
// form and, for the second, the side bar's request for a server test.
constexpr int kReportScorm12 = 1;
constexpr int kReportScorm2004 = 4;

// A learning-management system takes the results (kinds 1, 2 and 4).
constexpr bool ReportsToLms(int mode)
{
    return mode == 1 || mode == 2 || mode == 4;
}

// A learning-management profile's page templates are in use (kinds 1 to 4).
constexpr bool UsesLmsProfile(int mode)
{
    return mode >= 1 && mode <= 4;
}

// The course's own test server may grade and keep the results, when
// server-side testing is on (kinds 0 and 3).
constexpr bool OwnServerInCharge(int mode)
{
    return mode == kReportNone || mode == kReportOwn;
}

// The pages talk to the system's run-time in the browser (kinds 1 and 4):
// only these targets can make every chapter a unit of its own.
constexpr bool ReportsThroughRunTime(int mode)
{
    return mode == 1 || mode == 4;
}

// The system launches each test in a session of its own and knows the test
// by its second name (kind 2).
constexpr bool ReportsBySession(int mode)
{
    return mode == 2;
}

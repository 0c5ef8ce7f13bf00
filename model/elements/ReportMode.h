#pragma once
// How a course reports its results: the test-server settings' reporting
// kind, which a generation run copies as its reporting mode (0 in printable
// and preview runs). 0 reports nowhere; 1, 2 and 4 report to a
// learning-management system, whose profile the run reads and whose package
// it writes (1 and 4 through the run-time the system gives the pages, 2 by
// the session it gives each launch); 3 uses a profile's page templates while
// the course's own test server keeps the results. Every page writer, dialog
// and command asks its question of the mode here, so a new kind, or a kind
// read the wrong way, is one edit and not one per writer; no other file
// compares the mode with a number. A profile's reporting mode is a reporting
// kind and is asked the same questions (its structure kind, which package it
// takes, is another number).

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

// A test server keeps the results beside the learning-management system,
// which the pages report to as well (kind 4): every target of the kind uses
// the server.
constexpr bool ServerBesideLms(int mode)
{
    return mode == kReportScorm2004;
}

// The test pages post their results to a test server, the course's own or
// one beside the system (kinds 0, 3 and 4): the test form's server fields
// and the side bar's request for a test the server makes.
constexpr bool PostsTestsToServer(int mode)
{
    return OwnServerInCharge(mode) || ServerBesideLms(mode);
}

// Nothing keeps the results: nothing reports and server-side testing is
// off (sst, the run's server-testing mode, 0).
constexpr bool ResultsKeptNowhere(int mode, int sst)
{
    return mode == kReportNone && sst == 0;
}

// The pages offer the certificate when a learning-management system keeps
// the results, or when nothing keeps them.
constexpr bool OffersCertificate(int mode, int sst)
{
    return ReportsToLms(mode) || ResultsKeptNowhere(mode, sst);
}

// The pages tell their scripts the course's identifier and its test
// server's address, which a profile's templates post to (kind 3).
constexpr bool PagesNameCourse(int mode)
{
    return mode == kReportOwn;
}

// A profile's page templates dress the pages while the course's own test
// server keeps the results (kind 3): the profile is read, no package is
// made, and the settings offer the server's fields and modes.
constexpr bool ProfileBesideOwnServer(int mode)
{
    return mode == kReportOwn;
}

// The questions that join the kind with the run's server-testing mode (sst:
// 0 off, 1 the page grades and posts the result, 2 the server makes and
// grades the tests). A hand-edited course may hold another number there,
// which each of them reads as on, but neither of the two ways.

// A test page grades itself: server-side testing is off, or the page
// grades and posts the result.
constexpr bool PageGradesTests(int sst)
{
    return sst == 0 || sst == 1;
}

// A test server grades the tests: the page carries no grading script.
constexpr bool ServerGradesTests(int sst)
{
    return sst == 2;
}

// The course's own test server is in use: server-side testing is on and
// no learning-management system takes the results.
constexpr bool OwnServerInUse(int mode, int sst)
{
    return sst != 0 && OwnServerInCharge(mode);
}

// The course's own test server makes and grades the tests: the pages ask it
// for each test rather than linking to a test page.
constexpr bool OwnServerMakesTests(int mode, int sst)
{
    return sst == 2 && OwnServerInCharge(mode);
}

// The test page grades itself and posts the result to the course's own
// test server.
constexpr bool PageGradesForOwnServer(int mode, int sst)
{
    return sst == 1 && OwnServerInCharge(mode);
}

// A test server, the course's own or the one beside the system, makes the
// tests: the side bar asks it for a chapter's first test.
constexpr bool ServerMakesTests(int mode, int sst)
{
    return sst == 2 && PostsTestsToServer(mode);
}

// A test page's form goes to a test server: the course's own in use, or
// the one beside the learning-management system.
constexpr bool TestsPostedToServer(int mode, int sst)
{
    return OwnServerInUse(mode, sst) || ServerBesideLms(mode);
}

// A course without server-side testing offers the certificate through a
// request link when nothing reports or a profile's templates dress the
// pages, but not to a target that launches each test in a session of its
// own.
constexpr bool OffersRequestLink(int mode, int sst)
{
    return sst == 0 && (mode == kReportNone || UsesLmsProfile(mode)) && !ReportsBySession(mode);
}

// The course ends at the exit page: server-side testing is off, or a
// learning-management system takes the results.
constexpr bool EndsAtExitPage(int mode, int sst)
{
    return sst == 0 || ReportsToLms(mode);
}

// A learning-management system alone keeps the results: it takes them and
// server-side testing is off.
constexpr bool LmsAloneKeepsResults(int mode, int sst)
{
    return sst == 0 && ReportsToLms(mode);
}

// The course's own test server is in charge (or nothing reports) and the
// pages link to test pages of their own rather than asking the server for
// each test.
constexpr bool OwnServerWithTestPages(int mode, int sst)
{
    return OwnServerInCharge(mode) && !OwnServerMakesTests(mode, sst);
}

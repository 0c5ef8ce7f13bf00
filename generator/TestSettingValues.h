#pragma once
// Values of a test's settings that more than one of the generator's writers
// compares against.

// cTstHead::iPlacement: the test's page is a page of the sequence, reached
// by the next button; otherwise only its content page links to it.
constexpr int kTestInSequence = 1;
// cTstParm::iServerFlag: the test never goes to the test server; it is
// graded in its page even with server-side testing.
constexpr int kTestGradedLocally = 1;
// The kind of a branch's target that is an address outside the site.
constexpr int kOutsideAddress = 5;

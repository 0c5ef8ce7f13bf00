#pragma once
// Test names for a course whose tests a test server records: every test
// gets a parameter element with a name unique in the course, "tst" and five
// digits, numbered on from the largest such name in use.

#include "platform/core/CString.h"

class CObList;
class CTovrin1Doc;

// One more than the largest n of a test name "tst" + five digits n (exactly
// eight characters) among the course list's test parameter elements; 1 when
// there is none.
long NextTestNumber(const CObList& list);

// Every test head gets its parameter element (inserted right after it when
// missing, found by scanning forward up to the next chapter head, page head
// or jump); an empty name, or one equal to a later test's (ignoring leading
// blanks and case, "." and blank counting as "_"), gets the next number.
// The course counts as changed when any name was given.
void AssignTestNames(CTovrin1Doc& doc);

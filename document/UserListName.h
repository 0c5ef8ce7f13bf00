#pragma once
// The name of the student user list in the "test/" folder of the course's
// last output: the name the test-server settings give when it is one plain
// file name, else "userlist.txt". The editor, the paste of a course and the
// upload of the test files all find the list by it.

#include "platform/core/CString.h"

class CTovrin1Doc;

CString UserListFileName(const CString& configured);
CString UserListFileName(const CTovrin1Doc& doc);

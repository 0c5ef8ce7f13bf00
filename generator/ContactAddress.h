#pragma once
// The link address of a contact on the help page.

#include "platform/core/CString.h"

// The contact's address as its link gives it: tags, line ends and the blanks
// around it removed; an address without a scheme gets the scheme prefix of
// its kind (0 e-mail, 1 web, 2 file transfer, 3 news; other kinds none);
// "#" in place of one that would run a script in the learner's browser,
// whatever its kind (SafeLinkAddress).
CString ContactAddress(const CString& address, int kind);

#pragma once
// Addresses the author types (web links, drill-down and contact addresses,
// the test server's script) as the pages write them into href and action
// attributes and into script strings that become addresses.

#include "platform/core/CString.h"

// The scheme of an address as a browser reads it from an attribute the page
// writers escape with AttrEscape, in lower case; empty for a relative name.
// The character references AttrEscape keeps are decoded first (numeric
// ones, "&colon;", "&Tab;" and "&NewLine;"), the blanks and control
// characters before it are skipped and tabs and line ends anywhere dropped,
// as the browser does before it looks for the scheme: an ASCII letter, then
// letters, digits, '+', '-' or '.', then ':'.
CString AddressScheme(const CString& address);

// The address, or "#" in place of one whose scheme runs code or holds a
// document in the learner's browser ("javascript:", "vbscript:", "data:"):
// a link or form with it stays on its page. Every other address (http,
// https, mailto, ftp, news, any other scheme and relative names) is
// returned as it is.
CString SafeLinkAddress(const CString& address);

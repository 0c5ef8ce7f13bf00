#pragma once
// A path as the system takes it and gives it: bytes, mostly UTF-8 but not
// always (a name another program made in another encoding). The program
// carries a path as text; these two conversions are the only ones between
// the two, so that any name the disk holds comes back to the disk as the
// same bytes. A byte that is no part of valid UTF-8 is carried in the text
// as a lone low surrogate (U+DC80..U+DCFF); shown to the user, it is a
// replacement character (PathForDisplay).

#include "platform/core/CString.h"

#include <string>
#include <string_view>

// The path as the operating system takes it.
std::string NativePath(const CString& path);

// The text of a path the operating system gave (a listing, the current
// folder, an argument, an environment variable): NativePath gives the same
// bytes back.
CString PathFromNative(std::string_view bytes);

// The path for a message or a control: each byte carried from the disk
// becomes U+FFFD. Not to be turned back into a path.
CString PathForDisplay(const CString& path);

#pragma once
// The one rule for a name that outside input (a course file, a server's
// listing, a typed style-part name, a profile or set list) gives for a file
// or folder inside a known folder: joined to that folder, it must name
// something directly in it.

#include "platform/core/CString.h"

// False for an empty name, "." and "..", a name holding '/' or '\' (either
// would reach another folder on some system) and a name holding a control
// character (NUL would cut it short on its way to the system). "a..b" is
// plain.
bool IsPlainFileName(const CString& name);

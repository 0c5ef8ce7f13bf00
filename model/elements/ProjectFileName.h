#pragma once
// File names that a course names: figure files, other files, sound files.
// A project file is outside input, so such a name is used only when it is a
// plain name or a relative path that stays inside the folder it is joined
// to; anything else is refused where the name would be read or copied.

#include "platform/core/CString.h"

// False for an empty name, an absolute path, a name with a ".." component
// or with an empty component ("a//b", a trailing '/'), and for a name
// holding NUL or another control character; '\' counts as a separator too.
bool IsSafeProjectFileName(const CString& name);

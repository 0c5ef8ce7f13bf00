#pragma once
// The sample course and the fixture program folder that the generator's
// tests open and generate with.

#include "LxrTestPaths.h"
#include "platform/core/CString.h"
#include "support/SampleCoursePath.h"

#include <string>

inline const CString kProgDir = CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");

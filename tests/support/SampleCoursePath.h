#pragma once
// The project file of the sample course in examples/, for tests that read it
// or copy it into a folder of their own.

#include "LxrTestPaths.h"

#include <string>

inline const std::string kSample = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting.lxt";

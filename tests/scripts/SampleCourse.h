#pragma once
// The sample course of examples/ that these tests run lxr_generate over: its
// project's path without the extension (".lxt" and ".lxg" follow), and the
// archive of its site a run makes, named after the course's title.

#include "LxrTestPaths.h"

#include <string>

inline const std::string kSample = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting";
inline const std::string kArchive = "safe_lifting_at_work.zip";

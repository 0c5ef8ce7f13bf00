#pragma once
// The pictures of the fixtures' questions folder, which the question writer's
// and the picture-height tests put into a course's working folder.

#include "LxrTestPaths.h"
#include "support/FileBytes.h"

#include <string>

// The bytes of the named picture; empty when it cannot be read.
inline std::string QuestionPicture(const char* name)
{
    return ReadBytes(std::string(LXR_FIXTURES_DIR) + "/questions/" + name);
}

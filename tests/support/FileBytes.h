#pragma once
// The whole content of a file as bytes, for comparing what the program wrote.

#include "platform/core/CString.h"

#include <string>

// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
std::string ReadBytes(const CString& path);
inline std::string ReadBytes(const char* path) { return ReadBytes(std::string(path)); }

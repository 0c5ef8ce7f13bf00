#pragma once
// The whole content of a file as bytes, for comparing what the program wrote.

#include "platform/core/CString.h"

#include <cstdint>
#include <string>

// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
std::string ReadBytes(const CString& path);
inline std::string ReadBytes(const char* path) { return ReadBytes(std::string(path)); }

// The bytes this process has read from files and pipes so far, on all its
// threads; -1 when the system does not count them.
std::int64_t BytesReadSoFar();

#pragma once
// Helpers of the page-writing tests: page files in memory, the output encoding
// of one test, and the resource module the generator's strings come from.

#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"
#include "platform/core/Resources.h"
#include "support/EncodingScope.h"
#include "support/SinkStream.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace gentest {

using ::EncodingScope;
using ::SinkStream;

// The bytes of a file; empty when it cannot be read.
inline std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The generator's defaults and messages come from the resource module that
// the build puts beside the tests.
inline void LoadResources()
{
    ASSERT_TRUE(::LoadResources()) << ResourceModule::DefaultPath();
}

inline CString Res(UINT id)
{
    return FilterResString(ResourceModule::Current().GetString(id));
}

inline std::string Utf8(const CString& text)
{
    return text.ToUtf8();
}

} // namespace gentest

inline void PrintTo(const CString& text, std::ostream* os)
{
    *os << '"' << text.ToUtf8() << '"';
}

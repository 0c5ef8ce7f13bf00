#pragma once
// Helpers of the page-writing tests: page files in memory, the output encoding
// of one test, and the resource module the generator's strings come from.

#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"
#include "platform/core/Resources.h"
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

// A write-only stream whose bytes are collected in memory.
class SinkStream {
public:
    SinkStream() { m_file = open_memstream(&m_data, &m_size); }
    ~SinkStream()
    {
        std::fclose(m_file);
        std::free(m_data);
    }
    SinkStream(const SinkStream&) = delete;
    SinkStream& operator=(const SinkStream&) = delete;
    FILE* get() const { return m_file; }
    std::string bytes()
    {
        std::fflush(m_file);
        return std::string(m_data, m_size);
    }

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    FILE* m_file = nullptr;
};

// Sets both encodings for one test and puts the defaults back afterwards.
class EncodingScope {
public:
    explicit EncodingScope(TextEncoding encoding)
    {
        iInEncoding = encoding;
        iOutEncoding = encoding;
    }
    ~EncodingScope()
    {
        iInEncoding = iDefInEncoding;
        iOutEncoding = iDefOutEncoding;
    }
    EncodingScope(const EncodingScope&) = delete;
    EncodingScope& operator=(const EncodingScope&) = delete;
};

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

// A template text written from the bytes it keeps per output encoding must
// be what WriteTextString writes, whichever encoding is in force when, and
// in whatever order the encodings come.

#include "model/html/TokenText.h"
#include "model/text/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The bytes `write` puts into a fresh stream.
template <typename Write>
std::string Written(Write write)
{
    char* data = nullptr;
    std::size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    write(file);
    std::fclose(file);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}

class OutEncoding {
public:
    OutEncoding() : m_saved(iOutEncoding) {}
    ~OutEncoding() { iOutEncoding = m_saved; }
    OutEncoding(const OutEncoding&) = delete;
    OutEncoding& operator=(const OutEncoding&) = delete;

private:
    TextEncoding m_saved;
};

TEST(TokenTextWrite, WritesWhatTheLineWriterWritesInEveryEncodingInTurn)
{
    const OutEncoding restore;
    using namespace std::string_literals;
    const std::u16string texts[] = {
        u""s,
        u"var a = 1;\r\nvar b = 2;\r\n"s,
        u"lone\rcr and lone\nlf\r\n\r\n"s,
        u"caf\u00e9 \u20ac \u0416 \U0001F600 aaaaa\r\n"s,
        u"before a NUL\0after it"s,
    };
    // Each encoding twice and back again, so that kept bytes of another
    // encoding are never written.
    const TextEncoding order[] = {ENC_UTF8, ENC_ANSI, ENC_UTF8, ENC_UNICODE, ENC_UNICODE, ENC_ANSI, 9, ENC_UTF8};
    for (const std::u16string& text : texts) {
        const CString value(text);
        const TokenText kept(value);
        for (const TextEncoding encoding : order) {
            iOutEncoding = encoding;
            const std::string expected = Written([&](FILE* file) { WriteTextString(file, value); });
            EXPECT_EQ(expected, Written([&](FILE* file) { kept.Write(file); }))
                << "encoding " << encoding << ", text " << value.ToUtf8();
        }
    }
}

} // namespace

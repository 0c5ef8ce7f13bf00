#include "model/text/TextEncoding.h"

#include "platform/core/CodePage.h"

#include <memory>
#include <string>

TextEncoding iInEncoding = ENC_UTF8;
TextEncoding iOutEncoding = ENC_UTF8;
TextEncoding iDefInEncoding = ENC_UTF8;
TextEncoding iDefOutEncoding = ENC_UTF8;

namespace {

// Holds the stream's lock for one line, so that every unit can be read with
// the unlocked getc: the per-character lock would otherwise dominate.
class StreamLock {
public:
    explicit StreamLock(FILE* file) : m_file(file) { flockfile(m_file); }
    ~StreamLock() { funlockfile(m_file); }
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

private:
    FILE* m_file;
};

// Reads one UTF-16LE code unit; false at the end of the file. A lone byte
// left at the end is no unit.
bool GetUnit(FILE* file, char16_t& unit)
{
    const int lo = getc_unlocked(file);
    if (lo == EOF) {
        return false;
    }
    const int hi = getc_unlocked(file);
    if (hi == EOF) {
        return false;
    }
    unit = static_cast<char16_t>(lo | (hi << 8));
    return true;
}

int ReadTextLineW(FILE* file, CString& line)
{
    std::u16string& text = line.str();
    text.clear();
    StreamLock lock(file);
    bool pendingCr = false;
    char16_t unit = 0;
    while (GetUnit(file, unit)) {
        if (unit == u'\r') {
            pendingCr = true;
            continue;
        }
        pendingCr = false;
        if (unit == u'\n') {
            text += u"\r\n";
            return 0;
        }
        text.push_back(unit);
        if (text.size() == static_cast<std::size_t>(kMaxLineUnits)) {
            while (GetUnit(file, unit) && unit != u'\n') {
            }
            return 0;
        }
    }
    // A CR as the very last unit stays behind as a blank.
    if (pendingCr) {
        text.push_back(u' ');
    }
    return text.empty() ? -1 : 0;
}

// The byte line being collected, reused from call to call.
struct ByteLine {
    std::unique_ptr<unsigned char[]> data{new unsigned char[kMaxLineUnits + 2]};
    std::size_t size = 0;
};

void WidenAscii(const unsigned char* bytes, std::size_t count, std::u16string& out)
{
    out.resize(count);
    char16_t* dst = out.data();
    for (std::size_t i = 0; i < count; ++i) {
        dst[i] = bytes[i];
    }
}

// Copies `source` into `out` with every CR LF pair made a single LF; true
// when every character is ASCII.
bool JoinLineEnds(std::u16string_view source, std::u16string& out)
{
    out.resize(source.size());
    char16_t* dst = out.data();
    char16_t seen = 0;
    const std::size_t last = source.empty() ? 0 : source.size() - 1;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char16_t ch = source[i];
        if (ch == u'\r' && i < last && source[i + 1] == u'\n') {
            continue;
        }
        seen |= ch;
        *dst++ = ch;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return seen < 0x80;
}

}  // namespace

TextEncoding DetectBom(FILE* file)
{
    const int first = getc(file);
    if (first == 0xFF) {
        if (getc(file) == 0xFE) {
            return ENC_UNICODE;
        }
    } else if (first == 0xEF) {
        if (getc(file) == 0xBB && getc(file) == 0xBF) {
            return ENC_UTF8;
        }
    }
    rewind(file);
    return ENC_ANSI;
}

void WriteBom(FILE* file, TextEncoding encoding)
{
    static const unsigned char utf8Mark[] = {0xEF, 0xBB, 0xBF};
    static const unsigned char utf16Mark[] = {0xFF, 0xFE};
    if (encoding == ENC_UTF8) {
        std::fwrite(utf8Mark, 1, sizeof utf8Mark, file);
    } else if (encoding == ENC_UNICODE) {
        std::fwrite(utf16Mark, 1, sizeof utf16Mark, file);
    }
}

int ReadTextLine(FILE* file, CString& line)
{
    if (iInEncoding >= ENC_UNICODE) {
        return ReadTextLineW(file, line);
    }
    return ReadTextLineA(file, line);
}

int ReadTextLineA(FILE* file, CString& line)
{
    thread_local ByteLine buffer;
    unsigned char* bytes = buffer.data.get();
    std::size_t size = 0;
    unsigned high = 0;  // any byte above 0x7F seen
    bool ended = false;
    {
        StreamLock lock(file);
        int c = 0;
        while ((c = getc_unlocked(file)) != EOF) {
            if (c == '\r') {
                continue;
            }
            if (c == '\n') {
                ended = true;
                break;
            }
            bytes[size++] = static_cast<unsigned char>(c);
            high |= static_cast<unsigned>(c);
            if (size == static_cast<std::size_t>(kMaxLineUnits)) {
                while ((c = getc_unlocked(file)) != EOF && c != '\n') {
                }
                break;
            }
        }
    }
    if (ended) {
        bytes[size++] = '\r';
        bytes[size++] = '\n';
    }
    if (size == 0) {
        line.Empty();
        return -1;
    }
    // Both byte encodings agree with UTF-16 on ASCII.
    if (high < 0x80) {
        WidenAscii(bytes, size, line.str());
    } else {
        const UINT codePage = iInEncoding == ENC_UTF8 ? CP_UTF8 : CP_ACP;
        line = MultiByteToWide(codePage, std::string_view(reinterpret_cast<const char*>(bytes), size));
    }
    return 1;
}

int WriteTextString(FILE* file, const CString& text)
{
    std::u16string_view source = text.str();
    source = source.substr(0, source.find(u'\0'));

    thread_local std::u16string joined;
    const bool ascii = JoinLineEnds(source, joined);

    thread_local std::string encoded;
    std::string_view bytes;
    if (iOutEncoding >= ENC_UNICODE) {
        encoded.resize(joined.size() * 2);
        char* out = encoded.data();
        for (const char16_t unit : joined) {
            *out++ = static_cast<char>(unit & 0xFF);
            *out++ = static_cast<char>(unit >> 8);
        }
        bytes = encoded;
    } else if (ascii) {
        encoded.assign(joined.begin(), joined.end());
        bytes = encoded;
    } else {
        encoded = WideToMultiByte(iOutEncoding == ENC_UTF8 ? CP_UTF8 : CP_ACP, joined);
        bytes = encoded;
    }

    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        return -1;
    }
    if (std::ferror(file)) {
        return -1;
    }
    return static_cast<int>(iOutEncoding >= ENC_UNICODE ? joined.size() : bytes.size());
}

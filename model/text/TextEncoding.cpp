#include "model/text/TextEncoding.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include <stdio_ext.h>
#include <sys/single_threaded.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constinit thread_local TextEncoding iInEncoding = ENC_UTF8;
TextEncoding iOutEncoding = ENC_UTF8;
TextEncoding iDefInEncoding = ENC_UTF8;
TextEncoding iDefOutEncoding = ENC_UTF8;

namespace {

// UTF-16LE is read into and written from wide text in place.
static_assert(std::endian::native == std::endian::little);

constexpr std::size_t kMaxUnits = static_cast<std::size_t>(kMaxLineUnits);

#if !defined(__SSE2__)
// Text is mostly ASCII, which writes as one byte per character in both byte
// encodings; without SSE2 these find the ASCII runs four units at a time.
constexpr std::uint64_t kUnitNonAscii = 0xFF80FF80FF80FF80ULL;
constexpr std::uint64_t kUnitOnes = 0x0001000100010001ULL;
constexpr std::uint64_t kUnitHighBits = 0x8000800080008000ULL;

// Whether any of the four 16-bit lanes of `word` is `unit`.
constexpr bool HasUnit(std::uint64_t word, char16_t unit)
{
    const std::uint64_t x = word ^ (kUnitOnes * unit);
    return ((x - kUnitOnes) & ~x & kUnitHighBits) != 0;
}
#endif

#if defined(__SSE2__)
// A bit per byte of `packed` (units packed with unsigned saturation) whose
// unit needs care: not ASCII, a CR or a NUL. Saturation makes every unit
// from 0x80 to 0x7FFF a byte with its high bit set, and every unit from
// 0x8000 up (negative as a signed unit) a zero byte, which is tested with
// the NULs.
inline unsigned CareBytes(__m128i packed)
{
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(packed, _mm_setzero_si128()),
                                         _mm_cmpeq_epi8(packed, _mm_set1_epi8('\r')));
    return static_cast<unsigned>(_mm_movemask_epi8(packed) | _mm_movemask_epi8(special));
}

// Stores the sixteen units at `text` as bytes at `out` and gives a bit per
// unit that needs care; the units before the first such are right.
inline unsigned PackSixteen(const char16_t* text, char* out)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 8));
    const __m128i packed = _mm_packus_epi16(a, b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
    return CareBytes(packed);
}

// The same for eight units.
inline unsigned PackEight(const char16_t* text, char* out)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i packed = _mm_packus_epi16(a, a);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
    return CareBytes(packed) & 0xFFU;
}
#endif

// Copies the leading units that go out as one byte each (ASCII other than
// CR and NUL) to `out` (room for `size` bytes) as bytes; returns their count.
// Bytes past the count may have been written too. Sixteen units at a time
// (then eight) where the machine can, four otherwise; the last units of a
// text of eight or more go in one block that overlaps units already found
// plain, which only writes their bytes again.
std::size_t NarrowPlain(const char16_t* text, std::size_t size, char* out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const auto first = [](std::size_t at, unsigned care) { return at + static_cast<std::size_t>(std::countr_zero(care)); };
    for (; i + 16 <= size; i += 16) {
        if (const unsigned care = PackSixteen(text + i, out + i); care != 0)
            return first(i, care);
    }
    if (i == size)
        return size;
    if (size >= 16) {
        const std::size_t at = size - 16;
        const unsigned care = PackSixteen(text + at, out + at);
        return care != 0 ? first(at, care) : size;
    }
    if (size >= 8) {
        if (const unsigned care = PackEight(text, out); care != 0)
            return first(0, care);
        const std::size_t at = size - 8;
        const unsigned care = PackEight(text + at, out + at);
        return care != 0 ? first(at, care) : size;
    }
#else
    for (std::uint64_t word = 0; i + 4 <= size; i += 4) {
        std::memcpy(&word, text + i, 8);
        if ((word & kUnitNonAscii) != 0 || HasUnit(word, u'\r') || HasUnit(word, 0)) {
            break;
        }
        const auto bytes = static_cast<std::uint32_t>((word & 0xFF) | ((word >> 8) & 0xFF00)
                                                      | ((word >> 16) & 0xFF0000) | ((word >> 24) & 0xFF000000));
        std::memcpy(out + i, &bytes, 4);
    }
#endif
    for (; i < size && text[i] < 0x80 && text[i] != u'\r' && text[i] != 0; ++i) {
        out[i] = static_cast<char>(text[i]);
    }
    return i;
}

// The count of leading UTF-16LE units in `bytes` (2 * `count` bytes, any
// alignment) that are neither `a` nor `b`; eight units at a time where the
// machine can, four otherwise.
std::size_t UnitsOtherThan(const unsigned char* bytes, std::size_t count, char16_t a, char16_t b)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i as = _mm_set1_epi16(static_cast<short>(a));
    const __m128i bs = _mm_set1_epi16(static_cast<short>(b));
    for (; i + 8 <= count; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
        const auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, as), _mm_cmpeq_epi16(block, bs))));
        if (found != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(found)) / 2;
        }
    }
#else
    for (std::uint64_t word = 0; i + 4 <= count; i += 4) {
        std::memcpy(&word, bytes + 2 * i, 8);
        if (HasUnit(word, a) || HasUnit(word, b)) {
            break;
        }
    }
#endif
    for (char16_t unit = 0; i < count; ++i) {
        std::memcpy(&unit, bytes + 2 * i, 2);
        if (unit == a || unit == b) {
            break;
        }
    }
    return i;
}

// Holds a stream's lock while it lives, unless the stream's owner has taken
// the locking upon itself (FSETLOCKING_BYCALLER, as CStdioFile does) or the
// process has a single thread: on a stream nobody shares, the lock costs
// more than reading or writing a short line.
class StreamLock {
public:
    explicit StreamLock(FILE* file)
        : m_file(__libc_single_threaded || __fsetlocking(file, FSETLOCKING_QUERY) == FSETLOCKING_BYCALLER ? nullptr
                                                                                                          : file)
    {
        if (m_file != nullptr) {
            flockfile(m_file);
        }
    }
    ~StreamLock()
    {
        if (m_file != nullptr) {
            funlockfile(m_file);
        }
    }
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

private:
    FILE* m_file;
};

// The bytes a stream has read ahead and not yet handed out, for scanning a
// line with memchr and copying it in runs: one getc per byte would cost more
// than the rest of the reading together. glibc keeps its read-ahead buffer
// in the FILE itself. The stream stays locked while this lives.
#ifndef __GLIBC__
#error "StreamBytes reads glibc's FILE buffer"
#endif
class StreamBytes {
public:
    explicit StreamBytes(FILE* file) : m_lock(file), m_file(file) {}
    StreamBytes(const StreamBytes&) = delete;
    StreamBytes& operator=(const StreamBytes&) = delete;

    // The bytes available now, refilling from the file when none are left;
    // empty at the end of the file (or on a read error).
    std::span<const unsigned char> Available()
    {
        if (m_file->_IO_read_ptr >= m_file->_IO_read_end) {
            const int c = getc_unlocked(m_file);
            if (c == EOF) {
                return {};
            }
            // The refill left the byte just taken in the buffer: step back.
            ungetc(c, m_file);
        }
        return {reinterpret_cast<const unsigned char*>(m_file->_IO_read_ptr),
                reinterpret_cast<const unsigned char*>(m_file->_IO_read_end)};
    }

    // Hands out the first `count` bytes of what Available returned.
    void Consume(std::size_t count) { m_file->_IO_read_ptr += count; }

private:
    StreamLock m_lock;
    FILE* m_file;
};

enum class LineEnd { LineFeed, Full, EndOfFile };

constexpr std::size_t kNoLineFeed = static_cast<std::size_t>(-1);

// The count of bytes before the first LF, or kNoLineFeed when there is none;
// `care` is the index of the first CR or NUL before that LF (anywhere,
// without one), or `size` when there is none. One pass over the bytes for
// all three, sixteen at a time where the machine can.
std::size_t FindLineFeed(const unsigned char* bytes, std::size_t size, std::size_t& care)
{
    std::size_t i = 0;
    care = size;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        const auto cares = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, crs), _mm_cmpeq_epi8(block, zero))));
        if (cares != 0 && care == size) {
            care = i + static_cast<std::size_t>(std::countr_zero(cares));
        }
        if (feeds != 0) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(feeds));
            if (care > at) {
                care = size;
            }
            return at;
        }
    }
#endif
    for (; i < size; ++i) {
        if (bytes[i] == '\n') {
            return i;
        }
        if ((bytes[i] == '\r' || bytes[i] == 0) && care == size) {
            care = i;
        }
    }
    return kNoLineFeed;
}

// Skips bytes up to and including the next LF.
void SkipByteLine(StreamBytes& in)
{
    for (std::span<const unsigned char> bytes = in.Available(); !bytes.empty(); bytes = in.Available()) {
        const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
        if (lf != nullptr) {
            in.Consume(static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - bytes.data()) + 1);
            return;
        }
        in.Consume(bytes.size());
    }
}

// Collects the bytes of the next line, CRs left out, into `line` (room for
// kMaxUnits bytes); a line that fills it has the rest skipped.
LineEnd CollectBytes(StreamBytes& in, unsigned char* line, std::size_t& size)
{
    size = 0;
    for (std::span<const unsigned char> bytes = in.Available(); !bytes.empty(); bytes = in.Available()) {
        const unsigned char* run = bytes.data();
        const void* lf = std::memchr(run, '\n', bytes.size());
        const std::size_t length =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - run) : bytes.size();
        std::size_t pos = 0;
        while (pos < length) {
            const void* cr = std::memchr(run + pos, '\r', length - pos);
            const std::size_t piece =
                cr != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - run) - pos
                              : length - pos;
            const std::size_t taken = std::min(piece, kMaxUnits - size);
            std::memcpy(line + size, run + pos, taken);
            size += taken;
            pos += taken;
            if (size == kMaxUnits) {
                in.Consume(pos);
                SkipByteLine(in);
                return LineEnd::Full;
            }
            if (cr != nullptr) {
                ++pos;
            }
        }
        if (lf != nullptr) {
            in.Consume(length + 1);
            return LineEnd::LineFeed;
        }
        in.Consume(length);
    }
    return LineEnd::EndOfFile;
}

// Reads UTF-16LE code units from the stream's bytes; a unit may straddle two
// refills. A lone byte left at the end of the file is no unit.
class UnitReader {
public:
    explicit UnitReader(StreamBytes& in) : m_in(in) {}

    // Appends units to `out` up to the next CR or LF, or until `out` holds
    // `limit` units; returns that CR or LF (consumed), 0 when the limit was
    // reached first, or -1 at the end of the file.
    int AppendUntilLineEnd(std::u16string& out, std::size_t limit)
    {
        while (out.size() < limit) {
            std::span<const unsigned char> bytes = m_in.Available();
            if (bytes.empty()) {
                return -1;
            }
            if (m_haveLow) {
                const auto unit = static_cast<char16_t>(m_low | (bytes[0] << 8));
                m_in.Consume(1);
                m_haveLow = false;
                if (unit == u'\r' || unit == u'\n') {
                    return unit;
                }
                out.push_back(unit);
                continue;
            }
            const std::size_t whole = std::min(bytes.size() / 2, limit - out.size());
            const unsigned char* p = bytes.data();
            const std::size_t n = UnitsOtherThan(p, whole, u'\r', u'\n');
            AppendUnits(out, p, n);
            if (n < whole) {
                m_in.Consume(2 * n + 2);
                return p[2 * n];
            }
            m_in.Consume(2 * n);
            if (bytes.size() == 1) {
                m_low = p[0];
                m_haveLow = true;
                m_in.Consume(1);
            }
        }
        return 0;
    }

private:
    static void AppendUnits(std::u16string& out, const unsigned char* bytes, std::size_t count)
    {
        const std::size_t at = out.size();
        out.resize(at + count);
        std::memcpy(out.data() + at, bytes, count * 2);
    }

    StreamBytes& m_in;
    unsigned char m_low = 0;
    bool m_haveLow = false;
};

int ReadTextLineW(FILE* file, CString& line)
{
    std::u16string& text = line.str();
    text.clear();
    StreamBytes in(file);
    UnitReader units(in);
    bool pendingCr = false;
    for (;;) {
        const std::size_t before = text.size();
        const int end = units.AppendUntilLineEnd(text, kMaxUnits);
        if (text.size() != before) {
            pendingCr = false;
        }
        if (end == '\r') {
            pendingCr = true;
            continue;
        }
        if (end == '\n') {
            text += u"\r\n";
            return 0;
        }
        if (end == 0) {
            // Full: skip the rest of the line, up to and including its LF.
            std::u16string skipped;
            int rest = 0;
            do {
                skipped.clear();
                rest = units.AppendUntilLineEnd(skipped, 4096);
            } while (rest != '\n' && rest != -1);
            return 0;
        }
        // A CR as the very last unit stays behind as a blank.
        if (pendingCr) {
            text.push_back(u' ');
        }
        return text.empty() ? -1 : 0;
    }
}

// Decodes a line's bytes with `codePage` into `out`, followed by CR LF when
// the line ended with a LF. No byte gives more than one unit but for
// four-byte UTF-8 sequences, which give two, so the byte count is room
// enough; resizing from the previous line's length fills only what it adds.
void DecodeLine(UINT codePage, const unsigned char* bytes, std::size_t size, bool lineFeed, std::u16string& out)
{
    out.resize(size + 2);
    std::size_t units = MultiByteToWide(codePage, std::string_view(reinterpret_cast<const char*>(bytes), size), out.data());
    if (lineFeed) {
        out[units++] = u'\r';
        out[units++] = u'\n';
    }
    out.resize(units);
}

// The most bytes `units` UTF-16 units take in `codePage`.
std::size_t EncodedRoom(UINT codePage, std::size_t units)
{
    return codePage == CP_UTF8 ? units * kMaxBytesPerUnit : units;
}

// Encodes `text` up to its first NUL with `codePage` into `dst`, which has
// EncodedRoom for the whole text, every CR LF pair made a single LF; returns
// the count of bytes. ASCII goes across in blocks; each run of non-ASCII
// characters (which holds whole surrogate pairs) is encoded in one call.
std::size_t EncodeBytes(UINT codePage, std::u16string_view text, char* dst)
{
    const std::size_t size = text.size();
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t plain = NarrowPlain(text.data() + pos, size - pos, dst + used);
        used += plain;
        pos += plain;
        if (pos == size || text[pos] == 0) {
            break;
        }
        if (text[pos] == u'\r') {
            if (pos + 1 == size || text[pos + 1] != u'\n') {
                dst[used++] = '\r';
            }
            ++pos;
            continue;
        }
        std::size_t end = pos + 1;
        while (end < size && text[end] >= 0x80) {
            ++end;
        }
        used += WideToMultiByte(codePage, text.substr(pos, end - pos), dst + used);
        pos = end;
    }
    return used;
}

bool Write(FILE* file, const void* data, std::size_t size)
{
    return size == 0 || fwrite_unlocked(data, 1, size, file) == size;
}

// Writes `text` up to its first NUL as UTF-16LE, every CR LF pair made a
// single LF; returns the count of units written, or -1.
int WriteUtf16(FILE* file, std::u16string_view text)
{
    const StreamLock lock(file);
    std::size_t units = 0;
    bool written = true;
    std::size_t start = 0;
    std::size_t pos = 0;
    bool more = true;
    while (written && more) {
        // The next piece ends at a CR LF pair, a NUL or the end of the text.
        for (;;) {
            pos += UnitsOtherThan(reinterpret_cast<const unsigned char*>(text.data() + pos), text.size() - pos, u'\r', 0);
            if (pos == text.size() || text[pos] == 0 || (pos + 1 < text.size() && text[pos + 1] == u'\n')) {
                break;
            }
            ++pos;
        }
        more = pos < text.size() && text[pos] != 0;
        const std::u16string_view piece = text.substr(start, pos - start);
        written = Write(file, piece.data(), piece.size() * 2);
        units += piece.size();
        start = ++pos;
    }
    written = written && !ferror_unlocked(file);
    return written ? static_cast<int>(units) : -1;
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

namespace {

// Whether `text` holds a NUL; eight units at a time where the machine can,
// since every line read is looked through.
bool HasNul(std::u16string_view text)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= text.size(); i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(units, zero)) != 0) {
            return true;
        }
    }
#endif
    return text.find(u'\0', i) != std::u16string_view::npos;
}

// A NUL in a course text would end the text wherever a page or a script
// string carries it: no line keeps one.
void DropNuls(std::u16string& text)
{
    if (HasNul(text)) {
        std::erase(text, u'\0');
    }
}

} // namespace

int ReadTextLine(FILE* file, CString& line)
{
    if (iInEncoding >= ENC_UNICODE) {
        const int result = ReadTextLineW(file, line);
        DropNuls(line.str());
        return result;
    }
    return ReadTextLineA(file, line);
}

int ReadTextLineA(FILE* file, CString& line)
{
    const UINT codePage = iInEncoding == ENC_UTF8 ? CP_UTF8 : CP_ACP;
    thread_local std::unique_ptr<unsigned char[]> buffer(new unsigned char[kMaxUnits]);
    unsigned char* bytes = buffer.get();
    std::size_t size = 0;
    LineEnd end = LineEnd::EndOfFile;
    {
        StreamBytes in(file);
        // Most lines lie whole in what the stream has read ahead and hold
        // neither NUL nor CR but for a CR just before the LF: they are decoded
        // from there, without gathering their bytes. Only a NUL byte decodes
        // to a NUL, so these need no pass to drop them.
        const std::span<const unsigned char> ahead = in.Available();
        std::size_t care = 0;
        const std::size_t length = FindLineFeed(ahead.data(), ahead.size(), care);
        if (length != kNoLineFeed) {
            const bool crLf = care + 1 == length && ahead[care] == '\r';
            const std::size_t content = crLf ? care : length;
            if (content < kMaxUnits && (care >= length || crLf)) {
                DecodeLine(codePage, ahead.data(), content, true, line.str());
                in.Consume(length + 1);
                return 1;
            }
        }
        end = CollectBytes(in, bytes, size);
    }
    const bool lineFeed = end == LineEnd::LineFeed;
    DecodeLine(codePage, bytes, size, lineFeed, line.str());
    DropNuls(line.str());
    return size == 0 && !lineFeed ? -1 : 1;
}

int WriteTextString(FILE* file, const CString& text)
{
    if (iOutEncoding >= ENC_UNICODE) {
        return WriteUtf16(file, text.str());
    }
    if (text.IsEmpty()) {
        return 0;
    }
    const UINT codePage = iOutEncoding == ENC_UTF8 ? CP_UTF8 : CP_ACP;
    const std::size_t room = EncodedRoom(codePage, text.GetLength());
    const StreamLock lock(file);
    std::size_t size = 0;
    bool written = true;
    // While the stream's buffer has room to the write end, putc itself
    // stores bytes there: the text is encoded straight into it.
    if (file->_IO_write_end - file->_IO_write_ptr >= static_cast<std::ptrdiff_t>(room)) {
        size = EncodeBytes(codePage, text.str(), file->_IO_write_ptr);
        file->_IO_write_ptr += size;
    } else {
        // Only grows, so that its room is reused from line to line.
        thread_local std::string bytes;
        if (bytes.size() < room) {
            bytes.resize(room);
        }
        size = EncodeBytes(codePage, text.str(), bytes.data());
        written = Write(file, bytes.data(), size);
    }
    return written && !ferror_unlocked(file) ? static_cast<int>(size) : -1;
}

std::string EncodedTextString(const CString& text)
{
    // The writer itself encodes, so the bytes are the ones it writes.
    char* data = nullptr;
    std::size_t size = 0;
    FILE* memory = open_memstream(&data, &size);
    if (!memory) {
        return {};
    }
    WriteTextString(memory, text);
    std::string bytes;
    if (std::fclose(memory) == 0 && data) {
        bytes.assign(data, size);
    }
    std::free(data);
    return bytes;
}

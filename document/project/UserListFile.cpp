#include "document/project/UserListFile.h"

#include "document/CTovrin1Doc.h"
#include "document/UserListName.h"
#include "model/elements/cLastGen.h"
#include "model/text/TextEncoding.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The string of the first fixed column's name; the other four follow it.
constexpr UINT kFixedNames = 24369;

template <class Char>
bool Edge(Char c)
{
    return c == ' ' || c == '\t' || c == '"';
}

using Span = LearnerTable::Span;

// The bytes [at, end) of `text` without their leading and trailing
// blanks, tabs and double quotes.
Span TrimEdges(const std::string& text, std::size_t at, std::size_t end)
{
    while (at < end && Edge(text[at]))
        ++at;
    while (end > at && Edge(text[end - 1]))
        --end;
    return MakeSpan(at, end - at);
}

// The first byte of [at, to) that is one of `marks`, else `to`. Eight
// bytes are looked at at once: a byte equal to a mark leaves its top bit in
// (b - 1) & ~b, which no other byte does before the first match. The marks
// are ASCII, which no byte of a longer UTF-8 character is.
template <char... marks>
std::size_t NextMark(const char* text, std::size_t at, std::size_t to)
{
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kTops = 0x8080808080808080;
    const auto hit = [](std::uint64_t eight, char mark) {
        const std::uint64_t x = eight ^ (kOnes * static_cast<unsigned char>(mark));
        return (x - kOnes) & ~x;
    };
    for (; at + 8 <= to; at += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, text + at, sizeof eight);
        const std::uint64_t hits = (hit(eight, marks) | ...) & kTops;
        if (hits != 0)
            return at + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
    }
    while (at < to && ((text[at] != marks) && ...))
        ++at;
    return at;
}

// The fields of a line, at most 25; whether every one of them is empty,
// and whether the writer gives them back as the very bytes the line holds.
// A field written whole with doubled quotes inside is noted until they are
// made single.
struct LineFields {
    std::array<Span, kUserListMaxColumns> fields;
    std::array<bool, kUserListMaxColumns> doubled;
    std::size_t count = 0;
    bool empty = true;
    bool asWritten = true;
    bool anyDoubled = false;
};

// Keeps `field` in `line`, or notes that the line held more than it keeps.
void Keep(LineFields& line, Span field, bool asWritten, bool doubled, bool& truncated)
{
    line.empty = line.empty && field.length == 0;
    line.asWritten = line.asWritten && asWritten;
    if (line.count < line.fields.size()) {
        line.doubled[line.count] = doubled;
        line.anyDoubled = line.anyDoubled || doubled;
        line.fields[line.count++] = field;
    } else {
        truncated = true;
        line.asWritten = false;
    }
}

// The field from `at`, which holds a quote, into `line`: written whole
// (quoted, inner quotes doubled, a comma or the end of the line right after
// its closing quote), else with each quote switching the quoted state, a
// comma outside quotes ending it. Returns where it ends: its comma, its
// line feed or `limit`.
std::size_t QuotedField(const std::string& text, std::size_t at, std::size_t limit, LineFields& line, bool& truncated)
{
    const char* const bytes = text.data();
    if (bytes[at] == '"') {
        std::size_t i = at + 1;
        bool doubled = false;
        bool closed = false;
        while ((i = NextMark<'"', '\n'>(bytes, i, limit)) < limit && bytes[i] == '"') {
            if (i + 1 < limit && bytes[i + 1] == '"') {
                doubled = true;
                i += 2;
                continue;
            }
            closed = true;
            break;
        }
        if (closed && (i + 1 == limit || bytes[i + 1] == '\n' || bytes[i + 1] == ',')) {
            // Written back quoted, as it stands, when it has no quote
            // inside and a blank at an end or a comma.
            const std::string_view field(bytes + at + 1, i - at - 1);
            Keep(line, MakeSpan(at + 1, field.size()),
                 !doubled && !field.empty() &&
                     (Edge(field.front()) || Edge(field.back()) || field.find(',') != field.npos),
                 doubled, truncated);
            return i + 1;
        }
    }
    bool quoted = false;
    std::size_t i = at;
    while ((i = NextMark<',', '"', '\n'>(bytes, i, limit)) < limit && bytes[i] != '\n' &&
           (quoted || bytes[i] != ',')) {
        quoted = bytes[i] == '"' ? !quoted : quoted;
        ++i;
    }
    Keep(line, TrimEdges(text, at, i), false, false, truncated);
    return i;
}

// Where the commas, quotes, line feeds and blanks or tabs lie among 64
// bytes, bit k for byte k.
struct BlockMarks {
    std::uint64_t commas = 0;
    std::uint64_t quotes = 0;
    std::uint64_t feeds = 0;
    std::uint64_t blanks = 0;
};

// The marks of the 64 bytes from `p`, which has 64 bytes to read.
inline BlockMarks MarksOf(const char* p)
{
    BlockMarks marks;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const auto bits = [](__m128i hit, int k) {
        return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hit))} << (16 * k);
    };
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        marks.commas |= bits(_mm_cmpeq_epi8(v, comma), k);
        marks.quotes |= bits(_mm_cmpeq_epi8(v, quote), k);
        marks.feeds |= bits(_mm_cmpeq_epi8(v, feed), k);
        marks.blanks |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)), k);
    }
#else
    for (int k = 0; k < 64; ++k) {
        const std::uint64_t bit = std::uint64_t{1} << k;
        marks.commas |= p[k] == ',' ? bit : 0;
        marks.quotes |= p[k] == '"' ? bit : 0;
        marks.feeds |= p[k] == '\n' ? bit : 0;
        marks.blanks |= p[k] == ' ' || p[k] == '\t' ? bit : 0;
    }
#endif
    return marks;
}

// The marks of the 64 bytes of `text` from `at`, none past its end.
inline BlockMarks MarksAt(const std::string& text, std::size_t at)
{
    if (at + 64 <= text.size())
        return MarksOf(text.data() + at);
    char tail[64] = {};
    std::memcpy(tail, text.data() + at, text.size() - at);
    return MarksOf(tail);
}

// The fields of the line from `from` into `line`, the line ending at the
// first line feed before `limit`, else at `limit`; returns where it ends.
// `truncated` is set when there were more fields than `line` holds. The
// bytes are left as they are, for the line to be split again. Its commas,
// quotes and line feeds are found 64 bytes at a time; a field holding a
// quote is read on its own.
std::size_t SplitLine(const std::string& text, std::size_t from, std::size_t limit, LineFields& line, bool& truncated)
{
    line.count = 0;
    line.empty = true;
    line.asWritten = true;
    line.anyDoubled = false;
    const char* const bytes = text.data();
    // The marks of the 64 bytes from `base`, those past `limit` left out;
    // the last bytes of the text are looked at through a copy.
    std::size_t base = from;
    const auto marksFrom = [&](std::size_t at) {
        base = at;
        const BlockMarks found = MarksAt(text, at);
        const std::uint64_t marks = found.commas | found.quotes | found.feeds;
        return limit - at >= 64 ? marks : marks & ((std::uint64_t{1} << (limit - at)) - 1);
    };
    std::size_t at = from;
    std::uint64_t marks = marksFrom(from);
    for (;;) {
        while (marks == 0 && base + 64 < limit)
            marks = marksFrom(base + 64);
        const std::size_t i = marks == 0 ? limit : base + static_cast<std::size_t>(std::countr_zero(marks));
        marks &= marks - 1;
        if (i < limit && bytes[i] == '"') {
            const std::size_t end = QuotedField(text, at, limit, line, truncated);
            if (end == limit || bytes[end] == '\n')
                return end;
            at = end + 1;
            marks = marksFrom(at);
            continue;
        }
        const Span field = TrimEdges(text, at, i);
        Keep(line, field, field.at == at && field.length == i - at, false, truncated);
        if (i == limit || bytes[i] == '\n')
            return i;
        at = i + 1;
    }
}

// The doubled quotes of the line's fields made single where they stand, so
// `text` changes but no field's bytes leave its line.
void SingleQuotes(std::string& text, LineFields& line)
{
    if (!line.anyDoubled)
        return;
    for (std::size_t f = 0; f < line.count; ++f) {
        if (!line.doubled[f])
            continue;
        Span& field = line.fields[f];
        std::size_t out = field.at;
        for (std::size_t j = field.at, end = field.at + field.length; j < end; ++j, ++out) {
            text[out] = text[j];
            if (text[j] == '"')
                ++j;
        }
        field.length = static_cast<std::uint32_t>(out - field.at);
    }
}

// The most a field can take written: quoted, every unit doubled.
std::size_t MostWritten(std::size_t units)
{
    return 2 * units + 2;
}

// One field as the file writes it, at `out`; returns the end. Each unit is
// copied as it stands: the marks that decide are ASCII, which no byte of a
// longer character is in either encoding.
template <class Out, class In>
Out* PutField(Out* out, std::basic_string_view<In> field)
{
    if (field.empty())
        return out;
    if (!Edge(field.front()) && !Edge(field.back())) {
        // As it stands, unless it holds a comma or an odd number of quotes,
        // which would run the quoted state on over the commas after it.
        // Copied first with only a note of commas and quotes, the usual
        // field having neither.
        bool marks = false;
        for (std::size_t i = 0; i < field.size(); ++i) {
            out[i] = static_cast<Out>(field[i]);
            marks |= field[i] == ',' || field[i] == '"';
        }
        if (!marks)
            return out + field.size();
        if (std::count(field.begin(), field.end(), In{','}) == 0 &&
            std::count(field.begin(), field.end(), In{'"'}) % 2 == 0)
            return out + field.size();
    }
    *out++ = '"';
    for (const In c : field) {
        *out++ = static_cast<Out>(c);
        if (c == '"')
            *out++ = '"';
    }
    *out++ = '"';
    return out;
}

// Whether `bytes` are UTF-8 as the decoder takes it whole: no overlong
// form, no surrogate, nothing past U+10FFFF, no character cut short.
bool ValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        std::uint64_t eight;
        if (i + 8 <= n && (std::memcpy(&eight, p + i, sizeof eight), (eight & 0x8080808080808080) == 0)) {
            i += 8;
            continue;
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 4;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : low;
            high = b == 0xED ? 0x9F : high;
        } else if (b >= 0xF0 && b <= 0xF4) {
            low = b == 0xF0 ? 0x90 : low;
            high = b == 0xF4 ? 0x8F : high;
        } else {
            return false;
        }
        if (i + length > n || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// The file's bytes whole; a read error ends them as the end of the file would.
std::string ReadAll(FILE* file)
{
    std::string bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0)
            bytes.resize(static_cast<std::size_t>(size));
        std::rewind(file);
    }
    bytes.resize(bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file));
    // A file that grew since, or one whose size could not be told.
    char block[64 * 1024];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.append(block, got);
    return bytes;
}

struct FileText {
    std::string bytes;
    LearnerTable::Encoding encoding = LearnerTable::Encoding::Ansi;
    // How many line feeds the bytes hold.
    std::size_t lineFeeds = 0;
};

// The bytes of `eight` equal to `mark`, each as the top bit of its byte.
std::uint64_t BytesEqual(std::uint64_t eight, char mark)
{
    constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t x = eight ^ (0x0101010101010101 * static_cast<unsigned char>(mark));
    return ~(((x & kLow) + kLow) | x | kLow);
}

// The line feeds of `bytes` counted, in the same pass whether a carriage
// return or a NUL is among them.
std::size_t CountLineFeeds(std::string_view bytes, bool& dropped)
{
    std::size_t count = 0;
    std::uint64_t drops = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen at a time: each line feed adds one to the counter of its
    // byte, the counters summed before any of them could wrap.
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i carriage = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    __m128i drop = zero;
    while (i + 16 <= bytes.size()) {
        __m128i counters = zero;
        for (int k = 0; k < 255 && i + 16 <= bytes.size(); ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, feed));
            drop = _mm_or_si128(drop, _mm_or_si128(_mm_cmpeq_epi8(v, carriage), _mm_cmpeq_epi8(v, zero)));
        }
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
    drops = static_cast<std::uint64_t>(_mm_movemask_epi8(drop));
#endif
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes.data() + i, sizeof eight);
        // One per line feed, summed into the top byte.
        count += static_cast<std::size_t>(((BytesEqual(eight, '\n') >> 7) * 0x0101010101010101) >> 56);
        drops |= BytesEqual(eight, '\r') | BytesEqual(eight, 0);
    }
    dropped = drops != 0;
    for (; i < bytes.size(); ++i) {
        count += bytes[i] == '\n' ? 1 : 0;
        dropped = dropped || bytes[i] == '\r' || bytes[i] == 0;
    }
    return count;
}

// The file's text as bytes the table holds: its mark says UTF-16 or UTF-8,
// else the ANSI code page, whose bytes stay as they are. UTF-16 becomes
// UTF-8; UTF-8 that does not decode cleanly is made anew from its decoded
// text, each fault one U+FFFD. Carriage returns and NULs are dropped as the
// line reader drops them.
FileText ReadText(FILE* file)
{
    FileText text{ReadAll(file)};
    std::string& bytes = text.bytes;
    if (bytes.starts_with("\xFF\xFE")) {
        const std::u16string wide = LittleEndianUnits(bytes, 2);
        bytes.resize(kMaxBytesPerUnit * wide.size());
        bytes.resize(WideToMultiByte(CP_UTF8, wide, bytes.data()));
        text.encoding = LearnerTable::Encoding::Utf8;
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
        if (!ValidUtf8(bytes)) {
            std::u16string wide(bytes.size(), u'\0');
            wide.resize(MultiByteToWide(CP_UTF8, bytes, wide.data()));
            bytes.resize(kMaxBytesPerUnit * wide.size());
            bytes.resize(WideToMultiByte(CP_UTF8, wide, bytes.data()));
        }
        text.encoding = LearnerTable::Encoding::Utf8;
    }
    bool dropped = false;
    text.lineFeeds = CountLineFeeds(bytes, dropped);
    if (dropped)
        std::erase_if(bytes, [](char c) { return c == '\r' || c == 0; });
    return text;
}

// Where the line [at, end) of the text stops: at most kMaxLineUnits units,
// a UTF-8 character no more cut than a byte of the code page.
std::size_t LineEnd(const FileText& text, std::size_t at, std::size_t end)
{
    if (end - at <= static_cast<std::size_t>(kMaxLineUnits))
        return end;
    if (text.encoding == LearnerTable::Encoding::Ansi)
        return at + kMaxLineUnits;
    std::size_t units = 0;
    for (std::size_t i = at; i < end; ++i) {
        const auto b = static_cast<unsigned char>(text.bytes[i]);
        if ((b & 0xC0) == 0x80)
            continue;
        units += b >= 0xF0 ? 2 : 1;
        if (units > static_cast<std::size_t>(kMaxLineUnits))
            return i;
    }
    return end;
}

// The fields of the line from `from` to its first line feed, at most
// kMaxLineUnits units of it, into `line`; returns where the line as kept
// ends and sets `end` to where it ends in the text.
std::size_t SplitCutLine(const FileText& text, std::size_t from, std::size_t& end, LineFields& line, bool& truncated)
{
    // A line of more bytes than the line reader takes units may be cut:
    // split again once its end and units are known.
    const std::string& bytes = text.bytes;
    const std::size_t limit = std::min(bytes.size(), from + static_cast<std::size_t>(kMaxLineUnits));
    std::size_t to = SplitLine(bytes, from, limit, line, truncated);
    end = to;
    if (to == limit && limit < bytes.size() && bytes[limit] != '\n') {
        const char* const found = static_cast<const char*>(std::memchr(bytes.data() + limit, '\n', bytes.size() - limit));
        end = found ? static_cast<std::size_t>(found - bytes.data()) : bytes.size();
        to = LineEnd(text, from, end);
        SplitLine(bytes, from, to, line, truncated);
    }
    return to;
}

// Every line of the text from `from` on split into `line`, which is handed
// to `take(line, start, to, end)` with where the line starts, where it
// ends as kept and where it ends in the text; `take` may change the bytes
// of that line only. The text is read 64 bytes at a time: a comma ends a
// field where the quotes before it in its line are even, a line feed ends
// the line whatever they are, so each block's field ends come from its
// marks at once. A field with no quote, blank or tab is kept as it stands,
// and so is one between quotes with none inside; the others are read as
// SplitLine reads them, and so is a line longer than the line reader takes
// (the fields kept of it so far are dropped).
template <class Take>
void SplitLines(FileText& text, std::size_t from, LineFields& line, bool& truncated, const Take& take)
{
    const std::string& bytes = text.bytes;
    const std::size_t size = bytes.size();
    const auto startLine = [&line] {
        line.count = 0;
        line.empty = true;
        line.asWritten = true;
        line.anyDoubled = false;
    };
    std::size_t lineStart = from;
    std::size_t at = from;
    bool lineTruncated = false;
    // Whether the quotes so far in the line are odd, and whether the field
    // so far holds a quote, blank or tab, at the start of each block.
    bool quoted = false;
    bool marked = false;
    const auto endField = [&](std::size_t i, bool special) {
        if (i - lineStart > static_cast<std::size_t>(kMaxLineUnits))
            return;
        if (!special) {
            Keep(line, MakeSpan(at, i - at), true, false, lineTruncated);
        } else if (std::find(bytes.data() + at, bytes.data() + i, '"') != bytes.data() + i) {
            QuotedField(bytes, at, std::min(size, lineStart + static_cast<std::size_t>(kMaxLineUnits)), line,
                        lineTruncated);
        } else {
            const Span field = TrimEdges(bytes, at, i);
            Keep(line, field, field.at == at && field.length == i - at, false, lineTruncated);
        }
    };
    const auto endLine = [&](std::size_t i) {
        std::size_t end = i;
        std::size_t to = i;
        if (i - lineStart > static_cast<std::size_t>(kMaxLineUnits))
            to = SplitCutLine(text, lineStart, end, line, truncated);
        else
            truncated = truncated || lineTruncated;
        take(line, lineStart, to, end);
        startLine();
        lineTruncated = false;
        lineStart = i + 1;
    };
    startLine();
    for (std::size_t base = from; base < size; base += 64) {
        const BlockMarks marks = MarksAt(bytes, base);
        // Bit k set where the quotes up to byte k are odd; a line feed
        // where they are makes them even again from there on.
        std::uint64_t odd = marks.quotes;
        for (int shift = 1; shift < 64; shift *= 2)
            odd ^= odd << shift;
        odd = quoted ? ~odd : odd;
        for (std::uint64_t open = marks.feeds & odd; open != 0;) {
            const std::uint64_t first = open & (~open + 1);
            const std::uint64_t after = ~(first | (first - 1));
            odd ^= after;
            open = marks.feeds & odd & after;
        }
        quoted = (odd >> 63) != 0 && (marks.feeds >> 63) == 0;
        std::uint64_t ends = (marks.commas & ~odd) | marks.feeds;
        std::uint64_t special = marks.quotes | marks.blanks;
        while (ends != 0) {
            const int bit = std::countr_zero(ends);
            ends &= ends - 1;
            const std::uint64_t upTo = (std::uint64_t{2} << bit) - 1;
            const std::size_t i = base + static_cast<std::size_t>(bit);
            const bool fieldSpecial = marked || (special & upTo) != 0;
            if (fieldSpecial && at >= base && i - at >= 2 &&
                (marks.quotes & upTo & ~((std::uint64_t{1} << (at - base)) - 1)) ==
                    ((std::uint64_t{1} << (at - base)) | (std::uint64_t{1} << (bit - 1)))) {
                // Between quotes with none inside, as a field holding a
                // comma is written: its inner bytes stand as they are, and
                // are written so again when a comma or an edge needs it.
                const std::size_t first = at - base + 1;
                const std::uint64_t inner = (upTo >> 1) & ~((std::uint64_t{1} << first) - 1);
                const bool written = i - at > 2 && (((marks.blanks >> first) & 1) != 0 ||
                                                    ((marks.blanks >> (bit - 2)) & 1) != 0 || (marks.commas & inner) != 0);
                Keep(line, MakeSpan(at + 1, i - at - 2), written, false, lineTruncated);
            } else if (!fieldSpecial && line.count < line.fields.size()) {
                line.empty = line.empty && i == at;
                line.doubled[line.count] = false;
                line.fields[line.count++] = MakeSpan(at, i - at);
            } else {
                endField(i, fieldSpecial);
            }
            special &= ~upTo;
            marked = false;
            if ((marks.feeds >> bit) & 1)
                endLine(i);
            at = i + 1;
        }
        marked = marked || special != 0;
    }
    if (lineStart < size) {
        endField(size, marked);
        endLine(size);
    }
}

// Whether each character of `text` is written in the code page as the
// byte of its own number: ASCII in either encoding, and in the ANSI code
// page the Latin-1 letters and signs from U+00A0 on, which it keeps in
// their places.
bool AsOwnBytes(UINT codePage, std::u16string_view text)
{
    const char16_t top = codePage == CP_UTF8 ? 0x7F : 0xFF;
    bool other = false;
    for (const char16_t c : text)
        other |= c > top || (c >= 0x80 && c < 0xA0);
    return !other;
}

// `text` in the code page at `out`, which has room for kMaxBytesPerUnit
// bytes per unit; returns the end, or null when the ANSI code page lacks
// one of its characters.
char* InCodePage(UINT codePage, std::u16string_view text, char* out)
{
    if (AsOwnBytes(codePage, text)) {
        for (const char16_t c : text)
            *out++ = static_cast<char>(c);
        return out;
    }
    const std::size_t made = WideToMultiByte(codePage, text, out);
    if (codePage == CP_UTF8)
        return out + made;
    // Every character fits the code page when no '?' stands for another one.
    if (made != text.size())
        return nullptr;
    for (std::size_t i = 0; i < made; ++i)
        if (out[i] == '?' && text[i] != u'?')
            return nullptr;
    return out + made;
}

enum class Written { Whole, DoesNotFit, Failed };

// The list in the code page; in the ANSI code page, DoesNotFit as soon as a
// character the code page lacks turns up, perhaps after some lines were
// written. Each learner's line is made in the table's order straight into
// the block that is written next, the learners some rows ahead asked for
// first.
Written WriteLines(FILE* file, UINT codePage, std::u16string_view head, const LearnerTable& learners,
                   std::size_t columns)
{
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr std::size_t kLinesAhead = 64;
    constexpr std::size_t kTextAhead = 32;
    // The block, [0, used) of it made; it grows for a line longer than it.
    std::string block(std::max(kBlock, kMaxBytesPerUnit * head.size()), '\0');
    std::size_t used = 0;
    const auto room = [&](std::size_t most) {
        if (used + most > block.size()) {
            if (std::fwrite(block.data(), 1, used, file) != used)
                return static_cast<char*>(nullptr);
            used = 0;
            if (most > block.size())
                block.resize(most);
        }
        return block.data() + used;
    };
    char* const headEnd = InCodePage(codePage, head, block.data());
    if (!headEnd)
        return Written::DoesNotFit;
    used = static_cast<std::size_t>(headEnd - block.data());
    // A field whose bytes are those of the file: when the table holds the
    // file's encoding, or the field is ASCII. Others are decoded and made
    // anew, which in the ANSI code page may find one that does not fit.
    const bool sameBytes = (codePage == CP_UTF8) == (learners.GetEncoding() == LearnerTable::Encoding::Utf8);
    const std::size_t perByte = sameBytes ? 1 : kMaxBytesPerUnit;
    std::u16string field;
    std::u16string written;
    const std::size_t rows = learners.size();
    for (std::size_t row = 0; row < rows; ++row) {
        if (row + kLinesAhead < rows)
            learners.FetchLine(row + kLinesAhead);
        if (row + kTextAhead < rows)
            learners.FetchLineText(row + kTextAhead);
        std::string_view asRead;
        std::size_t held = 0;
        if (sameBytes && learners.AsRead(row, columns, asRead, held)) {
            char* const start = room(asRead.size() + columns - held + 1);
            if (!start)
                return Written::Failed;
            char* out = std::copy(asRead.begin(), asRead.end(), start);
            out = std::fill_n(out, columns - held, ',');
            *out++ = '\n';
            used += static_cast<std::size_t>(out - start);
            continue;
        }
        const LearnerTable::Fields fields = learners[row];
        std::size_t most = columns + 1;
        for (std::size_t i = 0; i < columns; ++i)
            most += perByte * MostWritten(fields.Bytes(i).size());
        char* const start = room(most);
        if (!start)
            return Written::Failed;
        char* out = start;
        for (std::size_t i = 0; i < columns; ++i) {
            if (i > 0)
                *out++ = ',';
            const std::string_view bytes = fields.Bytes(i);
            if (sameBytes || std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0; })) {
                out = PutField(out, bytes);
                continue;
            }
            field = learners.Decode(bytes);
            written.resize(MostWritten(field.size()));
            const char16_t* const end = PutField(written.data(), std::u16string_view(field));
            out = InCodePage(codePage, std::u16string_view(written.data(), static_cast<std::size_t>(end - written.data())), out);
            if (!out)
                return Written::DoesNotFit;
        }
        *out++ = '\n';
        used += static_cast<std::size_t>(out - start);
    }
    return std::fwrite(block.data(), 1, used, file) == used ? Written::Whole : Written::Failed;
}

} // namespace

int UserList::AddedColumns() const
{
    return std::max(0, static_cast<int>(names.size()) - kUserListFixedColumns);
}

UserListRow SplitUserListLine(const CString& line, bool& truncated)
{
    std::string text = line.ToUtf8();
    LineFields split;
    SplitLine(text, 0, text.size(), split, truncated);
    SingleQuotes(text, split);
    UserListRow fields;
    for (std::size_t i = 0; i < split.count; ++i)
        fields.push_back(CString::FromUtf8(std::string_view(text).substr(split.fields[i].at, split.fields[i].length)));
    return fields;
}

CString UserListField(const CString& field)
{
    std::u16string text(MostWritten(field.str().size()), u'\0');
    text.resize(static_cast<std::size_t>(PutField(text.data(), std::u16string_view(field.str())) - text.data()));
    return CString(std::move(text));
}

CString UserListFolder(const CTovrin1Doc& doc)
{
    if (!doc.p_lastGen || doc.p_lastGen->szFolder.IsEmpty())
        return CString();
    CString folder = doc.p_lastGen->szFolder;
    folder.Replace(u'\\', u'/');
    if (folder[folder.GetLength() - 1] != u'/')
        folder += u'/';
    return folder + u"test/";
}

CString UserListPath(const CTovrin1Doc& doc)
{
    const CString folder = UserListFolder(doc);
    return folder.IsEmpty() ? CString() : folder + UserListFileName(doc);
}

bool ReadUserList(const CString& path, UserList& list)
{
    list = UserList{};
    FILE* file = OpenFile(path, "r+b");
    if (!file)
        return false;
    FileText text = ReadText(file);
    std::fclose(file);
    std::string& bytes = text.bytes;
    if (bytes.size() > LearnerTable::kMaxText) {
        bytes.resize(LearnerTable::kMaxText);
        list.truncated = true;
    }
    const UINT codePage = text.encoding == LearnerTable::Encoding::Utf8 ? CP_UTF8 : CP_ACP;
    const std::size_t lines = text.lineFeeds + 1;
    std::vector<Span> spans;
    std::vector<LearnerTable::Line> read;
    int width = 1;
    LineFields line;
    std::size_t bodyFrom = 0;
    if (!bytes.empty()) {
        std::size_t end = 0;
        SplitCutLine(text, 0, end, line, list.truncated);
        SingleQuotes(bytes, line);
        for (std::size_t i = 0; i < line.count; ++i)
            list.names.push_back(
                MultiByteToWide(codePage, std::string_view(bytes).substr(line.fields[i].at, line.fields[i].length)));
        width = std::max(width, static_cast<int>(line.count));
        spans.resize(lines * static_cast<std::size_t>(width));
        read.reserve(lines);
        bodyFrom = std::min(end + 1, bytes.size());
    }
    SplitLines(text, bodyFrom, line, list.truncated, [&](LineFields& split, std::size_t start, std::size_t to, std::size_t end) {
        SingleQuotes(bytes, split);
        if (split.empty)
            return;
        const auto fields = static_cast<int>(split.count);
        read.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(to - start),
                        split.asWritten && to == end ? static_cast<std::uint32_t>(fields) : 0});
        // The spans are made ready for every line, all empty, and taken
        // row by row, the last rows left over dropped at the end.
        const std::size_t row = read.size() - 1;
        if (fields > width) {
            // A learner wider than those before: they make room first.
            spans.resize(row * static_cast<std::size_t>(width));
            LearnerTable::Widen(spans, width, fields);
            width = fields;
            spans.resize(lines * static_cast<std::size_t>(width));
        }
        std::copy_n(split.fields.begin(), split.count, spans.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(width)));
    });
    spans.resize(read.size() * static_cast<std::size_t>(width));
    list.learners = LearnerTable(std::move(bytes), text.encoding, std::move(spans), width, std::move(read));
    return true;
}


bool ProbeUserListFolder(const CString& folder)
{
    const CString probe = folder + u"userlist.jnk";
    FILE* file = OpenFile(probe, "wbx");
    if (!file)
        return false;
    std::fclose(file);
    DeleteFile(probe);
    return true;
}

bool WriteUserList(const CString& path, const std::vector<CString>& added, LearnerTable learners)
{
    learners.Sort(3);
    std::u16string head;
    for (int i = 0; i < kUserListFixedColumns; ++i) {
        if (i > 0)
            head += u", ";
        head += LoadResString(kFixedNames + static_cast<UINT>(i)).str();
    }
    for (const CString& name : added)
        head += u", " + name.str();
    head += u'\n';
    const std::size_t columns = kUserListFixedColumns + added.size();
    // A list made read-only is kept as it is, though a new file could
    // take its place.
    const DWORD attributes = GetFileAttributes(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Written beside the list and put in its place only when whole: a full
    // disk or a killed save leaves the old list as it was.
    for (const UINT codePage : {CP_ACP, CP_UTF8}) {
        AtomicFile out;
        if (!out.Open(path))
            return false;
        if (codePage == CP_UTF8 && std::fwrite("\xEF\xBB\xBF", 1, 3, out.GetStream()) != 3)
            return false;
        const Written written = WriteLines(out.GetStream(), codePage, head, learners, columns);
        if (written != Written::DoesNotFit)
            return written == Written::Whole && out.Commit();
    }
    return false;
}

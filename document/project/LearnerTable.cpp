#include "document/project/LearnerTable.h"

#include "platform/core/CString.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

// A character as the sort compares it: lowered, as CString lowers it.
char16_t Lowered(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
    static const std::u16string lowered = [] {
        CString all(std::u16string(0x10000, u'\0'));
        std::iota(all.str().begin(), all.str().end(), char16_t{0});
        all.MakeLower();
        return all.str();
    }();
    return lowered[c];
}

// The ANSI code page's bytes, each as its character lowered.
const std::array<char16_t, 256>& LoweredBytes()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> lowered{};
        std::string all(256, '\0');
        std::iota(all.begin(), all.end(), char{0});
        const CString wide = MultiByteToWide(CP_ACP, all);
        for (std::size_t b = 0; b < lowered.size(); ++b)
            lowered[b] = Lowered(wide[static_cast<int>(b)]);
        return lowered;
    }();
    return table;
}

// The character of valid UTF-8 at `at`, which moves past it.
char32_t NextCodePoint(std::string_view bytes, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i])); };
    const char32_t b = byte(at);
    if (b < 0x80) {
        at += 1;
        return b;
    }
    if (b < 0xE0) {
        at += 2;
        return (b & 0x1F) << 6 | (byte(at - 1) & 0x3F);
    }
    if (b < 0xF0) {
        at += 3;
        return (b & 0x0F) << 12 | (byte(at - 2) & 0x3F) << 6 | (byte(at - 1) & 0x3F);
    }
    at += 4;
    return (b & 0x07) << 18 | (byte(at - 3) & 0x3F) << 12 | (byte(at - 2) & 0x3F) << 6 | (byte(at - 1) & 0x3F);
}

// A key as the sort reads it: lowered UTF-16 units, counted as the text
// counts them, whichever encoding holds its bytes.
struct KeyUnits {
    LearnerTable::Encoding encoding;
    // The end of the bytes the keys lie in.
    const char* end;
    const std::array<char16_t, 256>& lowered = LoweredBytes();

    // The first eight units of `key` from `from` packed a byte each, when
    // its next eight bytes are ASCII and as many units: each lowered at
    // once, the first the highest.
    bool AsciiHead(std::string_view key, std::size_t from, std::uint64_t& head) const
    {
        if ((from > 0 && encoding == LearnerTable::Encoding::Utf8) || key.size() <= from ||
            key.data() + from + 8 > end)
            return false;
        std::uint64_t eight;
        std::memcpy(&eight, key.data() + from, sizeof eight);
        const std::size_t count = std::min<std::size_t>(key.size() - from, 8);
        if (count < 8)
            eight &= ~std::uint64_t{0} >> (64 - 8 * count);
        constexpr std::uint64_t kTops = 0x8080808080808080;
        if ((eight & kTops) != 0)
            return false;
        // A byte from 'A' to 'Z' carries into its top bit past 'A' - 1
        // but not past 'Z'; that bit, moved down, is the 0x20 of its lower
        // case.
        const std::uint64_t fromA = eight + 0x0101010101010101 * (0x80 - 'A');
        const std::uint64_t pastZ = eight + 0x0101010101010101 * (0x80 - 'Z' - 1);
        const std::uint64_t upper = fromA & ~pastZ & kTops;
        head = __builtin_bswap64(eight | (upper >> 2));
        return true;
    }

    std::size_t Length(std::string_view key) const
    {
        if (encoding == LearnerTable::Encoding::Ansi)
            return key.size();
        std::size_t units = 0;
        for (const char c : key) {
            const auto b = static_cast<unsigned char>(c);
            units += (b & 0xC0) != 0x80 ? 1 : 0;
            units += b >= 0xF0 ? 1 : 0;
        }
        return units;
    }

    // Up to `most` units of `key` from its unit `from` at `out`; returns how many.
    std::size_t Get(std::string_view key, std::size_t from, std::size_t most, char16_t* out) const
    {
        std::size_t made = 0;
        if (encoding == LearnerTable::Encoding::Ansi) {
            for (std::size_t i = from, end = std::min(key.size(), from + most); i < end; ++i)
                out[made++] = lowered[static_cast<unsigned char>(key[i])];
            return made;
        }
        std::size_t unit = 0;
        const auto put = [&](char32_t u) {
            if (unit++ >= from && made < most)
                out[made++] = Lowered(static_cast<char16_t>(u));
        };
        for (std::size_t at = 0; at < key.size() && made < most;) {
            const char32_t c = NextCodePoint(key, at);
            if (c < 0x10000) {
                put(c);
            } else {
                put(0xD800 + ((c - 0x10000) >> 10));
                put(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        return made;
    }
};

// Up to `step` (8 or 4) lowered units of `key` from `from` as one number,
// a byte or two bytes each; false when 8 were asked for and one of them
// needs two bytes.
bool PackHead(const KeyUnits& units, std::string_view key, std::size_t from, std::uint32_t step, std::uint64_t& head)
{
    // The first character takes the highest bits, so that the numbers
    // order as the characters do.
    if (step == 8 && units.AsciiHead(key, from, head))
        return true;
    char16_t got[8];
    const std::size_t count = units.Get(key, from, step, got);
    const unsigned bits = 64 / step;
    unsigned shift = 64;
    char16_t seen = 0;
    head = 0;
    for (std::size_t i = 0; i < count; ++i) {
        seen |= got[i];
        shift -= bits;
        head |= std::uint64_t{got[i]} << shift;
    }
    return step == 4 || seen < 0x100;
}

// The heads of `count` keys from their unit `from`: eight units a byte
// each when every one fits, else four; returns how many.
template <class KeyOf, class HeadOf>
std::uint32_t PackHeads(const KeyUnits& units, std::size_t count, std::size_t from, const KeyOf& key,
                        const HeadOf& head)
{
    std::size_t i = 0;
    // Keys of ASCII, the most, are packed here; the others by PackHead.
    while (i < count && (units.AsciiHead(key(i), from, head(i)) || PackHead(units, key(i), from, 8, head(i))))
        ++i;
    if (i == count)
        return 8;
    for (i = 0; i < count; ++i)
        PackHead(units, key(i), from, 4, head(i));
    return 4;
}

using Entry = LearnerTable::SortEntry;

// How far ahead of a walk over learners their spans and text are asked for.
constexpr std::ptrdiff_t kSpansAhead = 16;
constexpr std::ptrdiff_t kTextAhead = 8;

// Runs shorter than this are sorted by comparison; from the second, parted
// first by their highest differing byte.
constexpr std::ptrdiff_t kRadixFrom = 64;
constexpr std::size_t kPartFrom = 1024;

// [first, last), which is in the order of its indexes, ordered by head.
// Bytes every head shares take no pass, such as those of characters beyond
// the shortest keys. A long run is first parted by a stable count on the
// highest byte the heads do not all share, each part then ordered alike,
// so keys of few values take a pass or two; a shorter one is ordered a
// byte at a time from the lowest, each pass stable.
void RadixByHead(Entry* first, Entry* last, Entry* spare)
{
    const auto n = static_cast<std::size_t>(last - first);
    std::uint64_t any = 0;
    std::uint64_t every = ~std::uint64_t{0};
    for (const Entry* e = first; e != last; ++e) {
        any |= e->head;
        every &= e->head;
    }
    const std::uint64_t differ = any ^ every;
    if (differ == 0)
        return;
    // Where each value of the byte starts among the n entries from `entries`.
    const auto startsOf = [n](const Entry* entries, unsigned byte) {
        std::array<std::uint32_t, 257> at{};
        for (std::size_t i = 0; i < n; ++i)
            ++at[((entries[i].head >> (8 * byte)) & 0xFF) + 1];
        for (std::size_t d = 1; d < at.size(); ++d)
            at[d] += at[d - 1];
        return at;
    };
    if (n >= kPartFrom) {
        const auto byte = static_cast<unsigned>(63 - std::countl_zero(differ)) / 8;
        const std::array<std::uint32_t, 257> starts = startsOf(first, byte);
        std::array<std::uint32_t, 257> at = starts;
        for (const Entry* e = first; e != last; ++e)
            spare[at[(e->head >> (8 * byte)) & 0xFF]++] = *e;
        std::copy(spare, spare + n, first);
        const auto byHead = [](const Entry& a, const Entry& b) {
            return a.head != b.head ? a.head < b.head : a.index < b.index;
        };
        for (std::size_t d = 0; d < 256; ++d) {
            Entry* const from = first + starts[d];
            Entry* const to = first + starts[d + 1];
            if (to - from < kRadixFrom)
                std::sort(from, to, byHead);
            else
                RadixByHead(from, to, spare);
        }
        return;
    }
    Entry* from = first;
    Entry* to = spare;
    for (unsigned byte = 0; byte < 8; ++byte) {
        if (((differ >> (8 * byte)) & 0xFF) == 0)
            continue;
        std::array<std::uint32_t, 257> at = startsOf(from, byte);
        for (std::size_t i = 0; i < n; ++i)
            to[at[(from[i].head >> (8 * byte)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != first)
        std::copy(from, from + n, first);
}

} // namespace

LearnerTable::LearnerTable(std::string bytes, Encoding encoding, std::vector<Span> spans, int width,
                           std::vector<Line> lines)
    : bytes(std::move(bytes)), encoding(encoding), spans(std::move(spans)), lines(std::move(lines)),
      width(std::clamp(width, 1, kUserListMaxColumns))
{
    if (this->bytes.size() > kMaxText)
        throw std::length_error("learner text too long");
    order.resize(this->spans.size() / static_cast<std::size_t>(this->width));
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    if (this->lines.size() != order.size())
        this->lines.clear();
}

bool LearnerTable::AsRead(std::size_t row, std::size_t columns, std::string_view& line, std::size_t& fields) const
{
    if (lines.empty() || columns == 0)
        return false;
    const Line& read = lines[order[row]];
    if (read.fields == 0)
        return false;
    // The last field wanted ends at its closing quote when it has one: a
    // field written bare never follows one.
    fields = std::min<std::size_t>(read.fields, columns);
    if (fields == read.fields) {
        line = std::string_view(bytes.data() + read.at, read.length);
        return true;
    }
    const Span last = Place(row)[fields - 1];
    const bool quoted = last.at > read.at && bytes[last.at - 1] == '"';
    line = std::string_view(bytes.data() + read.at, last.at + last.length + (quoted ? 1 : 0) - read.at);
    return true;
}

void LearnerTable::Widen(std::vector<Span>& spans, int from, int to)
{
    if (to <= from)
        return;
    const auto oldWidth = static_cast<std::size_t>(from);
    const auto newWidth = static_cast<std::size_t>(to);
    const std::size_t rows = spans.size() / oldWidth;
    spans.resize(rows * newWidth);
    // From the last learner back, each moved to its wider place.
    for (std::size_t row = rows; row-- > 0;) {
        std::copy_backward(spans.begin() + static_cast<std::ptrdiff_t>(row * oldWidth),
                           spans.begin() + static_cast<std::ptrdiff_t>((row + 1) * oldWidth),
                           spans.begin() + static_cast<std::ptrdiff_t>(row * newWidth + oldWidth));
        std::fill(spans.begin() + static_cast<std::ptrdiff_t>(row * newWidth + oldWidth),
                  spans.begin() + static_cast<std::ptrdiff_t>((row + 1) * newWidth), Span{});
    }
}

LearnerTable::Fields LearnerTable::operator[](std::size_t row) const
{
    return Fields(*this, Place(row));
}

std::string_view LearnerTable::Key(std::size_t row, int column) const
{
    return (*this)[row].Bytes(static_cast<std::size_t>(column));
}

std::u16string LearnerTable::Decode(std::string_view field) const
{
    std::u16string text(field.size(), u'\0');
    text.resize(MultiByteToWide(encoding == Encoding::Ansi ? CP_ACP : CP_UTF8, field, text.data()));
    return text;
}

void LearnerTable::ToUtf8()
{
    if (encoding == Encoding::Utf8)
        return;
    // Every span, listed or not, made anew in order; a byte of the code
    // page takes at most three in UTF-8.
    std::string made;
    made.reserve(bytes.size() + bytes.size() / 2);
    std::u16string text;
    for (Span& span : spans) {
        text = Decode(std::string_view(bytes.data() + span.at, span.length));
        const std::size_t at = made.size();
        made.resize(at + kMaxBytesPerUnit * text.size());
        made.resize(at + WideToMultiByte(CP_UTF8, text, made.data() + at));
        if (made.size() > kMaxText)
            throw std::length_error("learner text too long");
        span = MakeSpan(at, made.size() - at);
    }
    bytes = std::move(made);
    encoding = Encoding::Utf8;
    lines.clear();
}

void LearnerTable::SetField(std::size_t row, int column, std::u16string_view field)
{
    if (column >= width) {
        if (field.empty())
            return;
        Widen(spans, width, kUserListMaxColumns);
        width = kUserListMaxColumns;
    }
    std::string encoded(kMaxBytesPerUnit * field.size(), '\0');
    if (encoding == Encoding::Ansi) {
        // Held in the code page only when it gives the very text back.
        encoded.resize(WideToMultiByte(CP_ACP, field, encoded.data()));
        if (Decode(encoded) != field)
            ToUtf8();
    }
    if (encoding == Encoding::Utf8) {
        encoded.resize(kMaxBytesPerUnit * field.size());
        encoded.resize(WideToMultiByte(CP_UTF8, field, encoded.data()));
    }
    Span& span = Place(row)[column];
    // The editor stores every cell it shows: one that is unchanged leaves
    // the learner's line as read.
    if (std::string_view(bytes.data() + span.at, span.length) == encoded)
        return;
    Changed(order[row]);
    if (encoded.size() <= span.length) {
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + span.at);
        span.length = static_cast<std::uint32_t>(encoded.size());
        return;
    }
    if (bytes.size() + encoded.size() > kMaxText)
        throw std::length_error("learner text too long");
    span = MakeSpan(bytes.size(), encoded.size());
    bytes += encoded;
}

void LearnerTable::AddRows(std::size_t count)
{
    const std::size_t from = spans.size() / static_cast<std::size_t>(width);
    spans.resize(spans.size() + count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < count; ++i)
        order.push_back(static_cast<std::uint32_t>(from + i));
    if (!lines.empty())
        lines.resize(Places());
}

void LearnerTable::ClearRow(std::size_t row)
{
    Changed(order[row]);
    Span* place = Place(row);
    for (int c = 0; c < width; ++c)
        place[c].length = 0;
}

void LearnerTable::ShiftLeft(int column, int last)
{
    last = std::min(last, width - 1);
    if (column > last)
        return;
    lines.clear();
    for (std::size_t row = 0; row < order.size(); ++row) {
        Span* place = Place(row);
        std::copy(place + column + 1, place + last + 1, place + column);
        place[last] = Span{};
    }
}

void LearnerTable::SortRows(int column, std::vector<std::uint32_t>& rows) const
{
    // Keys are ordered some lowered characters at a time, packed into one
    // number with the missing ones as 0 (eight of a byte each where every
    // one of a run is below U+0100, else four), going deeper only in the
    // runs of keys that share them; where every key of such a run has
    // ended, the shorter came first. Equal keys keep their order by their
    // index.
    const std::size_t n = rows.size();
    if (column < 0 || column >= width || n < 2)
        return;
    // Every entry is made before it is read, and so is every spare one.
    const auto entries = std::make_unique_for_overwrite<Entry[]>(n);
    const KeyUnits units{encoding, bytes.data() + bytes.size()};
    const std::uint32_t firstStep = FirstHeads(column, rows, entries.get());
    const auto byHead = [](const Entry& a, const Entry& b) {
        return a.head != b.head ? a.head < b.head : a.index < b.index;
    };
    const auto byLength = [](const Entry& a, const Entry& b) {
        return a.length != b.length ? a.length < b.length : a.index < b.index;
    };
    struct Run {
        std::size_t first;
        std::size_t last;
        std::uint32_t from;  // the characters from here on decide
        std::uint32_t step;  // how many the heads hold, 0 when not made yet
    };
    std::vector<Run> runs = {{0, n, 0, firstStep}};
    const auto spare = std::make_unique_for_overwrite<Entry[]>(n);
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        Entry* const first = entries.get() + run.first;
        Entry* const last = entries.get() + run.last;
        if (std::all_of(first, last, [&run](const Entry& e) { return e.length <= run.from; })) {
            if (!std::is_sorted(first, last, byLength))
                std::sort(first, last, byLength);
            continue;
        }
        std::uint32_t step = run.step;
        if (step == 0) {
            // The run's next characters of each key; the learners lie
            // scattered by now, so theirs are asked for some rows ahead.
            const auto count = static_cast<std::size_t>(last - first);
            const auto key = [&](std::size_t i) {
                if (i + kSpansAhead < count)
                    FetchSpans(rows[first[static_cast<std::ptrdiff_t>(i) + kSpansAhead].index]);
                if (i + kTextAhead < count)
                    FetchText(rows[first[static_cast<std::ptrdiff_t>(i) + kTextAhead].index]);
                return Key(rows[first[static_cast<std::ptrdiff_t>(i)].index], column);
            };
            step = PackHeads(units, count, run.from, key, [&](std::size_t i) -> std::uint64_t& {
                return first[static_cast<std::ptrdiff_t>(i)].head;
            });
        }
        if (!std::is_sorted(first, last, byHead)) {
            if (last - first < kRadixFrom)
                std::sort(first, last, byHead);
            else
                RadixByHead(first, last, spare.get());
        }
        for (Entry* at = first; at != last;) {
            Entry* const end = std::find_if(at, last, [at](const Entry& e) { return e.head != at->head; });
            if (end - at > 1)
                runs.push_back({static_cast<std::size_t>(at - entries.get()),
                                static_cast<std::size_t>(end - entries.get()), run.from + step, 0});
            at = end;
        }
    }
    // The rows in their new order, kept in the lengths no longer needed.
    for (std::size_t i = 0; i < n; ++i)
        entries[i].length = rows[entries[i].index];
    for (std::size_t i = 0; i < n; ++i)
        rows[i] = entries[i].length;
}

std::uint32_t LearnerTable::FirstHeads(int column, const std::vector<std::uint32_t>& rows, Entry* entries) const
{
    // Most sorts take most learners: their first characters are then made
    // in the order the learners lie in memory, which never waits on it,
    // and looked up by place, a small array, in the rows' order.
    const KeyUnits units{encoding, bytes.data() + bytes.size()};
    const std::size_t places = Places();
    const std::size_t n = rows.size();
    const auto key = [&](std::size_t place) { return AtPlace(place).Bytes(static_cast<std::size_t>(column)); };
    if (n < places / 4) {
        for (std::size_t i = 0; i < n; ++i)
            entries[i] = {0, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(units.Length(Key(rows[i], column)))};
        return PackHeads(
            units, n, 0, [&](std::size_t i) { return Key(rows[i], column); },
            [&](std::size_t i) -> std::uint64_t& { return entries[i].head; });
    }
    // Each place's head and length, the length found as its key is first read.
    const auto byPlace = std::make_unique_for_overwrite<Entry[]>(places);
    const auto keyAndLength = [&](std::size_t place) {
        const std::string_view text = key(place);
        byPlace[place].length = static_cast<std::uint32_t>(units.Length(text));
        return text;
    };
    const std::uint32_t step =
        PackHeads(units, places, 0, keyAndLength, [&](std::size_t place) -> std::uint64_t& { return byPlace[place].head; });
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& placed = byPlace[order[rows[i]]];
        entries[i] = {placed.head, static_cast<std::uint32_t>(i), placed.length};
    }
    return step;
}

void LearnerTable::Sort(int column)
{
    std::vector<std::uint32_t> rows(order.size());
    std::iota(rows.begin(), rows.end(), std::uint32_t{0});
    SortRows(column, rows);
    for (std::uint32_t& row : rows)
        row = order[row];
    order = std::move(rows);
}

void LearnerTable::Keep(const std::vector<std::uint32_t>& rows)
{
    std::vector<std::uint32_t> kept;
    kept.reserve(rows.size());
    for (const std::uint32_t row : rows)
        kept.push_back(order[row]);
    order = std::move(kept);
}

#include "settings/LearnerTable.h"

#include "platform/core/CString.h"

#include <algorithm>
#include <array>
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

// Up to `step` (8 or 4) lowered characters of `key` from `from` as one
// number, a byte or two bytes each; false when 8 were asked for and one of
// them needs two bytes.
bool PackHead(std::u16string_view key, std::size_t from, std::uint32_t step, std::uint64_t& head)
{
    // The first character takes the highest bits, so that the numbers
    // order as the characters do.
    const unsigned bits = 64 / step;
    unsigned shift = 64;
    char16_t seen = 0;
    head = 0;
    for (std::size_t i = from, end = std::min(key.size(), from + step); i < end; ++i) {
        const char16_t c = Lowered(key[i]);
        seen |= c;
        shift -= bits;
        head |= std::uint64_t{c} << shift;
    }
    return step == 4 || seen < 0x100;
}

// The heads of `count` keys from their character `from`: eight characters
// a byte each when every one fits, else four; returns how many.
template <class KeyOf, class HeadOf>
std::uint32_t PackHeads(std::size_t count, std::size_t from, const KeyOf& key, const HeadOf& head)
{
    std::size_t i = 0;
    while (i < count && PackHead(key(i), from, 8, head(i)))
        ++i;
    if (i == count)
        return 8;
    for (i = 0; i < count; ++i)
        PackHead(key(i), from, 4, head(i));
    return 4;
}

using Entry = LearnerTable::SortEntry;

// How far ahead of a walk over learners their spans and text are asked for.
constexpr std::ptrdiff_t kSpansAhead = 16;
constexpr std::ptrdiff_t kTextAhead = 8;

// Runs shorter than this are sorted by comparison.
constexpr std::ptrdiff_t kRadixFrom = 256;

// [first, last), which is in the order of its indexes, ordered by head a
// byte at a time from the lowest; a stable pass keeps equal heads in the
// order of their indexes. Bytes every head shares take no pass, such as
// those of characters beyond the shortest keys.
void RadixByHead(Entry* first, Entry* last, Entry* spare)
{
    const auto n = static_cast<std::size_t>(last - first);
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const Entry* e = first; e != last; ++e)
        for (unsigned byte = 0; byte < 8; ++byte)
            ++counts[byte][(e->head >> (8 * byte)) & 0xFF];
    Entry* from = first;
    Entry* to = spare;
    for (unsigned byte = 0; byte < 8; ++byte) {
        std::array<std::uint32_t, 256>& count = counts[byte];
        if (std::find(count.begin(), count.end(), n) != count.end())
            continue;
        std::uint32_t at = 0;
        for (std::uint32_t& c : count)
            at += std::exchange(c, at);
        for (std::size_t i = 0; i < n; ++i)
            to[count[(from[i].head >> (8 * byte)) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != first)
        std::copy(from, from + n, first);
}

} // namespace

LearnerTable::LearnerTable(std::u16string text, std::vector<Span> spans, int width)
    : text(std::move(text)), spans(std::move(spans)), width(std::clamp(width, 1, kUserListMaxColumns))
{
    if (this->text.size() > kMaxText)
        throw std::length_error("learner text too long");
    order.resize(this->spans.size() / static_cast<std::size_t>(this->width));
    std::iota(order.begin(), order.end(), std::uint32_t{0});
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
    return Fields(text, Place(row), width);
}

std::u16string_view LearnerTable::Key(std::size_t row, int column) const
{
    return (*this)[row][static_cast<std::size_t>(column)];
}

void LearnerTable::SetField(std::size_t row, int column, std::u16string_view field)
{
    if (column >= width) {
        if (field.empty())
            return;
        Widen(spans, width, kUserListMaxColumns);
        width = kUserListMaxColumns;
    }
    Span& span = Place(row)[column];
    if (field.size() <= span.length) {
        std::copy(field.begin(), field.end(), text.begin() + span.at);
        span.length = static_cast<std::uint32_t>(field.size());
        return;
    }
    if (text.size() + field.size() > kMaxText)
        throw std::length_error("learner text too long");
    span.at = static_cast<std::uint32_t>(text.size());
    span.length = static_cast<std::uint32_t>(field.size());
    text += field;
}

void LearnerTable::AddRows(std::size_t count)
{
    const std::size_t from = spans.size() / static_cast<std::size_t>(width);
    spans.resize(spans.size() + count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < count; ++i)
        order.push_back(static_cast<std::uint32_t>(from + i));
}

void LearnerTable::ClearRow(std::size_t row)
{
    Span* place = Place(row);
    for (int c = 0; c < width; ++c)
        place[c].length = 0;
}

void LearnerTable::ShiftLeft(int column, int last)
{
    last = std::min(last, width - 1);
    if (column > last)
        return;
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
    std::vector<Entry> entries(n);
    const std::uint32_t firstStep = FirstHeads(column, rows, entries);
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
        const auto first = entries.begin() + static_cast<std::ptrdiff_t>(run.first);
        const auto last = entries.begin() + static_cast<std::ptrdiff_t>(run.last);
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
            step = PackHeads(count, run.from, key, [&](std::size_t i) -> std::uint64_t& {
                return first[static_cast<std::ptrdiff_t>(i)].head;
            });
        }
        if (!std::is_sorted(first, last, byHead)) {
            if (last - first < kRadixFrom)
                std::sort(first, last, byHead);
            else
                RadixByHead(entries.data() + run.first, entries.data() + run.last, spare.get());
        }
        for (auto at = first; at != last;) {
            const auto end = std::find_if(at, last, [at](const Entry& e) { return e.head != at->head; });
            if (end - at > 1)
                runs.push_back({static_cast<std::size_t>(at - entries.begin()),
                                static_cast<std::size_t>(end - entries.begin()), run.from + step, 0});
            at = end;
        }
    }
    // The rows in their new order, kept in the lengths no longer needed.
    for (Entry& entry : entries)
        entry.length = rows[entry.index];
    for (std::size_t i = 0; i < n; ++i)
        rows[i] = entries[i].length;
}

std::uint32_t LearnerTable::FirstHeads(int column, const std::vector<std::uint32_t>& rows, std::vector<Entry>& entries) const
{
    // Most sorts take most learners: their first characters are then made
    // in the order the learners lie in memory, which never waits on it,
    // and looked up by place, a small array, in the rows' order.
    const std::size_t places = Places();
    const std::size_t n = rows.size();
    const auto key = [&](std::size_t place) { return AtPlace(place)[static_cast<std::size_t>(column)]; };
    if (n < places / 4) {
        for (std::size_t i = 0; i < n; ++i)
            entries[i] = {0, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(Key(rows[i], column).size())};
        return PackHeads(
            n, 0, [&](std::size_t i) { return Key(rows[i], column); },
            [&](std::size_t i) -> std::uint64_t& { return entries[i].head; });
    }
    std::vector<std::uint64_t> heads(places);
    const std::uint32_t step =
        PackHeads(places, 0, key, [&](std::size_t place) -> std::uint64_t& { return heads[place]; });
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t place = order[rows[i]];
        entries[i] = {heads[place], static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(key(place).size())};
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

#pragma once
// The learners of the student user list held as one block of text: each
// learner is a span of that text per column, and the learners' order is a
// list of places, so reading, sorting and writing a list of thousands of
// learners makes no string per field and moves no field when it sorts.
// A learner holds as many spans as the widest learner needs; the columns
// beyond are empty. A field written anew takes its old place when it fits,
// else the end of the text; every span owns its characters alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kUserListMaxColumns = 25;

class LearnerTable {
public:
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };

    // One learner's fields, valid until the table changes.
    class Fields {
    public:
        Fields(const std::u16string& text, const Span* spans, int width) : text(text), spans(spans), width(width) {}
        static constexpr std::size_t size() { return kUserListMaxColumns; }
        std::u16string_view operator[](std::size_t column) const
        {
            if (column >= static_cast<std::size_t>(width))
                return {};
            return std::u16string_view(text.data() + spans[column].at, spans[column].length);
        }

    private:
        const std::u16string& text;
        const Span* spans;
        int width;
    };

    // The longest text the spans can address.
    static constexpr std::size_t kMaxText = UINT32_MAX;

    LearnerTable() = default;
    // A table over `text`: `spans` holds `width` (1 to 25) disjoint spans
    // of it per learner, the learners in their order.
    LearnerTable(std::u16string text, std::vector<Span> spans, int width);
    // `spans`, `from` (at least 1) per learner, made `to` per learner, the
    // new ones empty.
    static void Widen(std::vector<Span>& spans, int from, int to);

    std::size_t size() const { return order.size(); }
    Fields operator[](std::size_t row) const;
    // Where the learners lie: `Places()` of them, some perhaps no longer
    // listed; `PlaceOf` the place of a listed one. A walk by place reads
    // the fields in the order they were read from the file.
    std::size_t Places() const { return spans.size() / static_cast<std::size_t>(width); }
    std::uint32_t PlaceOf(std::size_t row) const { return order[row]; }
    Fields AtPlace(std::size_t place) const
    {
        return Fields(text, spans.data() + place * static_cast<std::size_t>(width), width);
    }
    // The characters of every field together, or more.
    std::size_t TextSize() const { return text.size(); }

    // Hints for a walk over learners in an order of its own, where every
    // learner is a wait on memory: the spans of a learner some places on
    // are asked for first, its text once those spans have come.
    void FetchSpans(std::size_t row) const { __builtin_prefetch(Place(row)); }
    void FetchText(std::size_t row) const
    {
        // A learner read from the file has its fields side by side; one
        // edited since may have some far off, which this leaves to wait.
        const Span* place = Place(row);
        __builtin_prefetch(text.data() + place[0].at);
        __builtin_prefetch(text.data() + place[width - 1].at);
    }

    // `field` is copied, and must not be a view of this table's own text.
    void SetField(std::size_t row, int column, std::u16string_view field);
    // Empty learners appended.
    void AddRows(std::size_t count);
    void ClearRow(std::size_t row);
    // Every learner's fields from `column` on move one column left up to
    // `last`, whose field empties.
    void ShiftLeft(int column, int last);

    // `rows` ordered by the column, ignoring letter case; equal values keep
    // their order.
    void SortRows(int column, std::vector<std::uint32_t>& rows) const;
    // A key's place in a sort: its next characters as one number, its
    // place before the sort and its length.
    struct SortEntry {
        std::uint64_t head;
        std::uint32_t index;
        std::uint32_t length;
    };

    // All learners so ordered.
    void Sort(int column);
    // Only the learners `rows` names, in that order.
    void Keep(const std::vector<std::uint32_t>& rows);

private:
    Span* Place(std::size_t row) { return spans.data() + std::size_t{order[row]} * static_cast<std::size_t>(width); }
    const Span* Place(std::size_t row) const
    {
        return spans.data() + std::size_t{order[row]} * static_cast<std::size_t>(width);
    }
    std::u16string_view Key(std::size_t row, int column) const;
    // Each of `rows` as an entry of its key's first characters; returns how
    // many the heads hold.
    std::uint32_t FirstHeads(int column, const std::vector<std::uint32_t>& rows, std::vector<SortEntry>& entries) const;

    std::u16string text;
    std::vector<Span> spans;
    std::vector<std::uint32_t> order;
    int width = kUserListMaxColumns;
};

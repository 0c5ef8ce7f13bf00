#pragma once
// The learners of the student user list held as the file's own bytes, in
// the ANSI code page or in UTF-8: each learner is a span of those bytes per
// column, and the learners' order is a list of places, so reading, sorting
// and writing a list of thousands of learners makes no string per field,
// decodes no field it does not show or compare, and moves no field when it
// sorts. A learner holds as many spans as the widest learner needs; the
// columns beyond are empty. A field written anew takes its old place when
// it fits, else the end of the bytes; every span owns its bytes alone. A
// field the code page cannot hold turns the whole table into UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int kUserListMaxColumns = 25;

class LearnerTable {
public:
    enum class Encoding { Ansi, Utf8 };

    struct Span {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    // A learner's line as the file held it, when writing its fields gives
    // those very bytes back: where it starts, its length without the line
    // end and how many fields it holds, none once one of them changed.
    struct Line {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
        std::uint32_t fields = 0;
    };

    // One learner's fields, valid until the table changes.
    class Fields {
    public:
        Fields(const LearnerTable& table, const Span* spans) : table(table), spans(spans) {}
        static constexpr std::size_t size() { return kUserListMaxColumns; }
        // A field's text.
        std::u16string operator[](std::size_t column) const { return table.Decode(Bytes(column)); }
        // Its bytes in the table's encoding.
        std::string_view Bytes(std::size_t column) const
        {
            if (column >= static_cast<std::size_t>(table.width))
                return {};
            return std::string_view(table.bytes.data() + spans[column].at, spans[column].length);
        }

    private:
        const LearnerTable& table;
        const Span* spans;
    };

    // The most bytes the spans can address.
    static constexpr std::size_t kMaxText = UINT32_MAX;

    LearnerTable() = default;
    // A table over `bytes`, valid in `encoding`: `spans` holds `width` (1
    // to 25) disjoint spans of them per learner, the learners in their
    // order; `lines` is empty or holds each learner's line.
    LearnerTable(std::string bytes, Encoding encoding, std::vector<Span> spans, int width,
                 std::vector<Line> lines = {});
    // `spans`, `from` (at least 1) per learner, made `to` per learner, the
    // new ones empty.
    static void Widen(std::vector<Span>& spans, int from, int to);

    std::size_t size() const { return order.size(); }
    Fields operator[](std::size_t row) const;
    // Where the learners lie: `Places()` of them, some perhaps no longer
    // listed. A walk by place reads the fields in the order they were read
    // from the file.
    std::size_t Places() const { return spans.size() / static_cast<std::size_t>(width); }
    Fields AtPlace(std::size_t place) const
    {
        return Fields(*this, spans.data() + place * static_cast<std::size_t>(width));
    }
    // The bytes of the first `columns` fields of a listed learner's line,
    // with the commas between them, when they stand as the file held them;
    // `fields` is how many of them the line held.
    bool AsRead(std::size_t row, std::size_t columns, std::string_view& line, std::size_t& fields) const;
    Encoding GetEncoding() const { return encoding; }
    // Bytes of the table's encoding as text.
    std::u16string Decode(std::string_view field) const;

    // Hints for a walk over learners in an order of its own, where every
    // learner is a wait on memory: the spans of a learner some places on
    // are asked for first, its text once those spans have come.
    void FetchSpans(std::size_t row) const { __builtin_prefetch(Place(row)); }
    void FetchText(std::size_t row) const
    {
        // A learner read from the file has its fields side by side; one
        // edited since may have some far off, which this leaves to wait.
        const Span* place = Place(row);
        __builtin_prefetch(bytes.data() + place[0].at);
        __builtin_prefetch(bytes.data() + place[width - 1].at);
    }
    // The same for a walk that writes the learners: their lines as read
    // first, else their spans; then the bytes those name.
    void FetchLine(std::size_t row) const
    {
        if (lines.empty())
            FetchSpans(row);
        else
            __builtin_prefetch(lines.data() + order[row]);
    }
    void FetchLineText(std::size_t row) const
    {
        if (lines.empty() || lines[order[row]].fields == 0) {
            FetchText(row);
            return;
        }
        const Line& line = lines[order[row]];
        __builtin_prefetch(bytes.data() + line.at);
        __builtin_prefetch(bytes.data() + line.at + line.length);
    }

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
    std::string_view Key(std::size_t row, int column) const;
    // Every field in UTF-8.
    void ToUtf8();
    // The learner at `place` no longer as read.
    void Changed(std::size_t place)
    {
        if (!lines.empty())
            lines[place].fields = 0;
    }
    // Each of `rows` as an entry of its key's first characters; returns how
    // many the heads hold.
    std::uint32_t FirstHeads(int column, const std::vector<std::uint32_t>& rows, SortEntry* entries) const;

    std::string bytes;
    Encoding encoding = Encoding::Ansi;
    std::vector<Span> spans;
    std::vector<Line> lines;
    std::vector<std::uint32_t> order;
    int width = kUserListMaxColumns;
};

// A span of the table's bytes from the offsets the readers count in.
inline LearnerTable::Span MakeSpan(std::size_t at, std::size_t length)
{
    return {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length)};
}

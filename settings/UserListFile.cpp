#include "settings/UserListFile.h"

#include "document/CTovrin1Doc.h"
#include "document/UserListName.h"
#include "model/elements/cLastGen.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The string of the first fixed column's name; the other four follow it.
constexpr UINT kFixedNames = 24369;

bool Edge(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'"';
}

using Span = LearnerTable::Span;

Span MakeSpan(std::size_t at, std::size_t length)
{
    return {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length)};
}

// The characters [at, end) of `text` without their leading and trailing
// blanks, tabs and double quotes.
Span TrimEdges(const std::u16string& text, std::size_t at, std::size_t end)
{
    while (at < end && Edge(text[at]))
        ++at;
    while (end > at && Edge(text[end - 1]))
        --end;
    return MakeSpan(at, end - at);
}

// The first unit of [at, to) that is one of `marks`, else `to`. Four
// characters are looked at at once: a character equal to a mark leaves its
// top bit in (c - 1) & ~c, which no other character does before the first
// match.
template <char16_t... marks>
std::size_t NextMark(const char16_t* text, std::size_t at, std::size_t to)
{
    static_assert(std::endian::native == std::endian::little, "the first character is the lowest");
    constexpr std::uint64_t kOnes = 0x0001000100010001;
    constexpr std::uint64_t kTops = 0x8000800080008000;
    const auto hit = [](std::uint64_t four, char16_t mark) {
        const std::uint64_t x = four ^ (kOnes * mark);
        return (x - kOnes) & ~x;
    };
    for (; at + 4 <= to; at += 4) {
        std::uint64_t four;
        std::memcpy(&four, text + at, sizeof four);
        const std::uint64_t hits = (hit(four, marks) | ...) & kTops;
        if (hits != 0)
            return at + static_cast<std::size_t>(std::countr_zero(hits)) / 16;
    }
    while (at < to && ((text[at] != marks) && ...))
        ++at;
    return at;
}

// The fields of the line [from, to) of `text` appended to `fields`, at most
// 25. A field written whole has its doubled quotes made single where it
// stands, so `text` changes but no field's characters leave its line.
void SplitLine(std::u16string& text, std::size_t from, std::size_t to, std::vector<Span>& fields, bool& truncated)
{
    const std::size_t first = fields.size();
    const auto keep = [&](Span field) {
        if (fields.size() - first < kUserListMaxColumns)
            fields.push_back(field);
        else
            truncated = true;
    };
    std::size_t at = from;
    while (at <= to) {
        // A field written whole: quoted, inner quotes doubled, a comma or
        // the end right after its closing quote.
        if (at < to && text[at] == u'"') {
            std::size_t i = at + 1;
            bool doubled = false;
            bool closed = false;
            while (i < to) {
                if (text[i] == u'"') {
                    if (i + 1 < to && text[i + 1] == u'"') {
                        doubled = true;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++i;
            }
            if (closed && (i + 1 == to || text[i + 1] == u',')) {
                std::size_t out = at + 1;
                if (doubled) {
                    for (std::size_t j = at + 1; j < i; ++j, ++out) {
                        text[out] = text[j];
                        if (text[j] == u'"')
                            ++j;
                    }
                } else {
                    out = i;
                }
                keep(MakeSpan(at + 1, out - at - 1));
                at = i + 2;
                continue;
            }
        }
        // Otherwise a quote only switches the quoted state; a comma outside
        // quotes ends the field, and so does the end of the line.
        bool quoted = false;
        std::size_t i = at;
        while ((i = NextMark<u',', u'"'>(text.data(), i, to)) < to && (quoted || text[i] != u',')) {
            if (text[i] == u'"')
                quoted = !quoted;
            ++i;
        }
        keep(TrimEdges(text, at, i));
        at = i + 1;
    }
}

// The most a field can take written: quoted, every character doubled.
std::size_t MostWritten(std::u16string_view field)
{
    return 2 * field.size() + 2;
}

// One field as the file writes it, at `out`; returns the end. Into bytes,
// each character is written as the byte of its own number.
template <class Char>
Char* PutField(Char* out, std::u16string_view field)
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
            out[i] = static_cast<Char>(field[i]);
            marks |= field[i] == u',' || field[i] == u'"';
        }
        if (!marks)
            return out + field.size();
        if (std::count(field.begin(), field.end(), u',') == 0 &&
            std::count(field.begin(), field.end(), u'"') % 2 == 0)
            return out + field.size();
    }
    *out++ = '"';
    for (const char16_t c : field) {
        *out++ = static_cast<Char>(c);
        if (c == u'"')
            *out++ = '"';
    }
    *out++ = '"';
    return out;
}

// Where the whole UTF-8 characters of bytes [from, size) end: a character
// the end cuts short waits for the next block.
std::size_t WholeUtf8(const char* bytes, std::size_t from, std::size_t size)
{
    for (std::size_t back = 1; back <= 3 && back <= size - from; ++back) {
        const auto b = static_cast<unsigned char>(bytes[size - back]);
        if (b < 0x80)
            return size;
        if (b >= 0xC0) {
            const std::size_t needs = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            return back < needs ? size - back : size;
        }
    }
    return size;
}

// The file's text, decoded a block at a time so that its bytes are never
// held whole: its mark says UTF-16 or UTF-8, else the ANSI code page;
// carriage returns and NULs are dropped as the line reader drops them. A
// read error ends the text as the end of the file would.
std::u16string ReadText(FILE* file)
{
    enum class Kind { Ansi, Utf8, Utf16 };
    constexpr std::size_t kBlock = 64 * 1024;
    std::u16string text;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0)
            text.reserve(static_cast<std::size_t>(size) + 1);
        std::rewind(file);
    }
    std::u16string wide;
    const auto decode = [&text, &wide](Kind kind, std::string_view bytes) {
        const std::size_t at = text.size();
        if (kind == Kind::Utf16) {
            text.resize(at + bytes.size() / 2);
            for (std::size_t i = 0; at + i < text.size(); ++i)
                text[at + i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
            return;
        }
        // Through a buffer of its own: the text grows by what it gets, never
        // filled first with what is written over at once.
        wide.resize(bytes.size() + 1);
        text.append(wide.data(), MultiByteToWide(kind == Kind::Utf8 ? CP_UTF8 : CP_ACP, bytes, wide.data()));
    };
    char block[kBlock];
    Kind kind = Kind::Ansi;
    // Whether a carriage return or a NUL may have come in.
    bool dropped = false;
    bool first = true;
    // The bytes of a character the block before cut short, moved to the block's start.
    std::size_t kept = 0;
    for (std::size_t got; (got = std::fread(block + kept, 1, kBlock - kept, file)) > 0;) {
        const std::size_t size = kept + got;
        std::size_t from = 0;
        if (first) {
            const std::string_view start(block, size);
            if (start.starts_with("\xFF\xFE")) {
                kind = Kind::Utf16;
                from = 2;
            } else if (start.starts_with("\xEF\xBB\xBF")) {
                kind = Kind::Utf8;
                from = 3;
            }
            first = false;
        }
        const std::size_t whole = kind == Kind::Utf16 ? size - (size - from) % 2
                                  : kind == Kind::Utf8 ? WholeUtf8(block, from, size)
                                                       : size;
        const std::string_view bytes(block + from, whole - from);
        dropped = dropped || kind == Kind::Utf16 || std::memchr(bytes.data(), '\r', bytes.size()) ||
                  std::memchr(bytes.data(), 0, bytes.size());
        decode(kind, bytes);
        kept = size - whole;
        std::memmove(block, block + whole, kept);
    }
    // A character the end of the file cuts short is decoded as it stands;
    // an odd last byte of UTF-16 is no character.
    if (kind == Kind::Utf8)
        decode(kind, std::string_view(block, kept));
    if (dropped)
        std::erase_if(text, [](char16_t c) { return c == u'\r' || c == 0; });
    return text;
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
// character the code page lacks turns up. Every learner's line is made in
// the order the learners lie in memory, which never waits on it, and the
// lines are then written in the table's order, each a few bytes in one
// place, asked for some rows ahead.
Written WriteLines(FILE* file, UINT codePage, std::u16string_view head, const LearnerTable& learners,
                   std::size_t columns)
{
    const std::size_t places = learners.Places();
    std::vector<bool> listed(places);
    for (std::size_t row = 0; row < learners.size(); ++row)
        listed[learners.PlaceOf(row)] = true;
    // The lines, [0, used) of `lines`, which grows as they need.
    std::string lines;
    std::size_t used = 0;
    const auto room = [&](std::size_t most) {
        if (used + most > lines.size())
            lines.resize(std::max(2 * lines.size(), used + most));
        return lines.data() + used;
    };
    room(std::max(learners.TextSize() + places * (columns + 1), kMaxBytesPerUnit * head.size()));
    const char* const headEnd = InCodePage(codePage, head, lines.data());
    if (!headEnd)
        return Written::DoesNotFit;
    used = static_cast<std::size_t>(headEnd - lines.data());
    const std::size_t headSize = used;
    std::vector<std::size_t> lineAt(places + 1, used);
    std::u16string line;
    for (std::size_t place = 0; place < places; ++place) {
        lineAt[place] = used;
        if (!listed[place])
            continue;
        const LearnerTable::Fields fields = learners.AtPlace(place);
        std::size_t most = columns + 1;
        bool ownBytes = true;
        for (std::size_t i = 0; i < columns; ++i) {
            most += MostWritten(fields[i]);
            ownBytes = ownBytes && AsOwnBytes(codePage, fields[i]);
        }
        if (ownBytes) {
            char* const start = room(most);
            char* out = start;
            for (std::size_t i = 0; i < columns; ++i) {
                if (i > 0)
                    *out++ = ',';
                out = PutField(out, fields[i]);
            }
            *out++ = '\n';
            used += static_cast<std::size_t>(out - start);
            continue;
        }
        if (line.size() < most)
            line.resize(most);
        char16_t* out = line.data();
        for (std::size_t i = 0; i < columns; ++i) {
            if (i > 0)
                *out++ = u',';
            out = PutField(out, fields[i]);
        }
        *out++ = u'\n';
        const auto units = static_cast<std::size_t>(out - line.data());
        char* const start = room(kMaxBytesPerUnit * units);
        const char* const end = InCodePage(codePage, std::u16string_view(line.data(), units), start);
        if (!end)
            return Written::DoesNotFit;
        used += static_cast<std::size_t>(end - start);
    }
    lineAt[places] = used;

    constexpr std::size_t kPart = 64 * 1024;
    constexpr std::size_t kAhead = 8;
    const auto part = std::make_unique_for_overwrite<char[]>(kPart);
    std::size_t filled = 0;
    const auto put = [&](std::string_view bytes) {
        if (filled + bytes.size() > kPart) {
            if (std::fwrite(part.get(), 1, filled, file) != filled)
                return false;
            filled = 0;
            if (bytes.size() > kPart)
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        }
        std::memcpy(part.get() + filled, bytes.data(), bytes.size());
        filled += bytes.size();
        return true;
    };
    const auto lineOf = [&](std::size_t row) {
        const std::uint32_t place = learners.PlaceOf(row);
        return std::string_view(lines.data() + lineAt[place], lineAt[place + 1] - lineAt[place]);
    };
    if (!put(std::string_view(lines.data(), headSize)))
        return Written::Failed;
    for (std::size_t row = 0; row < learners.size(); ++row) {
        if (row + kAhead < learners.size())
            __builtin_prefetch(lineOf(row + kAhead).data());
        if (!put(lineOf(row)))
            return Written::Failed;
    }
    return std::fwrite(part.get(), 1, filled, file) == filled ? Written::Whole : Written::Failed;
}

} // namespace

int UserList::AddedColumns() const
{
    return std::max(0, static_cast<int>(names.size()) - kUserListFixedColumns);
}

UserListRow SplitUserListLine(const CString& line, bool& truncated)
{
    std::u16string text = line.str();
    std::vector<Span> spans;
    SplitLine(text, 0, text.size(), spans, truncated);
    UserListRow fields;
    for (const Span& span : spans)
        fields.emplace_back(std::u16string_view(text).substr(span.at, span.length));
    return fields;
}

CString UserListField(const CString& field)
{
    std::u16string text(MostWritten(field.str()), u'\0');
    text.resize(static_cast<std::size_t>(PutField(text.data(), field.str()) - text.data()));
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
    std::u16string text = ReadText(file);
    std::fclose(file);
    if (text.size() > LearnerTable::kMaxText) {
        text.resize(LearnerTable::kMaxText);
        list.truncated = true;
    }
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
    std::vector<Span> spans;
    int width = 1;
    bool header = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = NextMark<u'\n'>(text.data(), at, text.size());
        const std::size_t to = at + std::min<std::size_t>(end - at, kMaxLineUnits);
        const std::size_t first = spans.size();
        SplitLine(text, at, to, spans, list.truncated);
        at = end + 1;
        if (header) {
            for (std::size_t i = first; i < spans.size(); ++i)
                list.names.emplace_back(std::u16string_view(text).substr(spans[i].at, spans[i].length));
            width = std::max(width, static_cast<int>(spans.size()));
            spans.clear();
            spans.reserve(lines * static_cast<std::size_t>(width));
            header = false;
            continue;
        }
        const auto fields = static_cast<int>(spans.size() - first);
        if (std::all_of(spans.begin() + static_cast<std::ptrdiff_t>(first), spans.end(),
                        [](const Span& field) { return field.length == 0; })) {
            spans.resize(first);
        } else if (fields > width) {
            // A learner wider than those before: they make room first.
            const std::vector<Span> wide(spans.begin() + static_cast<std::ptrdiff_t>(first), spans.end());
            spans.resize(first);
            LearnerTable::Widen(spans, width, fields);
            width = fields;
            spans.insert(spans.end(), wide.begin(), wide.end());
        } else {
            spans.resize(first + static_cast<std::size_t>(width));
        }
    }
    list.learners = LearnerTable(std::move(text), std::move(spans), width);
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
    FILE* file = OpenFile(path, "wb");
    if (!file)
        return false;
    Written written = WriteLines(file, CP_ACP, head, learners, columns);
    if (written == Written::DoesNotFit) {
        std::fclose(file);
        file = OpenFile(path, "wb");
        if (!file)
            return false;
        written = std::fwrite("\xEF\xBB\xBF", 1, 3, file) == 3 ? WriteLines(file, CP_UTF8, head, learners, columns)
                                                                  : Written::Failed;
    }
    return std::fclose(file) == 0 && written == Written::Whole;
}

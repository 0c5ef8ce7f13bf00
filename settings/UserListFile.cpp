#include "settings/UserListFile.h"

#include "document/CTovrin1Doc.h"
#include "document/UserListName.h"
#include "model/elements/cLastGen.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

namespace {

// The string of the first fixed column's name; the other four follow it.
constexpr UINT kFixedNames = 24369;

bool Edge(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'"';
}

// Every leading and trailing blank, tab and double quote removed.
std::u16string_view TrimEdges(std::u16string_view field)
{
    std::size_t first = 0;
    std::size_t last = field.size();
    while (first < last && Edge(field[first]))
        ++first;
    while (last > first && Edge(field[last - 1]))
        --last;
    return field.substr(first, last - first);
}

bool AllEmpty(const UserListRow& row)
{
    return std::all_of(row.begin(), row.end(), [](const CString& f) { return f.IsEmpty(); });
}

// The fields of one line appended to `fields`, at most 25.
void SplitLine(std::u16string_view line, UserListRow& fields, bool& truncated)
{
    const std::size_t length = line.size();
    const auto keep = [&](CString field) {
        if (static_cast<int>(fields.size()) < kUserListMaxColumns)
            fields.push_back(std::move(field));
        else
            truncated = true;
    };
    std::size_t at = 0;
    while (at <= length) {
        // A field written whole: quoted, inner quotes doubled, a comma or
        // the end right after its closing quote.
        if (at < length && line[at] == u'"') {
            std::size_t i = at + 1;
            bool doubled = false;
            bool closed = false;
            while (i < length) {
                if (line[i] == u'"') {
                    if (i + 1 < length && line[i + 1] == u'"') {
                        doubled = true;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++i;
            }
            if (closed && (i + 1 == length || line[i + 1] == u',')) {
                std::u16string whole(line.substr(at + 1, i - at - 1));
                if (doubled) {
                    std::size_t out = 0;
                    for (std::size_t j = 0; j < whole.size(); ++j, ++out) {
                        whole[out] = whole[j];
                        if (whole[j] == u'"')
                            ++j;
                    }
                    whole.resize(out);
                }
                keep(CString(std::move(whole)));
                at = i + 2;
                continue;
            }
        }
        // Otherwise a quote only switches the quoted state; a comma outside
        // quotes ends the field, and so does the end of the line.
        bool quoted = false;
        std::size_t i = at;
        while (i < length && (quoted || line[i] != u',')) {
            if (line[i] == u'"')
                quoted = !quoted;
            ++i;
        }
        keep(CString(TrimEdges(line.substr(at, i - at))));
        at = i + 1;
    }
}

bool NeedsQuotes(std::u16string_view field)
{
    if (field.empty())
        return false;
    if (Edge(field.front()) || Edge(field.back()))
        return true;
    bool comma = false;
    int quotes = 0;
    for (const char16_t c : field) {
        comma = comma || c == u',';
        quotes += c == u'"' ? 1 : 0;
    }
    // An odd quote would run the quoted state on over the commas after it.
    return comma || quotes % 2 != 0;
}

void AppendField(std::u16string& text, std::u16string_view field)
{
    if (!NeedsQuotes(field)) {
        text += field;
        return;
    }
    text += u'"';
    for (const char16_t c : field) {
        text += c;
        if (c == u'"')
            text += u'"';
    }
    text += u'"';
}

// The whole file as text: its mark says UTF-16 or UTF-8, else the ANSI code
// page; carriage returns and NULs are dropped as the line reader drops them.
std::u16string Decode(const std::string& bytes)
{
    std::u16string text;
    const auto starts = [&bytes](std::string_view mark) { return bytes.compare(0, mark.size(), mark) == 0; };
    if (starts("\xFF\xFE")) {
        text.resize((bytes.size() - 2) / 2);
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                            static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
    } else {
        const bool utf8 = starts("\xEF\xBB\xBF");
        const std::string_view body = std::string_view(bytes).substr(utf8 ? 3 : 0);
        text.resize(body.size() + 1);
        text.resize(MultiByteToWide(utf8 ? CP_UTF8 : CP_ACP, body, text.data()));
    }
    std::erase_if(text, [](char16_t c) { return c == u'\r' || c == 0; });
    return text;
}

// A read error ends the bytes as the end of the file would.
void ReadAll(FILE* file, std::string& bytes)
{
    char block[64 * 1024];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.append(block, got);
}

} // namespace

int UserList::AddedColumns() const
{
    return std::max(0, static_cast<int>(names.size()) - kUserListFixedColumns);
}

UserListRow SplitUserListLine(const CString& line, bool& truncated)
{
    UserListRow fields;
    SplitLine(line.str(), fields, truncated);
    return fields;
}

CString UserListField(const CString& field)
{
    std::u16string text;
    AppendField(text, field.str());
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
    std::string bytes;
    ReadAll(file, bytes);
    std::fclose(file);
    const std::u16string text = Decode(bytes);
    const std::u16string_view all(text);
    bool header = true;
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find(u'\n', at);
        if (end == std::u16string_view::npos)
            end = all.size();
        const std::u16string_view line = all.substr(at, std::min<std::size_t>(end - at, kMaxLineUnits));
        at = end + 1;
        UserListRow fields;
        fields.reserve(kUserListMaxColumns);
        SplitLine(line, fields, list.truncated);
        if (header) {
            list.names = std::move(fields);
            header = false;
            continue;
        }
        if (AllEmpty(fields))
            continue;
        fields.resize(kUserListMaxColumns);
        list.learners.push_back(std::move(fields));
    }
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

void SortLearners(std::vector<UserListRow>& learners, int column)
{
    const auto n = static_cast<std::size_t>(column);
    // Every key lowered into one buffer: no string per learner.
    std::u16string buffer;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    spans.reserve(learners.size());
    for (const UserListRow& row : learners) {
        const std::u16string_view key = n < row.size() ? std::u16string_view(row[n].str()) : std::u16string_view();
        spans.emplace_back(buffer.size(), key.size());
        buffer += key;
    }
    CString lowered(std::move(buffer));
    lowered.MakeLower();
    const std::u16string_view all(lowered.str());
    const auto key = [&](std::size_t i) { return all.substr(spans[i].first, spans[i].second); };
    std::vector<std::size_t> order(learners.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<UserListRow> sorted;
    sorted.reserve(learners.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(learners[i]));
    learners = std::move(sorted);
}

bool WriteUserList(const CString& path, const std::vector<CString>& added, std::vector<UserListRow> learners)
{
    SortLearners(learners, 3);
    const std::size_t columns = kUserListFixedColumns + added.size();
    std::u16string text;
    std::size_t estimate = 64;
    for (const UserListRow& row : learners)
        for (std::size_t i = 0; i < columns && i < row.size(); ++i)
            estimate += static_cast<std::size_t>(row[i].GetLength()) + 1;
    text.reserve(estimate + estimate / 8);
    for (int i = 0; i < kUserListFixedColumns; ++i) {
        if (i > 0)
            text += u", ";
        text += LoadResString(kFixedNames + static_cast<UINT>(i)).str();
    }
    for (const CString& name : added)
        text += u", " + name.str();
    text += u'\n';
    for (const UserListRow& row : learners) {
        for (std::size_t i = 0; i < columns; ++i) {
            if (i > 0)
                text += u',';
            if (i < row.size())
                AppendField(text, row[i].str());
        }
        text += u'\n';
    }
    std::string bytes = WideToMultiByte(CP_ACP, text);
    // Every character fits the code page when no '?' stands for another one.
    bool fits = bytes.size() == text.size();
    for (std::size_t i = 0; fits && i < bytes.size(); ++i)
        fits = bytes[i] != '?' || text[i] == u'?';
    if (!fits)
        bytes = "\xEF\xBB\xBF" + WideToMultiByte(CP_UTF8, text);
    FILE* file = OpenFile(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

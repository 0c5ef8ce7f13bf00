#include "settings/UserListFile.h"

#include "document/CTovrin1Doc.h"
#include "document/UserListName.h"
#include "model/elements/cLastGen.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <numeric>

namespace {

// The string of the first fixed column's name; the other four follow it.
constexpr UINT kFixedNames = 24369;

bool Edge(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'"';
}

// Every leading and trailing blank, tab and double quote removed.
CString TrimEdges(const CString& field)
{
    int first = 0;
    int last = field.GetLength();
    while (first < last && Edge(field[first]))
        ++first;
    while (last > first && Edge(field[last - 1]))
        --last;
    return field.Mid(first, last - first);
}

bool AllEmpty(const UserListRow& row)
{
    return std::all_of(row.begin(), row.end(), [](const CString& f) { return f.IsEmpty(); });
}

CString Lower(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    return lower;
}

} // namespace

int UserList::AddedColumns() const
{
    return std::max(0, static_cast<int>(names.size()) - kUserListFixedColumns);
}

UserListRow SplitUserListLine(const CString& line, bool& truncated)
{
    UserListRow fields;
    const int length = line.GetLength();
    int at = 0;
    const auto keep = [&](const CString& field) {
        if (static_cast<int>(fields.size()) < kUserListMaxColumns)
            fields.push_back(field);
        else
            truncated = true;
    };
    while (at <= length) {
        // A field written whole: quoted, inner quotes doubled, a comma or
        // the end right after its closing quote.
        if (at < length && line[at] == u'"') {
            CString whole;
            int i = at + 1;
            bool closed = false;
            while (i < length) {
                if (line[i] == u'"') {
                    if (i + 1 < length && line[i + 1] == u'"') {
                        whole += u'"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                whole += line[i++];
            }
            if (closed && (i == length || line[i] == u',')) {
                keep(whole);
                at = i + 1;
                continue;
            }
        }
        // Otherwise a quote only switches the quoted state; a comma outside
        // quotes ends the field, and so does the end of the line.
        bool quoted = false;
        int i = at;
        while (i < length && (quoted || line[i] != u',')) {
            if (line[i] == u'"')
                quoted = !quoted;
            ++i;
        }
        keep(TrimEdges(line.Mid(at, i - at)));
        at = i + 1;
    }
    return fields;
}

CString UserListField(const CString& field)
{
    int quotes = 0;
    for (int i = 0; i < field.GetLength(); ++i)
        quotes += field[i] == u'"' ? 1 : 0;
    const bool edges = !field.IsEmpty() && (Edge(field[0]) || Edge(field[field.GetLength() - 1]));
    // An odd quote would run the quoted state on over the commas after it.
    if (field.Find(u',') < 0 && !edges && quotes % 2 == 0)
        return field;
    CString inner = field;
    inner.Replace(u"\"", u"\"\"");
    return u"\"" + inner + u"\"";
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
    InEncodingScope encoding(DetectBom(file));
    CString line;
    bool header = true;
    while (ReadTextLine(file, line) != -1) {
        if (line.GetLength() >= 2 && line.Right(2) == u"\r\n")
            line = line.Left(line.GetLength() - 2);
        UserListRow fields = SplitUserListLine(line, list.truncated);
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
    std::fclose(file);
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
    std::vector<CString> keys;
    keys.reserve(learners.size());
    for (const UserListRow& row : learners)
        keys.push_back(n < row.size() ? Lower(row[n]) : CString());
    std::vector<std::size_t> order(learners.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<UserListRow> sorted;
    sorted.reserve(learners.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(learners[i]));
    learners = std::move(sorted);
}

bool WriteUserList(const CString& path, const std::vector<CString>& added, std::vector<UserListRow> learners)
{
    CString text;
    for (int i = 0; i < kUserListFixedColumns; ++i) {
        if (i > 0)
            text += u", ";
        text += LoadResString(kFixedNames + static_cast<UINT>(i));
    }
    for (const CString& name : added)
        text += u", " + name;
    text += u'\n';
    SortLearners(learners, 3);
    const std::size_t columns = kUserListFixedColumns + added.size();
    for (const UserListRow& row : learners) {
        for (std::size_t i = 0; i < columns; ++i) {
            if (i > 0)
                text += u',';
            if (i < row.size())
                text += UserListField(row[i]);
        }
        text += u'\n';
    }
    const std::string ansi = WideToMultiByte(CP_ACP, text.GetString());
    const bool fits = MultiByteToWide(CP_ACP, ansi) == text;
    FILE* file = OpenFile(path, "wb");
    if (!file)
        return false;
    std::string bytes = fits ? ansi : "\xEF\xBB\xBF" + WideToMultiByte(CP_UTF8, text.GetString());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

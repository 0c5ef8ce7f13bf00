/*
 * Turns the text of a folder listing into entries, one line at a time. The caller's flag picks one
 * line reader for the whole text; that reader fills a fresh entry and answers false for a line it
 * cannot split, which is then skipped. Byte counts from both readers go through one strict number
 * check. Nothing is kept between calls.
 */
#include "platform/ftp/FtpListing.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace {

// A listing's byte count; -1 when it is none.
std::int64_t ParseLength(const std::string& digits)
{
    char* end = nullptr;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so the text counts as a number only when
    // the stop is at the terminator: "4096" gives 4096, "12a" gives -1.
    return !digits.empty() && *end == '\0' && value >= 0 ? static_cast<std::int64_t>(value) : -1;
}

// "type=dir;size=0;modify=...; name"; `dots` for the folder itself and its
// parent.
bool ParseMlsdLine(const std::string& line, FtpListedEntry& entry, bool& dots)
{
    const std::size_t space = line.find(' ');
    // The first space ends the facts, so spaces further on stay in the name.
    if (space == std::string::npos)
        return false;
    entry.name = line.substr(space + 1);
    dots = false;
    std::size_t pos = 0;
    const std::string facts = line.substr(0, space);
    while (pos < facts.size()) {
        std::size_t end = facts.find(';', pos);
        if (end == std::string::npos)
            end = facts.size();
        std::string fact = facts.substr(pos, end - pos);
        for (char& c : fact)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (fact == "type=dir")
            entry.directory = true;
        else if (fact == "type=cdir" || fact == "type=pdir")
            dots = true;
        else if (fact.rfind("size=", 0) == 0)
            entry.length = ParseLength(fact.substr(5));
        pos = end + 1;
    }
    return true;
}

// "drwxr-xr-x 2 owner group 4096 Jan 1 12:00 name" or
// "01-31-24  10:00AM  <DIR>  name"
bool ParseListLine(const std::string& line, FtpListedEntry& entry)
{
    std::vector<std::pair<std::size_t, std::size_t>> fields;
    std::size_t pos = 0;
    // Nine fields are enough for the Unix form; the ninth starts the name, which is later taken to
    // the end of the line so that its spaces survive.
    while (pos < line.size() && fields.size() < 9) {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        if (pos >= line.size())
            break;
        std::size_t end = line.find(' ', pos);
        if (end == std::string::npos)
            end = line.size();
        fields.emplace_back(pos, end);
        pos = end;
    }
    const auto field = [&](std::size_t i) { return line.substr(fields[i].first, fields[i].second - fields[i].first); };
    // A leading digit marks the Windows form, since a Unix line starts with a type letter or a
    // dash.
    if (fields.size() >= 4 && std::isdigit(static_cast<unsigned char>(line[0]))) {
        const std::string third = field(2);
        entry.directory = third == "<DIR>";
        entry.length = entry.directory ? 0 : ParseLength(third);
        entry.name = line.substr(fields[3].first);
        return true;
    }
    if (fields.size() < 9)
        return false;
    entry.directory = line[0] == 'd';
    entry.length = ParseLength(field(4));
    entry.name = line.substr(fields[8].first);
    // A link written "a -> b" is listed as "a", without its target.
    if (line[0] == 'l') {
        const std::size_t arrow = entry.name.find(" -> ");
        if (arrow != std::string::npos)
            entry.name.resize(arrow);
    }
    return true;
}

} // namespace

std::vector<FtpListedEntry> ParseFtpListing(const std::string& text, bool machineReadable)
{
    std::vector<FtpListedEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Steps over the newline; after a last line without one this passes the end and stops the
        // loop.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.rfind("total ", 0) == 0)
            continue;
        FtpListedEntry entry;
        bool dots = false;
        if (machineReadable ? !ParseMlsdLine(line, entry, dots) : !ParseListLine(line, entry))
            continue;
        if (dots || entry.name == "." || entry.name == "..")
            continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

#pragma once
// Reads resource scripts into an RcScript.
//
// Each script is a unit of its own: its #defines, and those of the headers
// it includes, start afresh. Resource ids are checked across every script
// given to one parser, so the same id twice for one kind of resource is an
// error wherever the two stand.

#include "resources/compiler/RcScript.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rc {

// The bytes of a file, or nothing when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

std::optional<std::string> ReadFileFromDisk(const std::string& path);

class RcParser {
public:
    explicit RcParser(RcScript& script, FileReader reader = ReadFileFromDisk);

    // Throws RcError on the first fault, naming its file and line.
    void ParseFile(const std::string& path);
    // A script given as text; `path` names it in messages and is where its
    // #include and picture paths are taken from.
    void ParseText(const std::string& path, std::string_view text);

    // Records one resource id of a kind; a second one throws.
    void Register(std::string_view kind, std::uint32_t id, const Location& where);

    RcScript& Script() { return m_script; }
    const FileReader& Reader() const { return m_reader; }

private:
    RcScript& m_script;
    FileReader m_reader;
    std::map<std::pair<std::string, std::uint32_t>, Location> m_ids;
};

}  // namespace rc

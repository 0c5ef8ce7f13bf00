/*
 * Maps the text of a built-in constant to its 64-bit value, through a table built once on the
 * first lookup and only read afterwards.
 */
#include "resources/compiler/RcNames.h"

#include "platform/core/MessageBox.h"
#include "platform/core/WindowStyles.h"

#include <string>
#include <unordered_map>

namespace rc {

namespace {

// The string_view keys stay valid because each points at a string literal, which lives as long as
// the program.
const std::unordered_map<std::string_view, std::int64_t>& Names()
{
    static const std::unordered_map<std::string_view, std::int64_t> names = [] {
        std::unordered_map<std::string_view, std::int64_t> table;
// #name turns the constant's own identifier into the key, so spelling and value cannot drift
// apart.
#define LXR_NAME_ENTRY(type, name, value) table.emplace(#name, static_cast<std::int64_t>(name));
        LXR_WINDOW_CONSTANTS(LXR_NAME_ENTRY)
#undef LXR_NAME_ENTRY
        table.emplace("IDOK", IDOK);
        table.emplace("IDCANCEL", IDCANCEL);
        table.emplace("IDABORT", IDABORT);
        table.emplace("IDRETRY", IDRETRY);
        table.emplace("IDIGNORE", IDIGNORE);
        table.emplace("IDYES", IDYES);
        table.emplace("IDNO", IDNO);
        table.emplace("IDC_STATIC", -1);
        return table;
    }();
    return names;
}

}  // namespace

std::optional<std::int64_t> BuiltinName(std::string_view name)
{
    const auto& names = Names();
    const auto found = names.find(name);
    if (found == names.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace rc

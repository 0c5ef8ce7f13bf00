#pragma once
// Names every script knows without including anything: the window, control,
// menu, key and accelerator constants the program itself is compiled with,
// the standard dialog button ids and IDC_STATIC.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<std::int64_t> BuiltinName(std::string_view name);

}  // namespace rc

#pragma once
// Writes the C++ source of a resource module: the tables of
// platform/core/ResourceModuleTables.h, sorted by id, and the module's one
// exported entry returning them.

#include "resources/compiler/RcScript.h"

#include <ostream>

namespace rc {

void WriteModuleSource(const RcScript& script, std::ostream& out);

}  // namespace rc

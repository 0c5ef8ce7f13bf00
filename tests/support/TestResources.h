#pragma once
// The program's resource module, loaded once for the tests that need it.

#include "platform/core/Resources.h"

// Loads the module the build made unless one is loaded already; whether one
// is loaded now.
inline bool LoadResources()
{
    ResourceModule& module = ResourceModule::Current();
    if (!module.IsLoaded())
        module.LoadDefault();
    return module.IsLoaded();
}

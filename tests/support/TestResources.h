#pragma once
// The program's resource module, loaded once for the tests that need it,
// and the package writers every program hands the generator at start.

#include "platform/core/Resources.h"
#include "publish/InstallPackageWriters.h"

// Loads the module the build made unless one is loaded already; whether one
// is loaded now.
inline bool LoadResources()
{
    InstallPackageWriters();
    ResourceModule& module = ResourceModule::Current();
    if (!module.IsLoaded())
        module.LoadDefault();
    return module.IsLoaded();
}

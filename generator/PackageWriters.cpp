/*
 * Hands out one shared set of writer slots, created empty on first use.
 */
#include "generator/PackageWriters.h"

PackageWriters& GetPackageWriters()
{
    static PackageWriters writers;
    return writers;
}

/*
 * Points each slot of the generator's shared PackageWriters table at a CTovrin1Doc member
 * function, through the reference GetPackageWriters returns, so a repeated call only stores the
 * same pointers again.
 */
#include "publish/InstallPackageWriters.h"

#include "document/CTovrin1Doc.h"
#include "generator/PackageWriters.h"

void InstallPackageWriters()
{
    PackageWriters& writers = GetPackageWriters();
    writers.aicc = &CTovrin1Doc::GenAicc;
    writers.csf = &CTovrin1Doc::GenCsf;
    writers.manifestIms = &CTovrin1Doc::GenManifestIms;
    writers.manifestScorm12 = &CTovrin1Doc::GenManifestScorm12;
    writers.manifestScorm12Extra = &CTovrin1Doc::GenManifestScorm12Oracle;
    writers.manifestScorm2004 = &CTovrin1Doc::GenManifestScorm2004;
}

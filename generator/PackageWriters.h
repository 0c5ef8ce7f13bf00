#pragma once
// The learning-management files a site run ends with are written by the
// publishing layer above the generator. It fills these slots once when a
// program starts (publish/InstallPackageWriters.h); the run calls them by
// the kind of package the course asks for. A run that needs an empty slot
// fails and says which writer is missing rather than leave a package
// without its files.

class CTovrin1Doc;

struct PackageWriters {
    using Writer = int (CTovrin1Doc::*)();
    // Course-structure files.
    Writer aicc = nullptr;
    Writer csf = nullptr;
    // imsmanifest.xml by kind: 1 IMS, 2 SCORM 1.2, 3 SCORM 1.2 with the
    // extra schema set, 4 SCORM 2004.
    Writer manifestIms = nullptr;
    Writer manifestScorm12 = nullptr;
    Writer manifestScorm12Extra = nullptr;
    Writer manifestScorm2004 = nullptr;
};

PackageWriters& GetPackageWriters();

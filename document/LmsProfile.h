#pragma once
// The profile of a learning-management target, read from the program's
// lms/<name>.des at the start of every generation run that reports to one:
// its reporting numbers, the launch parameter of the package's units, the
// names of the template files the page writers insert, a note and the
// further files copied into the site.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <array>
#include <vector>

// The template slots of szLmsFile, in the profile's order: the frameset
// start pages (0 to 2), every page's head script, body attributes and body
// start (3 to 5), the home and chapter title pages (6), the course pipeline's
// menu and side bar (7 to 12), the test pages (13 to 17) and the exit pages
// (18 to 20).
enum LmsSlot : int {
    kLmsIndexScript = 0,
    kLmsLaunchPageSlot = 1,  // the hub page; "kpmid.htm" asks for index2
    kLmsFrameAttrs = 2,
    kLmsHeadScript = 3,
    kLmsBodyAttrs = 4,
    kLmsBodyStart = 5,
    kLmsMainTemplate = 6,
    kLmsMenuAttrs = 7,
    kLmsMenuScript = 8,
    kLmsMenuExit = 9,
    kLmsSideAttrs = 10,
    kLmsSideScript = 11,
    kLmsSideBottom = 12,
    kLmsTestBody = 13,
    kLmsTestScript = 14,
    kLmsGrader = 15,
    kLmsFormAttrs = 16,
    kLmsFormFields = 17,
    kLmsExitAttrs = 18,
    kLmsExitScript = 19,
    kLmsExitText = 20,
};

// The manifest kind a package is written with, as the output-folder dialog
// offers it and the course keeps it (`iManifestKind`); 0 writes none.
enum ManifestKind : int {
    kManifestNone = 0,
    kManifestIms = 1,            // an IMS content package
    kManifestScorm12 = 2,        // a SCORM 1.2 manifest
    kManifestScorm12Schemas = 3, // the SCORM 1.2 manifest with the extra schemas
    kManifestScorm2004 = 4,      // a SCORM 2004 manifest
};

constexpr bool IsManifestKind(int kind)
{
    return kind >= kManifestIms && kind <= kManifestScorm2004;
}

// The SCORM kinds, whose packages declare a unit that reports to the LMS.
constexpr bool IsScormManifest(int kind)
{
    return kind >= kManifestScorm12 && kind <= kManifestScorm2004;
}

// A profile's structure kind (its LMS file kind): which course-structure
// files and which manifest the target's package takes. A profile may hold
// any other number, which asks for neither.
enum LmsStructureKind : int {
    kStructureAicc = 1,           // the AICC course-structure files
    kStructureScorm11 = 2,        // the SCORM 1.1 structure file; a SCORM 1.2 manifest
    kStructureAicc3b = 3,         // the AICC files of level 3b
    kStructureIms = 4,            // an IMS manifest
    kStructureScorm12Schemas = 5, // the SCORM 1.2 manifest with the extra schemas
    kStructureScorm2004 = 6,      // a SCORM 2004 manifest
};

struct LmsProfile {
    static constexpr int kFileCount = 21;
    // Texts are kept to these lengths; longer ones are cut.
    static constexpr int kMaxText = 1024;
    static constexpr int kMaxFileName = 19;

    float fLmsVersion = 0.0f;  // the profile's own version
    int iLmsOption = 0;        // option of the target, at most the course's LMS number
    int iLmsKind = 0;          // the structure kind (LmsStructureKind)
    int iScoreScale = 1001;    // scale of reported mastery scores (100: percent)
    int iLmsMode = 1;          // reporting mode 1 to 4
    int iLmsXmlEnc = 0;        // encoding of the package files; above 6 it is used
    int iLmsDisplay = 0;       // 0, 1 or 2 (2 also marks the test list)
    // What the package's units are launched with: "$file" or nothing for
    // their start page alone, any other text as the address's query.
    CString szLaunchParam;
    std::array<CString, kFileCount> szLmsFile;  // template names in lms/; "none": no template
    // The template names the profile gave that are not plain file names
    // (they would reach outside lms/): their slots keep "none", so that
    // nothing is read or written for them, and the run names them.
    std::vector<CString> refusedFiles;
    CString szLmsNote;         // the target's address text; empty: the target has none
    CString szLmsExtra;        // further files of lms/, separated by '|'
};

// "none" in any case, or no name at all: the profile has no such file.
bool LmsFileOff(const CString& name);

// The manifest kind (ManifestKind) a profile's structure kind asks for;
// kManifestNone for a kind that asks for none.
int ProfileManifestKind(int profileKind);

// An AICC target (LMS file kinds 1 and 3) reads the course-structure
// files that the run writes for it; a manifest is nothing it reads.
bool ProfileReadsStructureFiles(int profileKind);

// The target reads the SCORM 1.1 structure file (kind 2): the run writes
// it, and the SCORM frame page the site is viewed from.
constexpr bool ProfileReadsScorm11Structure(int profileKind)
{
    return profileKind == kStructureScorm11;
}

// The site is viewed from its SCORM frame page (kinds 2 and 5).
constexpr bool ProfileStartsInScormFrame(int profileKind)
{
    return profileKind == kStructureScorm11 || profileKind == kStructureScorm12Schemas;
}

// A manifest of another kind than the reporting target's: its pages call
// one run-time and the package declares another. The two SCORM 1.2 kinds
// agree with each other.
bool ManifestDisagrees(int expectedKind, int manifest, int kind);

// The warning (a string id, its two fields the manifest's kind and the
// profile) when the pages of a profile of LMS file kind `profileKind`
// never report to the system that imports a package of manifest kind
// `manifestKind` (1 to 4), each kind of mismatch with its own reason: a
// SCORM manifest for pages of another SCORM version or of an AICC system,
// or any manifest but the one a SCORM profile asks for. 0 when they agree.
UINT ManifestMismatchMessage(int profileKind, int manifestKind);

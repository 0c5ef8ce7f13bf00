#pragma once
// The publishing options of the output-folder dialog without its window:
// what its controls show when it opens, given the request and what the
// course says, and what OK makes of them.

#include "document/DocLaunchers.h"
#include "document/LmsProfile.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"

class CTovrin1Doc;

// What the course says that the options depend on.
struct PublishFacts {
    int iPrint = 0;           // 1: the printable-version run
    bool hasTestInfo = false;
    int iReportKind = 0;      // the test-server element's reporting kind
    int iServer = 0;          // the test-server element's server-side testing
    bool hasLmsInfo = false;
    int iProfileKind = 0;     // LMS file kind of the profile, read when it matters
    bool hasProjectPath = false;
};

// The state of the panel's controls.
struct PublishControls {
    int iNumbers = 0;
    int iSaveFirst = 0;
    bool saveFirstEnabled = true;
    int iZip = 0;
    int iOpenManifest = 0;      // enabled while iZip is ticked
    int iManifest = 0;
    bool manifestEnabled = false;
    int iKind = 0;              // the selected kind radio, 0 for none
    bool kindsEnabled = false;  // the kind radios and the LMS-file encodings
    int iExpectedKind = 0;      // the reporting target's manifest kind, 0 for none
    bool structureTarget = false;  // the reporting target reads course-structure files, not a manifest
    TextEncoding iHtmlEnc = ENC_UTF8;  // the selected site encoding; another value selects none
    bool utf16Enabled = true;
    TextEncoding iXmlEnc = ENC_UTF8;
    int iMediaLocal = 0;
    int iSideJs = 0;
    bool mediaEnabled = false;  // media and side-bar script boxes
};

// Presets the manifest and its kind to what the profile asks for; leaves
// both values when it asks for none.
void PresetManifest(int profileKind, int& manifest, int& kind);

// The profile is worth reading only for a learning-management target.
bool ReportsToLms(const PublishFacts& facts);

// UTF-16 pages are refused while server-side testing reports to the test
// server (or to nothing): its scripts read the pages' forms as bytes.
bool Utf16Locked(const PublishFacts& facts);

// The controls as the dialog opens. `request` carries the document's
// values; the manifest preselection of a learning-management profile is
// made in it too, so that it is what OK stores.
PublishControls OpenControls(OutputFolderRequest& request, const PublishFacts& facts);

// What OK stores: the controls into the request (in the printable-version
// run the manifest and its kind keep their values).
void ReadControls(const PublishControls& controls, int iPrint, OutputFolderRequest& request);

// A charset text naming an ISO-8859 set no longer fits pages in UTF-8 or
// UTF-16: true when OK must empty it. Texts of 3 characters or fewer are
// never touched.
bool ClearsCharset(const CString& charset, TextEncoding htmlEnc);

// 1 when any chapter head, or the whole course, is marked as made of tests.
int ChapSelActive(CTovrin1Doc& doc);

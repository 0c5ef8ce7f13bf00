// lxr_generate <project> <folder> [--print] [--manifest KIND] [--zip]:
// generates a course's site, or its printable version, without a window.
// The options are the publishing choices of the output-folder dialog: the
// manifest kind (1 IMS Content Packaging 1.1, 2 SCORM 1.2, 3 SCORM 1.2 with
// the extension schema set, 4 SCORM 2004) and the zip archive of the site.
// A missing output folder is created with its parents. Messages go to
// standard error, and its last line counts them as warnings ("done, 1
// warning"), a word on the archive in the folder among them; the exit status is 0 when the run finished, 1 when it was
// stopped or failed (or the folder cannot be created), 2 for wrong
// arguments or a course that cannot be opened.

#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CodePage.h"
#include "platform/core/HeapPages.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageLines.h"
#include "platform/core/NativePath.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "publish/InstallPackageWriters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

void PrintLine(const CString& text)
{
    const std::string bytes = WideToMultiByte(CP_UTF8, text.str()) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

} // namespace

int main(int argc, char** argv)
{
    // The run builds the course in memory and ends with the process.
    UseLargeHeapPages();
    WriteFailsAtFileSizeLimit();
    bool print = false;
    bool zip = false;
    int manifestKind = 0;
    bool usage = argc < 3;
    for (int i = 3; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--print") == 0) {
            print = true;
        } else if (std::strcmp(argv[i], "--zip") == 0) {
            zip = true;
        } else if (std::strcmp(argv[i], "--manifest") == 0 && i + 1 < argc && std::strlen(argv[i + 1]) == 1 &&
                   argv[i + 1][0] >= '1' && argv[i + 1][0] <= '4') {
            manifestKind = argv[++i][0] - '0';
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fputs("usage: lxr_generate <project> <folder> [--print] [--manifest 1-4] [--zip]\n", stderr);
        return 2;
    }
    iInEncoding = ENC_UTF8;
    iOutEncoding = ENC_UTF8;
    iDefInEncoding = ENC_UTF8;
    iDefOutEncoding = ENC_UTF8;
    if (const int error = ResourceModule::Current().LoadDefault(); error != 0) {
        std::fprintf(stderr, "Unable to load Resource DLL - Contact Norvale\nError %d\n", error);
        return 2;
    }
    InstallPackageWriters();
    int messages = 0;
    SetMessagesAsLines(true);
    SetMessageBoxHandler([&messages](const CString& text, UINT type, UINT) {
        PrintLine(text);
        ++messages;
        return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    });

    const CString project = PathFromNative(argv[1]);
    const CString folder = PathFromNative(argv[2]);
    CTovrin1Doc doc;
    if (!doc.HasWorkingFolder() || !doc.OnOpenDocument(project))
        return 2;
    doc.iManifest = manifestKind > 0 ? 1 : 0;
    doc.iManifestKind = manifestKind;
    doc.iZip = zip ? 1 : 0;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(argv[2]), error);
    const GenOutcome outcome = RunGeneration(doc, folder, print ? GenMode::Printable : GenMode::Site);
    // What the window's end box adds of the archive in the folder.
    if (!outcome.archiveNote.IsEmpty()) {
        PrintLine(outcome.archiveNote);
        ++messages;
    }
    const char* end = outcome.result == 1 ? "done" : outcome.result == 0 ? "stopped" : "failed";
    std::fprintf(stderr, "%s, %d warning%s\n", end, messages, messages == 1 ? "" : "s");
    // The run ends the process. Nobody waits for the course's elements to be
    // freed or the resource module to be unloaded: the working folder is the
    // one thing to remove before the system takes back the rest.
    doc.RemoveWorkingFolder();
    std::fflush(nullptr);
    std::_Exit(outcome.result == 1 ? 0 : 1);
}

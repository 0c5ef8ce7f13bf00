// lxr_generate <project> <folder> [--print]: generates a course's site, or
// its printable version, without a window. Messages go to standard error;
// the exit status is 0 when the run finished, 1 when it was stopped or
// failed, 2 for wrong arguments or a course that cannot be opened.

#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PrintLine(const CString& text)
{
    const std::string bytes = WideToMultiByte(CP_UTF8, text.str()) + "\n";
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

} // namespace

int main(int argc, char** argv)
{
    const bool print = argc == 4 && std::strcmp(argv[3], "--print") == 0;
    if (argc != 3 && !print) {
        std::fputs("usage: lxr_generate <project> <folder> [--print]\n", stderr);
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
    SetMessageBoxHandler([](const CString& text, UINT type, UINT) {
        PrintLine(text);
        return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    });

    const CString project = MultiByteToWide(CP_UTF8, argv[1]);
    const CString folder = MultiByteToWide(CP_UTF8, argv[2]);
    CTovrin1Doc doc;
    if (!doc.HasWorkingFolder() || !doc.OnOpenDocument(project))
        return 2;
    const GenOutcome outcome = RunGeneration(doc, folder, print ? GenMode::Printable : GenMode::Site);
    return outcome.result == 1 ? 0 : 1;
}

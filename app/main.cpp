// lxr: the course authoring program. `lxr` opens a new course, `lxr path`
// opens that project.

#include "app/CTovrin1App.h"
#include "platform/core/NativePath.h"
#include "platform/core/Process.h"
#include "platform/window/MessageLoop.h"

#include <vector>

int main(int argc, char** argv)
{
    // An argument is most often a path: its bytes are kept, whatever they
    // are, so that a course whose name is not UTF-8 opens.
    std::vector<CString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(PathFromNative(argv[i]));

    CTovrin1App app;
    app.SetCommandLine(arguments);
    QuitOnTerminationSignal();
    WriteFailsAtFileSizeLimit();
    if (!app.InitInstance()) {
        const int code = app.GetExitCode();
        app.ExitInstance();
        return code;
    }
    return app.Run();
}

// lxr. Start-up so far: the process-wide text encodings and the resource
// module, then the program's name and version on standard output.

#include "app/AppCourseShell.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/window/SystemMessageBox.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT kAppTitleString = 57344;
constexpr UINT kVersionString = 127;

bool WriteLine(std::FILE* stream, const CString& text)
{
    const std::string bytes = WideToMultiByte(CP_UTF8, text.str()) + "\n";
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

}  // namespace

int main()
{
    iInEncoding = ENC_UTF8;
    iOutEncoding = ENC_UTF8;
    iDefInEncoding = ENC_UTF8;
    iDefOutEncoding = ENC_UTF8;

    ResourceModule& resources = ResourceModule::Current();
    const int error = resources.LoadDefault();
    if (error != 0) {
        // The one message that cannot come from the resource module.
        CString message;
        message.Format(u"Unable to load Resource DLL - Contact Norvale\nError %ld", static_cast<long>(error));
        WriteLine(stderr, message);
        if (SystemMessageBoxAvailable()) {
            SystemWarningBox(message, u"Norvale");
        }
        return -1;
    }

    AppCourseShell shell;
    SetCourseShell(&shell);

    const CString line = FilterResString(resources.GetString(kAppTitleString)) + u" " +
                         FilterResString(resources.GetString(kVersionString));
    const bool written = WriteLine(stdout, line);
    SetCourseShell(nullptr);
    resources.Free();
    return written ? 0 : 1;
}

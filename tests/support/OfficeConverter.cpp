/*
 * Runs soffice as a child process under the timeout command and waits for it, so a missing
 * program, a failed conversion and an overrun all come back as false.
 */
#include "support/OfficeConverter.h"

#include "platform/core/Process.h"

#include <filesystem>

namespace {
// Per conversion: the converter's first start in a fresh profile is slow.
constexpr const char16_t* kTimeLimitSeconds = u"120";
}  // namespace

bool HaveOfficeConverter() {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
    if (std::filesystem::exists(std::string(dir) + "soffice")) return true;
  return false;
}

bool ConvertWithOffice(const TestFolder& folder, const CString& file, const char16_t* format) {
  ProcessLaunch launch;
  // The separate profile keeps the run apart from the user's own settings and from an office
  // already open.
  launch.arguments = {u"timeout", kTimeLimitSeconds, u"soffice", u"--headless", u"--norestore",
                      u"-env:UserInstallation=file://" + folder(u"office-profile"), u"--convert-to", format,
                      u"--outdir", folder.Path(), folder(file)};
  launch.wait = true;
  int code = -1;
  return StartProcess(launch, &code) && code == 0;
}
